// The routing against independent reference runs of EPA SWMM (resources/swmm, README there): four
// pond cases, every step compared with SWMM's series at the same times within the given tolerances
// (depth, volume, inflow, outflow, each orifice, spillway) and the peak times. The largest
// difference of each quantity is printed, so that a regression shows by how much.
#include "app/calc/routing.h"
#include "app/case/casejson.h"
#include "tests/recordingsink.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

namespace {

// The reference folders, one per case, plus the shared tolerances.json.
const QString Fixtures = QStringLiteral(RUZIV_SOURCE_DIR "/resources/swmm/");

// An unreadable file gives an empty object, and any tolerance read from it then becomes 0.
QJsonObject JsonFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object()
                                       : QJsonObject();
}

// SWMM's series: column name → value by whole minute.
std::map<QString, std::map<int, double>> Series(const QString &path)
{
    // The first line is the header. In each row, column 0 is the time, rounded to a whole minute.
    // Each later cell is stored under its header name, and a short row fills only the cells it
    // has. A missing file gives an empty map.
    std::map<QString, std::map<int, double>> s;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return s;
    const QStringList header = QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char(','));
    while (!f.atEnd()) {
        const QStringList cells = QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char(','));
        const int minute = int(std::lround(cells.value(0).toDouble()));
        for (qsizetype k = 1; k < header.size() && k < cells.size(); ++k)
            s[header[k]][minute] = cells[k].toDouble();
    }
    return s;
}

// The parameter is the name of a case folder and also its key in tolerances.json.
class SwmmValidation : public testing::TestWithParam<const char *> {};

} // namespace

TEST_P(SwmmValidation, EveryStepWithinTheTolerances)
{
    const QString name = QString::fromLatin1(GetParam());
    const QString folder = Fixtures + name + QLatin1Char('/');
    ASSERT_TRUE(QFile::exists(folder + QStringLiteral("series.csv"))) << folder.toStdString();
    ruziv::CaseData c;
    const ruziv::CaseReadResult read =
        ruziv::LoadCaseJson(folder + QStringLiteral("case_talbot.json"), c);
    ASSERT_TRUE(read.ok()) << read.message.toStdString();
    ruziv::test::RecordingSink sink;
    ruziv::ProgressObserver quiet;
    const ruziv::CalcResults r = ruziv::Calculate(c, sink, quiet);
    ASSERT_TRUE(r.CalcDone);

    const QJsonObject tol = JsonFile(Fixtures + QStringLiteral("tolerances.json"))[name].toObject();
    const QJsonObject summary = JsonFile(folder + QStringLiteral("summary.json"));
    auto swmm = Series(folder + QStringLiteral("series.csv"));
    ASSERT_FALSE(swmm.empty());
    // Step i is compared at minute i × tc, which holds for the whole-minute steps of these cases.
    const int tc = int(std::lround(c.Initial.Qpch));

    // column names SWMM's series, tolerance the key in tolerances.json, ours reads the routed
    // value of a step.
    struct Quantity {
        QString column, tolerance;
        std::function<double(int)> ours;
        double largest = 0;
        int at = 0; // minute of the largest difference
    };
    std::vector<Quantity> quantities = {
        {"inflow_m3s", "inflow_m3s", [&](int i) { return r.QInflow[i]; }},
        {"outflow_m3s", "outflow_m3s", [&](int i) { return r.QOut[i]; }},
        {"spill_m3s", "spill_m3s", [&](int i) { return r.QSpill[i]; }},
        {"depth_m", "depth_m", [&](int i) { return r.WaterDepth[i]; }},
        {"volume_m3", "volume_m3", [&](int i) { return r.Storage[i]; }},
    };
    // Each orifice has its own column, orifice1_m3s and on, but all share one tolerance.
    for (int j = 0; j < r.OrificeCount; ++j)
        quantities.push_back({QStringLiteral("orifice%1_m3s").arg(j + 1), "orifice_each_m3s",
                              [&r, j](int i) { return r.QOrifice[i][size_t(j)]; }});
    int compared = 0;
    for (int i = 1; i <= r.Summary.LastStep; ++i) {
        const int minute = i * tc;
        // Comparison stops at the first step that SWMM's series does not reach.
        if (!swmm["depth_m"].count(minute))
            break;
        ++compared;
        for (Quantity &q : quantities) {
            ASSERT_TRUE(swmm.count(q.column)) << q.column.toStdString();
            const double d = std::abs(q.ours(i) - swmm[q.column][minute]);
            if (d > q.largest)
                q.largest = d, q.at = minute;
        }
    }
    // At least nine tenths of the steps, in integer division, must have been compared: 135 of 150.
    EXPECT_GE(compared, r.Summary.LastStep * 9 / 10) << "steps compared";
    for (const Quantity &q : quantities) {
        const double limit = tol[q.tolerance].toDouble();
        std::printf("%s %-16s largest difference %.6g at %d min (tolerance %g)\n", GetParam(),
                    qPrintable(q.column), q.largest, q.at, limit);
        EXPECT_LE(q.largest, limit) << q.column.toStdString() << " at " << q.at << " min";
    }

    // peak times: depth, volume and outflow
    const double peakTolerance = tol[QStringLiteral("peak_time_min")].toDouble();
    // A peak step becomes a time as step × tc minutes and is compared with SWMM's time_min within
    // peak_time_min.
    for (const auto &[key, step] : {std::pair{"peak_depth_m", r.Summary.MaxDepthStep},
                                    {"peak_volume_m3", r.Summary.MaxVolumeStep},
                                    {"peak_outflow_m3s", r.Summary.MaxOutflowStep}}) {
        const double theirs =
            summary[QLatin1String(key)].toObject()[QStringLiteral("time_min")].toDouble();
        std::printf("%s %-16s peak at %d min, SWMM %g min\n", GetParam(), key, step * tc, theirs);
        EXPECT_LE(std::abs(step * tc - theirs), peakTolerance) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(FourPonds, SwmmValidation,
                         testing::Values("case1_tc1", "case1_tc10", "case2_tc1", "case2_tc10"));
