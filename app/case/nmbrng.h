// The field-number range table: bounds, control, display format and blank rule of every field a
// check can name, shared by the input windows and the checks before a calculation.
#pragma once

#include "casedata.h"

#include <QString>

#include <array>

namespace ruziv {

// A bound of NoBound means that there is no bound on that side.
constexpr double NoBound = -999999;
constexpr int FieldRangeRows = 101; // field numbers 0..100

// How a field shows its number: its own pattern, or one that follows a case option.
enum class FieldFormatKind {
    Fixed,      // Format as it stands
    TcDecimals, // the concentration time: "0", "0.0" or "0.00" by Options.TcKeta
    RainN,      // the constant n: "0.000" as a fraction (Options.InpBunsu), else "0.0000"
};

// The kind of control that stands for a field in its window, by its name prefix.
enum class FieldControl {
    NumberBox, // "nmb" + ControlName
    CheckBox,  // "chk" + ControlName
    Grid,      // "vfa" + ControlName
};

// One row of the range table.
struct FieldRange {
    double Min = NoBound;
    double Max = NoBound;
    QString ControlName; // control name without its prefix ("nmb" for an entry box)
    bool BlankAllowed = true;
    QString Format; // display format of a Fixed row; empty: none
    FieldFormatKind FormatKind = FieldFormatKind::Fixed;
    FieldControl Control = FieldControl::NumberBox;
};

// The range table, indexed by field number 0..100; rows not listed have no bounds.
const std::array<FieldRange, FieldRangeRows> &NmbRng();

// The display format of field `number` under the case's options ("" for a row without one or
// a number outside 0..100).
QString FieldDisplayFormat(int number, const CaseOptions &o);

// The object name of the control of field `number` in its window ("nmbHc", "chkHydro",
// "vfaKeijo"); empty for a row without a control or a number outside 0..100.
QString FieldControlName(int number);

// True when the value of field `number` is out of range. A field flagged blank is out of range
// only when blanks matter and its row does not allow blanks. Numbers outside 0..100 are in range.
bool CheckFieldRange(const CaseData &c, int number, double value, bool blanksMatter);

} // namespace ruziv
