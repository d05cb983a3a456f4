// EPA SWMM itself on the exported models (../shared/tools/swmm/runswmm; skipped without it): the
// four reference ponds, the example storage pipe with pump, a five-orifice pond, both ways of
// averaging the flows, and the pump's one-step runs and restarts: SWMM reports every step and its
// depth, volume and flows at the step ends agree with ruziv's within the reference tolerances. Two
// exports merged into one model and a model whose outfall is replaced by a downstream conduit run
// without a message.
#include "app/export/swmmexport.h"

#include "swmmrun.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

using namespace ruziv;
using namespace ruziv::test;

namespace {

QJsonObject Tolerances(const QString &name)
{
    QFile f(SwmmFixtures + QStringLiteral("tolerances.json"));
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll())[name].toObject()
                                       : QJsonObject();
}

// A flat pond of 100 m² from 10 m to 13 m without orifice, a pump of 0.2 m³/s started at 10.5 m
// and stopped at the given level, a constant inflow and no rain, tc = 5 min, central differences.
CaseData PumpOnlyPond(double stop, double inflow)
{
    CaseData c = GeneralPondCase();
    c.Initial.KesA = 0;
    c.Initial.QTim = 1;
    c.Initial.Qpch = 5;
    c.Initial.Etim = 0;
    c.Initial.InFlowKD = AdditionalInflow::Constant;
    c.Initial.InFlowQ = inflow;
    PondSpec &p = c.Pond;
    p.Orifices[0].KjOrf = OrificeKind::Absent;
    p.YosuFg = false;
    p.PmpFg = true;
    p.QPmp = 0.2;
    p.PmpHs = 10.5;
    p.PmpHe = stop;
    p.Hskd = {Cell{10.0, {}}, Cell{13.0, {}}};
    p.Askd = {Cell{100.0, {}}, Cell{100.0, {}}};
    return c;
}

CaseData CurrentFlowsOnly(CaseData c)
{
    c.Options.Qtype = FlowAveraging::CurrentOnly;
    return c;
}

struct RunCase {
    const char *name;
    std::function<CaseData()> make;
    const char *tolerances; // the reference case whose tolerances apply
};

void PrintTo(const RunCase &c, std::ostream *os)
{
    *os << c.name;
}

class SwmmAgreement : public testing::TestWithParam<RunCase> {};

const QString Id = QStringLiteral("CHECK");

} // namespace

