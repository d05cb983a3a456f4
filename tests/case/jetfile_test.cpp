// Case files of the earlier Windows version (Jet 4): read in place, converted to ours, upgraded;
// a Jet database without a case, and damaged copies, are refused without harm.
#include "app/case/casedatabase.h"
#include "app/case/jetfile.h"
#include "app/case/resulttable.h"
#include "app/case/workingcopy.h"
#include "tests/filebytes.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ruziv;

namespace {

using ruziv::test::Bytes;

const QString Fixtures = QStringLiteral(RUZIV_SHARED_DIR "/fixtures/jet/");

class JetFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFile::exists(Fixtures + QStringLiteral("pond_current.skd")))
            GTEST_SKIP() << "fixtures not present beside the repository";
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("TMPDIR", m_dir.path().toUtf8());
    }
    void TearDown() override { qunsetenv("TMPDIR"); }
    QTemporaryDir m_dir;
};

// The expected content: "" and null are both an empty cell.
QJsonValue Normal(const QJsonValue &v)
{
    return v.isString() && v.toString().isEmpty() ? QJsonValue(QJsonValue::Null) : v;
}

void ExpectSameTables(const QJsonObject &want, const QJsonObject &got, const char *file)
{
    for (auto t = want.begin(); t != want.end(); ++t) {
        ASSERT_TRUE(got.contains(t.key())) << file << " " << t.key().toStdString();
        const QJsonArray wantRows =
            t.value().isArray() ? t.value().toArray() : QJsonArray{t.value()};
        const QJsonArray gotRows =
            got[t.key()].isArray() ? got[t.key()].toArray() : QJsonArray{got[t.key()]};
        ASSERT_EQ(gotRows.size(), wantRows.size()) << file << " " << t.key().toStdString();
        for (int r = 0; r < wantRows.size(); ++r) {
            const QJsonObject w = wantRows[r].toObject();
            const QJsonObject g = gotRows[r].toObject();
            for (auto c = w.begin(); c != w.end(); ++c)
                EXPECT_EQ(Normal(g[c.key()]), Normal(c.value()))
                    << file << " " << t.key().toStdString() << "[" << r << "]."
                    << c.key().toStdString();
        }
    }
}

} // namespace

TEST_F(JetFile, FixturesReadExactly)
{
    for (const char *name : {"pond_current", "pipe_current", "pond_old_schema"}) {
        const QString skd = Fixtures + QString::fromLatin1(name) + QStringLiteral(".skd");
        EXPECT_TRUE(IsJetFile(skd));
        const JetTables jet = ReadJetTables(skd);
        ASSERT_EQ(jet.status, db::OpenStatus::Ok) << name;
        const QJsonObject want =
            QJsonDocument::fromJson(
                Bytes(Fixtures + QString::fromLatin1(name) + QStringLiteral(".json")))
                .object();
        ExpectSameTables(want, jet.tables, name);
    }
}

TEST_F(JetFile, AConvertedFileIsUpgradedAndTheOriginalUntouched)
{
    const QString old = Fixtures + QStringLiteral("pond_old_schema.skd");
    const QByteArray before = QCryptographicHash::hash(Bytes(old), QCryptographicHash::Sha256);
    db::OpenStatus status;
    const QString copy = MakeWorkingCopy(old, &status);
    ASSERT_EQ(status, db::OpenStatus::Ok);
    ASSERT_FALSE(IsJetFile(copy));
    db::Database d;
    ASSERT_EQ(OpenCaseDatabase(d, copy, db::OpenMode::ReadWrite), db::OpenStatus::Ok);
    EXPECT_TRUE(UpgradeSchema(d));
    const QJsonObject t = ReadTables(d).value();
    const QJsonObject pond = t[tables::Pond].toObject();
    EXPECT_EQ(pond["YosuB"].toDouble(), 3.0);
    EXPECT_EQ(pond["PmpFg"].toInt(), -1);
    EXPECT_EQ(pond["QPmp"].toDouble(), 0.05);
    EXPECT_FALSE(t[tables::Initial].toObject().contains(QStringLiteral("QPmp")));
    EXPECT_EQ(t[tables::Initial].toObject()["FcType"].toInt(), 1);
    EXPECT_TRUE(t.contains(tables::Upstream));
    EXPECT_EQ(t[tables::Shape].toArray()[0].toObject()["Hskd"].toString(), QStringLiteral("20.00"));
    EXPECT_EQ(QCryptographicHash::hash(Bytes(old), QCryptographicHash::Sha256), before);
}

