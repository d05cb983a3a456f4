// Detention texts and times from a series of depths.
#include "app/calc/detention.h"

#include <gtest/gtest.h>

using namespace ruziv;

TEST(Detention, Texts)
{
    EXPECT_EQ(DetentionText(307), QStringLiteral("  5:07"));
    EXPECT_EQ(DetentionText(60), QStringLiteral("  1:00"));
    EXPECT_EQ(DetentionText(6000), QStringLiteral("100:00"));
    EXPECT_EQ(DetentionText(60000), QStringLiteral("000:00")); // cut to three characters
    EXPECT_EQ(DetentionText(-90), QStringLiteral(" -1:30"));
}

TEST(Detention, Times)
{
    StepSeries<double> depth;
    depth.resize(10);
    const double values[] = {0, 0.2, 0.6, 0.9, 0.7, 0.4, 0.55, 0.1, 0.0004, 0};
    for (int i = 1; i <= 10; ++i)
        depth[i] = values[i - 1];
    // Reference 0.5 m: first step 3, last step 7; rain 4 steps of 10 min.
    const Detention d = DetentionTimes(depth, 9, 4, 10, 0.5);
    EXPECT_EQ(d.start, 2);
    EXPECT_EQ(d.end, 8);
    EXPECT_EQ(d.afterRain, QStringLiteral("  0:40")); // (7 + 1 − 4) × 10
    EXPECT_EQ(d.total, QStringLiteral("  1:00"));     // + 10 × (4 − 3 + 1)
    const Detention none = DetentionTimes(depth, 9, 4, 10, 2.0);
    EXPECT_EQ(none.total, QStringLiteral("   -  "));
    EXPECT_EQ(none.afterRain, QStringLiteral("   -  "));
    EXPECT_EQ(none.start, 10);
    EXPECT_EQ(none.end, -1);
    // tc = 2.5 min rounds to 2 (halves to even) for the rainfall part.
    const Detention halves = DetentionTimes(depth, 9, 4, 2.5, 0.5);
    EXPECT_EQ(halves.afterRain, QStringLiteral("  0:10"));
    EXPECT_EQ(halves.total, QStringLiteral("  0:14"));
}
