// Loading and saving a case: the reading rules, the control record, the upgrade of old files,
// files of the earlier Windows version, exact round trips of random cases, and an upstream pond's
// file read once for opening, checking and calculating.
#include "app/calc/checks.h"
#include "app/calc/checktexts.h"
#include "app/case/casedatabase.h"
#include "app/case/casefile.h"
#include "app/case/casejson.h"
#include "app/case/resulttable.h"
#include "app/case/workingcopy.h"
#include "tests/opencounter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

using namespace ruziv;

namespace {

// Files from the earlier Windows version, with JSON companions; the test that uses them is skipped
// when the folder is absent.
const QString Fixtures = QStringLiteral(RUZIV_SHARED_DIR "/fixtures/jet/");

class CaseFile : public ::testing::Test {
protected:
    // Settings and temporary files are redirected into the test's folder, so any working copy left
    // behind by opening a case can be checked for there.
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("TMPDIR", m_dir.path().toUtf8());
    }
    // Only TMPDIR is unset afterwards; XDG_CONFIG_HOME keeps its value until the next SetUp sets
    // it again.
    void TearDown() override { qunsetenv("TMPDIR"); }

    // A new case file made from the template, as New does.
    QString newFile(const char *name)
    {
        const QString p = m_dir.filePath(QString::fromUtf8(name));
        EXPECT_TRUE(QFile::copy(QStringLiteral(RUZIV_BIN_DIR "/blank.skdd"), p));
        // QFile::copy carries the source's permissions over, so owner read and write are set
        // explicitly to make the copy writable.
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
        return p;
    }
    QTemporaryDir m_dir;
};

CaseData FromJson(const QJsonObject &o)
{
    CaseData c;
    // The JSON goes through ReadCaseJson, so the case is built with the same reading rules as a
    // JSON case file.
    const CaseReadResult r = ReadCaseJson(QJsonDocument(o).toJson(), QStringLiteral("test"), c);
    EXPECT_TRUE(r.ok()) << r.message.toStdString();
    return c;
}

// The JSON form of a case without the control record (who saved it and when).
QJsonObject Content(const CaseData &c)
{
    QJsonObject o = QJsonDocument::fromJson(WriteCaseJson(c)).object();
    // Saving rewrites the control record, so comparisons of saved and loaded cases leave it out.
    o.remove(QStringLiteral("制御データ"));
    return o;
}

// Every table of CaseSchema is filled with values of each column's type: integers 1 to 5, booleans
// -1 or 0, doubles, dates just above 40000, cells that are null about one time in three, and text
// cut to the column size, or to 255 when no size is set.
QJsonObject RandomCase(QRandomGenerator &rng)
{
    // The doubles come from four ranges: whole numbers under 1000, [0, 100), (-50, 0] and tiny
    // fractions below 1e-4, so negatives and long binary fractions are covered.
    const auto number = [&] {
        switch (rng.bounded(4)) {
        case 0:
            return double(rng.bounded(1000));
        case 1:
            return rng.generateDouble() * 100;
        case 2:
            return -rng.generateDouble() * 50;
        default:
            return rng.generateDouble() * 1e-4;
        }
    };
    const auto text = [&] {
        // The words include an empty string, a CR LF, half-width katakana and both quote
        // characters, which exercise escaping and encoding.
        static const QStringList words{
            QStringLiteral("調整池"),  QStringLiteral("A-1"),           QString(),
            QStringLiteral("緑ヶ丘"),  QStringLiteral("line\r\nbreak"), QStringLiteral("ｶﾅ"),
            QStringLiteral("'quote\"")};
        return words[int(rng.bounded(words.size()))];
    };
    QJsonObject tables;
    for (const TableDef &def : CaseSchema()) {
        const auto row = [&] {
            QJsonObject r;
            for (const ColumnDef &c : def.columns) {
                switch (c.type) {
                case ColumnType::Integer:
                    r.insert(c.name, int(rng.bounded(1, 6)));
                    break;
                case ColumnType::Boolean:
                    r.insert(c.name, rng.bounded(2) ? -1 : 0);
                    break;
                case ColumnType::Double:
                    r.insert(c.name, number());
                    break;
                case ColumnType::Date:
                    r.insert(c.name, 40000 + rng.generateDouble());
                    break;
                case ColumnType::Cell:
                    r.insert(c.name, rng.bounded(3) == 0 ? QJsonValue(QJsonValue::Null)
                                                         : QJsonValue(number()));
                    break;
                default:
                    r.insert(c.name, text().left(c.size > 0 ? c.size : 255));
                    break;
                }
            }
            return r;
        };
        if (def.singleRecord) {
            tables.insert(def.name, row());
        } else {
            // Row counts are capped per list table: at most 3 upstream ponds, 25 shape rows and 40
            // rows otherwise; bounded(limit + 1) also allows zero rows.
            const int limit = def.name == tables::Upstream ? 3
                              : def.name == tables::Shape  ? 25
                                                           : 40;
            QJsonArray rows;
            for (int k = int(rng.bounded(limit + 1)); k > 0; --k)
                rows.append(row());
            tables.insert(def.name, rows);
        }
    }
    QJsonObject initial = tables[tables::Initial].toObject();
    initial.insert(QStringLiteral("QTim"), 3);
    initial.insert(QStringLiteral("Qpch"), 10);
    tables.insert(tables::Initial, initial);
    return tables;
}

} // namespace

