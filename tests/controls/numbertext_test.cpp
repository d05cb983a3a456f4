// Number reading and display texts of the numeric field, in the Japanese, C and German locales.
#include "controls/numbertext.h"

#include <gtest/gtest.h>

using namespace kx;

namespace {

const QLocale Japan(QLocale::Japanese, QLocale::Japan);
const QLocale Germany(QLocale::German, QLocale::Germany);

} // namespace

TEST(NumberText, WhatCountsAsNumber)
{
    struct Row {
        const char *text;
        bool numeric;
    };
    const Row rows[] = {{"1.5", true},  {" 1.5 ", true}, {"+5", true},     {"-0.25", true},
                        {".5", true},   {"5.", true},    {"1E+3", true},   {"1,234", true},
                        {"", false},    {"abc", false},  {"-", false},     {"1 2", false},
                        {"inf", false}, {"nan", false},  {"1.2.3", false}, {"12a", false}};
    for (const Row &r : rows)
        EXPECT_EQ(IsNumericText(QString::fromUtf8(r.text), Japan), r.numeric) << r.text;
    EXPECT_TRUE(IsNumericText(QStringLiteral("1,5"), Germany));
    EXPECT_FALSE(IsNumericText(QStringLiteral("1,5"), Japan));
}

TEST(NumberText, DisplayTextUnderPattern)
{
    EXPECT_EQ(DisplayText(QStringLiteral("1.5"), QStringLiteral("0.000"), Japan), "1.500");
    EXPECT_EQ(DisplayText(QStringLiteral(" 2.25 "), QStringLiteral("0.0"), Japan), "2.3");
    EXPECT_EQ(DisplayText(QStringLiteral("999.0001"), QStringLiteral("0"), Japan), "999");
    EXPECT_EQ(DisplayText(QStringLiteral("-1e2"), QStringLiteral("0.00"), Japan), "-100.00");
    EXPECT_EQ(DisplayText(QStringLiteral("abc"), QStringLiteral("0.000"), Japan), "abc");
    EXPECT_EQ(DisplayText(QString(), QStringLiteral("0.000"), Japan), "");
    // general number format when the pattern is empty
    EXPECT_EQ(DisplayText(QStringLiteral("1.50"), QString(), Japan), "1.5");
    EXPECT_EQ(DisplayText(QStringLiteral("0.00001"), QString(), Japan), "1E-05");
}

// Val would stop at the grouping separator or at a decimal comma and show 1: the field shows
// the number the range check reads.
TEST(NumberText, GroupedAndCommaTextsKeepTheirValue)
{
    EXPECT_EQ(DisplayText(QStringLiteral("1,234.5"), QStringLiteral("0.0"), Japan), "1234.5");
    EXPECT_EQ(DisplayText(QStringLiteral("1,5"), QStringLiteral("0.000"), Germany), "1.500");
    EXPECT_EQ(DisplayText(QStringLiteral("1,234"), QStringLiteral("#,##0"), QLocale::c()), "1,234");
}

TEST(NumberText, Limits)
{
    EXPECT_FALSE(LimitValue(QVariant(), Japan).has_value());
    EXPECT_FALSE(LimitValue(QString(), Japan).has_value());
    EXPECT_FALSE(LimitValue(QStringLiteral("x"), Japan).has_value());
    EXPECT_EQ(LimitValue(QStringLiteral("0.001"), Japan), 0.001);
    EXPECT_EQ(LimitValue(999, Japan), 999.0);
}

// Digits typed with a Japanese input method on arrive full-width; they read as digits.
TEST(NumberText, FullWidthDigitsReadAsDigits)
{
    EXPECT_TRUE(IsNumericText(QStringLiteral("１２．５"), Japan));
    EXPECT_TRUE(IsNumericText(QStringLiteral("－０．２５"), Japan));
    EXPECT_DOUBLE_EQ(LocaleValue(QStringLiteral("１２．５"), Japan), 12.5);
    EXPECT_DOUBLE_EQ(LocaleValue(QStringLiteral("－０．２５"), Japan), -0.25);
    EXPECT_EQ(DisplayText(QStringLiteral("１２"), QStringLiteral("0.0"), Japan),
              QStringLiteral("12.0"));
    EXPECT_FALSE(IsNumericText(QStringLiteral("１２ａ"), Japan));
}
