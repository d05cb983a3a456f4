// The upstream-pond check over real case files: found, not the open case (in any letter case),
// calculated, inflow time rules, the same concentration time; inline result rows of the JSON form.
#include "calcfixture.h"

#include "app/calc/checks.h"
#include "app/case/casedatabase.h"
#include "app/case/resulttable.h"

#include <QDir>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ruziv;

namespace {

// An upstream case file with tc (min), calculated or not.
void MakeUpstream(const QString &path, double tc, bool calculated)
{
    ASSERT_TRUE(CreateCaseFile(path));
    {
        db::Database d;
        ASSERT_EQ(OpenCaseDatabase(d, path, db::OpenMode::ReadWrite), db::OpenStatus::Ok);
        ASSERT_TRUE(WriteTables(
            d, QJsonObject{{tables::Initial, QJsonObject{{"Titl", "上流池"}, {"Qpch", tc}}}}));
    }
    if (calculated) {
        ASSERT_TRUE(WriteResults(path, tc, {0.1, 0.2}, 2));
    }
}

// The case files are made once: an upstream pond (tc = 10 min, calculated), the open case
// "Down.skd", a pond never calculated and one with tc = 7.5 min.
struct UpstreamFixture : ::testing::Test {
    static inline QTemporaryDir *shared = nullptr;
    static void SetUpTestSuite()
    {
        shared = new QTemporaryDir;
        qputenv("XDG_CONFIG_HOME", shared->filePath(QStringLiteral("config")).toUtf8());
        MakeUpstream(shared->filePath(QStringLiteral("up.skd")), 10, true);
        MakeUpstream(shared->filePath(QStringLiteral("Down.skd")), 10, true);
        MakeUpstream(shared->filePath(QStringLiteral("fresh.skd")), 10, false);
        MakeUpstream(shared->filePath(QStringLiteral("five.skd")), 7.5, true);
    }
    static void TearDownTestSuite()
    {
        delete shared;
        shared = nullptr;
    }
    QTemporaryDir &dir = *shared;
    const QString up = dir.filePath(QStringLiteral("up.skd"));
    const QString self = dir.filePath(QStringLiteral("Down.skd"));
    CaseData Downstream(const QString &file, double RTm = 20) const
    {
        CaseData c = test::GeneralPondCase(); // tc = 10 min, cut-off 24 h
        c.Initial.InFlowKD = AdditionalInflow::Upstream;
        c.Initial.UpstreamPonds.push_back(UpstreamPond{file, RTm, {}, 0, std::nullopt, {}});
        return c;
    }
    CheckResult Check(const CaseData &c) const
    {
        return CheckRainfall(c, CheckContext{self, dir.path()});
    }
};

} // namespace

TEST_F(UpstreamFixture, ACalculatedPondWithTheSameTcPasses)
{
    EXPECT_TRUE(Check(Downstream(up)).passed());
    EXPECT_TRUE(
        Check(Downstream(QStringLiteral("up.skd"))).passed()); // relative to the case's folder
    EXPECT_TRUE(Check(Downstream(up, 0)).passed());            // no lag
}

TEST_F(UpstreamFixture, FileFailures)
{
    const QString notCalculated = dir.filePath(QStringLiteral("fresh.skd"));
    const QString otherTc = dir.filePath(QStringLiteral("five.skd"));
    struct Row {
        QString file;
        QString message;
    };
    const Row rows[] = {
        {dir.filePath(QStringLiteral("missing.skd")),
         QStringLiteral("指定された調整池は見つかりません。")},
        {QString(), QStringLiteral("指定された調整池は見つかりません。")},
        {self, QStringLiteral("自調整池を指定することはできません。")},
        {dir.filePath(QStringLiteral("DOWN.SKD")),
         QStringLiteral("自調整池を指定することはできません。")},
        {dir.filePath(QStringLiteral("sub/../down.skd")),
         QStringLiteral("自調整池を指定することはできません。")},
        {notCalculated, QStringLiteral("指定調整池は計算が終了していません。")},
        {otherTc, QStringLiteral("指定調整池の流達時間(7.5分）は|現在調整池と異なります。")},
    };
    for (const Row &r : rows) {
        const CheckResult f = Check(Downstream(r.file));
        EXPECT_EQ(f.field, 21) << qPrintable(r.file);
        EXPECT_EQ(f.row, 1) << qPrintable(r.file);
        EXPECT_EQ(f.column, 1) << qPrintable(r.file);
        EXPECT_EQ(f.message, r.message) << qPrintable(r.file);
    }
}

