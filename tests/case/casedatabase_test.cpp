// The encrypted case database: tables in and out, the password, foreign and damaged files, and
// the upgrade of files written by earlier versions.
#include "app/case/casedatabase.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ruziv;
using db::Database;
using db::OpenMode;
using db::OpenStatus;

namespace {

// Each test gets a fresh temporary folder, and XDG_CONFIG_HOME points inside it, so any settings
// written during a test land there.
class CaseDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An assert inside SetUp stops the test when the temporary folder could not be made.
        ASSERT_TRUE(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
    }
    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }

    // A file made with plain SQL under the case-file password, as an earlier version left it.
    QString makeFile(const char *name, const QStringList &sql, const QString &key = CasePassword())
    {
        // The file is made directly through Database in Create mode, so its tables hold only what
        // the given SQL creates, not the current schema.
        const QString p = path(name);
        Database d;
        EXPECT_EQ(d.open(p, key, OpenMode::Create), OpenStatus::Ok);
        // A failing statement is reported with the database's last error, but the loop goes on
        // with the remaining statements.
        for (const QString &s : sql)
            EXPECT_TRUE(d.exec(s)) << s.toStdString() << ": " << d.lastError().toStdString();
        return p;
    }

    QTemporaryDir m_dir;
};

// Single-record tables appear as objects and list tables as arrays of row objects. The sample
// mixes numbers stored as text, nulls, doubles with long binary fractions, a CR LF inside text and
// an empty list, so the round trip has to keep both exact values and JSON types.
QJsonObject SampleCase()
{
    return QJsonDocument::fromJson(R"({
      "初期データ": {"Titl": "緑ヶ丘第2調整池", "FcType": 1, "Area": 2.05, "Areas1": "1.20",
                   "Areas2": null, "QHry": 0.30000000000000004, "QTim": 3, "Qpch": 10,
                   "EtmChk": -1, "Kkou": 1, "KesA": 5000, "InFlowKD": 3},
      "外部調整池データ": [{"SkdFil": "上流/第1池.skd", "RTm": 20}, {"SkdFil": "b.skd", "RTm": 0}],
      "外部流入量データ": [],
      "降雨強度データ": [{"Ame": 48.25}, {"Ame": 76.5}, {"Ame": 0.1}],
      "池諸元データ": {"HGrd": 10, "KjOrf": 1, "KjOrf3": 3, "YosuFg": -1, "PmpQs": 80},
      "池形状データ": [{"Hskd": "10.00", "Askd": "400"}, {"Hskd": "10.50", "Askd": 620}],
      "グラフデータ": {"Xmax": 12, "Qplt": -1},
      "オプション設定": {"HKijun": 5, "HkMoj": "D.L.", "UserHdrFtr": "改行\r\nあり"},
      "制御データ": {"LastInputData": "Keijo", "Version": 30102, "Note": "", "LstCal": 39979.6054166667},
      "計算結果": [{"tim": 10, "QO": 0.14873456789012345}, {"tim": 20, "QO": 4.3e-05}]
    })")
        .object();
}

} // namespace

TEST_F(CaseDatabase, NewFileHoldsEveryTableWithDefaults)
{
    const QString p = path("blank.skdd");
    ASSERT_TRUE(CreateCaseFile(p));
    Database d;
    ASSERT_EQ(OpenCaseDatabase(d, p, OpenMode::ReadWrite), OpenStatus::Ok);
    // A new file from CreateCaseFile holds every table of CaseSchema but no results table, and its
    // single-record tables are already filled with defaults.
    const QJsonObject t = ReadTables(d).value();
    for (const TableDef &def : CaseSchema())
        EXPECT_TRUE(t.contains(def.name)) << def.name.toStdString();
    EXPECT_FALSE(t.contains(tables::Results));
    EXPECT_EQ(t[tables::Initial].toObject()["FcType"].toInt(), 1);
    // Boolean flags are stored as -1 for true and 0 for false.
    EXPECT_EQ(t[tables::Pond].toObject()["OutPFg"].toInt(), -1);
    EXPECT_EQ(t[tables::Pond].toObject()["kkk5"].toDouble(), 1.8);
    EXPECT_EQ(t[tables::Pond].toObject()["KjOrf2"].toDouble(), 3.0);
    EXPECT_EQ(t[tables::Options].toObject()["PNFormat"].toString(), QStringLiteral("- # -"));
    EXPECT_EQ(t[tables::Options].toObject()["PRTopMgn"].toInt(), 24);
    EXPECT_TRUE(t[tables::Rain].toArray().isEmpty());
    // UpgradeSchema returns false when it changed nothing, so a freshly created file is already at
    // the current schema.
    EXPECT_FALSE(UpgradeSchema(d)); // already current
}