TEST_F(CaseFile, RandomCasesRoundTripExactly)
{
    // The fixed seed makes all six rounds the same on every run, so a failing round can be
    // reproduced.
    QRandomGenerator rng(4711);
    for (int round = 0; round < 6; ++round) {
        const CaseData c = FromJson(RandomCase(rng));
        const QString p = newFile(qPrintable(QStringLiteral("r%1.skd").arg(round)));
        // Passing true saves the case as new, which makes its writer its author, as the control
        // record test shows.
        ASSERT_TRUE(SaveCase(p, c, true));
        CaseData back;
        const LoadOutcome r = LoadCase(p, back, p);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        // The template is already at the current schema, so loading needs no upgrade.
        EXPECT_FALSE(r.SchemaUpgraded);
        EXPECT_EQ(Content(back), Content(c)) << "round " << round;
    }
}

TEST_F(CaseFile, SavingWritesTheControlRecord)
{
    CaseData c;
    c.Control.Author = QStringLiteral("someone else");
    c.Control.Note = QStringLiteral("二行の|メモ");
    c.Control.LstCal = 12345; // stale in memory: the file's own date stays
    const QString p = newFile("control.skd");
    ASSERT_TRUE(SaveCase(p, c, true));
    CaseData back;
    ASSERT_TRUE(LoadCase(p, back, p).ok);
    // The saved version is the program's own, whatever the case held in memory.
    EXPECT_EQ(back.Control.Version, ProgramVersionNumber());
    EXPECT_EQ(back.Control.Writer, back.Control.Author); // a new case: the writer is its author
    EXPECT_TRUE(back.Control.Writer.contains(QStringLiteral("  ")));
    EXPECT_GT(back.Control.WriteDate, 40000.0);
    EXPECT_EQ(back.Control.Note, QStringLiteral("二行の|メモ"));
    // The template's LstCal of 0 is what comes back, not the 12345 held in memory.
    EXPECT_EQ(back.Control.LstCal, 0.0);

    back.Control.Author = QStringLiteral("ignored");
    // A save with false keeps the stored author, so the "ignored" author in memory is not written.
    ASSERT_TRUE(SaveCase(p, back, false));
    CaseData again;
    ASSERT_TRUE(LoadCase(p, again, p).ok);
    EXPECT_EQ(again.Control.Author, back.Control.Writer); // unchanged by a later save
}