TEST_F(UpstreamFixture, TheOpenCaseInOtherLetterCaseIsRefusedAsItself)
{
    // even when the file system holds another file of that name
    MakeUpstream(dir.filePath(QStringLiteral("DOWN.SKD")), 10, true);
    EXPECT_EQ(Check(Downstream(dir.filePath(QStringLiteral("DOWN.SKD")))).message,
              QStringLiteral("自調整池を指定することはできません。"));
}

TEST_F(UpstreamFixture, InflowTimeFailures)
{
    struct Row {
        double RTm;
        int Etim;
        bool AjustT;
        QString message; // "" = passes
    };
    const Row rows[] = {
        {-10, 24, false, QStringLiteral("数値の許容範囲を外れています。| t ≧ 0")},
        {24 * 60 + 10, 24, false, QStringLiteral("計算打切後に流入することになります。")},
        {24 * 60 + 10, 0, false, {}}, // no cut-off
        {15, 24, false, QStringLiteral("流入時間は流達時間の整数倍|になるようにして下さい。")},
        {15, 24, true, {}},
    };
    for (const Row &r : rows) {
        CaseData c = Downstream(up, r.RTm);
        c.Initial.Etim = r.Etim;
        c.Blank.set(10, r.Etim == 0);
        c.Options.AjustT = r.AjustT;
        const CheckResult f = Check(c);
        EXPECT_EQ(f.message, r.message) << r.RTm;
        EXPECT_EQ(f.column, r.message.isEmpty() ? 0 : 2) << r.RTm;
    }
}

TEST_F(UpstreamFixture, SecondPondFailsAtItsRow)
{
    CaseData c = Downstream(up);
    c.Initial.UpstreamPonds.push_back(
        UpstreamPond{dir.filePath(QStringLiteral("missing.skd")), 20, {}, 0, std::nullopt, {}});
    const CheckResult f = Check(c);
    EXPECT_EQ(f.row, 2);
    EXPECT_EQ(f.message, QStringLiteral("指定された調整池は見つかりません。"));
}

TEST_F(UpstreamFixture, InlineResultsStandForTheFile)
{
    CaseData c = Downstream(dir.filePath(QStringLiteral("missing.skd")));
    c.Initial.UpstreamPonds[0].Results = std::vector<std::array<double, 2>>{{10, 0.1}, {20, 0.2}};
    EXPECT_TRUE(Check(c).passed());
    c.Initial.UpstreamPonds[0].SkdFil = self; // but never the open case itself
    EXPECT_EQ(Check(c).message, QStringLiteral("自調整池を指定することはできません。"));
}

// With entered intensities (数値入力) the upstream ponds are checked as with a formula: a pond of
// another tc or without results would feed the case unchecked.
TEST_F(UpstreamFixture, DirectRainfallChecksTheUpstreamPondsToo)
{
    const auto direct = [this](const QString &file) {
        CaseData c = Downstream(file);
        c.Initial.Kkou = RainfallFormula::DirectInput;
        c.Initial.Ame.assign(12, 30.0); // 2 h in steps of 10 min
        return c;
    };
    EXPECT_TRUE(Check(direct(up)).passed());
    const struct {
        const char *file;
        const char *message;
    } rows[] = {
        {"five.skd", "指定調整池の流達時間(7.5分）は|現在調整池と異なります。"},
        {"fresh.skd", "指定調整池は計算が終了していません。"},
        {"missing.skd", "指定された調整池は見つかりません。"},
    };
    for (const auto &r : rows) {
        const CheckResult f = Check(direct(dir.filePath(QLatin1String(r.file))));
        EXPECT_EQ(f.field, 21) << r.file;
        EXPECT_EQ(f.message, QString::fromUtf8(r.message)) << r.file;
    }
    // the intensities come first
    CaseData c = direct(dir.filePath(QStringLiteral("five.skd")));
    c.Initial.Ame.pop_back();
    EXPECT_EQ(Check(c).field, 18);
}
