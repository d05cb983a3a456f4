// EPA SWMM itself on the exported models (../shared/tools/swmm/runswmm; skipped without it): the
// four fixture ponds, the example storage pipe with pump and a five-orifice pond. SWMM's depth,
// volume and flows at the step times agree with ruziv's within the fixtures' tolerances; the
// largest difference of each quantity is printed.
#include "app/export/swmmexport.h"

#include "swmmmodel.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

using namespace ruziv;
using namespace ruziv::test;

namespace {

const QString RunSwmm = QStringLiteral(RUZIV_SHARED_DIR "/tools/swmm/runswmm");

// SWMM's binary results: the names of nodes and links and each reporting period's values.
class SwmmOutput {
public:
    bool read(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        b = f.readAll();
        if (b.size() < 52)
            return false;
        const qint64 end = b.size() - 24;
        const int idPos = i32(end), propPos = i32(end + 4);
        resultsPos = i32(end + 8), periods = i32(end + 12);
        if (i32(end + 16) != 0 || i32(end + 20) != i32(0))
            return false;
        nSub = i32(12), nNodes = i32(16), nLinks = i32(20);
        const int nPolluts = i32(24);
        qint64 at = idPos;
        const auto name = [&] {
            const int n = i32(at);
            const QString s = QString::fromUtf8(b.constData() + at + 4, n);
            at += 4 + n;
            return s;
        };
        for (int k = 0; k < nSub; ++k)
            name();
        for (int k = 0; k < nNodes; ++k)
            nodes.push_back(name());
        for (int k = 0; k < nLinks; ++k)
            links.push_back(name());
        (void)nPolluts;
        at = propPos;
        for (int count : {nSub, nNodes, nLinks}) { // properties: codes, then values
            const int n = i32(at);
            at += 4 + 4 * n + 4 * qint64(n) * count;
        }
        const auto vars = [&] {
            const int n = i32(at);
            at += 4 + 4 * n;
            return n;
        };
        subVars = vars(), nodeVars = vars(), linkVars = vars(), sysVars = vars();
        std::memcpy(&start, b.constData() + at, 8);
        reportStep = i32(at + 8);
        periodBytes = 8 + 4 * (qint64(nSub) * subVars + qint64(nNodes) * nodeVars +
                               qint64(nLinks) * linkVars + sysVars);
        return true;
    }
    int node(const QString &id) const
    {
        return int(std::find(nodes.begin(), nodes.end(), id) - nodes.begin());
    }
    int link(const QString &id) const
    {
        return int(std::find(links.begin(), links.end(), id) - links.begin());
    }
    // Node variables: 0 depth, 2 volume, 5 flooding; link variable 0 flow. Period 0 ends one
    // report step after the start.
    double nodeValue(int period, int n, int var) const
    {
        return f32(resultsPos + period * periodBytes + 8 +
                   4 * (qint64(nSub) * subVars + qint64(n) * nodeVars + var));
    }
    double linkFlow(int period, int l) const
    {
        return f32(resultsPos + period * periodBytes + 8 +
                   4 * (qint64(nSub) * subVars + qint64(nNodes) * nodeVars + qint64(l) * linkVars));
    }

    std::vector<QString> nodes, links;
    int periods = 0, reportStep = 0;
    double start = 0;

private:
    int i32(qint64 at) const
    {
        qint32 v;
        std::memcpy(&v, b.constData() + at, 4);
        return v;
    }
    double f32(qint64 at) const
    {
        float v;
        std::memcpy(&v, b.constData() + at, 4);
        return v;
    }
    QByteArray b;
    qint64 resultsPos = 0, periodBytes = 0;
    int nSub = 0, nNodes = 0, nLinks = 0, subVars = 0, nodeVars = 0, linkVars = 0, sysVars = 0;
};

QJsonObject Tolerances(const QString &name)
{
    QFile f(SwmmFixtures + QStringLiteral("tolerances.json"));
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll())[name].toObject()
                                       : QJsonObject();
}

struct RunCase {
    const char *name;
    std::function<CaseData()> make;
    const char *tolerances; // the fixture whose tolerances apply
};

void PrintTo(const RunCase &c, std::ostream *os)
{
    *os << c.name;
}

class SwmmRun : public testing::TestWithParam<RunCase> {};

} // namespace

