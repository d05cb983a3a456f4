// The SWMM input file: the four reference cases against the models the reference runs were made
// from, section by section; a storage pipe with pump and a five-orifice pond with spillway and
// sediment read back and checked for form (every name with its prefix, one junction and outfall,
// the map, the pump's rules, the inflow held over each step with current flows only); the prefix
// made from a case file's name; an unfinished calculation and unwritable targets.
#include "app/export/swmmexport.h"

#include "swmmmodel.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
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
    const CalculatedCase run =
        Calculated(CaseFromJson(folder + QStringLiteral("case_talbot.json")));
    ASSERT_TRUE(run.r.CalcDone);
    const QString id = QStringLiteral("CASE");
    const auto named = [&id](const QString &name) { return id + QLatin1Char('_') + name; };
    const SwmmInput ours = SwmmInput::parse(SwmmInputBytes(run.c, run.r, id));
    const SwmmInput theirs = SwmmInput::read(folder + QStringLiteral("model.inp"));

    // --- the options that decide the solution; the period one second longer, so that SWMM
    // reports the last step; a routing step that is a whole fraction of tc
    for (const char *key : {"FLOW_UNITS", "FLOW_ROUTING", "LINK_OFFSETS", "ALLOW_PONDING",
                            "START_DATE", "START_TIME", "END_DATE", "VARIABLE_STEP"})
        EXPECT_EQ(ours.option(key), theirs.option(key)) << key;
    EXPECT_EQ(QTime::fromString(theirs.option("END_TIME"))
                  .secsTo(QTime::fromString(ours.option("END_TIME"))),
              1);
    const double step = ours.option("ROUTING_STEP").toDouble();
    const double parts = run.c.Initial.Qpch * 60 / step;
    EXPECT_NEAR(parts, std::round(parts), 1e-9);

    // --- the storage node and its curve
    const QStringList node = ours.row("STORAGE", named(QStringLiteral("POND"))),
                      ref = theirs.row("STORAGE", QStringLiteral("POND"));
    ASSERT_EQ(node.size(), 8);
    for (int k : {1, 2})
        EXPECT_NEAR(node[k].toDouble(), ref[k].toDouble(), 1e-9) << "storage field " << k;
    const auto curves = ours.curves(), refCurves = theirs.curves();
    const auto &area = curves.at(named(QStringLiteral("AREA"))).points;
    const auto &refArea = refCurves.at(QStringLiteral("POND_AREA")).points;
    ASSERT_EQ(area.size(), refArea.size());
    for (size_t k = 0; k < area.size(); ++k) {
        EXPECT_NEAR(area[k].first, refArea[k].first, 1e-9);
        EXPECT_NEAR(area[k].second, refArea[k].second, 1e-9);
    }

    // --- every outlet: the same sill, the same discharge at the reference's heads, into the
    // junction
    ASSERT_EQ(ours.rows("OUTLETS").size(), theirs.rows("OUTLETS").size());
    for (const QStringList &o : theirs.rows("OUTLETS")) {
        const QStringList mine = ours.row("OUTLETS", named(o[0]));
        ASSERT_EQ(mine.size(), 7) << o[0].toStdString();
        EXPECT_EQ(mine[1], named(o[1]));
        EXPECT_EQ(mine[2], named(QStringLiteral("OUT")));
        EXPECT_NEAR(mine[3].toDouble(), o[3].toDouble(), 1e-9);
        EXPECT_EQ(mine[4], QStringLiteral("TABULAR/DEPTH"));
        const auto &rating = curves.at(mine[5]);
        double largest = 0;
        for (const auto &[head, q] : refCurves.at(o[5]).points)
            largest = std::max(largest, std::fabs(rating.at(head) - q));
        EXPECT_LE(largest, 1e-6) << o[0].toStdString();
    }

    // --- the inflow series, point by point
    const auto inflow = ours.series(named(QStringLiteral("INFLOW"))),
               refInflow = theirs.series(QStringLiteral("INFLOW"));
    ASSERT_EQ(inflow.size(), refInflow.size());
    for (size_t k = 0; k < inflow.size(); ++k) {
        EXPECT_NEAR(inflow[k].first, refInflow[k].first, 1e-9);
        EXPECT_NEAR(inflow[k].second, refInflow[k].second, 1e-12) << "entry " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(FourPonds, FixtureModel, testing::ValuesIn(SwmmFixtureCases),
                         [](const auto &p) { return p.param.toStdString(); });

// Form of a file SWMM reads: known sections, the number of fields of each row, every name with
// the prefix, curves by increasing depth, every reference defined; all outlets into the one
// junction, which drains by the dummy link into the one outfall; every node on the map.
void ExpectWellFormed(const SwmmInput &in, const QString &id)
{
    const std::map<QString, std::pair<int, int>> fields = {
        {"OPTIONS", {2, 2}},  {"JUNCTIONS", {6, 6}},   {"OUTFALLS", {4, 4}}, {"STORAGE", {8, 8}},
        {"CONDUITS", {9, 9}}, {"OUTLETS", {7, 7}},     {"PUMPS", {7, 7}},    {"XSECTIONS", {7, 7}},
        {"INFLOWS", {6, 6}},  {"TIMESERIES", {3, 3}},  {"CURVES", {3, 4}},   {"REPORT", {2, 2}},
        {"CONTROLS", {2, 7}}, {"COORDINATES", {3, 3}}, {"VERTICES", {3, 3}}, {"MAP", {2, 5}}};
    std::set<QString> nodes, curveNames;
    const QRegularExpression name(QStringLiteral("^") + id + QStringLiteral("_[A-Z0-9_]+$"));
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
                section == QLatin1String("MAP"))
                continue;
            if (section == QLatin1String("CONTROLS")) {
                if (r[0] == QLatin1String("RULE")) {
                    EXPECT_TRUE(name.match(r[1]).hasMatch()) << r[1].toStdString();
                }
                continue;
            }
            EXPECT_TRUE(name.match(r[0]).hasMatch()) << r[0].toStdString();
            for (qsizetype k = 1; k < r.size(); ++k)
                EXPECT_FALSE(r[k].isEmpty());
        }
    }
    for (const char *section : {"JUNCTIONS", "OUTFALLS", "STORAGE"})
        for (const QStringList &r : in.rows(section))
            EXPECT_TRUE(nodes.insert(r[0]).second) << "node twice " << r[0].toStdString();
    const QString junction = id + QStringLiteral("_OUT"), outfall = id + QStringLiteral("_OUTFALL");
    ASSERT_EQ(in.rows("JUNCTIONS").size(), 1u);
    EXPECT_EQ(in.rows("JUNCTIONS")[0][0], junction);
    ASSERT_EQ(in.rows("OUTFALLS").size(), 1u);
    EXPECT_EQ(in.rows("OUTFALLS")[0][0], outfall);
    ASSERT_EQ(in.rows("CONDUITS").size(), 1u);
    const QStringList drain = in.rows("CONDUITS")[0];
    EXPECT_EQ(drain.mid(0, 3), QStringList({id + QStringLiteral("_DRAIN"), junction, outfall}));
    EXPECT_EQ(in.row("XSECTIONS", drain[0]).value(1), QStringLiteral("DUMMY"));
    // the outlets' sills lie above the junction
    const double invert = in.rows("STORAGE").at(0).value(1).toDouble();
    EXPECT_LT(in.rows("JUNCTIONS")[0][1].toDouble(), invert);
    const auto curves = in.curves();
    for (const auto &[cid, curve] : curves) {
        curveNames.insert(cid);
        ASSERT_GE(curve.points.size(), 2u) << cid.toStdString();
        EXPECT_FALSE(curve.type.isEmpty()) << cid.toStdString();
        bool flows = false;
        for (size_t k = 1; k < curve.points.size(); ++k) {
            EXPECT_GT(curve.points[k].first, curve.points[k - 1].first)
                << cid.toStdString() << " point " << k;
            if (curve.type == QLatin1String("Rating")) {
                EXPECT_GE(curve.points[k].second, curve.points[k - 1].second)
                    << cid.toStdString() << " point " << k;
            }
        }
        for (const auto &[x, y] : curve.points) {
            EXPECT_TRUE(std::isfinite(x) && std::isfinite(y) && x >= 0 && y >= 0)
                << cid.toStdString();
            flows = flows || y > 0;
        }
        EXPECT_TRUE(flows) << "a curve of zeros " << cid.toStdString();
    }
    for (const QStringList &r : in.rows("OUTLETS")) {
        EXPECT_TRUE(nodes.count(r[1])) << r[0].toStdString();
        EXPECT_EQ(r[2], junction);
        EXPECT_TRUE(curveNames.count(r[5])) << r[5].toStdString();
    }
    for (const QStringList &r : in.rows("PUMPS")) {
        EXPECT_TRUE(nodes.count(r[1]));
        EXPECT_EQ(r[2], junction);
        EXPECT_TRUE(curveNames.count(r[3]));
    }
    for (const QStringList &r : in.rows("STORAGE"))
        EXPECT_TRUE(curveNames.count(r[5]));
    for (const QStringList &r : in.rows("INFLOWS")) {
        EXPECT_TRUE(nodes.count(r[0]));
        const auto s = in.series(r[2]);
        ASSERT_GE(s.size(), 2u);
        EXPECT_EQ(s.back().second, 0);
        for (size_t k = 1; k < s.size(); ++k)
            EXPECT_GT(s[k].first, s[k - 1].first);
    }
    std::set<QString> placed;
    for (const QStringList &r : in.rows("COORDINATES"))
        placed.insert(r[0]);
    EXPECT_EQ(placed, nodes);
}

