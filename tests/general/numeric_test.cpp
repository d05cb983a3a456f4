// Rounding, modulo, angles and extremes of the general library.
#include "general/numeric.h"

#include <QDate>
#include <gtest/gtest.h>

#include <cmath>

using namespace kx;

// GoogleTest cases for the numeric library: RoundA rounds half away from zero at a count of
// decimal digits (a negative count rounds to tens or hundreds), with typed and QVariant overloads;
// AMod is a floored modulo; the trigonometric helpers use the library's own PI; CnvDbl widens a
// float; and Max and Min pick extremes. Failures such as a zero divisor, an argument outside [-1,
// 1] or an overflowing result are expected as ArithmeticError.
struct RoundCase {
    double x;
    int nn;
    double expected;
};

class RoundATable : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundATable, RoundsHalfAwayFromZeroInDecimal)
{
    const RoundCase c = GetParam();
    // EXPECT_EQ compares exactly, so the result must be the double nearest to the decimal answer.
    EXPECT_EQ(RoundA(c.x, c.nn), c.expected) << c.x << " at " << c.nn;
}

// These pass only with decimal rounding: the double nearest 1.005 lies slightly below it yet
// rounds to 1.01, 1234.5 at -2 gives 1200 and 1250 gives 1300, and tiny negative values round to
// 0.
INSTANTIATE_TEST_SUITE_P(
    Examples, RoundATable,
    ::testing::Values(RoundCase{2.675, 2, 2.68}, // binary rounding gives 2.67
                      RoundCase{1.005, 2, 1.01}, RoundCase{-2.5, 0, -3.0}, RoundCase{-0.5, 0, -1.0},
                      RoundCase{0.5, 0, 1.0}, RoundCase{0.4999999999999, 0, 0.0},
                      RoundCase{1234.5, -2, 1200.0}, RoundCase{1250.0, -2, 1300.0},
                      RoundCase{0.0005, 3, 0.001}, RoundCase{0.00049, 3, 0.0},
                      RoundCase{9.995, 2, 10.0}, RoundCase{-0.0004, 3, 0.0},
                      RoundCase{123456789.123456, 4, 123456789.1235}, RoundCase{1e20, 2, 1e20},
                      RoundCase{0.1 + 0.2, 15, 0.3}));

TEST(RoundA, KeepsTheTypeOfItsArgument)
{
    EXPECT_EQ(RoundA(int32_t(1234), -2), 1200);
    EXPECT_EQ(RoundA(int16_t(-1250), -2), -1300);
    EXPECT_EQ(RoundA(2.675f, 2), 2.68f);
    // Rounding 32767 to tens gives 32770, which is beyond the int16_t range, so the typed overload
    // throws.
    EXPECT_THROW(RoundA(int16_t(32767), -1), ArithmeticError); // 32770 does not fit
    EXPECT_EQ(Round(2.675, 2), 2.68);

    // A QVariant keeps its type, so an Int stays an Int; dates, booleans and an empty variant give
    // an invalid result just as text does.
    const QVariant i = RoundA(QVariant(1234), -2);
    EXPECT_EQ(i.typeId(), QMetaType::Int);
    EXPECT_EQ(i.toInt(), 1200);
    EXPECT_EQ(RoundA(QVariant(2.675), 2).toDouble(), 2.68);
    EXPECT_FALSE(RoundA(QVariant(QStringLiteral("2.675")), 2).isValid()); // text gives empty
    EXPECT_FALSE(RoundA(QVariant(QDate(2020, 1, 1)), 2).isValid());
    EXPECT_FALSE(RoundA(QVariant(true), 0).isValid());
    EXPECT_FALSE(RoundA(QVariant(), 0).isValid());
}

TEST(AMod, IsFlooredWithTheSignOfTheDivisor)
{
    // The result takes the divisor's sign: -1 = 3 * (-1) + 2 gives 2, and 1 = -3 * (-1) - 2 gives
    // -2.
    EXPECT_EQ(AMod(-1, 3), 2.0);
    EXPECT_EQ(AMod(5.5, 2), 1.5);
    EXPECT_EQ(AMod(1, -3), -2.0);
    EXPECT_EQ(AMod(7.1, 1), 0.1); // the 14-decimal rounding removes 0.0999999999999996
    EXPECT_THROW(AMod(1, 0), ArithmeticError);
}

TEST(Trigonometry, UsesTheLibrarysPi)
{
    // PI is the 14-decimal literal, so exact comparisons use it; PI(2) is twice that,
    // 6.28318530717958.
    EXPECT_EQ(PI(), 3.14159265358979);
    EXPECT_EQ(PI(2), 6.28318530717958);
    EXPECT_EQ(ArcCos(1), 0.0);
    EXPECT_EQ(ArcCos(-1), 3.14159265358979);
    EXPECT_EQ(ArcSin(1), 3.14159265358979 / 2);
    EXPECT_NEAR(ArcCos(0.5), std::acos(0.5), 1e-15);
    EXPECT_NEAR(ArcSin(-0.5), std::asin(-0.5), 1e-15);
    // Even a tiny excess over 1 throws.
    EXPECT_THROW(ArcCos(1.0000001), ArithmeticError);
    EXPECT_THROW(ArcSin(-2), ArithmeticError);
    EXPECT_NEAR(RAD(180), 3.14159265358979, 1e-15);
    EXPECT_NEAR(DEG(RAD(30)), 30, 1e-12);
    EXPECT_NEAR(Sinh(1), std::sinh(1), 1e-15);
    EXPECT_NEAR(Cosh(1), std::cosh(1), 1e-15);
}

TEST(CnvDbl, ReadsASingleThroughItsShortestText)
{
    // Going through the float's shortest text gives exactly 1.1, whereas plain widening would give
    // 1.100000023841858.
    EXPECT_EQ(CnvDbl(1.1f), 1.1);
    EXPECT_EQ(CnvDbl(0.3f), 0.3);
    EXPECT_EQ(CnvDbl(-123.456f), -123.456);
}

TEST(Extremes, PickTheGreatestAndLeast)
{
    EXPECT_EQ(Max(3, 7), 7);
    EXPECT_EQ(Min(3, 7), 3);
    EXPECT_EQ(Max(-2.0, -5.0), -2.0);
    // Max and Min also take three arguments and pick among all of them.
    EXPECT_EQ(Max(1.0, 4.0, 2.0), 4.0);
    EXPECT_EQ(Min(1.0, -4.0, 2.0), -4.0);
}