TEST_P(SwmmRun, SwmmAgreesWithTheRouting)
{
    const RunCase &rc = GetParam();
    if (!QFile::exists(RunSwmm) || !QFile::exists(SwmmFixtures + QStringLiteral("tolerances.json")))
        GTEST_SKIP() << "EPA SWMM or the shared fixtures are absent";
    const CalculatedCase run = Calculated(rc.make());
    ASSERT_TRUE(run.r.CalcDone);
    QTemporaryDir dir;
    const QString inp = dir.filePath(QStringLiteral("model.inp")),
                  rpt = dir.filePath(QStringLiteral("model.rpt")),
                  out = dir.filePath(QStringLiteral("model.out"));
    RecordingSink sink;
    ASSERT_TRUE(ExportSwmm(inp, run.c, run.r, sink));
    QProcess swmm;
    swmm.start(RunSwmm, {inp, rpt, out});
    ASSERT_TRUE(swmm.waitForFinished(300000));
    QFile report(rpt);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString rptText = QString::fromUtf8(report.readAll());
    ASSERT_EQ(swmm.exitCode(), 0) << rptText.toStdString();
    EXPECT_FALSE(rptText.contains(QStringLiteral("WARNING"))) << rptText.left(3000).toStdString();
    EXPECT_FALSE(rptText.contains(QStringLiteral("ERROR"))) << rptText.left(3000).toStdString();
    SwmmOutput o;
    ASSERT_TRUE(o.read(out));

    const SwmmInput model = SwmmInput::read(inp);
    const bool pipe = run.r.IsStoragePipe;
    const QString nodeName = pipe ? QStringLiteral("STORAGE_PIPE") : QStringLiteral("POND");
    const int node = o.node(nodeName);
    ASSERT_LT(node, int(o.nodes.size()));
    const double lift = model.row("STORAGE", nodeName).value(1).toDouble() - run.r.BaseLevel;
    const double tc = run.c.Initial.Qpch;
    ASSERT_EQ(o.reportStep, std::lround(tc * 60));
    std::vector<int> orifices;
    for (int j = 1; j <= run.r.OrificeCount; ++j)
        orifices.push_back(o.link(QStringLiteral("ORIFICE%1").arg(j)));
    const int pump = o.link(QStringLiteral("PUMP")), spill = o.link(QStringLiteral("SPILLWAY"));
    const auto flow = [&](int p, int l) {
        return l < int(o.links.size()) ? o.linkFlow(p, l) : 0.0;
    };

    struct Quantity {
        const char *name, *tolerance;
        std::function<double(int)> ours, theirs; // by step
        double largest = 0;
        int at = 0;
    };
    std::vector<Quantity> quantities = {
        {"depth", "depth_m", [&](int i) { return run.r.WaterDepth[i]; },
         [&](int p) { return o.nodeValue(p, node, 0) + lift; }},
        {"volume", "volume_m3", [&](int i) { return run.r.Storage[i]; },
         [&](int p) { return o.nodeValue(p, node, 2); }},
        // the pump as ruziv routes it: the mean of its step's two ends (central differences)
        {"outflow", "outflow_m3s",
         [&](int i) {
             const double before = i > 1 ? run.r.QPumpOut[i - 1] : 0;
             return run.r.QOut[i] - run.r.QPumpOut[i] + (before + run.r.QPumpOut[i]) / 2;
         },
         [&](int p) {
             double q = flow(p, pump);
             for (int l : orifices)
                 q += flow(p, l);
             return q;
         }},
        {pipe ? "overflow" : "spillway", "spill_m3s", [&](int i) { return run.r.QSpill[i]; },
         [&](int p) { return pipe ? o.nodeValue(p, node, 5) : flow(p, spill); }},
    };
    for (size_t j = 0; j < orifices.size(); ++j)
        quantities.push_back({"orifice", "orifice_each_m3s",
                              [&run, j](int i) { return run.r.QOrifice[i][j]; },
                              [&, j](int p) { return flow(p, orifices[j]); }});
    const int steps = std::min(run.r.Summary.LastStep, o.periods);
    EXPECT_GE(steps, run.r.Summary.LastStep - 1);
    for (int i = 1; i <= steps; ++i) {
        // once the pond has run dry the depth of ruziv's empty pond lies anywhere below its
        // sediment surface; nothing more to compare
        if (i > run.r.Summary.MaxVolumeStep && run.r.Storage[i] == 0)
            break;
        for (Quantity &q : quantities) {
            const double d = std::fabs(q.ours(i) - q.theirs(i - 1));
            if (d > q.largest)
                q.largest = d, q.at = i;
        }
    }
    const QJsonObject tol = Tolerances(QLatin1String(rc.tolerances));
    for (const Quantity &q : quantities) {
        const double limit = tol[QLatin1String(q.tolerance)].toDouble();
        std::printf("%-22s %-9s largest difference %.6g at %g min (tolerance %g)\n", rc.name,
                    q.name, q.largest, q.at * tc, limit);
        EXPECT_LE(q.largest, limit) << q.name << " at step " << q.at;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Models, SwmmRun,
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
        RunCase{"pipe_without_outlet",
                [] {
                    CaseData c = PipeWithPump();
                    c.Pond.PmpFg = false;
                    return c;
                },
                "case2_tc10"},
        RunCase{"five_orifice_pond_tc1", [] { return FiveOrificePond(1); }, "case2_tc1"}),
    [](const testing::TestParamInfo<RunCase> &p) { return std::string(p.param.name); });
