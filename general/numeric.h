// Numeric functions of the general library: extremes, π and angles, inverse and hyperbolic
// trigonometry, rounding half away from zero in exact decimals, floored modulo.
#pragma once

#include <QVariant>
#include <cstdint>
#include <stdexcept>

namespace kx {

// The arithmetic errors that these functions pass to their caller (invalid argument,
// division by zero, overflow on converting back to the argument's type).
class ArithmeticError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The greatest of the arguments; ties keep the earlier one.
template <typename T, typename... R> T Max(T first, R... rest)
{
    T result = first;
    ((result = (result < T(rest)) ? T(rest) : result), ...);
    return result;
}

// The least of the arguments; ties keep the earlier one.
template <typename T, typename... R> T Min(T first, R... rest)
{
    T result = first;
    ((result = (result > T(rest)) ? T(rest) : result), ...);
    return result;
}

// magn × 3.14159265358979 (15 significant digits, not the nearest double to π).
double PI(double magn = 1.0);
// A single-precision value read back as the double of its shortest decimal text (1.1f → 1.1).
double CnvDbl(float d);
double RAD(double degrees);
double DEG(double radians);
// arccos; exactly 0 for 1 and PI() for −1. Throws ArithmeticError for |xx| > 1.
double ArcCos(double xx);
// arcsin; ±PI()/2 for ±1. Throws ArithmeticError for |xx| > 1.
double ArcSin(double xx);
// Floored modulo (sign of dd), rounded to 14 decimals. Throws ArithmeticError for dd = 0.
double AMod(double ss, double dd);
double Sinh(double xx);
double Cosh(double xx);

// Rounds half away from zero at nn decimals (nn < 0 rounds to tens, hundreds, ...), working on
// the decimal digits that Basic's Str writes for the value (15 significant digits for a double,
// 7 for a single), so RoundA(2.675, 2) = 2.68. The result keeps the type of the argument;
// integer types throw ArithmeticError when the result leaves their range.
double RoundA(double xx, int nn);
float RoundA(float xx, int nn);
int16_t RoundA(int16_t xx, int nn);
int32_t RoundA(int32_t xx, int nn);
int64_t RoundA(int64_t xx, int nn);
// Variant form: numbers keep their type, every other type (text, date, boolean, empty) gives
// an empty (invalid) QVariant.
QVariant RoundA(const QVariant &xx, int nn);

// The same operation as RoundA.
template <typename T> auto Round(T xx, int nn)
{
    return RoundA(xx, nn);
}

} // namespace kx
