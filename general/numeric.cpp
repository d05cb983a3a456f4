// Numeric functions of the general library.
#include "numeric.h"

#include "decimal_p.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kx {

using detail::DecimalNumber;

constexpr double Pi15 = 3.14159265358979; // the library's π, 15 significant digits

double PI(double magn)
{
    return magn * Pi15;
}

double CnvDbl(float d)
{
    // Basic's Str of a single: at most 7 significant digits, read back as a double.
    DecimalNumber dn = detail::ReduceToDigits(double(d), 7);
    return detail::ToDouble(dn);
}

double RAD(double degrees)
{
    return PI(1) * degrees / 180.0;
}

double DEG(double radians)
{
    return radians * 180.0 / PI(1);
}

double ArcSin(double xx)
{
    // Exact ±1 is handled first because the formula would divide by sqrt(0).
    if (xx == 1.0)
        return PI(1) / 2.0;
    if (xx == -1.0)
        return -PI(1) / 2.0;
    // Written as !(|xx| < 1) so that NaN also throws.
    if (!(std::fabs(xx) < 1.0))
        throw ArithmeticError("ArcSin: invalid argument");
    return std::atan(xx / std::sqrt(1.0 - xx * xx));
}

double ArcCos(double xx)
{
    if (xx == 1.0)
        return 0.0;
    if (xx == -1.0)
        return PI(1);
    if (!(std::fabs(xx) < 1.0))
        throw ArithmeticError("ArcCos: invalid argument");
    // The added term is the math library's π/2, not PI()/2. ArcCos(0) is therefore the atan-based
    // value, not 1.5707963267949.
    return std::atan(-xx / std::sqrt(1.0 - xx * xx)) + 2.0 * std::atan(1.0);
}

double AMod(double ss, double dd)
{
    if (dd == 0.0)
        throw ArithmeticError("AMod: division by zero");
    // Floored: AMod(−1, 3) = −1 − floor(−1/3)·3 = 2, and AMod(5.5, 2) = 1.5. The result is then
    // rounded to 14 decimals.
    double r = ss - std::floor(ss / dd) * dd;
    return RoundA(r, 14);
}

double Sinh(double xx)
{
    return (std::exp(xx) - std::exp(-xx)) / 2.0;
}

double Cosh(double xx)
{
    return (std::exp(xx) + std::exp(-xx)) / 2.0;
}

double RoundA(double xx, int nn)
{
    // NaN and infinities are returned as they are, because they have no decimal digits to round.
    if (!std::isfinite(xx))
        return xx;
    return detail::ToDouble(detail::RoundHalfAway(detail::ReduceToDigits(xx, 15), nn));
}

float RoundA(float xx, int nn)
{
    if (!std::isfinite(xx))
        return xx;
    DecimalNumber r = detail::RoundHalfAway(detail::ReduceToDigits(double(xx), 7), nn);
    double v = detail::ToDouble(r);
    // Rounding to tens or more with nn < 0 can push a value near the float maximum out of float
    // range.
    if (std::fabs(v) > double(std::numeric_limits<float>::max()))
        throw ArithmeticError("RoundA: overflow");
    return float(v);
}

template <typename I> static I RoundInteger(I xx, int nn)
{
    // Integers are converted without cutting digits; only the rounded result is range-checked.
    // RoundA(int16_t(32767), −1) gives 32770 and throws.
    DecimalNumber r = detail::RoundHalfAway(detail::FromInteger(xx), nn);
    long long out = 0;
    if (!detail::FitsInteger(r, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), &out))
        throw ArithmeticError("RoundA: overflow");
    return I(out);
}

int16_t RoundA(int16_t xx, int nn)
{
    return RoundInteger(xx, nn);
}

int32_t RoundA(int32_t xx, int nn)
{
    return RoundInteger(xx, nn);
}

int64_t RoundA(int64_t xx, int nn)
{
    return RoundInteger(xx, nn);
}

QVariant RoundA(const QVariant &xx, int nn)
{
    // The switch is on the stored type only. A number held as text, a boolean, a date or an empty
    // variant falls to the default and gives an invalid QVariant.
    switch (xx.typeId()) {
    case QMetaType::Double:
        return RoundA(xx.toDouble(), nn);
    case QMetaType::Float:
        return RoundA(xx.toFloat(), nn);
    case QMetaType::Short:
        // Short and LongLong are wrapped with fromValue so the result keeps its type. The int32
        // result already converts to an Int variant.
        return QVariant::fromValue<short>(RoundA(int16_t(xx.value<short>()), nn));
    case QMetaType::Int:
        return RoundA(int32_t(xx.toInt()), nn);
    case QMetaType::LongLong:
        return QVariant::fromValue<qlonglong>(RoundA(int64_t(xx.toLongLong()), nn));
    default:
        return {};
    }
}

} // namespace kx
