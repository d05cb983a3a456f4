// The SWMM model checked on generated cases: a seeded generator makes ponds (0–5 orifices of both
// kinds, spillways, pumps, sediment, both volume formulas) and storage pipes (level or sloped,
// with pump and discharge pipe), under the four intensity formulas, with both ways of averaging
// the flows and whole and fractional tc. Each is calculated, exported and run in EPA SWMM
// (../shared/tools/swmm/runswmm; skipped without it) with finer routing on: SWMM reports every
// step without a warning, and the depth agrees within 5 mm and the volume and outflow within 1 %
// of their maxima. A storage pipe is compared up to its first overflow: ruziv nets the overflow
// of a step against the pump's deficit within it, SWMM floods at once, and the difference stays
// in the pipe. Every case prints its figures.
#include "app/export/swmmexport.h"

#include "swmmrun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

using namespace ruziv;
using namespace ruziv::test;

namespace {

constexpr int GeneratedCases = 44;
constexpr unsigned Seed = 20261213;
constexpr double DepthTolerance = 0.005; // m
constexpr double ShareTolerance = 0.01;  // of the maximum

// Finer routing splits each step into sub-steps short for the pond, so every case is held to the
// tolerances whatever its step.
void ChooseRouting(CaseData &c)
{
    c.Options.Saibun = true;
}

class Dice {
public:
    explicit Dice(unsigned seed) : g(seed) {}
    double between(double lo, double hi, double step = 0.01)
    {
        const double v = std::uniform_real_distribution<double>(lo, hi)(g);
        return std::round(v / step) * step;
    }
    int count(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(g) < p; }
    template <typename T> T pick(std::initializer_list<T> values)
    {
        return *(values.begin() + count(0, int(values.size()) - 1));
    }

private:
    std::mt19937 g;
};

// The storm, catchment and averaging shared by both kinds of facility.
void Storm(Dice &d, CaseData &c)
{
    InitialData &i = c.Initial;
    i.Qpch = d.pick({1.0, 1.5, 2.0, 2.5, 3.0, 5.0, 7.5, 10.0});
    i.QTim = d.pick({1.0, 1.5, 2.0, 3.0});
    i.Etim = 0;
    i.Hake = d.pick({RainfallWaveform::Front, RainfallWaveform::Centre, RainfallWaveform::Rear});
    i.Kkou = d.pick({RainfallFormula::Talbot, RainfallFormula::Sherman,
                     RainfallFormula::KunoIshiguro, RainfallFormula::Cleveland});
    switch (i.Kkou) {
    case RainfallFormula::Talbot:
        i.KesA = d.between(3000, 7000, 10), i.KesB = d.between(15, 50, 1);
        break;
    case RainfallFormula::Sherman:
        i.KesA = d.between(300, 700, 10), i.KesN = d.between(0.45, 0.7);
        break;
    case RainfallFormula::KunoIshiguro:
        i.KesA = d.between(300, 900, 10), i.KesB = d.between(0.5, 3, 0.1);
        break;
    default:
        i.KesA = d.between(800, 2500, 10), i.KesB = d.between(4, 20, 1),
        i.KesN = d.between(0.6, 0.85);
        break;
    }
    i.FOut = d.between(0.5, 0.9);
    i.InFlowKD = d.chance(0.15) ? AdditionalInflow::Constant : AdditionalInflow::Absent;
    i.InFlowQ = i.InFlowKD == AdditionalInflow::Constant ? d.between(0.005, 0.05, 0.001) : 0;
    c.Options.Qtype = d.chance(0.5) ? FlowAveraging::CentralDifference : FlowAveraging::CurrentOnly;
}

CaseData Pond(Dice &d, double scale)
{
    CaseData c = GeneralPondCase();
    Storm(d, c);
    c.Initial.Area = d.between(1, 15, 0.1);
    c.Options.Vtype =
        d.chance(0.5) ? SectionVolumeFormula::Prism : SectionVolumeFormula::TruncatedPyramid;
    PondSpec &p = c.Pond;
    p.Hskd.clear(), p.Askd.clear();
    double level = 10, area = d.between(400, 3000, 10) * c.Initial.Area / 5 * scale;
    for (int k = 0, rows = d.count(2, 5); k < rows; ++k) {
        p.Hskd.push_back(Cell{level, {}});
        p.Askd.push_back(Cell{std::round(area), {}});
        level += d.between(0.5, 2.5);
        area *= d.between(1.0, 1.5);
    }
    const double top = p.Hskd.back().value();
    const int orifices = d.count(0, 5);
    double sill = 10;
    for (int j = 0; j < 5; ++j) {
        Orifice &o = p.Orifices[size_t(j)];
        if (j >= orifices) {
            o.KjOrf = OrificeKind::Absent;
            continue;
        }
        o.KjOrf = d.chance(0.5) ? OrificeKind::Circular : OrificeKind::Rectangular;
        o.HOrf = sill;
        o.Borf = d.between(0.15, 0.7);
        o.Dorf = o.KjOrf == OrificeKind::Rectangular ? d.between(0.15, 0.6) : 0;
        o.ccc = d.between(0.55, 0.65);
        o.kkk = d.between(1.6, 1.9);
        sill += d.between(0, (top - 10) / 4);
    }
    p.YosuFg = d.chance(0.4);
    p.YosuHL = p.YosuFg ? 10 + (top - 10) * d.between(0.4, 0.8) : 0;
    p.YosuB = d.between(1, 5, 0.1);
    p.YosuC = 1.8;
    p.PmpFg = d.chance(0.35);
    p.QPmp = d.between(0.02, 0.3, 0.005);
    p.PmpHs = p.PmpFg ? 10 + d.between(0.4, 2.0) : 0;
    p.PmpHe = p.PmpFg ? p.PmpHs - d.between(0.2, 0.35) : 0;
    if (d.chance(0.25)) {
        p.TaisaRyo = 50;
        p.TaisaiSpc = -1;
        p.TaisaiCal = 10 + d.between(0.05, 0.3);
    }
    return c;
}

CaseData Pipe(Dice &d, double scale)
{
    CaseData c = StoragePipeCase();
    Storm(d, c);
    c.Initial.Area = d.between(0.5, 4, 0.1);
    PondSpec &p = c.Pond;
    p.PipeD = d.between(1, 3, 0.1);
    p.PipeL = std::round(d.between(100, 500, 10) * scale);
    p.PipeI = d.chance(0.25) ? 0 : d.between(0.5, 5, 0.1);
    p.PipeH = 5;
    p.GL = 5 + p.PipeD + p.PipeL * p.PipeI / 1000 + d.between(1, 3);
    p.OutPFg = d.chance(0.5) ? -1 : 0;
    p.OutPD = d.between(0.3, 0.8);
    p.OutPH = 5 + p.PipeD / 2;
    p.PmpFg = d.chance(0.85);
    p.QPmp = d.between(0.05, 0.5, 0.01);
    p.PmpQs = d.between(30, 90, 1);
    p.PmpQe = d.between(5, p.PmpQs - 10, 1);
    return c;
}

// The case of an index: a pond or a pipe, made larger until the calculation finishes.
CalculatedCase Generated(int index)
{
    const bool pipe = index % 3 == 2;
    const unsigned caseSeed = Seed + unsigned(index);
    CalculatedCase run;
    for (double scale = 1; scale < 100; scale *= 2) {
        Dice d(caseSeed);
        CaseData c = pipe ? Pipe(d, scale) : Pond(d, scale);
        ChooseRouting(c);
        run = Calculated(c);
        if (run.r.CalcDone)
            break;
    }
    return run;
}

class SwmmGenerated : public testing::TestWithParam<int> {};

} // namespace

