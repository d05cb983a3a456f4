// Several cases in one ruziv-cli process: the exit status is the worst of the cases', every case
// that can be calculated still gets its result, and with --save an upstream pond given after the
// pond that names it is calculated first.
#include "clirun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The examples folder in the source tree, to which file names are appended.
const QString Examples = QStringLiteral(RUZIV_SOURCE_DIR "/examples/");

// An unreadable file or a document that is no JSON object gives an empty object, so later lookups
// yield empty arrays and the size checks fail.
QJsonObject Json(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object()
                                       : QJsonObject();
}

// The series is taken from outcome["steps"]; a missing key at either level gives an empty array.
QJsonArray Steps(const QJsonObject &outcome, const char *series)
{
    return outcome[QStringLiteral("steps")].toObject()[QString::fromLatin1(series)].toArray();
}

// The upstream and downstream ponds as case files without results, in a folder of their own.
struct Chain {
    // Members are initialised in declaration order, so dir must come first: every path below is
    // made inside it.
    QTemporaryDir dir;
    QString cfg = dir.filePath(QStringLiteral("cfg"));
    QString up = dir.filePath(QStringLiteral("pond_two_orifices.skd"));
    QString down = dir.filePath(QStringLiteral("pond_downstream.skd"));
    QString out = dir.filePath(QStringLiteral("out"));

    // Converting the JSON examples with the CLI gives case files that carry no results yet, so the
    // downstream pond has no upstream results to read.
    Chain()
    {
        QDir().mkpath(out);
        EXPECT_EQ(Cli({QStringLiteral("convert"),
                       Examples + QStringLiteral("pond_two_orifices.json"), up},
                      cfg)
                      .status,
                  0);
        EXPECT_EQ(Cli({QStringLiteral("convert"), Examples + QStringLiteral("pond_downstream.json"),
                       down},
                      cfg)
                      .status,
                  0);
    }
};

} // namespace

TEST(BatchCalc, ARefusedCaseAmongOthersGivesOneAndTheOthersTheirResults)
{
    Chain c;
    // the upstream pond is not calculated yet: the downstream case is refused by its checks
    const CliRun r =
        Cli({QStringLiteral("calc"), c.down, c.up, Examples + QStringLiteral("pipe_with_pump.json"),
             QStringLiteral("--json-dir"), c.out},
            c.cfg);
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    // Only the two calculated cases write JSON, named after each input's base name; the refused
    // case writes none.
    EXPECT_EQ(QDir(c.out).entryList(QDir::Files),
              (QStringList{QStringLiteral("pipe_with_pump.json"),
                           QStringLiteral("pond_two_orifices.json")}));
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One stdout line per case in the given order: first the refused downstream case, then the
    // upstream pond with its maximum discharge.
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(c.down) && lines[0].contains(QStringLiteral("チェックで中止")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("計算終了  最大放流量 0.3389 m3/s")));
    // The details of the failed check items go to stderr.
    EXPECT_TRUE(r.err.contains(QStringLiteral("項目 "))) << r.err.toStdString();

    // a file error is worse than a refusal
    EXPECT_EQ(
        Cli({QStringLiteral("calc"), c.up, c.dir.filePath(QStringLiteral("none.json"))}, c.cfg)
            .status,
        2);
}

TEST(BatchCalc, AnUpstreamPondGivenLastIsCalculatedFirstWithSave)
{
    Chain c;
    // With --save the upstream pond is calculated before the downstream one that names it, so the
    // first output line belongs to it.
    const CliRun r = Cli({QStringLiteral("calc"), c.down, c.up, QStringLiteral("--save"),
                          QStringLiteral("--json-dir"), c.out},
                         c.cfg);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(c.up)) << r.out.toStdString();
    const QJsonArray qout = Steps(Json(c.out + QStringLiteral("/pond_two_orifices.json")), "QOut");
    const QJsonArray qup =
        Steps(Json(c.out + QStringLiteral("/pond_downstream.json")), "QUpstream");
    ASSERT_GT(qup.size(), 50);
    // The downstream inflow at step i must equal the upstream outflow at step i-2, two steps of
    // inflow time; the loop starts at 2, stops at the shorter series, and uses exact equality, so
    // values pass unchanged.
    for (int i = 2; i < std::min(qup.size(), qout.size() + 2); ++i) // inflow time: two steps
        ASSERT_EQ(qup[i].toArray()[0].toDouble(), qout[i - 2].toDouble()) << "step " << i + 1;
}