// The comment lines of a section, each without its marks.
QStringList Notes(const QByteArray &bytes, const char *section)
{
    QStringList notes;
    bool inside = false;
    for (const QString &line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            inside = line == QLatin1Char('[') + QLatin1String(section) + QLatin1Char(']');
        else if (inside && line.startsWith(QLatin1Char(';')))
            notes << line.mid(line.startsWith(QLatin1String(";;")) ? 2 : 1);
    }
    return notes;
}

// The rules of the pump: name → (premises, action), each as its text.
std::map<QString, std::pair<QStringList, QString>> Rules(const SwmmInput &in)
{
    std::map<QString, std::pair<QStringList, QString>> rules;
    QString current;
    for (const QStringList &r : in.rows("CONTROLS")) {
        if (r[0] == QLatin1String("RULE"))
            current = r[1];
        else if (r[0] == QLatin1String("THEN"))
            rules[current].second = r.mid(1).join(' ');
        else
            rules[current].first << r.mid(1).join(' ');
    }
    return rules;
}

TEST(SwmmExport, StoragePipeWithPump)
{
    const CalculatedCase run = Calculated(PipeWithPump());
    ASSERT_TRUE(run.r.CalcDone);
    const QByteArray bytes = SwmmInputBytes(run.c, run.r, QStringLiteral("EKIMAE"));
    const SwmmInput in = SwmmInput::parse(bytes);
    ExpectWellFormed(in, QStringLiteral("EKIMAE"));
    EXPECT_TRUE(bytes.startsWith(";;EPA SWMM 5.2 input file written by ruziv "));
    EXPECT_TRUE(QString::fromUtf8(bytes).contains(QStringLiteral("駅前通り 雨水貯留管")));
    // the node is the pipe: invert at its low end, full at D + I·L
    const QStringList node = in.row("STORAGE", QStringLiteral("EKIMAE_PIPE"));
    EXPECT_EQ(node.value(1), QStringLiteral("8.5"));
    EXPECT_EQ(node.value(2), QStringLiteral("3.2"));
    // the curve integrates to the pipe's volume, πD²/4·L when full
    const auto curves = in.curves();
    const auto &area = curves.at(QStringLiteral("EKIMAE_AREA")).points;
    double volume = 0;
    for (size_t k = 1; k < area.size(); ++k)
        volume += (area[k].second + area[k - 1].second) / 2 * (area[k].first - area[k - 1].first);
    EXPECT_NEAR(volume, M_PI * 2.6 * 2.6 / 4 * 300, 0.5);
    EXPECT_NEAR(area.back().first, 3.2, 1e-12);
    // the pump: 0.15 m³/s, started at 80 % and stopped at 10 % of the volume (as depths) by rules
    // evaluated every tc
    const QStringList pump = in.row("PUMPS", QStringLiteral("EKIMAE_PUMP"));
    ASSERT_EQ(pump.size(), 7);
    EXPECT_EQ(pump[4], QStringLiteral("OFF"));
    const auto rules = Rules(in);
    const auto &start = rules.at(QStringLiteral("EKIMAE_PUMP_START"));
    ASSERT_EQ(start.first.size(), 2);
    EXPECT_EQ(start.first[0], QStringLiteral("PUMP EKIMAE_PUMP SETTING = 0"));
    const PipeGeometry g = MakePipeGeometry(run.c.Pond);
    EXPECT_NEAR(PipeStorage(g, start.first[1].section(' ', 4).toDouble()) / g.fullVolume(), 0.80,
                1e-5);
    const auto &stop = rules.at(QStringLiteral("EKIMAE_PUMP_STOP"));
    EXPECT_NEAR(PipeStorage(g, stop.first[1].section(' ', 4).toDouble()) / g.fullVolume(), 0.10,
                1e-5);
    EXPECT_EQ(in.option("RULE_STEP"), QStringLiteral("00:07:30"));
    EXPECT_EQ(curves.at(QStringLiteral("EKIMAE_PUMP_Q")).at(1.0), 0.15);
    // the discharge pipe is not part of the model: its capacity stands in a comment
    EXPECT_TRUE(Notes(bytes, "STORAGE")
                    .join(' ')
                    .contains(QStringLiteral("capacity Qoa = %1 m3/s").arg(run.r.Summary.Qoa)));
    EXPECT_TRUE(in.rows("OUTLETS").empty());
    // the inflow in steps of 7.5 min, SWMM interpolating between the step ends
    const auto inflow = in.series(QStringLiteral("EKIMAE_INFLOW"));
    EXPECT_EQ(in.rows("TIMESERIES").front()[1], QStringLiteral("0:00:00"));
    EXPECT_NEAR(inflow[1].first, 7.5, 1e-12);
    EXPECT_EQ(inflow[1].second, run.r.QInflow[1]);
    EXPECT_EQ(in.option("REPORT_STEP"), QStringLiteral("00:07:30"));
}