TEST_P(SwmmGenerated, SwmmAgreesWithFinerRouting)
{
    if (!SwmmPresent())
        GTEST_SKIP() << "EPA SWMM is absent";
    const CalculatedCase run = Generated(GetParam());
    ASSERT_TRUE(run.r.CalcDone) << "no finished calculation for case " << GetParam();
    const QString id = QStringLiteral("G%1").arg(GetParam());
    const QByteArray input = SwmmInputBytes(run.c, run.r, id);
    // RUZIV_SWMM_KEEP=DIR keeps each model and ruziv's series (step, depth, volume, outflow,
    // pump, spill) there, to look at a case by hand
    if (const QString keep = qEnvironmentVariable("RUZIV_SWMM_KEEP"); !keep.isEmpty()) {
        QFile model(keep + QStringLiteral("/%1.inp").arg(id));
        QFile series(keep + QStringLiteral("/%1.csv").arg(id));
        if (model.open(QIODevice::WriteOnly) && series.open(QIODevice::WriteOnly)) {
            model.write(input);
            for (int i = 1; i <= run.r.Summary.LastStep; ++i)
                series.write(QStringLiteral("%1,%2,%3,%4,%5,%6\n")
                                 .arg(i)
                                 .arg(run.r.WaterDepth[i], 0, 'g', 10)
                                 .arg(run.r.Storage[i], 0, 'g', 10)
                                 .arg(run.r.QOut[i], 0, 'g', 10)
                                 .arg(run.r.QPumpOut[i], 0, 'g', 10)
                                 .arg(run.r.QSpill[i], 0, 'g', 10)
                                 .toUtf8());
        }
    }
    const SwmmRun swmm = RunSwmm(input);
    ASSERT_TRUE(swmm.finished);
    ASSERT_EQ(swmm.exitCode, 0) << swmm.report.left(3000).toStdString();
    EXPECT_TRUE(swmm.clean()) << swmm.report.left(3000).toStdString();
    ASSERT_TRUE(swmm.outputRead);
    EXPECT_GE(swmm.out.periods, run.r.Summary.LastStep);
    int until = run.r.Summary.LastStep;
    if (run.r.IsStoragePipe)
        for (int i = 1; i <= run.r.Summary.LastStep; ++i)
            if (run.r.QSpill[i] > 0) {
                until = i;
                break;
            }
    const Agreement a = Compare(run, SwmmInput::parse(input), swmm.out, id, until);
    // the stiffness of a tc step, as the routing measured it, and the sub-steps it chose
    const double stiffness = run.r.Summary.Stiffness * run.r.Summary.Substeps;
    const double volumeShare = a.volume.largest / std::max(a.volume.maximum, 1e-9);
    double flowMaximum = std::max(a.outflow.maximum, a.spill.maximum);
    const double outflowShare =
        std::max(a.outflow.largest, run.r.IsStoragePipe ? 0 : a.spill.largest) /
        std::max(flowMaximum, 1e-9);
    const bool current = run.c.Options.Qtype == FlowAveraging::CurrentOnly;
    std::printf("case %2d %-4s %s tc %4.1f orifices %d%s%s stiffness %6.3f (k %3d)  depth %7.2f mm  "
                "volume %6.2f %%  outflow %6.2f %%  steps %4d/%4d  continuity %.3f %%%s\n",
                GetParam(), run.r.IsStoragePipe ? "pipe" : "pond", current ? "current" : "central",
                run.c.Initial.Qpch, run.r.OrificeCount, run.r.SpillwayInUse ? " spill" : "",
                run.r.PumpInUse ? " pump" : "", stiffness, run.r.Summary.Substeps,
                a.depth.largest * 1000, volumeShare * 100, outflowShare * 100, swmm.out.periods,
                run.r.Summary.LastStep, swmm.routingContinuity(),
                until < run.r.Summary.LastStep ? "  (compared up to the overflow)" : "");
    EXPECT_LE(a.depth.largest, DepthTolerance) << "at step " << a.depth.at;
    EXPECT_LE(volumeShare, ShareTolerance) << "at step " << a.volume.at;
    EXPECT_LE(outflowShare, ShareTolerance) << "at step " << a.outflow.at;
}

INSTANTIATE_TEST_SUITE_P(Seeded, SwmmGenerated, testing::Range(0, GeneratedCases));