TEST_F(CaseDatabase, TablesRoundTripExactly)
{
    const QString p = path("case.skd");
    ASSERT_TRUE(CreateCaseFile(p));
    Database d;
    ASSERT_EQ(OpenCaseDatabase(d, p, OpenMode::ReadWrite), OpenStatus::Ok);
    const QJsonObject in = SampleCase();
    ASSERT_TRUE(WriteTables(d, in));
    d.close();
    // The file is closed and reopened read-only, so the values come back from the file itself and
    // not from the open connection.
    ASSERT_EQ(OpenCaseDatabase(d, p, OpenMode::ReadOnlyShared), OpenStatus::Ok);
    const QJsonObject out = ReadTables(d).value();
    // Only the columns present in the input are compared, so defaults the file holds in other
    // columns do not fail the test. QJsonValue equality also compares types, so "1.20" must come
    // back as a string and 2.05 as the same double.
    for (auto table = in.begin(); table != in.end(); ++table) {
        const QJsonValue got = out[table.key()];
        if (table.value().isArray()) {
            const QJsonArray want = table.value().toArray();
            ASSERT_EQ(got.toArray().size(), want.size()) << table.key().toStdString();
            for (int r = 0; r < want.size(); ++r) {
                const QJsonObject wantRow = want[r].toObject();
                const QJsonObject gotRow = got.toArray()[r].toObject();
                for (auto c = wantRow.begin(); c != wantRow.end(); ++c)
                    EXPECT_EQ(gotRow[c.key()], c.value()) << table.key().toStdString() << " row "
                                                          << r << " " << c.key().toStdString();
            }
        } else {
            const QJsonObject want = table.value().toObject();
            for (auto c = want.begin(); c != want.end(); ++c)
                EXPECT_EQ(got.toObject()[c.key()], c.value())
                    << table.key().toStdString() << "." << c.key().toStdString();
        }
    }
    // writing a list table again replaces its rows
    QJsonObject fewer;
    fewer.insert(tables::Rain, QJsonArray{QJsonObject{{"Ame", 1.5}}});
    d.close();
    ASSERT_EQ(OpenCaseDatabase(d, p, OpenMode::ReadWrite), OpenStatus::Ok);
    // The rain table had three rows before this write, so one row afterwards shows that
    // WriteTables replaces a list table's rows rather than appending to them.
    ASSERT_TRUE(WriteTables(d, fewer));
    EXPECT_EQ(ReadTables(d).value()[tables::Rain].toArray().size(), 1);
}