TEST_P(SwmmAgreement, EveryStepAgreesWithTheRouting)
{
    const RunCase &rc = GetParam();
    if (!SwmmPresent())
        GTEST_SKIP() << "EPA SWMM is absent";
    const CalculatedCase run = Calculated(rc.make());
    ASSERT_TRUE(run.r.CalcDone);
    const QByteArray input = SwmmInputBytes(run.c, run.r, Id);
    const SwmmRun swmm = RunSwmm(input);
    ASSERT_TRUE(swmm.finished);
    ASSERT_EQ(swmm.exitCode, 0) << swmm.report.toStdString();
    EXPECT_TRUE(swmm.clean()) << swmm.report.left(3000).toStdString();
    EXPECT_LT(std::fabs(swmm.routingContinuity()), 0.01);
    ASSERT_TRUE(swmm.outputRead);
    const double tc = run.c.Initial.Qpch;
    ASSERT_EQ(swmm.out.reportStep, std::lround(tc * 60));
    // every step of the calculation is reported
    EXPECT_GE(swmm.out.periods, run.r.Summary.LastStep);

    const Agreement a = Compare(run, SwmmInput::parse(input), swmm.out, Id);
    const QJsonObject tol = Tolerances(QLatin1String(rc.tolerances));
    std::vector<std::pair<const Agreement::Quantity *, const char *>> checked = {
        {&a.depth, "depth_m"},
        {&a.volume, "volume_m3"},
        {&a.outflow, "outflow_m3s"},
        {&a.spill, "spill_m3s"}};
    for (const Agreement::Quantity &q : a.orifices)
        checked.emplace_back(&q, "orifice_each_m3s");
    for (const auto &[q, key] : checked) {
        const double limit = tol[QLatin1String(key)].toDouble();
        std::printf("%-22s %-9s largest difference %.6g at %g min (tolerance %g)\n", rc.name,
                    q->name, q->largest, q->at * tc, limit);
        EXPECT_LE(q->largest, limit) << q->name << " at step " << q->at;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Models, SwmmAgreement,
    testing::Values(
        RunCase{"case1_tc1",
                [] { return CaseFromJson(SwmmFixtures + "case1_tc1/case_talbot.json"); },
                "case1_tc1"},
        RunCase{"case1_tc10",
                [] { return CaseFromJson(SwmmFixtures + "case1_tc10/case_talbot.json"); },
                "case1_tc10"},
        RunCase{"case2_tc1",
                [] { return CaseFromJson(SwmmFixtures + "case2_tc1/case_talbot.json"); },
                "case2_tc1"},
        RunCase{"case2_tc10",
                [] { return CaseFromJson(SwmmFixtures + "case2_tc10/case_talbot.json"); },
                "case2_tc10"},
        RunCase{"pipe_with_pump", PipeWithPump, "case2_tc10"},
        RunCase{"pipe_with_pump_current", [] { return CurrentFlowsOnly(PipeWithPump()); },
                "case2_tc10"},
        RunCase{"pipe_without_outlet",
                [] {
                    CaseData c = PipeWithPump();
                    c.Pond.PmpFg = false;
                    return c;
                },
                "case2_tc10"},
        RunCase{"five_orifice_pond_tc1", [] { return FiveOrificePond(1); }, "case2_tc1"},
        // the pump runs for one step only, then restarts after one step off
        RunCase{"pump_one_step", [] { return PumpOnlyPond(10.45, 0.05); }, "case1_tc1"},
        RunCase{"pump_restarts", [] { return PumpOnlyPond(10.4, 0.15); }, "case1_tc1"},
        RunCase{"pump_one_step_current", [] { return CurrentFlowsOnly(PumpOnlyPond(10.45, 0.05)); },
                "case1_tc1"},
        RunCase{"pump_restarts_current", [] { return CurrentFlowsOnly(PumpOnlyPond(10.4, 0.15)); },
                "case1_tc1"}),
    [](const testing::TestParamInfo<RunCase> &p) { return std::string(p.param.name); });

// The pump cases switch as described: a one-step run, and a restart after one step off.
TEST(SwmmPump, MinimalCasesSwitchAsIntended)
{
    const CalculatedCase once = Calculated(PumpOnlyPond(10.45, 0.05));
    ASSERT_TRUE(once.r.CalcDone);
    EXPECT_EQ(once.r.QPumpOut[4], 0);
    EXPECT_EQ(once.r.QPumpOut[5], 0.2);
    EXPECT_EQ(once.r.QPumpOut[6], 0);
    const CalculatedCase again = Calculated(PumpOnlyPond(10.4, 0.15));
    ASSERT_TRUE(again.r.CalcDone);
    int restarts = 0;
    for (int i = 3; i <= again.r.Summary.LastStep; ++i)
        restarts +=
            again.r.QPumpOut[i] > 0 && again.r.QPumpOut[i - 1] == 0 && again.r.QPumpOut[i - 2] > 0;
    EXPECT_GT(restarts, 0);
}

// Two exports pasted into one file: no duplicate name, one model that SWMM runs.
TEST(SwmmNetwork, TwoExportsMergeIntoOneModel)
{
    if (!SwmmPresent())
        GTEST_SKIP() << "EPA SWMM is absent";
    const CalculatedCase pond = Calculated(FiveOrificePond(5));
    const CalculatedCase pipe = Calculated(PipeWithPump());
    ASSERT_TRUE(pond.r.CalcDone && pipe.r.CalcDone);
    const QByteArray merged = SwmmInputBytes(pond.c, pond.r, QStringLiteral("EAST")) + '\n' +
                              SwmmInputBytes(pipe.c, pipe.r, QStringLiteral("WEST"));
    const SwmmRun swmm = RunSwmm(merged);
    ASSERT_TRUE(swmm.finished);
    EXPECT_EQ(swmm.exitCode, 0);
    EXPECT_TRUE(swmm.clean()) << swmm.report.left(3000).toStdString();
    EXPECT_LT(std::fabs(swmm.routingContinuity()), 0.01);
    EXPECT_LT(swmm.out.node(QStringLiteral("EAST_POND")), int(swmm.out.nodes.size()));
    EXPECT_LT(swmm.out.node(QStringLiteral("WEST_PIPE")), int(swmm.out.nodes.size()));
}

// The model joined to a network as the manual says: the dummy link and the outfall deleted, the
// junction drained by a conduit of the network's own to an outfall further down.
TEST(SwmmNetwork, OutfallReplacedByADownstreamConduit)
{
    if (!SwmmPresent())
        GTEST_SKIP() << "EPA SWMM is absent";
    const CalculatedCase pond = Calculated(FiveOrificePond(5));
    ASSERT_TRUE(pond.r.CalcDone);
    const QString id = QStringLiteral("P1");
    QString text = QString::fromUtf8(SwmmInputBytes(pond.c, pond.r, id));
    QStringList lines = text.split(QLatin1Char('\n'));
    const qsizetype before = lines.size();
    lines.removeIf([](const QString &l) {
        return l.startsWith(QLatin1String("P1_DRAIN ")) ||
               l.startsWith(QLatin1String("P1_OUTFALL "));
    });
    ASSERT_EQ(before - lines.size(), 4); // the conduit, its section, the outfall and its place
    const SwmmInput model = SwmmInput::parse(text.toUtf8());
    const double junction = model.row("JUNCTIONS", QStringLiteral("P1_OUT")).value(1).toDouble();
    lines << QStringLiteral("[CONDUITS]") << QStringLiteral("SEWER1 P1_OUT RIVER 120 0.013 0 0 0 0")
          << QStringLiteral("[XSECTIONS]") << QStringLiteral("SEWER1 CIRCULAR 1.2 0 0 0 1")
          << QStringLiteral("[OUTFALLS]") << QStringLiteral("RIVER %1 FREE NO").arg(junction - 1.2)
          << QStringLiteral("[COORDINATES]") << QStringLiteral("RIVER 320 0");
    const QString joined = lines.join(QLatin1Char('\n'));
    const SwmmRun swmm = RunSwmm(joined.toUtf8());
    ASSERT_TRUE(swmm.finished);
    EXPECT_EQ(swmm.exitCode, 0) << swmm.report.left(3000).toStdString();
    EXPECT_TRUE(swmm.clean()) << swmm.report.left(3000).toStdString();
    EXPECT_LT(std::fabs(swmm.routingContinuity()), 0.1);
    // the pond's outflow reaches the new outfall
    const int sewer = swmm.out.link(QStringLiteral("SEWER1"));
    ASSERT_LT(sewer, int(swmm.out.links.size()));
    double largest = 0;
    for (int p = 0; p < swmm.out.periods; ++p)
        largest = std::max(largest, swmm.out.linkFlow(p, sewer));
    EXPECT_GE(largest, 0.95 * pond.r.Summary.MaxOutflow);
    // the same network under dynamic wave: no message, the pond's depth within 1 mm (the sewer
    // has room, so no tailwater reaches the outlets)
    QString dynamic = joined;
    dynamic.replace(QRegularExpression(QStringLiteral("FLOW_ROUTING\\s+KINWAVE")),
                    QStringLiteral("FLOW_ROUTING DYNWAVE"));
    ASSERT_NE(dynamic, joined);
    const SwmmRun wave = RunSwmm(dynamic.toUtf8());
    ASSERT_TRUE(wave.finished && wave.outputRead);
    EXPECT_TRUE(wave.clean()) << wave.report.left(3000).toStdString();
    const int node = swmm.out.node(QStringLiteral("P1_POND"));
    ASSERT_EQ(wave.out.periods, swmm.out.periods);
    for (int p = 0; p < swmm.out.periods; ++p)
        ASSERT_NEAR(wave.out.nodeValue(p, node, 0), swmm.out.nodeValue(p, node, 0), 0.001) << p;
}
