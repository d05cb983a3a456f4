// Fixed-width number formatting with a pattern, keeping the literal text around the number:
// the report, the calculation window and the exports format every number through here.
#pragma once

#include <QString>
#include <QVariant>

namespace kx {

// Formats Value into the number part of fmt and keeps the text around it:
//   Using(2.5, "##0.000  m") = "  2.500  m", Using(5.25, "+##0.0") = "  +5.3",
//   Using(12.5, "#####0.000") = "    12.500", Using(123.45, "0.0") = "123.5" (never cut).
// A "\" escapes the next character; the number is reduced to 15 significant digits and rounded
// half away from zero to the places of the pattern.
QString Using(double Value, const QString &fmt);
// Variant form: numbers as above (a single keeps 7 significant digits); a text that reads as a
// number is formatted as that number; any other value is returned as its text.
QString Using(const QVariant &Value, const QString &fmt);

// The platform's numeric pattern formatting that Using builds on: "0" a digit or zero, "#" a digit
// or nothing, "." the decimal point, "," digit grouping, "E+"/"E-" an exponent, "\x" a literal x,
// any other character literal. `significant` is the number of decimal digits the value keeps.
QString FormatNumber(double Value, const QString &numfmt, int significant = 15);

} // namespace kx