TEST_F(CaseDatabase, ForeignAndDamagedFilesAreRefused)
{
    const QString good = path("good.skd");
    ASSERT_TRUE(CreateCaseFile(good));
    Database d;
    // A wrong key on a valid case file gives NotADatabase, the same status as content that is no
    // database at all.
    EXPECT_EQ(d.open(good, QStringLiteral("another key"), OpenMode::ReadOnlyShared),
              OpenStatus::NotADatabase);
    // Opening read-only never creates the file, so both a missing file and a folder give
    // CannotOpen.
    EXPECT_EQ(d.open(path("missing.skd"), CasePassword(), OpenMode::ReadOnlyShared),
              OpenStatus::CannotOpen);
    EXPECT_EQ(d.open(m_dir.path(), CasePassword(), OpenMode::ReadOnlyShared),
              OpenStatus::CannotOpen);

    // a plain SQLite file of another program
    const QString plain = makeFile("plain.db", {QStringLiteral("CREATE TABLE t (x)")}, QString());
    // A plain file holding an unrelated table is also refused as NotADatabase when opened with the
    // case password.
    EXPECT_EQ(OpenCaseDatabase(d, plain, OpenMode::ReadOnlyShared), OpenStatus::NotADatabase);

    // random bytes, an empty file and a truncated case file
    QFile random(path("random.skd"));
    ASSERT_TRUE(random.open(QIODevice::WriteOnly));
    // The 4096 bytes follow a fixed arithmetic pattern, so the file is the same on every run.
    for (int i = 0; i < 4096; ++i)
        random.putChar(char((i * 7919 + 13) % 251));
    random.close();
    EXPECT_EQ(OpenCaseDatabase(d, random.fileName(), OpenMode::ReadOnlyShared),
              OpenStatus::NotADatabase);
    QFile empty(path("empty.skd"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // For an empty file the test only requires that opening does not succeed, whatever status is
    // returned.
    EXPECT_NE(OpenCaseDatabase(d, empty.fileName(), OpenMode::ReadOnlyShared), OpenStatus::Ok);
    QFile whole(good);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile cut(path("cut.skd"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // The first third of a valid case file is kept, which cuts the encrypted pages partway
    // through.
    cut.write(bytes.left(bytes.size() / 3));
    cut.close();
    // Opening may still succeed if the surviving part is readable, so the only requirement is that
    // reading the tables returns without crashing.
    if (OpenCaseDatabase(d, cut.fileName(), OpenMode::ReadOnlyShared) == OpenStatus::Ok)
        (void)ReadTables(d); // whatever it reads, it must not crash
}

TEST_F(CaseDatabase, FileOfTheCommandLineToolOpens)
{
    // The test is skipped when the sqlcipher tool is not on the search path.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (tool.isEmpty())
        GTEST_SKIP() << "sqlcipher command-line tool not installed";
    const QString p = path("by-tool.skd");
    QProcess proc;
    proc.start(tool, {p});
    ASSERT_TRUE(proc.waitForStarted());
    // The tool receives the file path as its argument and the statements on its input: set the
    // key, create an initial-data table with only two columns, and insert one row. Closing the
    // write channel ends that input.
    proc.write(QStringLiteral(
                   "PRAGMA key = '%1';\nCREATE TABLE 初期データ (Titl VARCHAR(50), Qpch DOUBLE);\n"
                   "INSERT INTO 初期データ VALUES ('手作り', 7.5);\n.quit\n")
                   .arg(CasePassword())
                   .toUtf8());
    proc.closeWriteChannel();
    ASSERT_TRUE(proc.waitForFinished());
    Database d;
    ASSERT_EQ(OpenCaseDatabase(d, p, OpenMode::ReadWrite), OpenStatus::Ok);
    // Most columns are missing, so the upgrade reports a change. The tool's own values survive it,
    // and the missing FcType reads as its default of 1.
    EXPECT_TRUE(UpgradeSchema(d));
    const QJsonObject t = ReadTables(d).value();
    EXPECT_EQ(t[tables::Initial].toObject()["Titl"].toString(), QStringLiteral("手作り"));
    EXPECT_EQ(t[tables::Initial].toObject()["Qpch"].toDouble(), 7.5);
    EXPECT_EQ(t[tables::Initial].toObject()["FcType"].toInt(), 1);
}

TEST_F(CaseDatabase, UpgradeBringsAnOldFileToTheCurrentSchema)
{
    // In this layout the pump discharge QPmp sits in the initial data, YosuB is a text column, and
    // most tables and columns are missing.
    const QString p = makeFile(
        "old.skd",
        {
            QStringLiteral(
                "CREATE TABLE 初期データ (Titl VARCHAR(50), Kkou SMALLINT, QPmp DOUBLE)"),
            QStringLiteral("INSERT INTO 初期データ VALUES ('旧', 2, 0.05)"),
            QStringLiteral("CREATE TABLE 池諸元データ (HGrd DOUBLE, HOrf DOUBLE, KjOrf SMALLINT, "
                           "YosuB VARCHAR(50), KjOrf3 DOUBLE)"),
            QStringLiteral("INSERT INTO 池諸元データ VALUES (20, 20, 1, '3.0', 0)"),
            QStringLiteral("CREATE TABLE 池形状データ (Hskd VARCHAR(50), Askd VARCHAR(50))"),
            QStringLiteral("INSERT INTO 池形状データ VALUES ('20.00', '300')"),
            QStringLiteral("INSERT INTO 池形状データ VALUES ('21.00', '450')"),
            QStringLiteral("CREATE TABLE オプション設定 (OneArea BOOLEAN, Qtype SMALLINT)"),
            QStringLiteral("INSERT INTO オプション設定 VALUES (-1, 1)"),
            QStringLiteral("CREATE TABLE 制御データ (LastInputData VARCHAR(50), Version SMALLINT)"),
            QStringLiteral("INSERT INTO 制御データ VALUES ('Shoki', 10203)"),
        });
    Database d;
    ASSERT_EQ(OpenCaseDatabase(d, p, OpenMode::ReadWrite), OpenStatus::Ok);
    ASSERT_TRUE(UpgradeSchema(d));
    const QJsonObject t = ReadTables(d).value();
    const QJsonObject pond = t[tables::Pond].toObject();
    // The upgrade moves QPmp into the pond table, sets the pump flag there to true (-1), and
    // removes the column from the initial data.
    EXPECT_EQ(pond["PmpFg"].toInt(), -1); // the pump discharge moved to the pond
    EXPECT_EQ(pond["QPmp"].toDouble(), 0.05);
    EXPECT_EQ(pond["YosuB"].toDouble(), 3.0);  // text column converted to a number
    EXPECT_EQ(pond["KjOrf3"].toDouble(), 0.0); // kept as found: the reading rule makes it "none"
    // Columns the upgrade adds take their defaults, such as OutPC 0.6 and PmpQs 100, while
    // existing values such as HGrd 20 are kept.
    EXPECT_EQ(pond["OutPC"].toDouble(), 0.6);
    EXPECT_EQ(pond["PmpQs"].toDouble(), 100.0);
    EXPECT_EQ(pond["HGrd"].toDouble(), 20.0);
    const QJsonObject initial = t[tables::Initial].toObject();
    EXPECT_FALSE(initial.contains(QStringLiteral("QPmp")));
    EXPECT_EQ(initial["FcType"].toInt(), 1);
    EXPECT_EQ(initial["Titl"].toString(), QStringLiteral("旧"));
    EXPECT_TRUE(initial.contains(QStringLiteral("InflowKD")));
    // Missing list tables are created empty, and missing single-record columns get defaults such
    // as HKijun 1, while the stored OneArea of -1 survives.
    EXPECT_TRUE(t[tables::Upstream].toArray().isEmpty());
    EXPECT_TRUE(t[tables::Inflow].toArray().isEmpty());
    EXPECT_EQ(t[tables::Options].toObject()["HKijun"].toInt(), 1);
    EXPECT_EQ(t[tables::Options].toObject()["OneArea"].toInt(), -1);
    EXPECT_TRUE(t[tables::Control].toObject().contains(QStringLiteral("LstCal")));
    // Both shape rows survive in their order, and Askd stays the text "450".
    EXPECT_EQ(t[tables::Shape].toArray().size(), 2);
    EXPECT_EQ(t[tables::Shape].toArray()[1].toObject()["Askd"].toString(), QStringLiteral("450"));
    EXPECT_FALSE(UpgradeSchema(d)); // a second run changes nothing
}

TEST_F(CaseDatabase, TextInNumericColumnsReadsAsEmpty)
{
    const QString p =
        makeFile("text.skd",
                 {
                     QStringLiteral(
                         "CREATE TABLE 初期データ (QHry DOUBLE, QTim SMALLINT, Titl VARCHAR(50))"),
                     QStringLiteral("INSERT INTO 初期データ VALUES ('abc', ' 3 ', 12)"),
                 });
    Database d;
    ASSERT_EQ(OpenCaseDatabase(d, p, OpenMode::ReadWrite), OpenStatus::Ok);
    const QJsonObject initial = ReadTables(d).value()[tables::Initial].toObject();
    // Non-numeric text in a numeric column reads as null, " 3 " with its spaces reads as 3, and a
    // number in a text column reads back as the text "12".
    EXPECT_TRUE(initial["QHry"].isNull());
    EXPECT_EQ(initial["QTim"].toInt(), 3);
    EXPECT_EQ(initial["Titl"].toString(), QStringLiteral("12"));
}

TEST_F(CaseDatabase, DropColumnKeepsTheOtherColumnsAndRowOrder)
{
    const QString p = makeFile(
        "drop.skd", {
                        QStringLiteral("CREATE TABLE 降雨強度データ (Ame DOUBLE, Old SMALLINT)"),
                        QStringLiteral("INSERT INTO 降雨強度データ VALUES (3, 1)"),
                        QStringLiteral("INSERT INTO 降雨強度データ VALUES (1, 2)"),
                        QStringLiteral("INSERT INTO 降雨強度データ VALUES (2, 3)"),
                    });
    Database d;
    ASSERT_EQ(OpenCaseDatabase(d, p, OpenMode::ReadWrite), OpenStatus::Ok);
    // Column names match regardless of case, so "OLD" drops the column Old; the second call
    // returns false because the column is already gone.
    EXPECT_TRUE(DropColumn(d, QStringLiteral("降雨強度データ"), QStringLiteral("OLD")));
    EXPECT_FALSE(DropColumn(d, QStringLiteral("降雨強度データ"), QStringLiteral("Old")));
    const QJsonArray rows = ReadTables(d).value()[tables::Rain].toArray();
    ASSERT_EQ(rows.size(), 3);
    // The rows keep their insertion order 3, 1, 2, so rebuilding the table does not sort them by
    // value.
    EXPECT_EQ(rows[0].toObject()["Ame"].toDouble(), 3.0);
    EXPECT_EQ(rows[2].toObject()["Ame"].toDouble(), 2.0);
    EXPECT_FALSE(rows[0].toObject().contains(QStringLiteral("Old")));
}

TEST(CaseTemplate, LiesInTheProgramFolderWithEveryTable)
{
    // The template lies in the build's binary folder and is opened directly through Database with
    // a literal key, not through OpenCaseDatabase.
    const QString blank = QStringLiteral(RUZIV_BIN_DIR "/blank.skdd");
    Database d;
    ASSERT_EQ(d.open(blank, QStringLiteral("593WRTV"), OpenMode::ReadOnlyShared), OpenStatus::Ok);
    const QJsonObject t = ReadTables(d).value();
    for (const TableDef &def : CaseSchema())
        EXPECT_TRUE(t.contains(def.name)) << def.name.toStdString();
    // The template's options carry Border 3.
    EXPECT_EQ(t[tables::Options].toObject()["Border"].toInt(), 3);
}