TEST(SwmmExport, FiveOrificePondWithSpillwayAndSediment)
{
    const CalculatedCase run = Calculated(FiveOrificePond());
    ASSERT_TRUE(run.r.CalcDone);
    const QByteArray bytes = SwmmInputBytes(run.c, run.r, QStringLiteral("east_pond"));
    const SwmmInput in = SwmmInput::parse(bytes);
    ExpectWellFormed(in, QStringLiteral("EAST_POND"));
    // a title on one line, its comment mark and bracket made harmless
    EXPECT_EQ(in.rows("TITLE").front().front(),
              QStringLiteral("五つのオリフィスと余水吐の調整池； ［試験]"));
    // the invert at the sediment surface, full at the last shape row
    const QStringList node = in.row("STORAGE", QStringLiteral("EAST_POND_POND"));
    EXPECT_EQ(node.value(1), QStringLiteral("10.15"));
    EXPECT_EQ(node.value(2), QStringLiteral("3.35"));
    EXPECT_EQ(in.rows("OUTLETS").size(), 6u);
    // each orifice described beside its outlet: kind, size, coefficients and sill
    const QStringList notes = Notes(bytes, "OUTLETS");
    EXPECT_TRUE(notes.contains(QStringLiteral("orifice 2: rectangular B = 0.4 m x D = 0.3 m, C = "
                                              "0.6, k = 1.8, sill 10.4 m; weir flow to 1.2 D = "
                                              "0.36 m, orifice flow from 1.8 D = 0.54 m above the "
                                              "sill, a line between")))
        << notes.join('\n').toStdString();
    EXPECT_TRUE(notes.join(' ').contains(QStringLiteral("free discharge")));
    // orifice 1 lies below the sediment: no offset, flowing from the start with the head it has
    const QStringList first = in.row("OUTLETS", QStringLiteral("EAST_POND_ORIFICE1"));
    EXPECT_EQ(first.value(3), QStringLiteral("0"));
    const auto curves = in.curves();
    const OrificeConstants k1 = MakeOrificeConstants(run.c.Pond.Orifices[0]);
    EXPECT_NEAR(curves.at(QStringLiteral("EAST_POND_ORIFICE1_Q")).at(0.2),
                OrificeDischarge(k1, 0.25), 1e-12);
    // orifice 3 (D = 0.333 m): its transition points 1.2·D and 1.8·D are points of the curve
    const auto &third = curves.at(QStringLiteral("EAST_POND_ORIFICE3_Q")).points;
    const OrificeConstants k3 = MakeOrificeConstants(run.c.Pond.Orifices[2]);
    for (double h : {k3.h1, k3.h2})
        EXPECT_TRUE(std::any_of(third.begin(), third.end(), [h](const auto &p) {
            return std::fabs(p.first - h) < 1e-9;
        })) << h;
    EXPECT_EQ(in.row("OUTLETS", QStringLiteral("EAST_POND_SPILLWAY")).value(3),
              QStringLiteral("1.55"));
    // the storage curve reproduces the truncated-pyramid volumes of the stage table
    const StageTable t = BuildStageTable(run.c, run.r.BaseLevel);
    const auto &area = curves.at(QStringLiteral("EAST_POND_AREA")).points;
    double volume = 0;
    for (size_t k = 1; k < area.size(); ++k) {
        volume += (area[k].second + area[k - 1].second) / 2 * (area[k].first - area[k - 1].first);
        EXPECT_NEAR(volume, StageLookup(t, 0.15 + area[k].first).volume, 0.05) << k;
    }
    // the links fanned out on the map
    EXPECT_EQ(in.rows("VERTICES").size(), 7u);
    // the pump between depths of the node; with central differences a half rate in the step in
    // which it starts or stops, the two half rates told apart by their settings
    const auto rules = Rules(in);
    ASSERT_EQ(rules.size(), 6u);
    const auto rule = [&rules](const char *n) {
        return rules.at(QStringLiteral("EAST_POND_") + QLatin1String(n));
    };
    EXPECT_EQ(rule("PUMP_START").first, QStringList({"PUMP EAST_POND_PUMP SETTING = 0",
                                                     "NODE EAST_POND_POND DEPTH >= 1.049999"}));
    EXPECT_EQ(rule("PUMP_START").second, QStringLiteral("PUMP EAST_POND_PUMP SETTING = 0.5"));
    EXPECT_EQ(rule("PUMP_FULL").second, QStringLiteral("PUMP EAST_POND_PUMP SETTING = 1"));
    EXPECT_EQ(rule("PUMP_STOP").first, QStringList({"PUMP EAST_POND_PUMP SETTING = 1",
                                                    "NODE EAST_POND_POND DEPTH <= 0.450001"}));
    EXPECT_EQ(rule("PUMP_STOP").second, QStringLiteral("PUMP EAST_POND_PUMP SETTING = 0.49999999"));
    EXPECT_EQ(rule("PUMP_BRIEF").second, rule("PUMP_STOP").second);
    EXPECT_EQ(rule("PUMP_RESTART").second, rule("PUMP_START").second);
    EXPECT_EQ(rule("PUMP_OFF").second, QStringLiteral("PUMP EAST_POND_PUMP SETTING = 0"));
    // with current flows only the pump runs at its full rate from the step after the start, and
    // the inflow of each step is held over it
    CaseData current = run.c;
    current.Options.Qtype = FlowAveraging::CurrentOnly;
    const CalculatedCase plain = Calculated(current);
    const QByteArray plainBytes = SwmmInputBytes(plain.c, plain.r, QStringLiteral("EAST_POND"));
    const SwmmInput plainModel = SwmmInput::parse(plainBytes);
    const auto switched = Rules(plainModel);
    ASSERT_EQ(switched.size(), 2u);
    EXPECT_EQ(switched.at(QStringLiteral("EAST_POND_PUMP_START")).second,
              QStringLiteral("PUMP EAST_POND_PUMP SETTING = 1"));
    EXPECT_EQ(switched.at(QStringLiteral("EAST_POND_PUMP_STOP")).first.value(1),
              QStringLiteral("NODE EAST_POND_POND DEPTH <= 0.450001"));
    const auto held = plainModel.series(QStringLiteral("EAST_POND_INFLOW"));
    const double tc = current.Initial.Qpch;
    ASSERT_GE(held.size(), 4u);
    EXPECT_EQ(held[0].first, 0);
    for (int i = 1; 2 * i <= int(held.size()) - 1; ++i) {
        const auto &begin = held[size_t(2 * i - 2)], &end = held[size_t(2 * i - 1)];
        EXPECT_EQ(begin.second, plain.r.QInflow[i]) << i;
        EXPECT_EQ(end.second, plain.r.QInflow[i]) << i;
        EXPECT_NEAR(end.first, i * tc, 1e-3) << i; // minutes
        EXPECT_NEAR(begin.first, (i - 1) * tc, 1e-3) << i;
    }
    EXPECT_TRUE(
        Notes(plainBytes, "TIMESERIES").join(' ').contains(QStringLiteral("held over step i")));
}

