// Whole calculations: a general pond and a storage pipe routed to their end with a small balance
// error, the end rules (dry hydrograph, capacity shortage, allowable discharge), pump timing,
// upstream inflow, the order of the orifices, the mends of issue 3 and the run-time error
// messages.
#include "app/calc/balance.h"
#include "app/calc/detention.h"
#include "app/calc/routing.h"
#include "app/calc/stagetable.h"

#include "calcfixture.h"

#include "general/message.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ruziv;
using namespace ruziv::test;

namespace {

struct Routed {
    RecordingSink sink;
    RecordingObserver observer;
    CalcResults r;
    explicit Routed(const CaseData &c) { r = Calculate(c, sink, observer); }
};

// A pond that drains fully keeps its inflow–outflow balance.
void ExpectBalanced(const CalcResults &r, double tolerancePercent = 0.05)
{
    ASSERT_LT(r.Summary.LastStep, r.TotalSteps) << "did not drain";
    const auto error = BalanceError(r);
    ASSERT_TRUE(error.has_value());
    EXPECT_LT(std::fabs(*error), tolerancePercent);
}

// The stored volume of every step is the volume at its recorded depth (the search's tolerance).
void ExpectStorageAtDepth(const CaseData &c, const CalcResults &r)
{
    const StageTable stage = c.isStoragePipe() ? StageTable{} : BuildStageTable(c, r.BaseLevel);
    for (int i = 1; i <= r.Summary.LastStep; ++i) {
        const double h = r.WaterDepth[i];
        const double V = c.isStoragePipe() ? PipeStorage(MakePipeGeometry(c.Pond), h)
                                           : StageLookup(stage, h).volume;
        EXPECT_NEAR(V, r.Storage[i], 1e-5) << "step " << i;
    }
}

void ExpectAllFinite(const CalcResults &r)
{
    for (int i = 1; i <= r.TotalSteps; ++i)
        for (double v : {r.QOut[i], r.QSpill[i], r.WaterDepth[i], r.Storage[i], r.StorageRatio[i]})
            ASSERT_TRUE(std::isfinite(v)) << "step " << i;
}

CaseData PumpOnlyPond()
{
    CaseData c = GeneralPondCase();
    c.Pond.Orifices[0].KjOrf = OrificeKind::Absent;
    c.Pond.YosuFg = false;
    c.Pond.PmpFg = true;
    c.Pond.QPmp = 1.0;
    c.Pond.PmpHs = 11.0; // 1.0 m above the base
    c.Pond.PmpHe = 10.3; // 0.3 m above the base
    return c;
}

} // namespace

TEST(Routing, GeneralPondDrainsWithSmallBalanceError)
{
    const Routed run(GeneralPondCase());
    const CalcResults &r = run.r;
    const CalcSummary &s = r.Summary;
    EXPECT_EQ(r.CalcState, CalcNormal);
    EXPECT_TRUE(r.CalcDone);
    EXPECT_TRUE(run.sink.texts.empty());
    EXPECT_EQ(s.RainSteps, 12);
    EXPECT_EQ(s.TotalSteps, 144);
    EXPECT_EQ(s.LastInflowStep, 12);
    EXPECT_EQ(s.MaxRainStep, 6); // centre peak of 12 steps
    EXPECT_EQ(s.MaxRain, r.RainR[6]);
    EXPECT_EQ(s.MaxPump, 0);
    EXPECT_EQ(s.MaxPumpStep, 0);
    ExpectBalanced(r);
    ExpectStorageAtDepth(GeneralPondCase(), r);
    // The hydrograph ends at the first step after the rainfall below 0.0005 m; zeros follow.
    const int last = s.LastStep;
    EXPECT_LT(r.WaterDepth[last], 0.0005);
    EXPECT_GE(r.WaterDepth[last - 1], 0.0005);
    EXPECT_EQ(r.QOut[last + 1], 0);
    EXPECT_EQ(r.Storage[r.TotalSteps], 0);
    // Progress: the frame, one water line per step, the summary.
    EXPECT_EQ(run.observer.status, QStringLiteral("計算中..."));
    EXPECT_EQ(run.observer.frames, 1);
    EXPECT_EQ(int(run.observer.lines.size()), last);
    EXPECT_EQ(run.observer.summaries, 1);
    EXPECT_EQ(run.observer.lines[5].depth, r.WaterDepth[6]);
    // Orifice flows add up to the outflow; the order of a single orifice.
    EXPECT_DOUBLE_EQ(r.QOrifice[8][0], r.QOut[8]);
    EXPECT_EQ(r.OrificeCount, 1);
    // Graph scales filled because the case has none.
    ASSERT_TRUE(r.AutoGraph.has_value());
    EXPECT_EQ(r.AutoGraph->XOPT, 20);
}

