// ruziv-cli calc end to end: a small hand-written pond whose first steps are recomputed here the
// way a spreadsheet would, the exit statuses, and damaged or missing case files.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

namespace {

const QString Cli = QStringLiteral(RUZIV_BIN_DIR "/ruziv-cli");
const QString SmallPond = QStringLiteral(RUZIV_SOURCE_DIR "/tests/data/calc_small_pond.json");

struct CliRun {
    int exitCode = -1;
    QByteArray out, err;
};

CliRun RunCli(const QStringList &args)
{
    QProcess p;
    p.start(Cli, args);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

QJsonObject Outcome(const QStringList &extra, int expectedExit)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.json"));
    const CliRun run = RunCli(extra + QStringList{QStringLiteral("--json"), out});
    EXPECT_EQ(run.exitCode, expectedExit) << run.err.toStdString();
    QFile f(out);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &e);
    EXPECT_EQ(e.error, QJsonParseError::NoError) << e.errorString().toStdString();
    return doc.object();
}

// The pond of calc_small_pond.json by hand: walls of 100 m², a 0.2 × 0.1 m orifice at the bottom,
// current flows only, dt = 1200 s. Storage equation 100 h = Vprev + (Qi − Q(h)) · dt solved by
// plain bisection.
double Orifice(double h)
{
    const double D = 0.1, kB = 1.8 * 0.2, CA = 0.6 * 0.2 * 0.1;
    if (h <= 1.2 * D)
        return kB * std::pow(h, 1.5);
    if (h <= 1.8 * D) {
        const double q1 = kB * std::pow(1.2 * D, 1.5);
        return q1 + (CA * std::sqrt(19.6 * 1.3 * D) - q1) / (0.6 * D) * (h - 1.2 * D);
    }
    return CA * std::sqrt(19.6 * (h - D / 2));
}

double SolveDepth(double Vprev, double Qi)
{
    double lo = 0, hi = 5;
    for (int k = 0; k < 200; ++k) {
        const double h = (lo + hi) / 2;
        (100 * h > Vprev + (Qi - Orifice(h)) * 1200 ? hi : lo) = h;
    }
    return (lo + hi) / 2;
}

} // namespace

TEST(CliCalc, SmallPondAgainstAHandCalculation)
{
    const QJsonObject o = Outcome({QStringLiteral("calc"), SmallPond}, 0);
    EXPECT_EQ(o.value(QStringLiteral("CalcState")).toInt(-9), 0);
    EXPECT_TRUE(o.value(QStringLiteral("CalcDone")).toBool());
    const QJsonObject s = o.value(QStringLiteral("summary")).toObject();
    const int total = s.value(QStringLiteral("TotalSteps")).toInt();
    EXPECT_EQ(total, 12); // 3 rainfall steps × 4
    EXPECT_EQ(s.value(QStringLiteral("RainSteps")).toInt(), 3);
    EXPECT_EQ(s.value(QStringLiteral("Capacity")).toDouble(), 500);
    // the pond still holds water when the 4-h run stops: detention up to the end of the run
    EXPECT_EQ(s.value(QStringLiteral("DetentionTime")).toString(), QStringLiteral("  4:00"));
    EXPECT_FALSE(s.value(QStringLiteral("Drained")).toBool(true));
    EXPECT_EQ(s.size(), 41); // every summary field

    const QJsonObject steps = o.value(QStringLiteral("steps")).toObject();
    EXPECT_EQ(steps.size(), 12);
    for (auto it = steps.begin(); it != steps.end(); ++it)
        EXPECT_EQ(it.value().toArray().size(), total) << it.key().toStdString();
    auto at = [&](const char *name, int step) {
        return steps.value(QString::fromLatin1(name)).toArray().at(step - 1).toDouble();
    };
    const double rain[] = {30, 60, 30, 0};
    double Vprev = 0;
    for (int i = 1; i <= 4; ++i) {
        const double Qi = 1.2 * 1.0 * rain[i - 1] / 360;
        EXPECT_NEAR(at("QInflow", i), Qi, 1e-15) << i;
        const double h = SolveDepth(Vprev, Qi);
        EXPECT_NEAR(at("WaterDepth", i), h, 2e-7) << i;
        EXPECT_NEAR(at("QOut", i), Orifice(h), 1e-8) << i;
        EXPECT_NEAR(at("Storage", i), 100 * h, 2e-5) << i;
        Vprev = 100 * h;
    }
    EXPECT_EQ(steps.value(QStringLiteral("QOrifice")).toArray().at(0).toArray().size(), 5);
    EXPECT_EQ(steps.value(QStringLiteral("QUpstream")).toArray().at(0).toArray().size(), 0);
    const QJsonObject graph = o.value(QStringLiteral("graph")).toObject();
    EXPECT_EQ(graph.value(QStringLiteral("Xmax")).toInt(), 6);
    // a 20-minute step is long for this pond, and the water left is told, with their figures
    const QJsonArray messages = o.value(QStringLiteral("messages")).toArray();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_NEAR(s.value(QStringLiteral("Stiffness")).toDouble(), 2.1, 0.05);
    EXPECT_EQ(messages.at(0).toString(),
              QStringLiteral("時間刻みが池に対して大きすぎます（剛性 2.1）。流達時間を短くするか、"
                             "細分計算を選んで下さい。"));
    EXPECT_TRUE(messages.at(1).toString().startsWith(QStringLiteral("計算終了時に ")));
    EXPECT_NEAR(s.value(QStringLiteral("ContinuityError")).toDouble(), 0, 1e-9);
    EXPECT_EQ(s.value(QStringLiteral("EndStorage")).toDouble(),
              steps.value(QStringLiteral("Storage")).toArray().at(total - 1).toDouble());
}