// The prefix from a case file's name: ASCII letters, digits and "_" in upper case; other
// characters as one "_"; letters of other scripts replaced by a checksum, so that two Japanese
// names keep apart; a leading digit behind a letter; at most 24 characters.
TEST(SwmmExport, PrefixFromTheCaseFileName)
{
    EXPECT_EQ(SwmmDefaultId(QStringLiteral("/data/pond_two_orifices.skd")),
              QStringLiteral("POND_TWO_ORIFICES"));
    EXPECT_EQ(SwmmDefaultId(QStringLiteral("east pond-2.json")), QStringLiteral("EAST_POND_2"));
    EXPECT_EQ(SwmmDefaultId(QStringLiteral("2024 basin.skd")), QStringLiteral("P2024_BASIN"));
    EXPECT_EQ(SwmmDefaultId(QString()), QStringLiteral("POND"));
    const QString a = SwmmDefaultId(QStringLiteral("/data/駅前調整池.skd")),
                  b = SwmmDefaultId(QStringLiteral("/data/駅東調整池.skd")),
                  mixed = SwmmDefaultId(QStringLiteral("調整池A.skd"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(QLatin1Char('P')) && a.size() == 5) << a.toStdString();
    EXPECT_TRUE(mixed.startsWith(QStringLiteral("A_"))) << mixed.toStdString();
    const QString longName = SwmmDefaultId(QStringLiteral("a_very_long_case_file_name_indeed.skd"));
    EXPECT_LE(longName.size(), 24);
    for (const QString &id : {a, b, mixed, longName})
        EXPECT_TRUE(SwmmIdValid(id)) << id.toStdString();
    for (const char *bad : {"", "1POND", "EAST POND", "池", "A-B", "ABCDEFGHIJKLMNOPQRSTUVWXY"})
        EXPECT_FALSE(SwmmIdValid(QString::fromUtf8(bad))) << bad;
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
    EXPECT_FALSE(ExportSwmm(target, run.c, unfinished, QString(), sink));
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_TRUE(sink.texts[0].contains(QStringLiteral("計算が終了していない")));
    EXPECT_FALSE(QFile::exists(target));
    // a folder that does not exist, a folder as the target, a read-only file kept as it was
    EXPECT_FALSE(
        ExportSwmm(dir.filePath(QStringLiteral("none/model.inp")), run.c, run.r, QString(), sink));
    EXPECT_FALSE(ExportSwmm(dir.path(), run.c, run.r, QString(), sink));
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
        EXPECT_FALSE(ExportSwmm(readOnly, run.c, run.r, QString(), sink));
        EXPECT_TRUE(sink.texts.back().contains(QStringLiteral("70 : 書き込みできません。")));
        QFile kept(readOnly);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "old");
        QFile::remove(readOnly);
    }
    // and the finished one written
    EXPECT_TRUE(ExportSwmm(target, run.c, run.r, QString(), sink));
    EXPECT_TRUE(QFile::exists(target));
}
