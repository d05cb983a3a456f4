// The running volumes of the shape table and the sediment level found by halving.
#include "app/calc/sedimentlevel.h"

#include <gtest/gtest.h>

using namespace ruziv;

namespace {
constexpr auto Prism = SectionVolumeFormula::Prism;
constexpr auto Pyramid = SectionVolumeFormula::TruncatedPyramid;
} // namespace

TEST(SedimentLevel, RunningVolumesByFormula)
{
    const std::vector<double> levels{10, 12, 13}, areas{100, 400, 400};
    EXPECT_EQ(ShapeRowVolumes(levels, areas, Prism), (std::vector<double>{0, 500, 900}));
    const std::vector<double> frustum = ShapeRowVolumes(levels, areas, Pyramid);
    EXPECT_DOUBLE_EQ(frustum[1], (100 + 400 + 200) * 2 / 3.0);
    EXPECT_DOUBLE_EQ(frustum[2], frustum[1] + 400);
}

TEST(SedimentLevel, BetweenTheRowsThatHoldIt)
{
    // prism volumes 0, 100, 200 m³: 120 m³ fills to 11.2 m
    const std::vector<double> levels{10, 11, 12}, areas{100, 100, 100};
    const auto s = ComputeSedimentLevel(levels, areas, Prism, 120);
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->level, 11.2);
    EXPECT_DOUBLE_EQ(s->area, 100);
    // a widening pond: the area at the level is interpolated
    const auto w = ComputeSedimentLevel({10, 12}, {100, 300}, Prism, 150);
    ASSERT_TRUE(w);
    EXPECT_DOUBLE_EQ(w->level, 11); // (100 + 100 + 100 x) x / 2 = 150 at x = 1 m
    EXPECT_NEAR(w->area, 100 + 100 * (w->level - 10), 1e-9);
}

TEST(SedimentLevel, NoneWithoutVolumeOrAboveTheTable)
{
    const std::vector<double> levels{10, 11, 12}, areas{100, 100, 100};
    EXPECT_FALSE(ComputeSedimentLevel(levels, areas, Prism, 0));
    EXPECT_FALSE(ComputeSedimentLevel(levels, areas, Prism, 250));
    EXPECT_FALSE(ComputeSedimentLevel(levels, areas, Prism, 200)); // no row exceeds a full table
    EXPECT_FALSE(ComputeSedimentLevel({10}, {100}, Prism, 10));
}
