// Step counts, the design storm of the intensity formulas, the arrangement round the peak and the
// additional inflows.
#include "app/calc/storm.h"

#include "calcfixture.h"

#include <gtest/gtest.h>

using namespace ruziv;
using namespace ruziv::test;

// Each row gives the rainfall duration T in hours, the step tc in minutes, the end time Et, the
// facility and the pump, and expects the rain and total step counts. At 2 h and 10 min the rain is
// 120 / 10 = 12 steps, and a pond runs 48 steps. A pipe without a pump runs 24, and one with a
// pump 48. At 24 h and 1 min the 1440 rain steps are capped at 1500 in all. With Et = 3 h at 7
// min, the 120 / 7 = 17.1 rain steps round up to 18, and the 180 / 7 = 25.7 total steps round up
// to 26. At 21 h and 2.8 min the quotient 1260 / 2.8 lands a hair above 450 and must not round up
// to 451.
TEST(Storm, StepCounts)
{
    struct Row {
        const char *name;
        int T;
        double tc;
        int Et;
        bool pipe, pump;
        int rain, total;
    } rows[] = {
        {"pond, 2 h at 10 min", 2, 10, 0, false, false, 12, 48},
        {"pipe without pump", 2, 10, 0, true, false, 12, 24},
        {"pipe with pump", 2, 10, 0, true, true, 12, 48},
        {"24 h at 1 min is capped", 24, 1, 0, false, false, 1440, 1500},
        {"cut-off 3 h at 7 min", 2, 7, 3, false, false, 18, 26},
        {"21 h at 2.8 min: fraction below 1e-13", 21, 2.8, 0, true, false, 450, 900},
    };
    for (const Row &r : rows) {
        CaseData c = GeneralPondCase();
        c.Initial.QTim = r.T;
        c.Initial.Qpch = r.tc;
        c.Initial.Etim = r.Et;
        c.Initial.FcType = r.pipe ? FacilityType::StoragePipe : FacilityType::GeneralPond;
        c.Pond.PmpFg = r.pump;
        const StepCounts s = CountSteps(c);
        EXPECT_EQ(s.RainSteps, r.rain) << r.name;
        EXPECT_EQ(s.TotalSteps, r.total) << r.name;
        // The near-integer row also builds the storm, so the series length has to agree with the
        // counted rain steps.
        if (r.tc == 2.8) { // the storm has as many steps as RainSteps (issue 3)
            RecordingSink sink;
            EXPECT_EQ(BuildDesignStorm(c, sink).RainR.size(), 450) << r.name;
        }
    }
}

// One hour at the fixture's step gives 6 steps. The means fit i = 5000 / (t + 40): 100 at 10 min,
// 5000/60 at 20 min, and I60 = 5000 / 100 = 50. A block is the rain added over its step: block 2 =
// 2 · 5000/60 − 100 = 66.667.
TEST(Storm, TalbotMeanAndBlockIntensities)
{
    CaseData c = GeneralPondCase();
    c.Initial.QTim = 1;
    RecordingSink sink;
    const DesignStorm s = BuildDesignStorm(c, sink);
    ASSERT_TRUE(s.ok);
    ASSERT_EQ(s.RainR.size(), 6);
    EXPECT_DOUBLE_EQ(s.MeanIntensity[1], 100);
    EXPECT_DOUBLE_EQ(s.MeanIntensity[2], 5000.0 / 60);
    EXPECT_DOUBLE_EQ(s.MeanIntensity[3], 5000.0 / 70);
    EXPECT_DOUBLE_EQ(s.BlockIntensity[1], 100);
    EXPECT_NEAR(s.BlockIntensity[2], 66.667, 0.0005);
    EXPECT_DOUBLE_EQ(s.I60, 50);
    // Centre of 6 steps: the largest block at step 3.
    EXPECT_DOUBLE_EQ(s.RainR[3], 100);
    // With 6 steps the centred order is block 3 at step 2, block 1 at step 3 and block 2 at step
    // 4.
    EXPECT_DOUBLE_EQ(s.RainR[4], s.BlockIntensity[2]);
    EXPECT_DOUBLE_EQ(s.RainR[2], s.BlockIntensity[3]);
}