TEST_F(JetFile, UpstreamResultsAndHeaderAreReadInPlace)
{
    const auto rows = ReadResultTable(Fixtures + QStringLiteral("pond_current.skd"));
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 72);
    const QJsonArray want =
        QJsonDocument::fromJson(Bytes(Fixtures + QStringLiteral("pond_current.json")))
            .object()[tables::Results]
            .toArray();
    for (int i = 0; i < 72; ++i) {
        EXPECT_EQ((*rows)[i].tim, want[i].toObject()["tim"].toDouble());
        EXPECT_EQ((*rows)[i].QO, want[i].toObject()["QO"].toDouble())
            << "row " << i; // all 17 digits
    }
    EXPECT_FALSE(ReadResultTable(Fixtures + QStringLiteral("pipe_current.skd")).has_value());
    const CaseHeader h = ReadCaseHeader(Fixtures + QStringLiteral("pipe_current.skd"));
    EXPECT_TRUE(h.ok);
    EXPECT_EQ(h.tc, 10.0);
    EXPECT_EQ(h.lastCalc, 0.0);
}

TEST_F(JetFile, AJetDatabaseWithoutACaseIsRefused)
{
    EXPECT_EQ(ReadJetTables(Fixtures + QStringLiteral("not_a_case.skd")).status,
              db::OpenStatus::NotADatabase);
    db::OpenStatus status;
    EXPECT_TRUE(MakeWorkingCopy(Fixtures + QStringLiteral("not_a_case.skd"), &status).isEmpty());
    EXPECT_EQ(status, db::OpenStatus::NotADatabase);
    EXPECT_FALSE(ReadCaseHeader(Fixtures + QStringLiteral("not_a_case.skd")).ok);
    EXPECT_TRUE(QDir(m_dir.path()).entryList({QStringLiteral("&cs*")}, QDir::Files).isEmpty());
}

TEST_F(JetFile, DamagedCopiesAreRefusedOrReadWithoutHarm)
{
    const QByteArray good = Bytes(Fixtures + QStringLiteral("pond_current.skd"));
    QRandomGenerator rng(20261212);
    for (int round = 0; round < 12; ++round) {
        QByteArray bad = good;
        if (round % 2 == 0) {
            bad.truncate(int(rng.bounded(100, good.size())));
        } else {
            for (int k = 0; k < 40; ++k)
                bad[int(rng.bounded(4096, good.size()))] = char(rng.bounded(256));
        }
        const QString path = m_dir.filePath(QStringLiteral("bad%1.skd").arg(round));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bad);
        f.close();
        const JetTables jet = ReadJetTables(path);
        if (jet.status == db::OpenStatus::Ok) {
            EXPECT_TRUE(jet.tables.contains(tables::Initial));
        }
    }
}

