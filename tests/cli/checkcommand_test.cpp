// ruziv-cli check from the command line: silence and status 0 for a sound case, the first
// failure as text or JSON with status 1, the open case named as its own upstream pond, and usage.
#include "tests/calc/calcfixture.h"

#include "app/case/casejson.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "clirun.h"

using namespace ruziv;

namespace {

// The case is written as JSON. A failed open is only an EXPECT, so the path is returned anyway and
// a later run reports the file as missing.
QString WriteCase(const QTemporaryDir &dir, const QString &name, const CaseData &c)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(WriteCaseJson(c));
    return path;
}

} // namespace

TEST(CheckCommand, SoundCaseSaysNothing)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("cfg"));
    const CliRun r = Cli({QStringLiteral("check"),
                          WriteCase(dir, QStringLiteral("pond.json"), test::GeneralPondCase())},
                         cfg);
    EXPECT_EQ(r.status, 0) << qPrintable(r.err);
    // A sound case gives status 0 and prints nothing on standard output.
    EXPECT_TRUE(r.out.isEmpty());
}

TEST(CheckCommand, FirstFailureAsTextAndJson)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("cfg"));
    CaseData c = test::GeneralPondCase();
    c.Initial.QTim = 3;
    c.Initial.Qpch = 7; // 180 / 7 is not whole
    const QString path = WriteCase(dir, QStringLiteral("seven.json"), c);

    // The text form prints field, row and column on one line and then the message over two lines.
    // The JSON form below joins the same two parts with "|".
    CliRun r = Cli({QStringLiteral("check"), path}, cfg);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(
        r.out,
        QStringLiteral(
            "項目 9  行 0  列 0\n降雨継続時間が流達時間の整数倍\nになるようにして下さい。\n"));

    r = Cli({QStringLiteral("check"), path, QStringLiteral("--json")}, cfg);
    EXPECT_EQ(r.status, 1);
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o, (QJsonObject{
                     {"field", 9},
                     {"row", 0},
                     {"column", 0},
                     {"message",
                      QStringLiteral("降雨継続時間が流達時間の整数倍|になるようにして下さい。")}}));

    // a range failure carries the entry box's own message; a grid failure its cell
    c = test::GeneralPondCase();
    // A zero allowable discharge falls below the entry box's minimum of 0.0001, and that box's own
    // message is reported.
    c.Initial.QHry = 0;
    r = Cli({QStringLiteral("check"), QStringLiteral("--json"),
             WriteCase(dir, QStringLiteral("qc.json"), c)},
            cfg);
    EXPECT_EQ(
        QJsonDocument::fromJson(r.out.toUtf8()).object()[QStringLiteral("message")].toString(),
        QStringLiteral("データが許容値未満です。|v ≧ 0.0001"));
    c = test::GeneralPondCase();
    // Cell index 2 of Askd is reported as row 3, so rows count from one. The message cites the
    // smallest allowed area.
    c.Pond.Askd[2] = Cell{1200.0, {}};
    r = Cli({QStringLiteral("check"), QStringLiteral("--json"),
             WriteCase(dir, QStringLiteral("shape.json"), c)},
            cfg);
    EXPECT_EQ(
        QJsonDocument::fromJson(r.out.toUtf8()).object(),
        (QJsonObject{{"field", 79},
                     {"row", 3},
                     {"column", 2},
                     {"message", QStringLiteral("貯水面積が狭くなっています。Ａ ≧ 1500.000")}}));
}

TEST(CheckCommand, TheCaseFileAsItsOwnUpstreamPondInOtherLetterCase)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("cfg"));
    CaseData c = test::GeneralPondCase();
    c.Initial.InFlowKD = AdditionalInflow::Upstream;
    // The upstream pond is named DOWN.SKD, while the case is converted to Down.skd below. check
    // must still recognise it as the case itself despite the different letter case.
    c.Initial.UpstreamPonds.push_back(
        UpstreamPond{dir.filePath(QStringLiteral("DOWN.SKD")), 20, {}, 0, std::nullopt});
    const QString json = WriteCase(dir, QStringLiteral("down.json"), c);
    const QString skd = dir.filePath(QStringLiteral("Down.skd"));
    ASSERT_EQ(Cli({QStringLiteral("convert"), json, skd}, cfg).status, 0);
    const CliRun r = Cli({QStringLiteral("check"), skd, QStringLiteral("--json")}, cfg);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object(),
              (QJsonObject{{"field", 21},
                           {"row", 1},
                           {"column", 1},
                           {"message", QStringLiteral("自調整池を指定することはできません。")}}));
}

TEST(CheckCommand, UsageAndFileErrors)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("cfg"));
    // A missing file argument and two file arguments are both usage errors with status 2.
    EXPECT_EQ(Cli({QStringLiteral("check")}, cfg).status, 2);
    EXPECT_EQ(
        Cli({QStringLiteral("check"), QStringLiteral("a.json"), QStringLiteral("b.json")}, cfg)
            .status,
        2);
    const CliRun r =
        Cli({QStringLiteral("check"), dir.filePath(QStringLiteral("missing.skd"))}, cfg);
    EXPECT_EQ(r.status, 2);
    // A file that cannot be opened gives status 2 and leaves standard output empty.
    EXPECT_TRUE(r.out.isEmpty());
}
