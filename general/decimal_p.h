// Exact decimal view of a binary number: the digits that Basic's Str writes for it, and rounding
// half away from zero on those digits. RoundA and Using both round through here.
#pragma once

#include <string>

namespace kx::detail {

// value = (negative ? -1 : 1) × digits × 10^exponent; digits holds no leading or trailing zeros,
// an empty digits string is zero.
struct DecimalNumber {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    bool isZero() const { return digits.empty(); }
};

// The number as Basic's Str writes it: rounded to `significant` significant decimal digits.
DecimalNumber ReduceToDigits(double value, int significant);
DecimalNumber FromInteger(long long value);

// Rounds half away from zero so that no digit remains below 10^-places (places may be negative).
DecimalNumber RoundHalfAway(DecimalNumber d, int places);

// Shifts the decimal point: value × 10^shift.
DecimalNumber Scaled(DecimalNumber d, int shift);

// The integer digits ("" for zero) and exactly `places` fraction digits of |d|.
std::string IntegerDigits(const DecimalNumber &d);
std::string FractionDigits(const DecimalNumber &d, int places);

// Position of the leading digit: floor(log10(|d|)); undefined for zero.
int LeadingPower(const DecimalNumber &d);

double ToDouble(const DecimalNumber &d);
bool FitsInteger(const DecimalNumber &d, long long lo, long long hi, long long *out);

} // namespace kx::detail
