// The case model: clearing, sub-catchment count, sediment level, orifice extremes, catchment
// totals.
#include "app/case/casedata.h"

#include <gtest/gtest.h>

using namespace ruziv;

// A default CaseData holds the reading defaults, while ClearCase resets them to zero, blank or
// NotSelected, so each checked field differs between the two states.
TEST(CaseData, DefaultsAreTheReadingDefaultsAndClearCaseZeroesThem)
{
    CaseData c;
    EXPECT_EQ(c.Initial.FcType, FacilityType::GeneralPond);
    EXPECT_EQ(c.Pond.OutPC, 0.6);
    EXPECT_EQ(c.Pond.Orifices[1].KjOrf, OrificeKind::Absent);
    EXPECT_EQ(c.Pond.PmpQs, 100);
    EXPECT_EQ(c.Options.PRTopMgn, 24);
    ClearCase(c);
    EXPECT_EQ(c.Initial.FcType, FacilityType::NotSelected);
    EXPECT_EQ(c.Pond.OutPC, 0);
    EXPECT_EQ(c.Pond.Orifices[1].KjOrf, OrificeKind::Blank);
    EXPECT_EQ(c.Pond.PmpQs, 0);
    EXPECT_EQ(c.Options.PRTopMgn, 0);
    EXPECT_TRUE(c.Options.PNFontName.isEmpty());
}

TEST(CaseData, AreaCountIsTheHighestFilledRow)
{
    InitialData d;
    EXPECT_EQ(CountAreaRows(d), 0);
    // With only Areas[0] filled the count would be 1; FOuts[1] alone then raises it to 2, so a row
    // counts when either its area or its coefficient is filled.
    d.Areas[0].number = 1.0;
    d.FOuts[1].number = 0.5; // row 2 has only its coefficient
    EXPECT_EQ(CountAreaRows(d), 2);
    d.Areas[3].text = QStringLiteral("abc"); // a non-numeric cell is not empty
    EXPECT_EQ(CountAreaRows(d), 4);
}

TEST(CaseData, AdoptedSedimentLevel)
{
    struct Row {
        double spc, cal, adopted;
    } rows[] = {{-1, 12.5, 12.5}, {11.0, 12.5, 11.0}, {11.0, 0, 0}, {-1, 0, 0}};
    for (const Row &r : rows) {
        CaseData c;
        c.Pond.TaisaiSpc = r.spc;
        c.Pond.TaisaiCal = r.cal;
        EXPECT_EQ(AdoptedSedimentLevel(c), r.adopted) << r.spc << " " << r.cal;
        EXPECT_EQ(SedimentAdopted(c), r.cal > 0);
    }
}

TEST(CaseData, OrificeExtremesStopAtTheFirstNone)
{
    CaseData c;
    auto none = OrificeExtremes(c);
    // With no orifice set, the extremes keep their sentinels of -9e20 and 9e20, so any real level
    // replaces them.
    EXPECT_EQ(none.highestTop, -9e20);
    EXPECT_EQ(none.lowestSill, 9e20);
    c.Pond.Orifices[0] = {10.0, OrificeKind::Circular, 0.3, 0, 0.6, 1.8};
    c.Pond.Orifices[1] = {9.0, OrificeKind::Absent, 0.5, 0.5, 0.6, 1.8};
    c.Pond.Orifices[2] = {8.0, OrificeKind::Rectangular, 0.5, 0.4, 0.6, 1.8};
    auto one = OrificeExtremes(c);
    // Only orifice 1 is scanned, because orifice 2 is Absent: its top is 10.0 + 0.3 = 10.3 and its
    // sill is 10.0, and orifice 3 is never reached.
    EXPECT_DOUBLE_EQ(one.highestTop, 10.3);
    EXPECT_EQ(one.lowestSill, 10.0);
    // Making orifice 2 rectangular lets the scan reach orifice 3, whose sill 8.0 becomes the
    // lowest, while the later tops stay below 10.3.
    c.Pond.Orifices[1].KjOrf = OrificeKind::Rectangular;
    auto three = OrificeExtremes(c);
    EXPECT_DOUBLE_EQ(three.highestTop, 10.3);
    EXPECT_EQ(three.lowestSill, 8.0);
}

TEST(CaseData, CatchmentTotals)
{
    CaseData c;
    c.Initial.Area = 3;
    c.Initial.FOut = 0.8;
    c.Options.OneArea = true;
    EXPECT_EQ(AggregateCatchment(c).TotalArea, 3);
    EXPECT_EQ(AggregateCatchment(c).RunoffCoef, 0.8);

    c.Options.OneArea = false;
    c.Initial.Areas[0].number = 1.0;
    c.Initial.FOuts[0].number = 0.9;
    c.Initial.Areas[1].number = 3.0;
    c.Initial.FOuts[1].number = 0.5;
    c.Initial.AreaCount = 2;
    const Catchment t = AggregateCatchment(c);
    EXPECT_DOUBLE_EQ(t.TotalArea, 4.0);
    // The coefficient is the area-weighted mean: (1.0 × 0.9 + 3.0 × 0.5) / 4.0 = 2.4 / 4.0 = 0.6.
    EXPECT_DOUBLE_EQ(t.RunoffCoef, (0.9 + 1.5) / 4.0);

    c.Initial.AreaCount = 0; // nothing to divide by
    EXPECT_TRUE(AggregateCatchment(c).divisionByZero);
}