TEST(BatchCalc, UsageOfTheBatchForms)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("cfg"));
    const QString pond = Examples + QStringLiteral("pond_two_orifices.json");
    const QString pipe = Examples + QStringLiteral("pipe_with_pump.json");
    // another file of the same name (the same file named twice is calculated once)
    QDir(dir.path()).mkdir(QStringLiteral("other"));
    const QString namesake = dir.filePath(QStringLiteral("other/pond_two_orifices.json"));
    ASSERT_TRUE(QFile::copy(pond, namesake));
    // Each row is a misuse refused with status 2: --json or --csv with more than one case, two
    // different files whose results would share one name, a JSON folder whose parent is missing,
    // and a JSON folder that is a file.
    struct Row {
        QStringList args;
        const char *stderrHas;
    } rows[] = {
        {{QStringLiteral("calc"), pond, pipe, QStringLiteral("--json"), dir.filePath("a.json")},
         "--json はケースファイルが一つの時だけ"},
        {{QStringLiteral("calc"), pond, pipe, QStringLiteral("--csv"), dir.filePath("a.csv")},
         "--csv はケースファイルが一つの時だけ"},
        {{QStringLiteral("calc"), pond, namesake, QStringLiteral("--json-dir"), dir.path()},
         "同じ名前のケース「pond_two_orifices」"},
        {{QStringLiteral("calc"), pond, QStringLiteral("--json-dir"), dir.filePath("no/none")},
         "を作れません。フォルダ"},
        {{QStringLiteral("calc"), pond, QStringLiteral("--json-dir"), pipe},
         "はフォルダではありません"},
    };
    for (const Row &row : rows) {
        const CliRun r = Cli(row.args, cfg);
        EXPECT_EQ(r.status, 2) << row.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(row.stderrHas))) << r.err.toStdString();
    }
    // No file is written and the missing parent is not made, so every refusal comes before any
    // output.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("no")));
}

TEST(BatchCalc, AJsonFolderThatIsNotThereYetIsMadeInsideOneThatIs)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("cfg"));
    const QString results = dir.filePath(QStringLiteral("results"));
    // A trailing slash is accepted, and the folder is made because its parent exists.
    const CliRun r =
        Cli({QStringLiteral("calc"), Examples + QStringLiteral("pond_two_orifices.json"),
             QStringLiteral("--json-dir"), results + QLatin1Char('/')},
            cfg);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(Json(results + QStringLiteral("/pond_two_orifices.json")).contains("CalcState"));
    // a folder that may not be written (root may write anywhere): refused with its cause
    if (geteuid() != 0) {
        const QString locked = dir.filePath(QStringLiteral("locked"));
        QDir().mkpath(locked);
        // With only read and execute for the owner, nothing can be made inside the folder.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        const CliRun refused =
            Cli({QStringLiteral("calc"), Examples + QStringLiteral("pond_two_orifices.json"),
                 QStringLiteral("--json-dir"), locked + QStringLiteral("/out")},
                cfg);
        EXPECT_EQ(refused.status, 2);
        EXPECT_TRUE(refused.err.contains(QStringLiteral("を作れません。")))
            << refused.err.toStdString();
        // Nothing goes to stdout, so the refusal comes before any case is calculated.
        EXPECT_TRUE(refused.out.isEmpty());
    }
}

TEST(BatchCheck, EachFailureNamedByItsCase)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("cfg"));
    const QString pond = Examples + QStringLiteral("pond_two_orifices.json");
    // the downstream JSON names an upstream case file that is not beside it in a fresh folder
    const QString down = dir.filePath(QStringLiteral("down.json"));
    ASSERT_TRUE(QFile::copy(Examples + QStringLiteral("pond_downstream.json"), down));
    // Copied alone into a fresh folder, the downstream JSON cannot find its upstream case file, so
    // check with --json prints one failure object naming that input by its full path.
    const CliRun r = Cli({QStringLiteral("check"), pond, down, QStringLiteral("--json")}, cfg);
    EXPECT_EQ(r.status, 1);
    const QJsonObject failure = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(failure[QStringLiteral("case")].toString(), down) << r.out.toStdString();
    // The same file named twice is checked once and gives status 0.
    EXPECT_EQ(Cli({QStringLiteral("check"), pond, pond}, cfg).status, 0);
}