TEST(Routing, AutoGraphScalesOfTheGeneralPond)
{
    const Routed run(GeneralPondCase());
    const GraphSettings &g = *run.r.AutoGraph;
    const CalcSummary &s = run.r.Summary;
    // 93 steps of 10 min → 18 h shown at 6 steps per hour; the spill label "3.000" takes 10.4 mm.
    ASSERT_EQ(s.LastStep, 93);
    EXPECT_EQ(g.Xmax, 18);
    EXPECT_DOUBLE_EQ(g.XPch, std::floor((160 - 10.4) / 108 * 20) / 20);
    EXPECT_GE(g.QMax, s.MaxInflow);
    EXPECT_EQ(g.QMax / g.Qpch, 5);
    EXPECT_EQ(g.QLng, 8);
    EXPECT_GE(g.Hmax, s.BaseLevel + s.MaxDepth);
}

TEST(Routing, DetentionReferenceIsTheGroundSillOrTheSediment)
{
    CaseData c = GeneralPondCase();
    c.Pond.HGrd = 10.5;
    const Routed sill(c);
    const CalcSummary &s = sill.r.Summary;
    ASSERT_TRUE(sill.r.CalcDone);
    EXPECT_EQ(sill.r.WaterDepth[s.DetentionStart + 1] >= 0.5, true);
    EXPECT_LT(sill.r.WaterDepth[s.DetentionStart], 0.5);
    EXPECT_LT(sill.r.WaterDepth[s.DetentionEnd], 0.5);
    EXPECT_GE(sill.r.WaterDepth[s.DetentionEnd - 1], 0.5);
    const int afterRain = (s.DetentionEnd - s.RainSteps) * 10;
    const int total = afterRain + 10 * (s.RainSteps - s.DetentionStart);
    EXPECT_EQ(s.DetentionAfterRain, DetentionText(afterRain));
    EXPECT_EQ(s.DetentionTime, DetentionText(total));

    c.Pond.TaisaiCal = 13.9; // the water never reaches the sediment surface
    c.Pond.TaisaRyo = 100;
    const Routed high(c);
    EXPECT_EQ(high.r.Summary.DetentionTime, QStringLiteral("   -  "));
    EXPECT_EQ(high.r.Summary.DetentionStart, high.r.Summary.LastStep + 1);
    EXPECT_EQ(high.r.Summary.DetentionEnd, -1);
}

TEST(Routing, CapacityShortageStops)
{
    CaseData c = GeneralPondCase();
    c.Pond.Hskd.resize(2);
    c.Pond.Askd.resize(2);
    c.Pond.Hskd[1].number = 10.5;
    const Routed run(c);
    EXPECT_EQ(run.r.CalcState, CalcCapacityExceeded);
    EXPECT_FALSE(run.r.CalcDone);
    ASSERT_EQ(run.sink.texts.size(), 1u);
    EXPECT_EQ(run.sink.texts[0], QStringLiteral("調整池容量が不足しています。計算出来ません。"));
    EXPECT_EQ(run.sink.styles[0], kx::MB_OK | kx::MB_ICONHAND);
    EXPECT_EQ(run.r.Summary.LastStep, 0); // the summary after the stepping does not run
    EXPECT_EQ(run.r.Summary.DetentionTime, QString());
    EXPECT_FALSE(run.r.AutoGraph.has_value());
    EXPECT_EQ(run.observer.summaries, 0);
    const int stopped = int(run.observer.lines.size());
    EXPECT_GT(run.r.WaterDepth[stopped], 0.5);
    EXPECT_EQ(run.r.WaterDepth[stopped + 1], 0);
}

