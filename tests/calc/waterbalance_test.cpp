// The true water balance of a routing (計算終了時貯留量, 収支誤差) over a table of cases, checked
// against the recorded series alone; the pump's emptying step conserving water; detention that
// says when the pond has not drained.
#include "app/calc/balance.h"
#include "app/calc/routing.h"
#include "app/calc/summarylines.h"

#include "calcfixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ruziv;
using namespace ruziv::test;

namespace {

CalcResults Route(const CaseData &c)
{
    RecordingSink sink;
    ProgressObserver quiet;
    return Calculate(c, sink, quiet);
}

// Whether the facility emptied within step i: it ends the step empty, and the step's outflow is
// exactly what came in and what was stored (the routing takes that step's flow whole).
bool Emptied(const CaseData &c, const CalcResults &r, int i)
{
    const double dt = c.Initial.Qpch * 60;
    const bool central = c.Options.Qtype != FlowAveraging::CurrentOnly;
    const double Qi = central ? ((i > 1 ? r.QInflow[i - 1] : 0) + r.QInflow[i]) / 2 : r.QInflow[i];
    const double drain = Qi + (i > 1 ? r.Storage[i - 1] : 0) / dt;
    const double left = r.QOut[i] + (r.IsStoragePipe ? 0 : r.QSpill[i]);
    return r.Storage[i] == 0 && std::fabs(left - drain) <= 1e-12 * std::max(1.0, drain);
}

// The balance (%) from the recorded series alone, each flow integrated as the routing integrates
// it: the trapezoid between the ends of a step for central differences (before step 1: no inflow,
// the pump's rate when it runs from the start), the step's own flow for current flows, for a
// step the pump emptied, and for a pipe's overflow.
double SeriesBalance(const CaseData &c, const CalcResults &r)
{
    const double dt = c.Initial.Qpch * 60;
    const bool central = c.Options.Qtype != FlowAveraging::CurrentOnly;
    const bool pumpFromStart =
        r.PumpInUse && (r.IsStoragePipe ? c.Pond.PmpQs <= 0 : r.PumpStartThreshold <= 0);
    double in = 0, out = 0, spill = 0;
    double prevIn = 0, prevOut = pumpFromStart ? c.Pond.QPmp : 0, prevSpill = 0;
    for (int i = 1; i <= r.Summary.LastStep; ++i) {
        in += (central ? (prevIn + r.QInflow[i]) / 2 : r.QInflow[i]) * dt;
        if (central && !Emptied(c, r, i)) {
            out += (prevOut + r.QOut[i]) / 2 * dt;
            if (!r.IsStoragePipe)
                spill += (prevSpill + r.QSpill[i]) / 2 * dt;
        } else {
            out += r.QOut[i] * dt;
            if (!r.IsStoragePipe)
                spill += r.QSpill[i] * dt;
        }
        if (r.IsStoragePipe)
            spill += r.QSpill[i] * dt;
        prevIn = r.QInflow[i];
        prevOut = r.QOut[i];
        prevSpill = r.IsStoragePipe ? 0 : r.QSpill[i];
    }
    return (in - out - spill - r.Storage[r.Summary.LastStep]) / in * 100;
}

CaseData PumpPond(double qpmp, double start, double stop)
{
    CaseData c = GeneralPondCase();
    c.Pond.PmpFg = true;
    c.Pond.QPmp = qpmp;
    c.Pond.PmpHs = start;
    c.Pond.PmpHe = stop;
    return c;
}

struct BalanceCase {
    const char *name;
    CaseData c;
};

std::vector<BalanceCase> BalanceCases()
{
    std::vector<BalanceCase> cases;
    const auto add = [&](const char *name, CaseData c) {
        cases.push_back({name, c});
        c.Options.Qtype = FlowAveraging::CurrentOnly;
        cases.push_back({name, c});
    };
    add("pond with orifice and spillway", GeneralPondCase());
    CaseData spilling = GeneralPondCase();
    spilling.Pond.Orifices[0].Borf = 0.2;
    spilling.Pond.YosuHL = 11.0;
    add("pond spilling", spilling);
    CaseData pumpOnly = GeneralPondCase();
    pumpOnly.Pond.Orifices[0].KjOrf = OrificeKind::Absent;
    pumpOnly.Pond.YosuFg = false;
    pumpOnly.Pond.PmpFg = true;
    pumpOnly.Pond.QPmp = 0.5;
    add("pump emptying from the start", pumpOnly);
    add("pump with levels beside the orifice", PumpPond(0.3, 10.5, 10.2));
    add("strong pump emptying", PumpPond(3.0, 10.2, 10.05));
    CaseData pipe = StoragePipeCase();
    pipe.Pond.PmpQe = 0;
    add("pipe with pump", pipe);
    CaseData overflow = StoragePipeCase();
    overflow.Pond.PipeD = 0.6;
    overflow.Pond.QPmp = 0.1;
    add("pipe overflowing", overflow);
    CaseData up = GeneralPondCase();
    up.Initial.InFlowKD = AdditionalInflow::Upstream;
    up.Initial.UpstreamPonds = {
        {QStringLiteral("up.skd"), 20, {}, 0, {{{10, 0.4}, {20, 0.6}, {30, 0.2}}}, {}}};
    add("upstream pond", up);
    CaseData constant = GeneralPondCase();
    constant.Initial.InFlowKD = AdditionalInflow::Constant;
    constant.Initial.InFlowQ = 0.05;
    constant.Initial.Etim = 12;
    add("constant inflow, not drained", constant);
    return cases;
}

} // namespace

