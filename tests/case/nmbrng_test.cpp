// The field-number range table and the range check with its blank rule.
#include "app/case/nmbrng.h"

#include <gtest/gtest.h>

using namespace ruziv;

TEST(NmbRng, RowsOfTheTable)
{
    const auto &t = NmbRng();
    ASSERT_EQ(t.size(), 101u);
    EXPECT_EQ(t[7].ControlName, QStringLiteral("Houryu"));
    EXPECT_EQ(t[7].Min, 0.0001);
    EXPECT_FALSE(t[7].BlankAllowed);
    for (int n = 36; n <= 40; ++n)
        EXPECT_EQ(t[size_t(n)].ControlName, QStringLiteral("Hc"));
    EXPECT_EQ(t[15].ControlName, QStringLiteral("TeisuN(0)"));
    EXPECT_EQ(t[97].Max, 99);
    // Unlisted rows: no bounds, no name, blanks allowed.
    EXPECT_EQ(t[4].Min, NoBound);
    EXPECT_TRUE(t[4].ControlName.isEmpty());
    EXPECT_TRUE(t[41].BlankAllowed);
}

TEST(NmbRng, DisplayFormatAndControlOfARow)
{
    CaseOptions o;
    EXPECT_EQ(FieldDisplayFormat(7, o), QStringLiteral("0.0000"));
    for (auto [keta, format] : {std::pair{0, "0"}, {1, "0.0"}, {2, "0.00"}, {7, "0.00"}}) {
        o.TcKeta = keta; // tc follows the decimals option
        EXPECT_EQ(FieldDisplayFormat(9, o), QLatin1String(format));
    }
    EXPECT_EQ(FieldDisplayFormat(15, o), QStringLiteral("0.0000"));
    o.InpBunsu = true; // n as a fraction: its numerator
    EXPECT_EQ(FieldDisplayFormat(15, o), QStringLiteral("0.000"));
    EXPECT_TRUE(FieldDisplayFormat(4, o).isEmpty());
    EXPECT_TRUE(FieldDisplayFormat(101, o).isEmpty());

    EXPECT_EQ(FieldControlName(38), QStringLiteral("nmbHc")); // an orifice field of a run
    EXPECT_EQ(FieldControlName(83), QStringLiteral("chkHydro"));
    EXPECT_EQ(FieldControlName(79), QStringLiteral("vfaKeijo"));
    EXPECT_TRUE(FieldControlName(41).isEmpty());
    EXPECT_TRUE(FieldControlName(-1).isEmpty());
}

TEST(NmbRng, CheckFieldRange)
{
    CaseData c;
    EXPECT_FALSE(CheckFieldRange(c, 8, 1, true));
    EXPECT_FALSE(CheckFieldRange(c, 8, 72, true));
    EXPECT_TRUE(CheckFieldRange(c, 8, 73, true));
    EXPECT_TRUE(CheckFieldRange(c, 8, 0.5, true));
    EXPECT_FALSE(CheckFieldRange(c, 4, 1e9, true)); // no bounds

    c.Blank.set(10, true); // Etim left blank: allowed
    EXPECT_FALSE(CheckFieldRange(c, 10, 0, true));
    c.Blank.set(71, true); // QPmp left blank: an error only when blanks matter
    EXPECT_TRUE(CheckFieldRange(c, 71, 0, true));
    EXPECT_FALSE(CheckFieldRange(c, 71, 0, false));
}
