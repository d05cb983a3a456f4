// Run-time errors of a calculation (division by zero, an invalid function argument, overflow,
// memory, an index outside a table) with the error numbers the messages show, and the checked
// arithmetic that raises them.
#pragma once

#include <QString>

#include <cmath>
#include <initializer_list>

namespace ruziv {

enum FaultCode : int {
    FaultIllegalFunctionCall = 5,
    FaultOverflow = 6,
    FaultOutOfMemory = 7,
    FaultSubscriptOutOfRange = 9,
    FaultDivisionByZero = 11,
};

// Thrown inside the calculation and caught at the boundary of its operation (start, step,
// finish), which shows the message and sets CalcState = -1.
struct CalcFault {
    int code;
};

[[noreturn]] void RaiseFault(int code);

// a / b; raises division by zero when b = 0.
inline double Quotient(double a, double b)
{
    if (b == 0)
        RaiseFault(FaultDivisionByZero);
    return a / b;
}
// √x; raises an illegal function call when x < 0.
inline double SquareRoot(double x)
{
    if (x < 0)
        RaiseFault(FaultIllegalFunctionCall);
    return std::sqrt(x);
}
// xʸ; raises an illegal function call for a negative x with a fractional y or 0 with a negative
// y, overflow when the result is not finite.
double Power(double x, double y);
// Raises overflow for an infinite value and an illegal function call for NaN.
inline double Finite(double v)
{
    if (std::isnan(v))
        RaiseFault(FaultIllegalFunctionCall);
    if (std::isinf(v))
        RaiseFault(FaultOverflow);
    return v;
}

// Raises overflow when any of the values is infinite or not a number (a number that left the
// finite range on the way).
inline void RequireFinite(std::initializer_list<double> values)
{
    for (const double v : values)
        if (!std::isfinite(v))
            RaiseFault(FaultOverflow);
}

// The error's own description ("Division by zero"); empty for numbers without one.
QString FaultDescription(int code);

} // namespace ruziv