// 収支誤差 within 0.01 % on every case, the same figure from the recorded series alone, the water
// left at the end as the last step's storage.
TEST(WaterBalance, TableOfCases)
{
    for (const BalanceCase &bc : BalanceCases()) {
        const CalcResults r = Route(bc.c);
        const std::string name = std::string(bc.name) +
                                 (bc.c.Options.Qtype == FlowAveraging::CurrentOnly ? " (今回流量のみ)"
                                                                                   : " (中央差分)");
        ASSERT_TRUE(r.CalcDone) << name;
        const CalcSummary &s = r.Summary;
        EXPECT_GT(s.InflowVolume, 0) << name;
        EXPECT_LE(std::fabs(s.ContinuityError), 0.01) << name;
        EXPECT_LE(std::fabs(SeriesBalance(bc.c, r)), 0.01) << name;
        EXPECT_EQ(s.EndStorage, r.Storage[s.LastStep]) << name;
        EXPECT_NEAR(s.InflowVolume - s.OutflowVolume - s.SpillVolume - s.EndStorage,
                    s.ContinuityError / 100 * s.InflowVolume, 1e-9 * s.InflowVolume)
            << name;
    }
}

// The step in which the pump empties the pond carries what actually left, not the pump's rate:
// the next step starts from that outflow.
TEST(WaterBalance, PumpEmptyingStepCarriesWhatLeft)
{
    const CaseData c = PumpPond(3.0, 10.2, 10.05);
    const CalcResults r = Route(c);
    ASSERT_TRUE(r.CalcDone);
    int emptied = 0;
    for (int i = 2; i < r.Summary.LastStep && !emptied; ++i)
        if (Emptied(c, r, i) && r.QPumpOut[i] > 0 && r.QPumpOut[i] < c.Pond.QPmp &&
            r.Storage[i + 1] > 0)
            emptied = i;
    ASSERT_GT(emptied, 0) << "no emptying step followed by a filling one";
    EXPECT_LT(r.QOut[emptied], c.Pond.QPmp);
    // the storage of the next step follows from the outflow recorded at the emptying step
    const int i = emptied + 1;
    const double dt = c.Initial.Qpch * 60;
    const double Qi = (r.QInflow[i - 1] + r.QInflow[i]) / 2;
    const double V = (Qi - (r.QOut[i - 1] + r.QOut[i] + r.QSpill[i - 1] + r.QSpill[i]) / 2) * dt;
    EXPECT_NEAR(r.Storage[i], V, 1e-9 * std::max(1.0, V));
}

