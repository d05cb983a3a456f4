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
}

// A fractional step counts with its own length; the minutes are rounded once, at the end.
TEST(Detention, FractionalStep)
{
    const struct {
        double tc;
        int lastStep, rainSteps;
        const char *afterRain, *total;
    } rows[] = {
        // the water stands over steps 3–7: 6 steps of tc in all, (7 + 1 − 4) after the rain
        {2.5, 9, 4, "  0:10", "  0:15"}, // 15, not 2 × 6 + 2 = 14 with tc rounded to 2
        {7.5, 9, 4, "  0:30", "  0:45"}, // 45, not 30 + 8 × 2 = 46
        {7.5, 9, 3, "  0:38", "  0:45"}, // 5 × 7.5 = 37.5 → 38 (halves to even), total still 45
        {0.1, 9, 4, "  0:00", "  0:01"}, // 0.6 min → 1
        {10, 9, 4, "  0:40", "  1:00"},  // whole minutes as before
    };
    StepSeries<double> depth;
    depth.resize(10);
    const double values[] = {0, 0.2, 0.6, 0.9, 0.7, 0.4, 0.55, 0.1, 0.0004, 0};
    for (int i = 1; i <= 10; ++i)
        depth[i] = values[i - 1];
    for (const auto &row : rows) {
        const Detention d = DetentionTimes(depth, row.lastStep, row.rainSteps, row.tc, 0.5);
        EXPECT_EQ(d.afterRain, QString::fromUtf8(row.afterRain)) << row.tc << " " << row.rainSteps;
        EXPECT_EQ(d.total, QString::fromUtf8(row.total)) << row.tc << " " << row.rainSteps;
    }
}

// Water standing through a 12-hour storm of 7.5-minute steps: one step longer than the storm
// (the count runs to the step after the last), not 12:56 as with tc rounded to 8 min.
TEST(Detention, TwelveHourStormInFractionalSteps)
{
    const int steps = 12 * 8;
    StepSeries<double> depth;
    depth.resize(steps);
    for (int i = 1; i <= steps; ++i)
        depth[i] = 1.0;
    const Detention d = DetentionTimes(depth, steps, steps, 7.5, 0.5);
    EXPECT_EQ(d.total, QStringLiteral(" 12:08"));     // 97 × 7.5 = 727.5 → 728
    EXPECT_EQ(d.afterRain, QStringLiteral("  0:08")); // 7.5 → 8
}