// Each row sets a formula, a = 500, b, an exponent n (or n / n1 where fractions are chosen) and
// minutes or hours, then expects I60 with no message. With fractions, Cleveland takes n = 3/4.
// Sherman in hours takes t = 1, which gives I60 = a. 久野･石黒 always takes the square root.
TEST(Storm, FormulaConstants)
{
    struct Row {
        const char *name;
        RainfallFormula Kkou;
        bool fraction, hours;
        double n, n1, b;
        double I60;
    } rows[] = {
        {"Cleveland with n = 3/4", RainfallFormula::Cleveland, true, false, 3, 4, 10,
         500 / (std::pow(60, 0.75) + 10)},
        {"Sherman in hours: I60 = a", RainfallFormula::Sherman, false, true, 0.5, 0, 10, 500},
        {"久野･石黒 ignores n", RainfallFormula::KunoIshiguro, false, false, 7, 0, 10,
         500 / (std::sqrt(60) + 10)},
        // A blank denominator does not matter where the formula fixes its exponent (issue 3).
        {"Talbot with a blank denominator", RainfallFormula::Talbot, true, false, 3, 0, 10,
         500.0 / 70},
        {"久野･石黒 with a blank denominator", RainfallFormula::KunoIshiguro, true, false, 3, 0, 10,
         500 / (std::sqrt(60) + 10)},
        // 60 + b = 0: I60 is 0 instead of a division by zero (issue 3).
        {"Talbot, b = -60, tc = 70 min", RainfallFormula::Talbot, false, false, 1, 0, -60, 0},
    };
    for (const Row &r : rows) {
        CaseData c = GeneralPondCase();
        c.Initial.Kkou = r.Kkou;
        c.Initial.KesA = 500;
        c.Initial.KesB = r.b;
        c.Initial.KesN = r.n;
        c.Initial.KesN1 = r.n1;
        c.Options.InpBunsu = r.fraction;
        c.Options.TChojkn = r.hours;
        // A 70-minute step over 7 h gives 6 steps, none of them at t = 60, so the storm itself
        // builds with b = −60. Only I60 meets the zero denominator.
        if (r.b == -60) {
            c.Initial.QTim = 7;
            c.Initial.Qpch = 70;
        }
        RecordingSink sink;
        const DesignStorm s = BuildDesignStorm(c, sink);
        EXPECT_TRUE(s.ok) << r.name;
        EXPECT_NEAR(s.I60, r.I60, 1e-12) << r.name;
        EXPECT_TRUE(sink.texts.empty()) << r.name;
    }
}

// A 1-minute step with b = −1 makes the denominator at the first step 1 + b = 0. The storm then
// fails with exactly one message.
TEST(Storm, NegativeDenominatorStopsWithAMessage)
{
    CaseData c = GeneralPondCase();
    c.Initial.Qpch = 1;
    c.Initial.KesB = -1; // t = 1 min: 1 + b = 0
    RecordingSink sink;
    EXPECT_FALSE(BuildDesignStorm(c, sink).ok);
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_EQ(sink.texts[0],
              QStringLiteral("降雨強度計算で、分母がマイナスになります。|計算を中止します。"));
    EXPECT_EQ(sink.titles[0], QStringLiteral("ruziv"));
}

// Block k holds the number k, so the arranged series reads back as the order of the blocks. Centre
// puts block 1 in the middle, at step 3 of 5 or step 2 of 4. It then places the next blocks after
// and before in turn, so 5 steps read {5, 3, 1, 2, 4}. Blank arranges like Front.
TEST(Storm, Arrangements)
{
    struct Row {
        int n;
        RainfallWaveform Hake;
        std::vector<int> order; // block number at each step
    } rows[] = {
        {5, RainfallWaveform::Centre, {5, 3, 1, 2, 4}},
        {4, RainfallWaveform::Centre, {3, 1, 2, 4}},
        {2, RainfallWaveform::Centre, {1, 2}},
        {1, RainfallWaveform::Centre, {1}},
        {4, RainfallWaveform::Front, {1, 2, 3, 4}},
        {4, RainfallWaveform::Rear, {4, 3, 2, 1}},
        {1, RainfallWaveform::Rear, {1}},
        {3, RainfallWaveform::Blank, {1, 2, 3}},
    };
    for (const Row &r : rows) {
        StepSeries<double> blocks;
        blocks.resize(r.n);
        for (int k = 1; k <= r.n; ++k)
            blocks[k] = k; // block k holds its own number
        const StepSeries<double> rain = ArrangeBlocks(blocks, r.Hake);
        std::vector<int> got;
        for (int i = 1; i <= r.n; ++i)
            got.push_back(int(rain[i]));
        EXPECT_EQ(got, r.order) << "n = " << r.n << ", Hake = " << CodeValue(r.Hake);
    }
}

