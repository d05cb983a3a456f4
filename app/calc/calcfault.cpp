// Checked arithmetic of the calculation and the descriptions of its run-time errors.
#include "calcfault.h"

#include <cmath>

namespace ruziv {

void RaiseFault(int code)
{
    throw CalcFault{code};
}

double Power(double x, double y)
{
    // A negative base with a fractional exponent has no real power, and 0 to a negative power is a
    // pole; both raise before std::pow runs, so Power(-8, 1.0/3) raises too.
    if ((x < 0 && y != std::floor(y)) || (x == 0 && y < 0))
        RaiseFault(FaultIllegalFunctionCall);
    // Power(10, 400) overflows to infinity and raises FaultOverflow here.
    return Finite(std::pow(x, y));
}

QString FaultDescription(int code)
{
    switch (code) {
    case FaultIllegalFunctionCall:
        return QStringLiteral("Illegal function call");
    case FaultOverflow:
        return QStringLiteral("Overflow");
    case FaultOutOfMemory:
        return QStringLiteral("Out of memory");
    case FaultSubscriptOutOfRange:
        return QStringLiteral("Subscript out of range");
    case FaultDivisionByZero:
        return QStringLiteral("Division by zero");
    default:
        return QString();
    }
}

} // namespace ruziv
