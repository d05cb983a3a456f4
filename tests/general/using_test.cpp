// Number formatting with the patterns of the report, the windows and the exports.
#include "general/using.h"

#include <gtest/gtest.h>

using namespace kx;

struct UsingCase {
    double value;
    const char *fmt;
    const char *expected;
};

class UsingTable : public ::testing::TestWithParam<UsingCase> {};

TEST_P(UsingTable, FormatsIntoTheField)
{
    const UsingCase c = GetParam();
    EXPECT_EQ(Using(c.value, QString::fromUtf8(c.fmt)).toStdString(), std::string(c.expected))
        << c.value << " with " << c.fmt;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, UsingTable,
    ::testing::Values(
        UsingCase{2.5, "##0.000  m", "  2.500  m"}, UsingCase{12.5, "#####0.000", "    12.500"},
        UsingCase{0, "#####", "    0"}, UsingCase{5.25, "+##0.0", "  +5.3"},
        UsingCase{-5.25, "+##0.0", "  -5.3"}, UsingCase{3, "#0", " 3"},
        UsingCase{123.45, "0.0", "123.5"}, // longer than the pattern: not cut
        UsingCase{0.1234, "0.000", "0.123"},
        UsingCase{0.0005, "0.000", "0.001"}, // half away from zero
        UsingCase{2.675, "0.00", "2.68"},    // decimal, not binary, rounding
        UsingCase{1234567.891, "#####0.000", "1234567.891"},
        UsingCase{45.6789, "####0.000 mm/hr%H", "   45.679 mm/hr%H"},
        UsingCase{0.12345, "###0.0000", "   0.1235"},
        UsingCase{-0.4, "#0", "-0"}, // a negative value keeps its sign
        UsingCase{-12.5, "#####0.000", "   -12.500"}, UsingCase{7, "第#0段", "第 7段"},
        UsingCase{7, "\\#0", "#7"},          // an escaped "#" is text
        UsingCase{3.5, "0.0\\%", " 3.5%"},   // an escape does not end the number part
        UsingCase{3.5, "0.0 m\\", "3.5 m "}, // a "\" at the very end becomes a blank
        UsingCase{1234567, "#,##0", "1,234,567"}, UsingCase{12345, "0.00E+00", "1.23E+04"},
        UsingCase{0.00012345, "0.00E+00", "1.23E-04"}, UsingCase{99999, "0.0E+0", "1.0E+5"},
        UsingCase{0.25, "#.##", " .25"},
        UsingCase{5, "##0.###", "  5.000"})); // the last "#" shows zero

TEST(Using, VariantFormsFollowTheirType)
{
    EXPECT_EQ(Using(QVariant(2.5), QStringLiteral("##0.000")), QStringLiteral("  2.500"));
    EXPECT_EQ(Using(QVariant(3), QStringLiteral("#0")), QStringLiteral(" 3"));
    EXPECT_EQ(Using(QVariant(QStringLiteral("1.25")), QStringLiteral("0.0")),
              QStringLiteral("1.3"));
    EXPECT_EQ(Using(QVariant(QStringLiteral("abc")), QStringLiteral("0.0")), QStringLiteral("abc"));
    EXPECT_EQ(Using(QVariant(1.1f), QStringLiteral("0.0000000000")),
              QStringLiteral("1.1000000000"));
}