TEST(Routing, AllowableDischargeExceededGoesOnToTheEnd)
{
    CaseData c = GeneralPondCase();
    c.Initial.QHry = 0.5;
    const Routed run(c);
    EXPECT_EQ(run.r.CalcState, CalcOverAllowable);
    EXPECT_TRUE(run.r.CalcDone);
    EXPECT_TRUE(run.sink.texts.empty());
    EXPECT_GT(run.r.Summary.LastStep, 0);
    EXPECT_FALSE(run.r.AutoGraph.has_value()); // only after a normal calculation
    ExpectBalanced(run.r);
}

TEST(Routing, PumpStartsAndStopsInTheStepAfterItsLevel)
{
    const Routed run(PumpOnlyPond());
    const CalcResults &r = run.r;
    int start = 0;
    for (int i = 1; i <= r.TotalSteps && !start; ++i)
        if (r.WaterDepth[i] >= 1.0)
            start = i;
    ASSERT_GT(start, 0);
    for (int i = 1; i <= start; ++i)
        EXPECT_EQ(r.QPumpOut[i], 0) << i;
    EXPECT_EQ(r.QPumpOut[start + 1], 1.0);
    int stop = 0;
    for (int i = start + 1; i <= r.TotalSteps && !stop; ++i)
        if (r.WaterDepth[i] <= 0.3)
            stop = i;
    ASSERT_GT(stop, 0);
    EXPECT_GT(r.QPumpOut[stop], 0);
    EXPECT_EQ(r.QPumpOut[stop + 1], 0);
    EXPECT_EQ(r.Summary.MaxPump, 1.0);
    EXPECT_EQ(r.Summary.MaxPumpStep, start + 1);
}

TEST(Routing, PumpFromTheFirstStepEmptiesThePond)
{
    CaseData c = PumpOnlyPond();
    c.Pond.PmpHs = 0; // blank start level: the pump runs from the first step
    c.Pond.PmpHe = 0;
    c.Pond.QPmp = 0.5;
    const Routed run(c);
    const CalcResults &r = run.r;
    ASSERT_TRUE(r.CalcDone) << (run.sink.texts.empty() ? "" : qPrintable(run.sink.texts[0]));
    EXPECT_EQ(r.QPumpOut[1], r.QInflow[1] / 2); // emptied at once: Qi + 0 / dt
    EXPECT_EQ(r.WaterDepth[1], 0);
    // what left in the emptying step, not the pump's rate, is carried into the next: the water
    // balance holds (the plain sums of the balance error count the trapezoid's half steps apart)
    EXPECT_LE(std::fabs(r.Summary.ContinuityError), 0.01);
}

// A pipe drained by a strong pump: the depth falls by more than half the diameter in one step,
// which the halving search reaches only by searching again from the bottom (issue 3).
TEST(Routing, PumpDrainedStoragePipeConverges)
{
    CaseData c = StoragePipeCase();
    c.Pond.QPmp = 0.9;
    c.Pond.PmpQs = 90;
    c.Pond.PmpQe = 5;
    c.Initial.Area = 6;
    const Routed run(c);
    EXPECT_TRUE(run.sink.texts.empty()) << qPrintable(run.sink.texts[0]);
    ASSERT_TRUE(run.r.CalcDone);
    ExpectAllFinite(run.r);
    ExpectStorageAtDepth(c, run.r);
    double largestFall = 0;
    for (int i = 2; i <= run.r.Summary.LastStep; ++i)
        largestFall = std::max(largestFall, run.r.WaterDepth[i - 1] - run.r.WaterDepth[i]);
    EXPECT_GT(largestFall, c.Pond.PipeD / 2 * 2);
}

