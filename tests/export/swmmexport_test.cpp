// The SWMM input file: the four shared fixture cases against the models the reference runs were
// made from, section by section; a storage pipe with pump and a five-orifice pond with spillway and
// sediment read back and checked for form; an unfinished calculation and unwritable targets.
#include "app/export/swmmexport.h"

#include "swmmmodel.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include <unistd.h>

using namespace ruziv;
using namespace ruziv::test;

namespace {

class FixtureModel : public testing::TestWithParam<QString> {};

} // namespace

TEST_P(FixtureModel, SameModelAsTheReferenceRun)
{
    const QString folder = SwmmFixtures + GetParam() + QLatin1Char('/');
    if (!QFile::exists(folder + QStringLiteral("model.inp")))
        GTEST_SKIP() << "the shared SWMM fixtures are absent";
    const CalculatedCase run =
        Calculated(CaseFromJson(folder + QStringLiteral("case_talbot.json")));
    ASSERT_TRUE(run.r.CalcDone);
    const SwmmInput ours = SwmmInput::parse(SwmmInputBytes(run.c, run.r));
    const SwmmInput theirs = SwmmInput::read(folder + QStringLiteral("model.inp"));

    // --- the options that decide the solution
    for (const char *key :
         {"FLOW_UNITS", "FLOW_ROUTING", "LINK_OFFSETS", "ALLOW_PONDING", "START_DATE", "START_TIME",
          "END_DATE", "END_TIME", "ROUTING_STEP", "VARIABLE_STEP"})
        EXPECT_EQ(ours.option(key), theirs.option(key)) << key;

    // --- the storage node and its curve
    const QStringList node = ours.row("STORAGE", QStringLiteral("POND")),
                      ref = theirs.row("STORAGE", QStringLiteral("POND"));
    ASSERT_EQ(node.size(), 8);
    for (int k : {1, 2})
        EXPECT_NEAR(node[k].toDouble(), ref[k].toDouble(), 1e-9) << "storage field " << k;
    const auto curves = ours.curves(), refCurves = theirs.curves();
    const auto &area = curves.at(QStringLiteral("POND_AREA")).points;
    const auto &refArea = refCurves.at(QStringLiteral("POND_AREA")).points;
    ASSERT_EQ(area.size(), refArea.size());
    for (size_t k = 0; k < area.size(); ++k) {
        EXPECT_NEAR(area[k].first, refArea[k].first, 1e-9);
        EXPECT_NEAR(area[k].second, refArea[k].second, 1e-9);
    }

    // --- every outlet: the same sill, the same discharge at the reference's heads
    ASSERT_EQ(ours.rows("OUTLETS").size(), theirs.rows("OUTLETS").size());
    for (const QStringList &o : theirs.rows("OUTLETS")) {
        const QStringList mine = ours.row("OUTLETS", o[0]);
        ASSERT_EQ(mine.size(), 7) << o[0].toStdString();
        EXPECT_EQ(mine[1], o[1]);
        EXPECT_NEAR(mine[3].toDouble(), o[3].toDouble(), 1e-9);
        EXPECT_EQ(mine[4], QStringLiteral("TABULAR/DEPTH"));
        const auto &rating = curves.at(mine[5]);
        double largest = 0;
        for (const auto &[head, q] : refCurves.at(o[5]).points)
            largest = std::max(largest, std::fabs(rating.at(head) - q));
        EXPECT_LE(largest, 1e-6) << o[0].toStdString();
    }

    // --- the inflow series, point by point
    const auto inflow = ours.series(QStringLiteral("INFLOW")),
               refInflow = theirs.series(QStringLiteral("INFLOW"));
    ASSERT_EQ(inflow.size(), refInflow.size());
    for (size_t k = 0; k < inflow.size(); ++k) {
        EXPECT_NEAR(inflow[k].first, refInflow[k].first, 1e-9);
        EXPECT_NEAR(inflow[k].second, refInflow[k].second, 1e-12) << "entry " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(FourPonds, FixtureModel, testing::ValuesIn(SwmmFixtureCases),
                         [](const auto &p) { return p.param.toStdString(); });

// Form of a file SWMM reads: known sections, the number of fields of each row, names without
// blanks within the length, curves by increasing depth, every reference defined.
void ExpectWellFormed(const SwmmInput &in)
{
    const std::map<QString, std::pair<int, int>> fields = {
        {"OPTIONS", {2, 2}}, {"OUTFALLS", {4, 4}}, {"STORAGE", {8, 8}},    {"OUTLETS", {7, 7}},
        {"PUMPS", {7, 7}},   {"INFLOWS", {6, 6}},  {"TIMESERIES", {3, 3}}, {"CURVES", {3, 4}},
        {"REPORT", {2, 2}},  {"CONTROLS", {2, 7}}};
    std::set<QString> nodes, curveNames, series;
    const QRegularExpression name(QStringLiteral("^[A-Z][A-Z0-9_]{0,15}$"));
    ASSERT_FALSE(in.order.empty());
    EXPECT_EQ(in.order.front(), QStringLiteral("TITLE"));
    EXPECT_FALSE(in.rows("TITLE").empty());
    for (const QString &section : in.order) {
        if (section == QLatin1String("TITLE"))
            continue;
        ASSERT_TRUE(fields.count(section)) << section.toStdString();
        const auto [least, most] = fields.at(section);
        for (const QStringList &r : in.rows(section.toLatin1().constData())) {
            EXPECT_GE(r.size(), least) << r.join(' ').toStdString();
            EXPECT_LE(r.size(), most) << r.join(' ').toStdString();
            if (section == QLatin1String("OPTIONS") || section == QLatin1String("REPORT") ||
                section == QLatin1String("CONTROLS"))
                continue;
            EXPECT_TRUE(name.match(r[0]).hasMatch()) << r[0].toStdString();
            for (qsizetype k = 1; k < r.size(); ++k)
                EXPECT_FALSE(r[k].isEmpty());
        }
    }
    for (const char *section : {"OUTFALLS", "STORAGE"})
        for (const QStringList &r : in.rows(section))
            EXPECT_TRUE(nodes.insert(r[0]).second) << "node twice " << r[0].toStdString();
    const auto curves = in.curves();
    for (const auto &[id, curve] : curves) {
        curveNames.insert(id);
        ASSERT_GE(curve.points.size(), 2u) << id.toStdString();
        EXPECT_FALSE(curve.type.isEmpty()) << id.toStdString();
        for (size_t k = 1; k < curve.points.size(); ++k) {
            EXPECT_GT(curve.points[k].first, curve.points[k - 1].first)
                << id.toStdString() << " point " << k;
            if (curve.type == QLatin1String("Rating")) {
                EXPECT_GE(curve.points[k].second, curve.points[k - 1].second)
                    << id.toStdString() << " point " << k;
            }
        }
        for (const auto &[x, y] : curve.points)
            EXPECT_TRUE(std::isfinite(x) && std::isfinite(y) && x >= 0 && y >= 0)
                << id.toStdString();
    }
    for (const QStringList &r : in.rows("OUTLETS")) {
        EXPECT_TRUE(nodes.count(r[1]) && nodes.count(r[2])) << r[0].toStdString();
        EXPECT_TRUE(curveNames.count(r[5])) << r[5].toStdString();
    }
    for (const QStringList &r : in.rows("PUMPS")) {
        EXPECT_TRUE(nodes.count(r[1]) && nodes.count(r[2]));
        EXPECT_TRUE(curveNames.count(r[3]));
    }
    for (const QStringList &r : in.rows("STORAGE"))
        EXPECT_TRUE(curveNames.count(r[5]));
    for (const QStringList &r : in.rows("INFLOWS")) {
        EXPECT_TRUE(nodes.count(r[0]));
        const auto s = in.series(r[2]);
        ASSERT_GE(s.size(), 2u);
        EXPECT_EQ(s.front().second, 0);
        EXPECT_EQ(s.back().second, 0);
        for (size_t k = 1; k < s.size(); ++k)
            EXPECT_GT(s[k].first, s[k - 1].first);
    }
}

TEST(SwmmExport, StoragePipeWithPump)
{
    const CalculatedCase run = Calculated(PipeWithPump());
    ASSERT_TRUE(run.r.CalcDone);
    const QByteArray bytes = SwmmInputBytes(run.c, run.r);
    const SwmmInput in = SwmmInput::parse(bytes);
    ExpectWellFormed(in);
    EXPECT_TRUE(bytes.startsWith(";;EPA SWMM 5.2 input file written by ruziv "));
    EXPECT_TRUE(QString::fromUtf8(bytes).contains(QStringLiteral("駅前通り 雨水貯留管")));
    // the node is the pipe: invert at its low end, full at D + I·L
    const QStringList node = in.row("STORAGE", QStringLiteral("STORAGE_PIPE"));
    EXPECT_EQ(node.value(1), QStringLiteral("8.5"));
    EXPECT_EQ(node.value(2), QStringLiteral("3.2"));
    // the curve integrates to the pipe's volume, πD²/4·L when full
    const auto curves = in.curves();
    const auto &area = curves.at(QStringLiteral("PIPE_AREA")).points;
    double volume = 0;
    for (size_t k = 1; k < area.size(); ++k)
        volume += (area[k].second + area[k - 1].second) / 2 * (area[k].first - area[k - 1].first);
    EXPECT_NEAR(volume, M_PI * 2.6 * 2.6 / 4 * 300, 0.5);
    EXPECT_NEAR(area.back().first, 3.2, 1e-12);
    // the pump: 0.15 m³/s, started at 80 % and stopped at 10 % of the volume (as depths) by rules
    // evaluated every tc
    const QStringList pump = in.row("PUMPS", QStringLiteral("PUMP"));
    ASSERT_EQ(pump.size(), 7);
    EXPECT_EQ(pump[4], QStringLiteral("OFF"));
    const auto &rules = in.rows("CONTROLS");
    ASSERT_EQ(rules.size(), 16u); // start, full rate, stop, off
    const PipeGeometry g = MakePipeGeometry(run.c.Pond);
    EXPECT_NEAR(PipeStorage(g, rules[1][5].toDouble()) / g.fullVolume(), 0.80, 1e-9);
    EXPECT_NEAR(PipeStorage(g, rules[9][5].toDouble()) / g.fullVolume(), 0.10, 1e-9);
    // half the rate in the step that starts it, then the full rate (open less than 1.5 tc)
    EXPECT_EQ(rules[3].join(' '), QStringLiteral("THEN PUMP PUMP SETTING = 0.5"));
    EXPECT_EQ(rules[6].join(' '), QStringLiteral("AND PUMP PUMP TIMEOPEN < 0.1875"));
    EXPECT_EQ(in.option("RULE_STEP"), QStringLiteral("00:07:30"));
    EXPECT_EQ(curves.at(QStringLiteral("PUMP_Q")).at(1.0), 0.15);
    // the discharge pipe's capacity at the ground equals the allowable discharge Qoa
    const auto &capacity = curves.at(QStringLiteral("DISCHARGE_Q"));
    EXPECT_NEAR(capacity.points.back().first, 14.0 - 11.1, 1e-12);
    EXPECT_NEAR(capacity.points.back().second, run.r.Summary.Qoa, 5e-5);
    EXPECT_TRUE(in.rows("OUTLETS").empty());
    // the inflow in steps of 7.5 min
    const auto inflow = in.series(QStringLiteral("INFLOW"));
    EXPECT_EQ(in.rows("TIMESERIES").front()[1], QStringLiteral("0:00:00"));
    EXPECT_NEAR(inflow[1].first, 7.5, 1e-12);
    EXPECT_EQ(inflow[1].second, run.r.QInflow[1]);
    EXPECT_EQ(in.option("REPORT_STEP"), QStringLiteral("00:07:30"));
}

TEST(SwmmExport, FiveOrificePondWithSpillwayAndSediment)
{
    const CalculatedCase run = Calculated(FiveOrificePond());
    ASSERT_TRUE(run.r.CalcDone);
    const SwmmInput in = SwmmInput::parse(SwmmInputBytes(run.c, run.r));
    ExpectWellFormed(in);
    // a title on one line, its comment mark and bracket made harmless
    EXPECT_EQ(in.rows("TITLE").front().front(),
              QStringLiteral("五つのオリフィスと余水吐の調整池； ［試験]"));
    // the invert at the sediment surface, full at the last shape row
    const QStringList node = in.row("STORAGE", QStringLiteral("POND"));
    EXPECT_EQ(node.value(1), QStringLiteral("10.15"));
    EXPECT_EQ(node.value(2), QStringLiteral("3.35"));
    EXPECT_EQ(in.rows("OUTLETS").size(), 6u);
    // orifice 1 lies below the sediment: no offset, flowing from the start with the head it has
    const QStringList first = in.row("OUTLETS", QStringLiteral("ORIFICE1"));
    EXPECT_EQ(first.value(3), QStringLiteral("0"));
    const auto curves = in.curves();
    const OrificeConstants k1 = MakeOrificeConstants(run.c.Pond.Orifices[0]);
    EXPECT_NEAR(curves.at(QStringLiteral("ORIFICE1_Q")).at(0.2), OrificeDischarge(k1, 0.25), 1e-12);
    // orifice 3 (D = 0.333 m): its transition points 1.2·D and 1.8·D are points of the curve
    const auto &third = curves.at(QStringLiteral("ORIFICE3_Q")).points;
    const OrificeConstants k3 = MakeOrificeConstants(run.c.Pond.Orifices[2]);
    for (double h : {k3.h1, k3.h2})
        EXPECT_TRUE(std::any_of(third.begin(), third.end(), [h](const auto &p) {
            return std::fabs(p.first - h) < 1e-9;
        })) << h;
    EXPECT_EQ(in.row("OUTLETS", QStringLiteral("SPILLWAY")).value(3), QStringLiteral("1.55"));
    // the storage curve reproduces the truncated-pyramid volumes of the stage table
    const StageTable t = BuildStageTable(run.c, run.r.BaseLevel);
    const auto &area = curves.at(QStringLiteral("POND_AREA")).points;
    double volume = 0;
    for (size_t k = 1; k < area.size(); ++k) {
        volume += (area[k].second + area[k - 1].second) / 2 * (area[k].first - area[k - 1].first);
        EXPECT_NEAR(volume, StageLookup(t, 0.15 + area[k].first).volume, 0.05) << k;
    }
    // the pump between depths of the node
    const auto &rules = in.rows("CONTROLS");
    ASSERT_EQ(rules.size(), 16u);
    EXPECT_EQ(rules[1].join(' '), QStringLiteral("IF NODE POND DEPTH >= 1.05"));
    EXPECT_EQ(rules[9].join(' '), QStringLiteral("IF NODE POND DEPTH <= 0.45"));
    EXPECT_EQ(rules[15].join(' '), QStringLiteral("THEN PUMP PUMP STATUS = OFF"));
    // with current flows only the pump runs at its full rate from the step after the start
    CaseData current = run.c;
    current.Options.Qtype = FlowAveraging::CurrentOnly;
    const CalculatedCase plain = Calculated(current);
    const SwmmInput plainModel = SwmmInput::parse(SwmmInputBytes(plain.c, plain.r));
    const auto &switched = plainModel.rows("CONTROLS");
    ASSERT_EQ(switched.size(), 6u);
    EXPECT_EQ(switched[2].join(' '), QStringLiteral("THEN PUMP PUMP STATUS = ON"));
    EXPECT_EQ(switched[4].join(' '), QStringLiteral("IF NODE POND DEPTH <= 0.45"));
}

TEST(SwmmExport, RefusalsLeaveNothingBehind)
{
    QTemporaryDir dir;
    CalculatedCase run = Calculated(FiveOrificePond());
    RecordingSink sink;
    // an unfinished calculation: the message, no file
    CalcResults unfinished = run.r;
    unfinished.CalcDone = false;
    const QString target = dir.filePath(QStringLiteral("model.inp"));
    EXPECT_FALSE(ExportSwmm(target, run.c, unfinished, sink));
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_TRUE(sink.texts[0].contains(QStringLiteral("計算が終了していない")));
    EXPECT_FALSE(QFile::exists(target));
    // a folder that does not exist, a folder as the target, a read-only file kept as it was
    EXPECT_FALSE(ExportSwmm(dir.filePath(QStringLiteral("none/model.inp")), run.c, run.r, sink));
    EXPECT_FALSE(ExportSwmm(dir.path(), run.c, run.r, sink));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    ASSERT_EQ(sink.texts.size(), 3u);
    EXPECT_TRUE(sink.texts[1].contains(QStringLiteral("76 : パスが見つかりません。")));
    if (::geteuid() != 0) { // the superuser writes anyway
        const QString readOnly = dir.filePath(QStringLiteral("kept.inp"));
        {
            QFile f(readOnly);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        QFile::setPermissions(readOnly, QFile::ReadOwner);
        EXPECT_FALSE(ExportSwmm(readOnly, run.c, run.r, sink));
        EXPECT_TRUE(sink.texts.back().contains(QStringLiteral("70 : 書き込みできません。")));
        QFile kept(readOnly);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "old");
        QFile::remove(readOnly);
    }
    // and the finished one written
    EXPECT_TRUE(ExportSwmm(target, run.c, run.r, sink));
    EXPECT_TRUE(QFile::exists(target));
}
