// Helpers shared by the check functions: a range-table test that yields the failure, failures
// with their place, and numbers written as the messages write them.
#pragma once

#include "checks.h"

#include <optional>

namespace ruziv::checks {

// A failure at field, row, column.
CheckResult Fail(int field, const QString &message, int row = 0, int column = 0);

// The range test of a field of the range table (blanks matter): the "NmbRng" failure, or nothing.
std::optional<CheckResult> Range(const CaseData &c, int field, double value);

// A number as a message writes it: shortest text of up to 15 significant digits ("0.001", "7.5").
QString NumberText(double v);
// The same with the leading blank of a positive number (" 1500").
QString SignedNumberText(double v);
// A level as "0.000".
QString Level(double v);

// True when q is not a whole number: its distance to the nearer whole number, times 1000, rounds
// to a positive whole number.
bool HasFraction(double q);

} // namespace ruziv::checks