// A sloped pipe without discharge pipe that overflows: full depth, 100 %, finite (issue 3).
TEST(Routing, OverflowingSlopedPipe)
{
    CaseData c = StoragePipeCase();
    c.Pond.PmpFg = false;
    c.Pond.OutPFg = 0;
    c.Pond.PipeD = 0.3;
    c.Pond.PipeL = 71.3;
    c.Pond.PipeI = 3.7;
    const Routed run(c);
    const CalcResults &r = run.r;
    EXPECT_TRUE(run.sink.texts.empty()) << qPrintable(run.sink.texts[0]);
    EXPECT_EQ(r.CalcState, CalcOverAllowable);
    EXPECT_TRUE(r.CalcDone);
    EXPECT_EQ(r.TotalSteps, 144);
    ExpectAllFinite(r);
    EXPECT_GT(r.Summary.MaxSpill, 0);
    const int peak = r.Summary.MaxVolumeStep;
    EXPECT_DOUBLE_EQ(r.StorageRatio[peak], 100);
    EXPECT_DOUBLE_EQ(r.WaterDepth[peak], 0.3 + 0.0037 * 71.3);
    EXPECT_EQ(r.Summary.Qoa, 0); // no discharge pipe
    EXPECT_EQ(r.Summary.Capacity, MakePipeGeometry(c.Pond).fullVolume());
}

TEST(Routing, StoragePipeWithDischargePipe)
{
    CaseData c = StoragePipeCase();
    c.Pond.PmpQe = 0; // no stop ratio: the pump runs on until the pipe is empty
    // Current flows only: with central differences the first step of a starting pump removes half
    // its flow while the whole is recorded, which the plain sums of the balance show as +8 %.
    c.Options.Qtype = FlowAveraging::CurrentOnly;
    const Routed run(c);
    const CalcResults &r = run.r;
    ASSERT_TRUE(r.CalcDone);
    EXPECT_TRUE(r.IsStoragePipe);
    EXPECT_FALSE(r.OrificeInUse);
    EXPECT_GT(r.Summary.Qoa, 0);
    EXPECT_EQ(r.WaterArea[5], 0);
    EXPECT_EQ(r.QOut[10], r.QPumpOut[10]); // a pipe has no orifices
    ExpectAllFinite(r);
    ExpectStorageAtDepth(c, r);
    ExpectBalanced(r);
}

TEST(Routing, UpstreamPondArrivesThreeStepsLate)
{
    CaseData c = GeneralPondCase();
    c.Initial.InFlowKD = AdditionalInflow::Upstream;
    c.Initial.UpstreamPonds = {{QStringLiteral("up.skd"), 20, {}, 0, {{{10, 0.4}, {20, 0.6}}}, {}}};
    const Routed run(c);
    ASSERT_TRUE(run.r.CalcDone);
    EXPECT_EQ(run.r.QUpstream[3].size(), 1u);
    EXPECT_DOUBLE_EQ(run.r.QInflow[2] - run.r.QRain[2], 0);
    EXPECT_DOUBLE_EQ(run.r.QInflow[3] - run.r.QRain[3], 0.4);
    EXPECT_DOUBLE_EQ(run.r.QInflow[4] - run.r.QRain[4], 0.6);
    ExpectBalanced(run.r);
}

TEST(Routing, EqualBottomLevelsRouteWithoutDivisionByZero)
{
    CaseData c = GeneralPondCase();
    c.Pond.Hskd.insert(c.Pond.Hskd.begin(), Cell{10.0, {}});
    c.Pond.Askd.insert(c.Pond.Askd.begin(), Cell{800.0, {}});
    const Routed run(c);
    EXPECT_TRUE(run.r.CalcDone);
    ExpectAllFinite(run.r);
    ExpectStorageAtDepth(c, run.r);
    ExpectBalanced(run.r);
}

