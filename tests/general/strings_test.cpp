// Fields of separated text, splitting, replacing, hexadecimal dumps and Val.
#include "general/strings.h"

#include <gtest/gtest.h>

using namespace kx;

// Fields are counted from 1 with ';' as the default separator; 0 or a number past the last field
// gives an empty string, and a negative -n gives the text from field n onwards.
TEST(Extract, TakesOneFieldOrTheRest)
{
    const QString s = QStringLiteral("a;b;c");
    EXPECT_EQ(Extract(s, 1), QStringLiteral("a"));
    EXPECT_EQ(Extract(s, 2), QStringLiteral("b"));
    EXPECT_EQ(Extract(s, 3), QStringLiteral("c"));
    EXPECT_EQ(Extract(s, 4), QString());
    EXPECT_EQ(Extract(s, 0), QString());
    EXPECT_EQ(Extract(s, -2), QStringLiteral("b;c"));
    EXPECT_EQ(Extract(s, -4), QString());
    // An empty field between two separators comes back empty rather than being skipped.
    EXPECT_EQ(Extract(QStringLiteral("a;;c"), 2), QString());
    EXPECT_EQ(Extract(QStringLiteral("x||y||z"), 3, QStringLiteral("||")), QStringLiteral("z"));
    EXPECT_EQ(Extract(QString(), 1), QString());
    // the rest is cut after position 9998
    const QString longText = QStringLiteral("a;") + QString(20000, QLatin1Char('x'));
    // After "a;" the rest starts at position 3 and is cut after position 9998, which leaves 9996
    // of the 20000 characters.
    EXPECT_EQ(Extract(longText, -2).size(), 9999 - 3);
}

TEST(ExpandArray, SplitsWithoutATrailingEmptyField)
{
    // A trailing separator adds no empty field, but an empty field in the middle stays, so "a;;b;"
    // gives three items.
    EXPECT_EQ(ExpandArray(QStringLiteral("a;;b;")),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    EXPECT_TRUE(ExpandArray(QString()).isEmpty());
    EXPECT_EQ(ExpandArray(QStringLiteral("x")), QStringList{QStringLiteral("x")});
    EXPECT_EQ(ExpandArray(QStringLiteral("1|2"), QStringLiteral("|")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // 2000 separators yield only 999 items, so the list has an upper size.
    EXPECT_EQ(ExpandArray(QString(2000, QLatin1Char(';'))).size(), 999);
}

TEST(StrChange, ReplacesWithoutRescanning)
{
    // Each match is replaced once and the scan goes on after the inserted text, so replacing a
    // with aa turns "aaa" into six letters instead of looping.
    EXPECT_EQ(StrChange(QStringLiteral("aXbXc"), QStringLiteral("X"), QStringLiteral("--")),
              QStringLiteral("a--b--c"));
    EXPECT_EQ(StrChange(QStringLiteral("aaa"), QStringLiteral("a"), QStringLiteral("aa")),
              QStringLiteral("aaaaaa"));
    EXPECT_EQ(StrChange(QStringLiteral("AbA"), QStringLiteral("a"), QStringLiteral("x")),
              QStringLiteral("AbA")); // case-sensitive
    // An empty search text leaves the input unchanged.
    EXPECT_EQ(StrChange(QStringLiteral("abc"), QString(), QStringLiteral("x")),
              QStringLiteral("abc"));
}

TEST(HexDumps, ShowShiftJisAndUtf16Codes)
{
    // HexOf gives one Shift_JIS code per character, separated by blanks unless the second argument
    // is false; HexOfB gives UTF-16 bytes low byte first, so "A" is 41 00 and あ is 42 30.
    EXPECT_EQ(HexOf(QStringLiteral("A")), QStringLiteral("41"));
    EXPECT_EQ(HexOf(QStringLiteral("Aあ")), QStringLiteral("41 82A0"));
    EXPECT_EQ(HexOf(QStringLiteral("Aあ"), false), QStringLiteral("4182A0"));
    EXPECT_EQ(HexOf(QStringLiteral("ｱ")), QStringLiteral("B1")); // half-width kana: one byte
    EXPECT_EQ(HexOfB(QStringLiteral("A")), QStringLiteral("41 00"));
    EXPECT_EQ(HexOfB(QStringLiteral("あ"), false), QStringLiteral("4230"));
}

TEST(Val, ReadsTheLeadingNumber)
{
    // Blanks are skipped anywhere inside the number, so "  1 2.5abc" reads as 12.5; reading stops
    // at the first character that cannot continue the number.
    EXPECT_EQ(Val(QStringLiteral("  1 2.5abc")), 12.5);
    EXPECT_EQ(Val(QStringLiteral("-3.25")), -3.25);
    EXPECT_EQ(Val(QStringLiteral("1.5E2")), 150.0);
    // D serves as an exponent letter like E, and an E with no digits after it adds nothing.
    EXPECT_EQ(Val(QStringLiteral("1.5D-1")), 0.15);
    EXPECT_EQ(Val(QStringLiteral("2E")), 2.0);
    // The &H and &O prefixes read hexadecimal and octal: FF is 255 and 17 is 15.
    EXPECT_EQ(Val(QStringLiteral("&HFF")), 255.0);
    EXPECT_EQ(Val(QStringLiteral("&O17")), 15.0);
    EXPECT_EQ(Val(QStringLiteral("abc")), 0.0);
    EXPECT_EQ(Val(QString()), 0.0);
    // A second decimal point ends the number, so "1.2.3" reads as 1.2.
    EXPECT_EQ(Val(QStringLiteral("1.2.3")), 1.2);
}