// Direct input takes the listed intensities as the rain of steps 1, 2, 3, … with no formula. I60
// is therefore 0.
TEST(Storm, DirectIntensities)
{
    CaseData c = GeneralPondCase();
    c.Initial.Kkou = RainfallFormula::DirectInput;
    c.Initial.QTim = 1;
    c.Initial.Ame = {10, 20, 30};
    RecordingSink sink;
    const DesignStorm s = BuildDesignStorm(c, sink);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.RainR[3], 30);
    EXPECT_EQ(s.RainR[6], 0); // fewer entries than steps read as 0
    EXPECT_EQ(s.I60, 0);
}

// StepInflow numbers steps from 1. A series gives entry i at step i, so step 2 takes 0.2 and step
// 3, past the two entries, takes 0. A constant inflow holds even at the last step.
TEST(Storm, AdditionalInflows)
{
    CaseData c = GeneralPondCase();
    CalcResults r;
    r.TotalSteps = 8;
    c.Initial.InFlowKD = AdditionalInflow::Constant;
    c.Initial.InFlowQ = 0.25;
    EXPECT_EQ(StepInflow(c, r, 8), 0.25); // also after the rainfall
    c.Initial.InFlowKD = AdditionalInflow::Series;
    c.Initial.Qin = {0.1, 0.2};
    EXPECT_EQ(StepInflow(c, r, 2), 0.2);
    EXPECT_EQ(StepInflow(c, r, 3), 0);
    c.Initial.InFlowKD = AdditionalInflow::Absent;
    EXPECT_EQ(StepInflow(c, r, 1), 0);
}

// The first pond is lagged 20 min, which is two 10-minute steps, so its rows arrive from step 3
// on. Its third row would fall at step 5 and is dropped. The second pond has no lag and starts at
// step 1. At step 4 the inflow is 0.7 + 0.1 = 0.8.
TEST(Storm, UpstreamPondsArriveAfterTheirLag)
{
    CaseData c = GeneralPondCase();
    c.Initial.InFlowKD = AdditionalInflow::Upstream;
    UpstreamPond first{QStringLiteral("a.skd"), 20, {}, 0, {{{10, 0.5}, {20, 0.7}, {30, 0.9}}}, {}};
    UpstreamPond second{QStringLiteral("b.skd"),
                        0,
                        {},
                        0,
                        {{{10, 0.1}, {20, 0.1}, {30, 0.1}, {40, 0.1}, {50, 0.1}}},
                        {}};
    c.Initial.UpstreamPonds = {first, second};
    CalcResults r;
    r.TotalSteps = 4;
    RecordingSink sink;
    ASSERT_TRUE(ReadUpstreamOutflows(c, r, sink));
    ASSERT_EQ(r.QUpstream.size(), 4);
    EXPECT_EQ(r.QUpstream[2][0], 0);
    EXPECT_EQ(r.QUpstream[3][0], 0.5); // 20 min at tc = 10 min: first row at step 3
    EXPECT_EQ(r.QUpstream[4][0], 0.7); // cut at TotalSteps
    EXPECT_EQ(r.QUpstream[1][1], 0.1);
    EXPECT_DOUBLE_EQ(StepInflow(c, r, 4), 0.8);

    // A pond with its results table removed makes the whole read fail. The results are marked
    // CalcError and a single message is sent.
    c.Initial.UpstreamPonds[1].Results.reset(); // no result table
    CalcResults failed;
    failed.TotalSteps = 4;
    EXPECT_FALSE(ReadUpstreamOutflows(c, failed, sink));
    EXPECT_EQ(failed.CalcState, CalcError);
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_EQ(sink.titles[0], QStringLiteral("Raridirav"));
    EXPECT_TRUE(
        sink.texts[0].startsWith(QStringLiteral("外部調整池の計算結果読み取りに失敗しました。")));
}
