// Range clamp, table search, millimetre/twip conversion and value comparison.
#include "general/etcetera.h"

#include <gtest/gtest.h>

using namespace kx;

TEST(BetWeen, ClampsToTheReplacement)
{
    EXPECT_EQ(BetWeen(7, 1, 3, 1).toInt(), 1);
    EXPECT_EQ(BetWeen(2, 1, 3, 1).toInt(), 2);
    EXPECT_EQ(BetWeen(3, 1, 3, 1).toInt(), 3);                // limits belong with Equal
    EXPECT_EQ(BetWeen(3, 1, 3, 1, false).toInt(), 1);         // and not without it
    EXPECT_FALSE(BetWeen(9, 1, 3, QString()).isValid());      // empty replacement, Equal: empty
    EXPECT_EQ(BetWeen(9, 1, 3, QString(), false).toInt(), 3); // empty replacement: upper limit
    EXPECT_EQ(BetWeen(QVariant(), 1, 3, 2).toInt(), 2);       // null is outside
    EXPECT_FALSE(BetWeen(QVariant(), 1, 3, 2, true, true).isValid());
    EXPECT_EQ(BetWeen(QStringLiteral("2.5kg"), 1, 3, 1, true, false, true).toDouble(), 2.5);
}

TEST(Search, FindsTheFirstEqualEntry)
{
    const QVariantList table{1, 2, 3, 2};
    EXPECT_EQ(Search(2, table), 1);
    EXPECT_EQ(Search(9, table), -1);
    EXPECT_EQ(Search(9, table, 0), 0);
}

TEST(Twips, ConvertAt1440PerInch)
{
    EXPECT_EQ(MmToTwip(25.4), 1440.0f);
    EXPECT_EQ(TwipToMm(1440), 25.4f);
    EXPECT_NEAR(MmToTwip(10), 566.929, 1e-3);
}

TEST(VarComp, ComparesTextWithoutCase)
{
    EXPECT_EQ(VarComp(QStringLiteral("abc"), QStringLiteral("ABC")), 0);
    EXPECT_EQ(VarComp(QStringLiteral("abc"), QStringLiteral("abd")), -1);
    EXPECT_EQ(VarComp(3, 2), 1);
    EXPECT_EQ(VarComp(2.0, 2), 0);
    EXPECT_EQ(VarComp(-1, 2), -1);
}
