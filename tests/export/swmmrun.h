// EPA SWMM on an exported model (../shared/tools/swmm/runswmm; the tests skip without it): the
// run, its report's messages and flow-routing continuity, its binary results, and how far SWMM's
// depth, volume and flows at the step ends lie from ruziv's.
#pragma once

#include "swmmmodel.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace ruziv::test {

const QString RunSwmmPath = QStringLiteral(RUZIV_SHARED_DIR "/tools/swmm/runswmm");
inline bool SwmmPresent()
{
    return QFile::exists(RunSwmmPath);
}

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
    // The flow of a link by name, 0 for a link the model does not have.
    double linkFlow(int period, int l) const
    {
        if (l < 0 || l >= int(links.size()))
            return 0;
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

// One run of SWMM on an input text.
struct SwmmRun {
    bool finished = false;
    int exitCode = -1;
    QString report;
    SwmmOutput out;
    bool outputRead = false;

    bool clean() const
    {
        return finished && exitCode == 0 && !report.contains(QLatin1String("WARNING")) &&
               !report.contains(QLatin1String("ERROR"));
    }
    // The flow-routing continuity error (%) of the report (NaN when absent).
    double routingContinuity() const
    {
        const qsizetype at = report.indexOf(QLatin1String("Flow Routing Continuity"));
        static const QRegularExpression error(
            QStringLiteral("Continuity Error \\(%\\) \\.+\\s+(-?[0-9.]+)"));
        const QRegularExpressionMatch m = error.match(report, std::max<qsizetype>(at, 0));
        return at >= 0 && m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
    }
};

inline SwmmRun RunSwmm(const QByteArray &input)
{
    SwmmRun run;
    QTemporaryDir dir;
    const QString inp = dir.filePath(QStringLiteral("model.inp")),
                  rpt = dir.filePath(QStringLiteral("model.rpt")),
                  out = dir.filePath(QStringLiteral("model.out"));
    {
        QFile f(inp);
        if (!f.open(QIODevice::WriteOnly) || f.write(input) != input.size())
            return run;
    }
    QProcess swmm;
    swmm.start(RunSwmmPath, {inp, rpt, out});
    run.finished = swmm.waitForFinished(600000);
    run.exitCode = swmm.exitCode();
    QFile report(rpt);
    if (report.open(QIODevice::ReadOnly))
        run.report = QString::fromUtf8(report.readAll());
    run.outputRead = run.out.read(out);
    return run;
}

// How far SWMM's results at the step ends lie from ruziv's series: the largest difference of each
// quantity, the step where it lies, and ruziv's maximum of the quantity.
struct Agreement {
    struct Quantity {
        const char *name;
        double largest = 0, maximum = 0;
        int at = 0;
    };
    Quantity depth{"depth"}, volume{"volume"}, outflow{"outflow"}, spill{"spill"};
    std::vector<Quantity> orifices;
    int stepsCompared = 0;
};

// Compares the run of the model exported with names beginning with id against the calculation,
// up to the step until (all steps when 0).
inline Agreement Compare(const CalculatedCase &run, const SwmmInput &model, const SwmmOutput &o,
                         const QString &id, int until = 0)
{
    Agreement a;
    const CalcResults &r = run.r;
    const bool pipe = r.IsStoragePipe;
    const QString nodeName = id + (pipe ? QStringLiteral("_PIPE") : QStringLiteral("_POND"));
    const int node = o.node(nodeName);
    const double lift = model.row("STORAGE", nodeName).value(1).toDouble() - r.BaseLevel;
    const bool central = run.c.Options.Qtype != FlowAveraging::CurrentOnly;
    std::vector<int> orifices;
    for (int j = 1; j <= r.OrificeCount; ++j)
        orifices.push_back(o.link(id + QStringLiteral("_ORIFICE%1").arg(j)));
    a.orifices.resize(orifices.size(), Agreement::Quantity{"orifice"});
    const int pump = o.link(id + QStringLiteral("_PUMP")),
              spill = o.link(id + QStringLiteral("_SPILLWAY"));
    // the pump as ruziv routes it: with central differences the mean of its step's two ends
    const auto ourPump = [&](int i) {
        return central ? ((i > 1 ? r.QPumpOut[i - 1] : 0) + r.QPumpOut[i]) / 2 : r.QPumpOut[i];
    };
    const auto note = [](Agreement::Quantity &q, double ours, double theirs, int i) {
        q.maximum = std::max(q.maximum, std::fabs(ours));
        const double d = std::fabs(ours - theirs);
        if (d > q.largest)
            q.largest = d, q.at = i;
    };
    const int steps = std::min(until > 0 ? until : r.Summary.LastStep, o.periods);
    for (int i = 1; i <= steps; ++i) {
        // once the pond has run dry the depth of ruziv's empty pond lies anywhere below its
        // sediment surface; nothing more to compare
        if (i > r.Summary.MaxVolumeStep && r.Storage[i] == 0)
            break;
        const int p = i - 1; // period p ends at i·tc
        a.stepsCompared = i;
        note(a.depth, r.WaterDepth[i], o.nodeValue(p, node, 0) + lift, i);
        note(a.volume, r.Storage[i], o.nodeValue(p, node, 2), i);
        double theirs = o.linkFlow(p, pump);
        for (int l : orifices)
            theirs += o.linkFlow(p, l);
        note(a.outflow, r.QOut[i] - r.QPumpOut[i] + ourPump(i), theirs, i);
        note(a.spill, r.QSpill[i], pipe ? o.nodeValue(p, node, 5) : o.linkFlow(p, spill), i);
        for (size_t j = 0; j < orifices.size(); ++j)
            note(a.orifices[j], r.QOrifice[i][j], o.linkFlow(p, orifices[j]), i);
    }
    return a;
}

} // namespace ruziv::test