// A pond that still holds water above the ground sill at the last step: detention up to the end
// of the run with "以上", Drained false, and where the run length was left to the program the
// water left is told.
TEST(WaterBalance, DetentionOfAPondThatHasNotDrained)
{
    CaseData c = GeneralPondCase();
    c.Pond.Orifices[0].Borf = 0.05; // a small orifice: the pond drains slowly
    c.Pond.Orifices[0].Dorf = 0.05;
    c.Pond.YosuHL = 12.5;
    c.Pond.HGrd = 10.2;
    c.Initial.Etim = 0; // four times the rainfall: 8 h
    const CalcResults r = Route(c);
    ASSERT_TRUE(r.CalcDone);
    const CalcSummary &s = r.Summary;
    ASSERT_EQ(s.LastStep, s.TotalSteps);
    EXPECT_FALSE(s.Drained);
    EXPECT_FALSE(s.EndedDry);
    EXPECT_EQ(s.DetentionEnd, s.LastStep + 1); // the numeric field keeps its meaning
    // from the start of the first step at or above the sill to the end of the run, 8:00 at most
    const int first = s.DetentionStart + 1;
    const int minutes = (s.LastStep - first + 1) * 10;
    EXPECT_EQ(s.DetentionTime, QStringLiteral("%1:%2").arg(minutes / 60, 3).arg(minutes % 60, 2, 10,
                                                                                  QLatin1Char('0')));
    EXPECT_EQ(s.DetentionAfterRain, QStringLiteral("  6:00"));
    bool shown = false;
    for (const SummaryLine &l : SummaryLines(c, r))
        if (l.caption.startsWith(QStringLiteral("降雨終了後滞水時間"))) {
            EXPECT_TRUE(l.caption.endsWith(QStringLiteral("6:00 以上"))) << l.caption.toStdString();
            shown = true;
        }
    EXPECT_TRUE(shown);
    const std::vector<QString> notes = CalcNotes(c, r);
    ASSERT_FALSE(notes.empty());
    EXPECT_TRUE(notes.back().startsWith(QStringLiteral("計算終了時に ")));
    EXPECT_TRUE(notes.back().endsWith(QStringLiteral(" m³ が残っています。")));
    // with the end time given by the engineer the run length is his: no note of the water left
    c.Initial.Etim = 8;
    const CalcResults given = Route(c);
    EXPECT_FALSE(given.Summary.Drained);
    for (const QString &n : CalcNotes(c, given))
        EXPECT_FALSE(n.startsWith(QStringLiteral("計算終了時に ")));
    // a pond that drains keeps its texts
    const CalcResults drained = Route(GeneralPondCase());
    EXPECT_TRUE(drained.Summary.Drained);
    EXPECT_TRUE(drained.Summary.EndedDry);
    EXPECT_TRUE(CalcNotes(GeneralPondCase(), drained).empty());
}

// The balance line of the window and the command line: both figures, the second as routed.
TEST(WaterBalance, BalanceLine)
{
    CalcResults r;
    r.QInflow.resize(2);
    r.QOut.resize(2);
    r.QSpill.resize(2);
    r.QPumpOut.resize(2);
    r.QInflow[1] = 1;
    r.QOut[2] = 0.9;
    r.Summary.InflowVolume = 600;
    r.Summary.ContinuityError = 0.004;
    EXPECT_EQ(BalanceLine(r), QStringLiteral("流入出誤差 = -10.00 %　収支誤差 = 0.00 %"));
    EXPECT_EQ(BalanceLine(CalcResults{}), QString());
}