TEST_F(CaseFile, AtMost600IntensitiesAreSaved)
{
    CaseData c;
    // Of the 700 intensities, only the first 600 reach the file.
    c.Initial.Ame.assign(700, 12.5);
    const QString p = newFile("ame.skd");
    ASSERT_TRUE(SaveCase(p, c));
    CaseData back;
    ASSERT_TRUE(LoadCase(p, back, p).ok);
    EXPECT_EQ(back.Initial.AmeCount(), 600);
}

TEST_F(CaseFile, ReadingRulesOfAnOlderFile)
{
    const QString p = m_dir.filePath(QStringLiteral("old.skd"));
    db::Database d;
    ASSERT_EQ(OpenCaseDatabase(d, p, db::OpenMode::Create), db::OpenStatus::Ok);
    for (const char *sql :
         {"CREATE TABLE 初期データ (Titl VARCHAR(50), Kkrt SMALLINT, Etim SMALLINT, QTim SMALLINT, "
          "Qpch DOUBLE, QPmp DOUBLE, Areas1 VARCHAR(50), Areas2 VARCHAR(50), FOuts3 VARCHAR(50))",
          "INSERT INTO 初期データ VALUES (NULL, 0, 0, 3, 10, 0.05, '1.2', NULL, '')",
          "CREATE TABLE 池諸元データ (HGrd DOUBLE, KjOrf SMALLINT, KjOrf3 DOUBLE, PmpQs DOUBLE)",
          "INSERT INTO 池諸元データ VALUES (10, 1, 0, 0)",
          "CREATE TABLE 池形状データ (Hskd VARCHAR(50), Askd VARCHAR(50))",
          "CREATE TABLE 降雨強度データ (Ame DOUBLE)", "CREATE TABLE グラフデータ (Xmax SMALLINT)",
          "CREATE TABLE オプション設定 (Qtype SMALLINT, PNFontSize SMALLINT)",
          "INSERT INTO オプション設定 VALUES (1, 0)",
          "CREATE TABLE 制御データ (LastInputData VARCHAR(50), Version SMALLINT)"})
        ASSERT_TRUE(d.exec(QString::fromUtf8(sql))) << sql;
    d.close();
    CaseData c;
    const LoadOutcome r = LoadCase(p, c, p);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The missing tables and columns make LoadCase upgrade the file, and it reports this in
    // SchemaUpgraded.
    EXPECT_TRUE(r.SchemaUpgraded);
    EXPECT_TRUE(c.Pond.PmpFg);
    EXPECT_EQ(c.Pond.QPmp, 0.05);
    EXPECT_EQ(c.Pond.Orifices[2].KjOrf, OrificeKind::Absent); // a 0 read for orifice 3 means none
    EXPECT_EQ(c.Initial.Titl, QString());
    // Only Areas1 holds a value; the NULL and the empty text both count as empty, so the area
    // count is 1.
    EXPECT_EQ(c.Initial.AreaCount, 1);
    EXPECT_TRUE(c.Blank[10]);
    EXPECT_TRUE(c.Blank[11]);
    EXPECT_FALSE(c.Blank[71]);
    EXPECT_TRUE(c.Blank[74]); // a pump start ratio stored as 0 was left blank
    // A stored font size of 0 is read as 10.
    EXPECT_EQ(c.Options.PNFontSize, 10);
    EXPECT_EQ(c.Initial.UpstreamCount(), 0);
}

