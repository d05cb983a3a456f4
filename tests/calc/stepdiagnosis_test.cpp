// The step-size diagnosis (a stiff pond warned, a smooth one not, alternation of the depth found)
// and finer routing (sub-steps chosen for a stiffness of at most 0.5, maxima converging when the
// sub-step is halved, a smooth case unchanged).
#include "app/calc/routing.h"
#include "app/calc/stepdiagnosis.h"
#include "app/calc/summarylines.h"

#include "calcfixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ruziv;
using namespace ruziv::test;

namespace {

CalcResults Route(const CaseData &c, int substeps = 0)
{
    RecordingSink sink;
    ProgressObserver quiet;
    FloodRouting routing(c, sink, quiet);
    routing.setSubsteps(substeps);
    if (routing.start())
        RouteFlood(routing);
    routing.finish();
    return routing.takeResults();
}

// A small pond (100 m² at the bottom) behind a large orifice under a 10-minute step: the step is
// several times the pond's own time constant.
CaseData StiffPond()
{
    CaseData c = GeneralPondCase();
    c.Initial.Area = 2;
    c.Initial.QHry = 5;
    PondSpec &p = c.Pond;
    p.Orifices[0] = {10.0, OrificeKind::Rectangular, 0.5, 0.5, 0.6, 1.8};
    p.YosuHL = 13.0;
    p.Hskd = {Cell{10.0, {}}, Cell{11.0, {}}, Cell{14.0, {}}};
    p.Askd = {Cell{100.0, {}}, Cell{120.0, {}}, Cell{200.0, {}}};
    return c;
}

// The fixture's pond in 2-minute steps: smooth.
CaseData SmoothPond()
{
    CaseData c = GeneralPondCase();
    c.Initial.Qpch = 2;
    return c;
}

void ExpectSameMaxima(const CalcSummary &a, const CalcSummary &b, double relative,
                      const std::string &what)
{
    const std::pair<double, double> pairs[] = {{a.MaxDepth, b.MaxDepth},
                                               {a.MaxVolume, b.MaxVolume},
                                               {a.MaxOutflow, b.MaxOutflow},
                                               {a.MaxArea, b.MaxArea},
                                               {a.MaxSpill, b.MaxSpill}};
    for (const auto &[x, y] : pairs)
        EXPECT_LE(std::fabs(x - y), relative * std::max(std::fabs(y), 1e-9)) << what;
}

} // namespace

TEST(StepDiagnosis, StiffPondWarnedSmoothPondNot)
{
    const CalcResults stiff = Route(StiffPond());
    ASSERT_TRUE(stiff.CalcDone);
    EXPECT_GT(stiff.Summary.Stiffness, StiffnessLimit);
    const QString warning = StepSizeWarning(stiff.Summary);
    EXPECT_TRUE(warning.startsWith(QStringLiteral("時間刻みが池に対して大きすぎます（剛性 ")))
        << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("細分計算を選んで下さい。")));
    const std::vector<QString> notes = CalcNotes(StiffPond(), stiff);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front(), warning);

    const CalcResults smooth = Route(SmoothPond());
    ASSERT_TRUE(smooth.CalcDone);
    EXPECT_GT(smooth.Summary.Stiffness, 0);
    EXPECT_LT(smooth.Summary.Stiffness, StiffnessLimit);
    EXPECT_EQ(smooth.Summary.AlternationStep, 0);
    EXPECT_TRUE(StepSizeWarning(smooth.Summary).isEmpty());
    // a storage pipe's outflow does not depend on its depth
    EXPECT_EQ(Route(StoragePipeCase()).Summary.Stiffness, 0);
}

