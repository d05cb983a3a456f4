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
                        {".5", true},   {"5.", true},    {"1E+3", true},   {"1,234", false},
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
    EXPECT_EQ(DisplayText(QStringLiteral(" 2.25 "), QStringLiteral("0.0"), Japan), "2.25");
    EXPECT_EQ(DisplayText(QStringLiteral("999.0001"), QStringLiteral("0"), Japan), "999.0001");
    EXPECT_EQ(DisplayText(QStringLiteral("-1e2"), QStringLiteral("0.00"), Japan), "-100.00");
    EXPECT_EQ(DisplayText(QStringLiteral("abc"), QStringLiteral("0.000"), Japan), "abc");
    EXPECT_EQ(DisplayText(QString(), QStringLiteral("0.000"), Japan), "");
    // general number format when the pattern is empty
    EXPECT_EQ(DisplayText(QStringLiteral("1.50"), QString(), Japan), "1.5");
    EXPECT_EQ(DisplayText(QStringLiteral("0.00001"), QString(), Japan), "1E-05");
}

// A comma is never a thousands separator: "0,125" ha is no 125 ha but a misplaced decimal
// point, kept as typed and told as such; where the locale writes its decimal point as a comma
// the comma is that point.
TEST(NumberText, CommasAreNeverGrouping)
{
    for (const char *typed : {"0,125", "0,010", "1,000", "1,234.5", "1,000,000", "１，５"}) {
        const QString t = QString::fromUtf8(typed);
        EXPECT_FALSE(IsNumericText(t, Japan)) << typed;
        EXPECT_TRUE(IsDecimalCommaText(t, Japan)) << typed;
        EXPECT_EQ(LocaleValue(t, Japan), 0.0) << typed;
        EXPECT_EQ(DisplayText(t, QStringLiteral("0.000"), Japan), t) << typed;
        EXPECT_FALSE(IsNumericText(t, QLocale::c())) << typed;
    }
    EXPECT_FALSE(IsDecimalCommaText(QStringLiteral("a,b"), Japan));
    EXPECT_FALSE(IsDecimalCommaText(QStringLiteral("1.5"), Japan));
    EXPECT_EQ(DisplayText(QStringLiteral("1,5"), QStringLiteral("0.000"), Germany), "1.500");
}

// A display format pads; it never takes a typed digit away (the orifice of the published
// example, 0.050463 m, stays 0.050463 and not 0.050).
TEST(NumberText, FormatPadsButNeverCutsTypedDigits)
{
    struct Row {
        const char *typed, *format, *shown;
    };
    const Row rows[] = {
        {"0.050463", "0.000", "0.050463"},
        {"0.05", "0.000", "0.050"},
        {"10.3", "0.000", "10.300"},
        {"1.50", "0.0", "1.50"},
        {"197.4", "0.00", "197.40"},
        {"3", "0.00", "3.00"},
        {"2.5", "0", "2.5"},
        {"1e-5", "0.000", "0.00001"},
        {"123.4567", "#####0.000", "123.4567"},
        {"0.123456", "", "0.123456"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(DisplayText(QString::fromUtf8(r.typed), QString::fromUtf8(r.format), Japan),
                  QString::fromUtf8(r.shown))
            << r.typed << " " << r.format;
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