TEST_F(CaseFile, ForeignFilesGiveTheMessagesAndLeaveNothing)
{
    CaseData c;
    c.Initial.Titl = QStringLiteral("unchanged");
    const QString missing = m_dir.filePath(QStringLiteral("missing.skd"));
    OpenOutcome r = OpenCase(missing, c);
    EXPECT_FALSE(r.ok);
    // Each refusal message starts with the file's path, followed by "||" and the text.
    EXPECT_EQ(r.message, missing + QStringLiteral("||を開くことができません。"));

    const QString junk = m_dir.filePath(QStringLiteral("junk.skd"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is 8192 copies of one byte.
    f.write(QByteArray(8192, '\x5a'));
    f.close();
    r = OpenCase(junk, c);
    EXPECT_EQ(r.message, junk + QStringLiteral("||はruzivデータとして読み込めません。"));

    const QString other = m_dir.filePath(QStringLiteral("other.skd"));
    db::Database d;
    // A valid encrypted database that lacks the case tables gets the same message as the junk
    // file.
    ASSERT_EQ(OpenCaseDatabase(d, other, db::OpenMode::Create), db::OpenStatus::Ok);
    ASSERT_TRUE(d.exec(QStringLiteral("CREATE TABLE 顧客 (ID INTEGER)")));
    d.close();
    r = OpenCase(other, c);
    EXPECT_EQ(r.message, other + QStringLiteral("||はruzivデータとして読み込めません。"));

    const QString many = m_dir.filePath(QStringLiteral("many.skd"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(RUZIV_BIN_DIR "/blank.skdd"), many));
    QFile::setPermissions(many, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_EQ(OpenCaseDatabase(d, many, db::OpenMode::ReadWrite), db::OpenStatus::Ok);
    // A recursive query inserts 100000 shape rows into a copy of the template; such a file is
    // refused, with the message starting with the same text as for a foreign file.
    ASSERT_TRUE(d.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO 池形状データ SELECT i, i FROM n")));
    d.close();
    r = OpenCase(many, c);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(
        r.message.startsWith(many + QStringLiteral("||はruzivデータとして読み込めません。")));

    // None of the failed opens changed the case passed in.
    EXPECT_EQ(c.Initial.Titl, QStringLiteral("unchanged"));
    // With TMPDIR pointing into the test folder, no file matching &cs* may remain after the failed
    // opens.
    EXPECT_TRUE(QDir(m_dir.path()).entryList({QStringLiteral("&cs*")}, QDir::Files).isEmpty());
}

TEST_F(CaseFile, JetFixturesLoadAsTheirJsonSays)
{
    if (!QFile::exists(Fixtures + QStringLiteral("pond_current.skd")))
        GTEST_SKIP() << "fixtures not present beside the repository";
    for (const char *name : {"pond_current", "pipe_current"}) {
        CaseData fromJet, fromJson;
        const OpenOutcome r =
            OpenCase(Fixtures + QString::fromLatin1(name) + QStringLiteral(".skd"), fromJet);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_FALSE(r.SchemaUpgraded) << name;
        ASSERT_TRUE(
            LoadCaseJson(Fixtures + QString::fromLatin1(name) + QStringLiteral(".json"), fromJson)
                .ok());
        // Each fixture and its JSON companion must give the same content. Note and LstCal are
        // compared on their own, because Content drops the control record.
        EXPECT_EQ(Content(fromJet), Content(fromJson)) << name;
        EXPECT_EQ(fromJet.Control.Note, fromJson.Control.Note);
        EXPECT_EQ(fromJet.Control.LstCal, fromJson.Control.LstCal);
    }
    CaseData pipe;
    ASSERT_TRUE(OpenCase(Fixtures + QStringLiteral("pipe_current.skd"), pipe).ok);
    ASSERT_EQ(pipe.Initial.UpstreamCount(), 1);
    EXPECT_EQ(pipe.Initial.UpstreamPonds[0].UpTitle,
              QStringLiteral("緑ヶ丘地区 1号調整池")); // read from the sibling file
    // The upstream pond's result rows are read from its file in the given folder; this fixture
    // holds 72 of them.
    LoadUpstreamResults(pipe, Fixtures);
    ASSERT_TRUE(pipe.Initial.UpstreamPonds[0].Results.has_value());
    EXPECT_EQ(pipe.Initial.UpstreamPonds[0].Results->size(), 72u);

    CaseData old;
    // This fixture has an older schema and is upgraded while opening, moving the pump discharge
    // into the pond and keeping the stored area and flags.
    const OpenOutcome o = OpenCase(Fixtures + QStringLiteral("pond_old_schema.skd"), old);
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    EXPECT_TRUE(o.SchemaUpgraded);
    EXPECT_TRUE(old.Pond.PmpFg);
    EXPECT_EQ(old.Pond.QPmp, 0.05);
    EXPECT_EQ(old.Pond.YosuB, 3.0);
    EXPECT_EQ(old.Initial.FcType, FacilityType::GeneralPond);
    EXPECT_TRUE(old.Options.OneArea);
    EXPECT_EQ(old.Initial.Area, 2.4);

    CaseData none;
    const OpenOutcome n = OpenCase(Fixtures + QStringLiteral("not_a_case.skd"), none);
    EXPECT_EQ(n.message,
              Fixtures + QStringLiteral("not_a_case.skd||はruzivデータとして読み込めません。"));
}

TEST_F(CaseFile, AZeroInACellIsReadWithoutSign)
{
    const QString p = newFile("zero.skd");
    {
        // The database closes when it leaves this block, before LoadCase opens the same file.
        db::Database d;
        ASSERT_EQ(OpenCaseDatabase(d, p, db::OpenMode::ReadWrite), db::OpenStatus::Ok);
        ASSERT_TRUE(WriteTables(d, QJsonObject{{tables::Initial, QJsonObject{{"Areas1", -0.0}}}}));
    }
    CaseData c;
    ASSERT_TRUE(LoadCase(p, c, p).ok);
    ASSERT_TRUE(c.Initial.Areas[0].isNumber());
    // The stored -0.0 is read back as a number without its sign, so it is +0.
    EXPECT_FALSE(std::signbit(*c.Initial.Areas[0].number));
}

TEST_F(CaseFile, ADownstreamCaseReadsItsUpstreamFileOnce)
{
    // an upstream pond calculated with tc = 10 min, and a case that takes its outflow
    const QString up = newFile("up.skd");
    {
        CaseData u;
        u.Initial.Titl = QStringLiteral("上流池");
        u.Initial.Qpch = 10;
        ASSERT_TRUE(SaveCase(up, u));
        ASSERT_TRUE(WriteResults(up, 10, {0.1, 0.2, 0.15}, 3));
    }
    const QString down = newFile("down.skd");
    CaseData d;
    d.Initial.Qpch = 10;
    d.Initial.UpstreamPonds.resize(1);
    d.Initial.UpstreamPonds[0].SkdFil = QStringLiteral("up.skd");
    d.Initial.UpstreamPonds[0].RTm = 10;
    ASSERT_TRUE(SaveCase(down, d));

    // --- opening, the check and the calculation's inflow read it once
    test::OpenCounter counter(up);
    CaseData c;
    const OpenOutcome o = OpenCase(down, c);
    ASSERT_TRUE(o.ok) << o.message.toStdString();
    // Opening succeeded and left a working copy at workingPath, which is removed here.
    QFile::remove(o.workingPath);
    EXPECT_EQ(c.Initial.UpstreamPonds[0].UpTitle, QStringLiteral("上流池"));
    const CheckContext context{down, m_dir.path()};
    EXPECT_TRUE(CheckUpstreamPonds(c, context).passed());
    CaseData calculated = c; // the calculation takes the rows into a copy of the case
    LoadUpstreamResults(calculated, m_dir.path());
    ASSERT_TRUE(calculated.Initial.UpstreamPonds[0].Results.has_value());
    EXPECT_EQ(calculated.Initial.UpstreamPonds[0].Results->size(), 3u);
    // Opening, the check and the calculation's read together open the upstream file once, so the
    // data read while opening is reused by the later steps.
    EXPECT_EQ(counter.opens(), 1);

    // --- saved again (never calculated now): the next check reads the new file
    const QString again = newFile("again.skd");
    ASSERT_TRUE(SaveCase(again, CaseData{}));
    ASSERT_TRUE(QFile::remove(up) && QFile::rename(again, up));
    test::OpenCounter counterAgain(up);
    // The check notices the replaced file, reads it once, and reports that the upstream pond has
    // not been calculated.
    EXPECT_EQ(CheckUpstreamPonds(c, context).message, checktext::UpstreamNotCalculated());
    EXPECT_EQ(counterAgain.opens(), 1);
}