// Alternation: up, down, up under a rising inflow; not at the peak of the inflow, not below 1 mm,
// not while the pump switches.
TEST(StepDiagnosis, Alternation)
{
    StepSeries<double> in, h, pump;
    for (StepSeries<double> *s : {&in, &h, &pump})
        s->resize(6);
    const double rising[] = {1, 2, 3, 4, 5, 6};
    const double zigzag[] = {0.10, 0.20, 0.15, 0.25, 0.30, 0.35};
    for (int i = 1; i <= 6; ++i) {
        in[i] = rising[i - 1];
        h[i] = zigzag[i - 1];
    }
    EXPECT_EQ(FirstAlternation(in, h, pump, 6), 3);
    EXPECT_EQ(FirstAlternation(in, h, pump, 3), 0); // step 4 is needed
    in[3] = 0.5;                                    // the inflow turns
    EXPECT_EQ(FirstAlternation(in, h, pump, 6), 0);
    in[3] = 3;
    pump[3] = 1; // the pump starts
    EXPECT_EQ(FirstAlternation(in, h, pump, 6), 0);
    pump[3] = 0;
    h[3] = 0.1995; // a swing below 1 mm
    EXPECT_EQ(FirstAlternation(in, h, pump, 6), 0);
}

// Finer routing chosen in the case: each step split so that a sub-step's stiffness is at most 0.5,
// no warning, the series reported at tc, the maxima those of the sub-steps. (Here the plain
// method is 49 mm low at the peak, and smooth: the stiffness tells what the series does not.)
TEST(StepDiagnosis, FinerRoutingChoosesItsSubsteps)
{
    CaseData c = StiffPond();
    const CalcResults plain = Route(c);
    c.Options.Saibun = true;
    const CalcResults fine = Route(c);
    ASSERT_TRUE(fine.CalcDone);
    const int k = fine.Summary.Substeps;
    EXPECT_EQ(k, int(std::ceil(plain.Summary.Stiffness / 0.5)));
    EXPECT_LE(fine.Summary.Stiffness, 0.5 * 1.05);
    EXPECT_EQ(fine.Summary.AlternationStep, 0);
    EXPECT_TRUE(StepSizeWarning(fine.Summary).isEmpty());
    EXPECT_EQ(fine.TotalSteps, plain.TotalSteps);
    EXPECT_EQ(fine.QInflow[5], plain.QInflow[5]);
    EXPECT_LE(std::fabs(fine.Summary.ContinuityError), 0.01);
    // a maximum is at least the largest recorded value
    for (int i = 1; i <= fine.Summary.LastStep; ++i)
        EXPECT_GE(fine.Summary.MaxDepth, fine.WaterDepth[i]);
}

// Halving the sub-step changes no maximum by more than 0.1 %.
TEST(StepDiagnosis, FinerRoutingConverges)
{
    CaseData c = StiffPond();
    c.Options.Saibun = true;
    const int k = Route(c).Summary.Substeps;
    ASSERT_GT(k, 1);
    for (const FlowAveraging q : {FlowAveraging::CentralDifference, FlowAveraging::CurrentOnly}) {
        c.Options.Qtype = q;
        const CalcResults once = Route(c, k), twice = Route(c, 2 * k);
        ASSERT_TRUE(once.CalcDone && twice.CalcDone);
        ExpectSameMaxima(once.Summary, twice.Summary, 0.001, "k against 2k");
    }
}

// A smooth case with the option on routes in one sub-step, exactly as without it.
TEST(StepDiagnosis, FinerRoutingOfASmoothCaseChangesNothing)
{
    CaseData c = SmoothPond();
    const CalcResults plain = Route(c);
    c.Options.Saibun = true;
    const CalcResults fine = Route(c);
    EXPECT_EQ(fine.Summary.Substeps, 1);
    ASSERT_EQ(fine.Summary.LastStep, plain.Summary.LastStep);
    for (int i = 1; i <= plain.Summary.LastStep; ++i) {
        EXPECT_EQ(fine.WaterDepth[i], plain.WaterDepth[i]) << i;
        EXPECT_EQ(fine.QOut[i], plain.QOut[i]) << i;
    }
    EXPECT_EQ(fine.Summary.MaxVolume, plain.Summary.MaxVolume);
}
