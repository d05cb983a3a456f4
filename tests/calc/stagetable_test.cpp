// The stage table of a general pond: section volumes, interpolation, sediment and vertical walls.
#include "app/calc/stagetable.h"

#include "calcfixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ruziv;
using namespace ruziv::test;

TEST(StageTable, SectionVolume)
{
    EXPECT_DOUBLE_EQ(SectionVolume(100, 400, 3, SectionVolumeFormula::TruncatedPyramid),
                     (100 + 400 + 200) * 3 / 3.0);
    EXPECT_DOUBLE_EQ(SectionVolume(100, 400, 3, SectionVolumeFormula::Prism), 750);
}

TEST(StageTable, InterpolatesAreaAndVolume)
{
    const CaseData c = GeneralPondCase();
    const StageTable t = BuildStageTable(c, 10.0);
    ASSERT_EQ(t.rows(), 4); // three shape rows and the sentinel
    EXPECT_EQ(t.lastShapeDepth(), 4.0);
    const double v2 = SectionVolume(1000, 1500, 2, SectionVolumeFormula::TruncatedPyramid);
    EXPECT_DOUBLE_EQ(t.capacity(),
                     v2 + SectionVolume(1500, 2000, 2, SectionVolumeFormula::TruncatedPyramid));
    const StagePoint mid = StageLookup(t, 1.0);
    EXPECT_DOUBLE_EQ(mid.area, 1250);
    EXPECT_DOUBLE_EQ(mid.volume,
                     SectionVolume(1000, 1250, 1, SectionVolumeFormula::TruncatedPyramid));
    EXPECT_DOUBLE_EQ(StageLookup(t, 2.0).volume, v2);
    EXPECT_EQ(StageLookup(t, 0).volume, 0);
}

TEST(StageTable, SedimentVolumeCountsAsZero)
{
    CaseData c = GeneralPondCase();
    c.Pond.TaisaiCal = 11.0; // 1 m of sediment
    const StageTable t = BuildStageTable(c, 10.0);
    ASSERT_EQ(t.rows(), 6);
    EXPECT_EQ(t.StageDepth[2], 1.0);
    EXPECT_EQ(t.StageArea[2], 0);
    EXPECT_EQ(t.StageArea[3], 1250);
    EXPECT_EQ(StageLookup(t, 0.5).volume, 0);
    EXPECT_EQ(StageLookup(t, 1.0).volume, 0);
    EXPECT_DOUBLE_EQ(StageLookup(t, 2.0).volume,
                     SectionVolume(1250, 1500, 1, SectionVolumeFormula::TruncatedPyramid));
}

// Rows 1 and 2 at one level (a vertical wall at the bottom) and two equal rows higher up: the
// lookup never takes an interval of no height (issue 3).
TEST(StageTable, EqualLevelsDoNotDivideByZero)
{
    CaseData c = GeneralPondCase();
    c.Pond.Hskd = {Cell{10.0, {}}, Cell{10.0, {}}, Cell{12.0, {}}, Cell{12.0, {}}, Cell{14.0, {}}};
    c.Pond.Askd = {Cell{500.0, {}}, Cell{1000.0, {}}, Cell{1500.0, {}}, Cell{1800.0, {}},
                   Cell{2000.0, {}}};
    const StageTable t = BuildStageTable(c, 10.0);
    EXPECT_EQ(t.StageArea[1], 500); // row 1 keeps its own area
    for (double d : {0.0, 1e-9, 1.0, 2.0, 2.5}) {
        const StagePoint p = StageLookup(t, d);
        EXPECT_TRUE(std::isfinite(p.area) && std::isfinite(p.volume)) << d;
    }
    EXPECT_EQ(StageLookup(t, 0).volume, 0);
    EXPECT_DOUBLE_EQ(StageLookup(t, 2.5).area, 1800 + 200 * 0.25);
}