// Compares two outcome documents: the same keys and lengths, equal texts, numbers within a
// relative 1e-9 (absolute for values below 1).
void ExpectSameOutcome(const QJsonValue &got, const QJsonValue &want, const QString &where)
{
    ASSERT_EQ(got.type(), want.type()) << where.toStdString();
    if (want.isDouble()) {
        const double g = got.toDouble(), w = want.toDouble();
        EXPECT_LE(std::fabs(g - w), 1e-9 * std::max(1.0, std::fabs(w))) << where.toStdString();
    } else if (want.isArray()) {
        const QJsonArray g = got.toArray(), w = want.toArray();
        ASSERT_EQ(g.size(), w.size()) << where.toStdString();
        for (int k = 0; k < w.size(); ++k)
            ExpectSameOutcome(g.at(k), w.at(k), where + QStringLiteral("[%1]").arg(k));
    } else if (want.isObject()) {
        const QJsonObject g = got.toObject(), w = want.toObject();
        EXPECT_EQ(g.keys(), w.keys()) << where.toStdString();
        for (auto it = w.begin(); it != w.end(); ++it)
            ExpectSameOutcome(g.value(it.key()), it.value(), where + QLatin1Char('.') + it.key());
    } else {
        EXPECT_EQ(got, want) << where.toStdString();
    }
}

