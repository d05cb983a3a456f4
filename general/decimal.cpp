// Exact decimal view of binary numbers for the rounding and formatting functions.
#include "decimal_p.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kx::detail {

// Strips leading zeros and moves trailing zeros into the exponent. Example: digits "01200" with
// exponent -3 becomes "12" with exponent -1, still 1.2. Digits that are all zeros, or empty,
// become the canonical zero: empty digits, exponent 0, not negative.
static void Normalise(DecimalNumber &d)
{
    size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) {
        d.digits.clear();
        d.exponent = 0;
        d.negative = false;
        return;
    }
    d.digits.erase(0, lead);
    size_t last = d.digits.find_last_not_of('0');
    d.exponent += int(d.digits.size() - 1 - last);
    d.digits.resize(last + 1);
}

// "%.*e" with precision significant - 1 prints exactly `significant` digits. Example: 1234.5 with
// 3 gives "1.23e+03": mantissa "123", exp10 3, exponent 3 - 2 = 1, so 123 × 10^1 = 1230. Zero,
// infinity and NaN give zero.
DecimalNumber ReduceToDigits(double value, int significant)
{
    DecimalNumber d;
    if (!std::isfinite(value) || value == 0.0)
        return d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", significant - 1, value);
    // "-d.dddde±xx"
    const char *p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    std::string mantissa;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            mantissa += *p;
    int exp10 = std::atoi(p + 1);
    d.digits = mantissa;
    d.exponent = exp10 - int(mantissa.size() - 1);
    Normalise(d);
    return d;
}

DecimalNumber FromInteger(long long value)
{
    DecimalNumber d;
    d.negative = value < 0;
    // The negation is done in unsigned arithmetic, so the most negative long long still yields its
    // magnitude. Normalise then turns 1200 into "12" with exponent 2.
    unsigned long long u = d.negative ? 0ull - static_cast<unsigned long long>(value)
                                      : static_cast<unsigned long long>(value);
    d.digits = std::to_string(u);
    Normalise(d);
    return d;
}

DecimalNumber RoundHalfAway(DecimalNumber d, int places)
{
    if (d.isZero() || -d.exponent <= places)
        return d;
    const int drop = -d.exponent - places; // digits below 10^-places
    const int len = int(d.digits.size());
    // Every kept digit would lie below the implied zero just under the rounding position, so the
    // result is zero. When drop equals len, keep is empty and only digits[0] decides: 0.6 to 0
    // places gives 1, and 0.4 gives zero.
    if (drop > len) {
        return {};
    }
    std::string keep = d.digits.substr(0, size_t(len - drop));
    const bool up = d.digits[size_t(len - drop)] >= '5';
    if (up) {
        int i = int(keep.size()) - 1;
        while (i >= 0 && keep[size_t(i)] == '9') {
            keep[size_t(i)] = '0';
            --i;
        }
        if (i < 0)
            keep.insert(keep.begin(), '1');
        else
            ++keep[size_t(i)];
    }
    d.digits = keep;
    d.exponent = -places;
    Normalise(d);
    return d;
}

DecimalNumber Scaled(DecimalNumber d, int shift)
{
    if (!d.isZero())
        d.exponent += shift;
    return d;
}

// The sign is not included. Example: 1.2 gives "1", 0.5 gives "".
std::string IntegerDigits(const DecimalNumber &d)
{
    if (d.isZero())
        return {};
    const int len = int(d.digits.size());
    if (d.exponent >= 0)
        return d.digits + std::string(size_t(d.exponent), '0');
    if (-d.exponent >= len)
        return {};
    return d.digits.substr(0, size_t(len + d.exponent));
}

// Digits past `places` are cut, not rounded, so callers round first. Example: 0.125 with 2 places
// gives "12".
std::string FractionDigits(const DecimalNumber &d, int places)
{
    std::string out(size_t(places > 0 ? places : 0), '0');
    if (d.isZero() || d.exponent >= 0)
        return out;
    const int len = int(d.digits.size());
    // digit k (0-based from the left) has power exponent + len - 1 - k
    for (int k = 0; k < len; ++k) {
        int power = d.exponent + len - 1 - k;
        int pos = -power - 1; // fraction position
        if (pos >= 0 && pos < places)
            out[size_t(pos)] = d.digits[size_t(k)];
    }
    return out;
}

int LeadingPower(const DecimalNumber &d)
{
    return d.exponent + int(d.digits.size()) - 1;
}

double ToDouble(const DecimalNumber &d)
{
    if (d.isZero())
        return 0.0;
    std::string text = (d.negative ? "-" : "") + d.digits + "e" + std::to_string(d.exponent);
    double v = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// A negative exponent after normalising means a fractional part, so the value is no integer. A
// leading power above 18 is rejected before parsing. For zero, *out is set to 0 even when 0 lies
// outside lo..hi.
bool FitsInteger(const DecimalNumber &d, long long lo, long long hi, long long *out)
{
    if (d.isZero()) {
        *out = 0;
        return lo <= 0 && 0 <= hi;
    }
    if (d.exponent < 0 || LeadingPower(d) > 18)
        return false;
    std::string text = (d.negative ? "-" : "") + IntegerDigits(d);
    long long v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc())
        return false;
    if (v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

} // namespace kx::detail