// No rainfall with a spillway: the graph scales take 0 in place of a logarithm of 0 (issue 3).
TEST(Routing, ZeroRainfallWithSpillway)
{
    CaseData c = GeneralPondCase();
    c.Initial.Kkou = RainfallFormula::DirectInput;
    c.Initial.Ame.assign(12, 0.0);
    const Routed run(c);
    ASSERT_TRUE(run.r.CalcDone);
    EXPECT_EQ(run.r.Summary.LastStep, 13);
    ASSERT_TRUE(run.r.AutoGraph);
    const GraphSettings &g = *run.r.AutoGraph;
    EXPECT_DOUBLE_EQ(g.XPch, std::floor((160 - (2.8 * 5 * 0.6 + 2)) / 36 * 20) / 20);
    for (double v : {g.QMax, g.Qpch, g.RMax, g.VMax, g.VPch, g.VLng, g.Hmax, g.HPch, g.HLng})
        EXPECT_TRUE(std::isfinite(v) && v != 0) << v;
    EXPECT_FALSE(BalanceError(run.r).has_value());
}

TEST(Routing, RunTimeErrorsAreReportedAndStop)
{
    struct Row {
        const char *name;
        void (*change)(CaseData &);
        const char *message;
    } rows[] = {
        {"no concentration time", [](CaseData &c) { c.Initial.Qpch = 0; },
         "計算中に予期せぬエラーが発生しました。|データを確認して見て下さい。| |Error 11 : "
         "Division by zero"},
        {"no shape rows", [](CaseData &c) { c.Pond.Hskd.clear(), c.Pond.Askd.clear(); },
         "計算中に予期せぬエラーが発生しました。|データを確認して見て下さい。| |Error 9 : "
         "Subscript out of range"},
        {"pipe of no diameter",
         [](CaseData &c) { c = StoragePipeCase(), c.Pond.PipeD = 0, c.Pond.PmpFg = false; },
         " ERROR : Division by zero|データを確認して下さい。"},
        {"negative area", [](CaseData &c) { c.Pond.Askd[1].number = -5; },
         " ERROR : Illegal function call|データを確認して下さい。"},
    };
    for (const Row &row : rows) {
        CaseData c = GeneralPondCase();
        row.change(c);
        const Routed run(c);
        EXPECT_EQ(run.r.CalcState, CalcError) << row.name;
        EXPECT_FALSE(run.r.CalcDone) << row.name;
        ASSERT_EQ(run.sink.texts.size(), 1u) << row.name;
        EXPECT_EQ(run.sink.texts[0], QString::fromUtf8(row.message)) << row.name;
        EXPECT_EQ(run.sink.titles[0], QStringLiteral("ruziv"));
    }
}

TEST(Routing, OrificesAreOrderedByAscendingSillKeepingTheNumberingOfEqualSills)
{
    CaseData c = GeneralPondCase();
    const double sills[] = {10.5, 10.0, 10.5, 10.0, 10.2};
    for (int j = 0; j < MaxOrifices; ++j) {
        c.Pond.Orifices[size_t(j)] = c.Pond.Orifices[0];
        c.Pond.Orifices[size_t(j)].HOrf = sills[j];
    }
    const Routed run(c);
    EXPECT_EQ(run.r.OrificeCount, 5);
    EXPECT_EQ(run.r.OrificeOrder, (std::array<int, MaxOrifices>{2, 4, 5, 1, 3}));
    c.Pond.Orifices[3].KjOrf = OrificeKind::Absent; // the orifices end before the fourth
    const Routed three(c);
    EXPECT_EQ(three.r.OrificeOrder, (std::array<int, MaxOrifices>{2, 1, 3, 0, 0}));
}

TEST(Routing, StepByStepDrivingMatchesCalculate)
{
    const CaseData c = GeneralPondCase();
    RecordingSink sink;
    RecordingObserver observer;
    FloodRouting routing(c, sink, observer);
    ASSERT_TRUE(routing.start());
    int steps = 0;
    while (routing.step())
        ++steps;
    routing.finish();
    const Routed whole(c);
    EXPECT_EQ(steps + 1, whole.r.Summary.LastStep);
    EXPECT_EQ(routing.results().WaterDepth.data(), whole.r.WaterDepth.data());
    EXPECT_EQ(routing.results().Summary.DetentionTime, whole.r.Summary.DetentionTime);
}