// Golden cases: a two-orifice pond with spillway, pump, sediment and an upstream pond, and a
// sloped storage pipe that overflows beside its discharge pipe and pump. The expected outcomes
// were written by this program (the small pond's first steps are checked by hand above); a
// change in them must be explained.
TEST(CliCalc, GoldenCases)
{
    for (const char *name : {"calc_small_pond", "calc_pond_full", "calc_pipe_full"}) {
        const QString base = QStringLiteral(RUZIV_SOURCE_DIR "/tests/data/") + QLatin1String(name);
        const QJsonObject got =
            Outcome({QStringLiteral("calc"), base + QStringLiteral(".json")}, 0);
        QFile f(base + QStringLiteral(".expected.json"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        ExpectSameOutcome(got, QJsonDocument::fromJson(f.readAll()).object(), QLatin1String(name));
    }
}

// The small pond with one piece of its text replaced, written into dir; empty when the piece is
// not found.
QString SmallPondWith(const QTemporaryDir &dir, const char *from, const char *to)
{
    QFile src(SmallPond);
    if (!src.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = src.readAll();
    if (!text.contains(from))
        return {};
    text.replace(from, to);
    const QString path = dir.filePath(QStringLiteral("small.json"));
    QFile dst(path);
    if (!dst.open(QIODevice::WriteOnly) || dst.write(text) != text.size())
        return {};
    return path;
}

TEST(CliCalc, UnfinishedCalculationExitsWithOneAndKeepsTheMessage)
{
    QTemporaryDir dir;
    const QString path =
        SmallPondWith(dir, "{\"Hskd\": 5.0, \"Askd\": 100}", "{\"Hskd\": 1.0, \"Askd\": 100}");
    ASSERT_FALSE(path.isEmpty());
    const QJsonObject o = Outcome({QStringLiteral("calc"), path, QStringLiteral("--force")}, 1);
    EXPECT_EQ(o.value(QStringLiteral("CalcState")).toInt(), 1);
    EXPECT_FALSE(o.value(QStringLiteral("CalcDone")).toBool());
    EXPECT_EQ(o.value(QStringLiteral("messages")).toArray().at(0).toString(),
              QStringLiteral("調整池容量が不足しています。計算出来ません。"));
    EXPECT_EQ(o.value(QStringLiteral("graph")).toObject().size(), 0);
    EXPECT_EQ(
        o.value(QStringLiteral("steps")).toObject().value(QStringLiteral("QOut")).toArray().size(),
        12);
}

// A calculation that ends above the allowable discharge carries the warning among the outcome's
// messages, as the text output does on stderr; the exit status stays 0.
TEST(CliCalc, OutcomeCarriesTheAllowableDischargeWarning)
{
    QTemporaryDir dir;
    const QString path = SmallPondWith(dir, "\"QHry\": 0.5", "\"QHry\": 0.001");
    ASSERT_FALSE(path.isEmpty());
    const QJsonObject o = Outcome({QStringLiteral("calc"), path}, 0);
    EXPECT_EQ(o.value(QStringLiteral("CalcState")).toInt(), 2);
    EXPECT_TRUE(o.value(QStringLiteral("CalcDone")).toBool());
    EXPECT_TRUE(o.value(QStringLiteral("messages"))
                    .toArray()
                    .contains(QJsonValue(QStringLiteral("許容放流量を越えました。"))));
    const CliRun run = RunCli({QStringLiteral("calc"), path});
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(QStringLiteral("許容放流量を越えました。")));
}

TEST(CliCalc, UsageAndFileErrorsExitWithTwo)
{
    QTemporaryDir dir;
    const QString damaged = dir.filePath(QStringLiteral("damaged.json"));
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\"初期データ\": {\"QTim\": ");
    f.close();
    struct Row {
        QStringList args;
        const char *stderrHas;
    } rows[] = {
        {{QStringLiteral("calc")}, "ケースファイルを指定"},
        {{QStringLiteral("calc"), SmallPond, QStringLiteral("--json")}, "--json"},
        {{QStringLiteral("calc"), SmallPond, QStringLiteral("--bogus")}, "--bogus"},
        {{QStringLiteral("calc"), dir.filePath(QStringLiteral("missing.json"))},
         "を開くことができません"},
        {{QStringLiteral("calc"), damaged}, "ruzivデータとして読み込めません"},
        {{QStringLiteral("calc"), SmallPond, QStringLiteral("--json"),
          dir.filePath(QStringLiteral("no/dir/out.json"))},
         "書き込めません"},
    };
    for (const Row &r : rows) {
        const CliRun run = RunCli(r.args);
        EXPECT_EQ(run.exitCode, 2) << r.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(QString::fromUtf8(run.err).contains(QString::fromUtf8(r.stderrHas)))
            << run.err.toStdString();
    }
}

namespace {

const QString Examples = QStringLiteral(RUZIV_SOURCE_DIR "/examples/");

// A copy of an example's JSON form with one field of a table changed.
QString ChangedExample(const QTemporaryDir &dir, const char *example, const char *table,
                       const char *field, const QJsonValue &v)
{
    QFile in(Examples + QString::fromLatin1(example) + QStringLiteral(".json"));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QJsonObject c = QJsonDocument::fromJson(in.readAll()).object();
    QJsonObject t = c[QString::fromUtf8(table)].toObject();
    t[QString::fromLatin1(field)] = v;
    c[QString::fromUtf8(table)] = t;
    const QString path = dir.filePath(QString::fromLatin1(example) + QStringLiteral(".json"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(QJsonDocument(c).toJson());
    return path;
}

} // namespace

// The summary as the calculation window shows it: a storage pipe's lines, "-" for an overflow
// of zero; past the allowable discharge a warning on standard error and the exit status 0.
TEST(CliCalc, SummaryAsTheCalculationWindowShowsIt)
{
    const CliRun pipe =
        RunCli({QStringLiteral("calc"), Examples + QStringLiteral("pipe_with_pump.json")});
    ASSERT_EQ(pipe.exitCode, 0) << pipe.err.toStdString();
    const QString out = QString::fromUtf8(pipe.out);
    EXPECT_TRUE(out.contains(QStringLiteral("最大溢水量　　：")));
    EXPECT_TRUE(out.contains(QStringLiteral("最大貯留量　　：")));
    EXPECT_TRUE(out.contains(QStringLiteral("最大ポンプ出量：")));
    EXPECT_FALSE(out.contains(QStringLiteral("最大放流量")));
    EXPECT_FALSE(out.contains(QStringLiteral("滞水時間")));

    QTemporaryDir dir;
    const QString over = ChangedExample(dir, "pond_two_orifices", "初期データ", "QHry", 0.01);
    const CliRun pond = RunCli({QStringLiteral("calc"), over});
    EXPECT_EQ(pond.exitCode, 0) << pond.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(pond.err).contains(QStringLiteral("許容放流量を越えました。")));
    EXPECT_TRUE(QString::fromUtf8(pond.out).contains(QStringLiteral("最大余水吐出量：")));
    EXPECT_TRUE(QString::fromUtf8(pond.out).contains(QStringLiteral("滞水時間")));
}

// calc --save keeps the automatic graph scales with the results, as the program does.
TEST(CliCalc, SaveStoresTheAutomaticGraphScales)
{
    QTemporaryDir dir;
    const QString path = ChangedExample(dir, "pond_two_orifices", "グラフデータ", "Xmax", 0);
    ASSERT_EQ(RunCli({QStringLiteral("calc"), path, QStringLiteral("--save")}).exitCode, 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject g =
        QJsonDocument::fromJson(f.readAll()).object()[QStringLiteral("グラフデータ")].toObject();
    EXPECT_GT(g[QStringLiteral("Xmax")].toInt(), 0);
    EXPECT_GT(g[QStringLiteral("XPch")].toDouble(), 0);
}

// A storage pipe's blank pump start ratio (stored as 0) fails the checks alike as JSON and as a
// case file.
TEST(CliCalc, BlankPumpStartRatioAlikeInJsonAndCaseFile)
{
    QTemporaryDir dir;
    const QString json = ChangedExample(dir, "pipe_with_pump", "池諸元データ", "PmpQs", 0);
    const QString skd = dir.filePath(QStringLiteral("pipe.skd"));
    ASSERT_EQ(RunCli({QStringLiteral("convert"), json, skd}).exitCode, 0);
    const CliRun fromJson = RunCli({QStringLiteral("calc"), json});
    const CliRun fromFile = RunCli({QStringLiteral("calc"), skd});
    EXPECT_NE(fromJson.exitCode, 0);
    EXPECT_EQ(fromJson.exitCode, fromFile.exitCode);
    for (const CliRun *run : {&fromJson, &fromFile})
        EXPECT_TRUE(QString::fromUtf8(run->err).contains(QStringLiteral("ポンプ起動貯留率が")))
            << run->err.toStdString();
}