TEST(JetDamage, ForeignColumnsNullsWhereValuesBelongAndAbsurdValuesAreDamage)
{
    const auto columns = [](const char *table, std::initializer_list<const char *> names) {
        QJsonArray a;
        for (const char *n : names)
            a.append(QJsonObject{{QStringLiteral("name"), QString::fromUtf8(n)}});
        return QJsonObject{{QString::fromUtf8(table), a}};
    };
    const auto json = [](const char *text) { return QJsonDocument::fromJson(text).object(); };
    // the earlier version's columns, in any letter case, and those an upgrade removes
    EXPECT_FALSE(JetTablesDamaged(columns("初期データ", {"Titl", "qpmp", "AREAS1"}), {}));
    EXPECT_FALSE(JetTablesDamaged(columns("顧客", {"ID", "名前"}), {})); // no case table
    EXPECT_TRUE(JetTablesDamaged(columns("初期データ", {"Titl", "Tit1"}), {}));
    EXPECT_TRUE(JetTablesDamaged(columns("池諸元データ", {"YosuHX"}), {}));
    // an empty grid cell, or a single record's column that an upgrade added without a value
    EXPECT_FALSE(JetTablesDamaged({}, json(R"({"池形状データ": [{"Hskd": null, "Askd": "400"}],
                                               "初期データ": {"Areas4": null, "Qpch": null,
                                                             "Plac": null, "InflowKD": null},
                                               "池諸元データ": {"PipeD": null}})")));
    // a single record's column that always holds a value, a number of a few stray bits or beyond
    // any quantity, text with control characters: damage
    for (const char *damaged : {
             R"({"初期データ": {"QTim": null}})",
             R"({"池諸元データ": {"HGrd": null}})",
             R"({"グラフデータ": {"Qplt": null}})",
             R"({"初期データ": {"KesA": 8e-323}})",
             R"({"池諸元データ": {"HGrd": 1e300}})",
             R"({"池形状データ": [{"Hskd": 10, "Askd": -4e20}]})",
             R"({"初期データ": {"Rivr": "川名"}})",
             R"({"初期データ": {"Plac": "�"}})",
         })
        EXPECT_TRUE(JetTablesDamaged({}, json(damaged))) << damaged;
    EXPECT_FALSE(JetTablesDamaged({}, json(R"({"制御データ": {"Note": "一行目
二行目	タブ"},
                                               "初期データ": {"KesA": 5000, "QHry": 1e-5}})")));
    EXPECT_TRUE(
        JetTablesDamaged({}, json(R"({"外部調整池データ": [{"SkdFil": null, "RTm": 20}]})")));
    EXPECT_TRUE(
        JetTablesDamaged({}, json(R"({"外部調整池データ": [{"SkdFil": "a.skd", "RTm": null}]})")));
    EXPECT_TRUE(JetTablesDamaged({}, json(R"({"降雨強度データ": [{"Ame": 10}, {"Ame": null}]})")));
}

TEST_F(JetFile, AColumnNameChangedOnDiskIsRefusedNotDropped)
{
    const QByteArray good = Bytes(Fixtures + QStringLiteral("pond_current.skd"));
    for (const auto &[from, to] : {std::pair{"YosuHL", "YosuHX"}, std::pair{"Rivr", "Rivx"}}) {
        SCOPED_TRACE(from);
        QByteArray bad = good;
        const QByteArray a = QString::fromLatin1(from).toUtf8(),
                         b = QString::fromLatin1(to).toUtf8();
        QByteArray wideFrom, wideTo; // column names are stored in UCS-2
        for (qsizetype k = 0; k < a.size(); ++k) {
            wideFrom += a[k] + QByteArray(1, '\0');
            wideTo += b[k] + QByteArray(1, '\0');
        }
        ASSERT_TRUE(bad.contains(wideFrom));
        bad.replace(wideFrom, wideTo);
        const QString path = m_dir.filePath(QStringLiteral("renamed.skd"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bad);
        f.close();
        EXPECT_EQ(ReadJetTables(path).status, db::OpenStatus::NotADatabase);
        db::OpenStatus status;
        EXPECT_TRUE(MakeWorkingCopy(path, &status).isEmpty());
        EXPECT_EQ(status, db::OpenStatus::NotADatabase);
    }
    EXPECT_TRUE(QDir(m_dir.path()).entryList({QStringLiteral("&cs*")}, QDir::Files).isEmpty());
}
