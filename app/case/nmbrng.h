// The field-number range table: bounds, entry-box name and blank rule of every numeric field,
// shared by the input windows and the checks before a calculation.
#pragma once

#include "casedata.h"

#include <QString>

#include <array>

namespace ruziv {

// A bound of NoBound means that there is no bound on that side.
constexpr double NoBound = -999999;
constexpr int FieldRangeRows = 101; // field numbers 0..100

// One row of the range table.
struct FieldRange {
    double Min = NoBound;
    double Max = NoBound;
    QString ControlName; // entry box name without its "nmb" prefix
    bool BlankAllowed = true;
};

// The range table, indexed by field number 0..100; rows not listed have no bounds.
const std::array<FieldRange, FieldRangeRows> &NmbRng();

// True when the value of field `number` is out of range. A field flagged blank is out of range
// only when blanks matter and its row does not allow blanks. Numbers outside 0..100 are in range.
bool CheckFieldRange(const CaseData &c, int number, double value, bool blanksMatter);

} // namespace ruziv
