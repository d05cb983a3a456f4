// The check of the initial data: the catchment table (or the one area), the facility type, the
// ranges of Qc, T, tc and Et, T as a whole multiple of tc, the step limits, and Et ≥ T.
#include "checks.h"
#include "checks_p.h"
#include "checktexts.h"

#include "app/case/nmbrng.h"
#include "general/numeric.h"

#include <algorithm>

namespace ruziv {

using namespace checks;

namespace {

constexpr int FieldFacilityType = 4;
constexpr int FieldArea = 5;
constexpr int FieldRunoff = 6;
constexpr int FieldDuration = 8;
constexpr int FieldTc = 9;
constexpr int FieldCutOff = 10;
constexpr int MaxDirectSteps = 600; // intensities that can be entered
constexpr int MaxRainSteps = 1500;  // rainfall steps of a calculation

// One cell of the catchment table against the bounds of its range row.
std::optional<CheckResult> CatchmentCell(const Cell &cell, int rangeRow, int row, int column)
{
    const FieldRange &b = NmbRng()[size_t(rangeRow)];
    if (!cell.isNumber())
        return Fail(FieldArea, checktext::NotEntered(), row, column);
    if (cell.value() < b.Min)
        return Fail(FieldArea, checktext::CellBelow(NumberText(b.Min)), row, column);
    if (cell.value() > b.Max)
        return Fail(FieldArea, checktext::CellAbove(NumberText(b.Max)), row, column);
    return std::nullopt;
}

std::optional<CheckResult> CatchmentTable(const InitialData &d)
{
    if (d.AreaCount <= 0)
        return Fail(FieldArea, checktext::NotEntered(), 1, 1);
    for (int k = 1; k <= std::min(d.AreaCount, MaxSubCatchments); ++k) {
        if (auto f = CatchmentCell(d.Areas[size_t(k - 1)], FieldArea, k, 1))
            return f;
        if (auto f = CatchmentCell(d.FOuts[size_t(k - 1)], FieldRunoff, k, 2))
            return f;
    }
    return std::nullopt;
}

// T against tc: a whole multiple, and not more steps than can be entered or calculated.
std::optional<CheckResult> StepRules(const CaseData &c)
{
    const InitialData &d = c.Initial;
    if (!(d.Qpch > 0) || c.Options.AjustT)
        return std::nullopt;
    const double steps = d.QTim * 60.0 / d.Qpch;
    const QString rounded = SignedNumberText(kx::RoundA(steps, 0));
    if (HasFraction(steps))
        return Fail(FieldTc, checktext::NotWholeMultiple());
    if (steps > MaxDirectSteps && d.Kkou == RainfallFormula::DirectInput)
        return Fail(FieldTc,
                    checktext::TooManyDirectIntensities(SignedNumberText(MaxDirectSteps), rounded));
    if (steps > MaxRainSteps)
        return Fail(FieldTc, checktext::TooManyRainSteps(SignedNumberText(MaxRainSteps), rounded));
    return std::nullopt;
}

} // namespace

CheckResult CheckInitialData(const CaseData &c)
{
    const InitialData &d = c.Initial;
    // --- the catchment table
    if (!c.Options.OneArea)
        if (auto f = CatchmentTable(d))
            return *f;
    // --- facility type
    if (d.FcType != FacilityType::GeneralPond && d.FcType != FacilityType::StoragePipe)
        return Fail(FieldFacilityType, checktext::NoFacilityType());
    // --- ranges; Qc is checked for a storage pipe too (it is printed with the facility)
    std::vector<std::pair<int, double>> ranges;
    if (c.Options.OneArea)
        ranges = {{FieldArea, d.Area}, {FieldRunoff, d.FOut}};
    ranges.insert(ranges.end(), {{7, d.QHry},
                                 {FieldDuration, double(d.QTim)},
                                 {FieldTc, d.Qpch},
                                 {FieldCutOff, double(d.Etim)}});
    for (const auto &[field, value] : ranges)
        if (auto f = Range(c, field, value))
            return *f;
    // --- duration and concentration time
    if (auto f = StepRules(c))
        return *f;
    // --- the cut-off time cannot end the calculation before the rain
    if (d.Etim > 0 && d.Etim < d.QTim)
        return Fail(FieldCutOff, checktext::CutOffBeforeRainEnds(SignedNumberText(d.QTim)));
    return {};
}

} // namespace ruziv
