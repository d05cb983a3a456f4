// The checks that a case passes before it is calculated, and those of the graph-settings and
// page-setup windows: each names the first failing field (its number in the range table), the
// grid row and column, and the message; CheckBeforeCalculation runs them in their fixed order.
#pragma once

#include "app/case/casedata.h"
#include "app/case/nmbrng.h"

#include <QString>

#include <functional>
#include <optional>

namespace ruziv {

// A grid entry of the rainfall or inflow series left blank in a window's working copy.
constexpr double BlankSeriesEntry = -8888;

// Bounds of a field whose value is out of range, enough to build the entry box's own message.
struct FieldBounds {
    double Min = NoBound; // NoBound: no bound on that side
    double Max = NoBound;
    double value = 0;   // the value checked
    bool blank = false; // the entry was left blank where a blank is not allowed
    QString format;     // display format of the entry box ("0.000")
};

// The outcome of a check: field 0 when everything passes. row and column name a grid cell
// (column 1 = first value column, 2 = second); 0 when the failure is not in a grid.
struct CheckResult {
    int field = 0;
    int row = 0;
    int column = 0;
    QString message;                  // "|" = line break; "NmbRng" for a value out of range
    std::optional<FieldBounds> range; // set with "NmbRng"

    bool passed() const { return field == 0; }
    bool isRangeFailure() const { return range.has_value(); }
};

// What the upstream check needs to know about the open case: its file (for the refusal of the
// case itself; "" when untitled) and its folder (where relative upstream names are also looked
// for).
struct CheckContext {
    QString casePath;
    QString caseFolder;
};

// The initial data: catchment table or area, facility type, ranges of Qc, T, tc and Et, the
// whole-multiple rule of T and tc, the step limits and Et ≥ T.
CheckResult CheckInitialData(const CaseData &c);
// The rainfall: the directly entered intensities, or the formula constants and the additional
// inflow (constant, upstream ponds, series).
CheckResult CheckRainfall(const CaseData &c, const CheckContext &context);
// The upstream ponds (field 21; column 1 = file, 2 = inflow time).
CheckResult CheckUpstreamPonds(const CaseData &c, const CheckContext &context);
// The additional inflow series (field 23, column 2).
CheckResult CheckInflowSeries(const CaseData &c);
// The pond specification, field by field, then the pump's start and stop rules.
CheckResult CheckPondSpec(const CaseData &c);
// The stage–area table of a general pond (field 79) and the sediment (76, 77).
CheckResult CheckPondShape(const CaseData &c);
// The options: a user text of the height reference when one is chosen (field 2).
CheckResult CheckOptions(const CaseData &c);
// The graph scales (fields 81–97), run by the graph-settings window.
CheckResult CheckGraphSettings(const CaseData &c);
// The page setup (the page window's own field numbers 17–36). fontInstalled tells whether a font
// name is installed (or stands for an installed font).
CheckResult CheckPageSetup(const CaseOptions &o,
                           const std::function<bool(const QString &)> &fontInstalled);

// The input window that owns a failing check.
enum class CheckGroup { None, InitialData, Rainfall, PondSpec, PondShape, Options };

// What CheckBeforeCalculation needs of the input windows; the defaults stand for no open window.
class CheckWindows {
public:
    virtual ~CheckWindows() = default;
    // Offers to apply the edits pending in open input windows ("データは変更されています。 ||
    // データを更新しますか？"); false stops the calculation (Cancel, or an update that failed).
    virtual bool applyPendingEdits() { return true; }
    // Opens the window of the failing group and shows the failure at its field.
    virtual void showFailure(CheckGroup group, const CheckResult &failure)
    {
        (void)group, (void)failure;
    }
};

struct CheckOutcome {
    bool goAhead = false;                // calculate
    CheckGroup group = CheckGroup::None; // the group of the first failure
    CheckResult failure;
};

// Runs the checks in order (initial data, rainfall, pond specification, pond shape, options) and
// stops at the first failure. force (Shift+Ctrl) calculates all the same. The windows are asked
// first to apply pending edits; a failure is shown in its window unless forced.
CheckOutcome CheckBeforeCalculation(const CaseData &c, const CheckContext &context, bool force,
                                    CheckWindows *windows = nullptr);

// The message to show for a failure: the entry box's own range message for "NmbRng", else the
// check's message.
QString FailureMessage(const CheckResult &r);
// The display format of the entry box of a range-table field ("" when the field has none).
QString FieldFormat(const CaseData &c, int field);

} // namespace ruziv
