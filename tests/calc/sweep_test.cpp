// The design sweep: each variable written as reading the case with that value would write it,
// every variant's maxima bit-identical to a calculation of the case with the same values, the
// values typed as lists or ranges (full-width too), columns that are no variables refused by
// name, and a cancelled sweep stopping early.
#include "app/calc/detention.h"
#include "app/calc/routing.h"
#include "app/calc/sweep.h"
#include "app/case/casejson.h"
#include "tests/recordingsink.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace ruziv {
namespace {

// A failed load is only recorded, so the test goes on with whatever the case holds.
CaseData Example(const char *name)
{
    CaseData c;
    const QString path = QStringLiteral(RUZIV_SOURCE_DIR "/examples/") + QString::fromLatin1(name);
    EXPECT_TRUE(LoadCaseJson(path, c).ok()) << name;
    return c;
}

// The case read back from its JSON form with one column changed (the areas scaled for the
// factor), as `ruziv-cli calc` of such a file reads it.
CaseData ReadWith(const CaseData &base, const std::vector<SweepSetting> &settings,
                  const std::vector<double> &values)
{
    // The case as JSON is an object of tables. A plain variable overwrites one column of its table
    // object.
    QJsonObject tables = QJsonDocument::fromJson(WriteCaseJson(base)).object();
    for (size_t k = 0; k < settings.size(); ++k) {
        const SweepVariable &v = *settings[k].variable;
        // AskdScale is no stored column: it multiplies the Askd cell of every row in the table's
        // array. Rows whose Askd is not a number, such as blank ones, are left as they are.
        if (v.column == QLatin1String("AskdScale")) {
            QJsonArray rows = tables[v.table].toArray();
            for (QJsonValueRef row : rows) {
                QJsonObject o = row.toObject();
                if (o[QStringLiteral("Askd")].isDouble())
                    o[QStringLiteral("Askd")] = o[QStringLiteral("Askd")].toDouble() * values[k];
                row = o;
            }
            tables[v.table] = rows;
            continue;
        }
        QJsonObject t = tables[v.table].toObject();
        t[v.column] = values[k];
        tables[v.table] = t;
    }
    CaseData c;
    // The edited JSON goes through the ordinary reader, so blanks and defaults come out as from a
    // file.
    EXPECT_TRUE(ReadCaseJson(QJsonDocument(tables).toJson(), QString(), c).ok());
    return c;
}

// For every variable of both examples there are two values. The first, 1.25 × current + 0.125,
// differs from the current value even when that is 0; the second is 0. MakeVariant must then write
// the same JSON and the same blank flags as reading the changed file.
TEST(SweepVariables, EachIsWrittenAsReadingTheCaseWithThatValue)
{
    for (const char *name : {"pond_two_orifices.json", "pipe_with_pump.json"}) {
        const CaseData base = Example(name);
        for (const SweepVariable &v : SweepVariables()) {
            for (const double value : {v.get(base) * 1.25 + 0.125, 0.0}) {
                const std::vector<SweepSetting> settings{{&v, {value}}};
                const CaseData made = MakeVariant(base, settings, {value});
                const CaseData read = ReadWith(base, settings, {value});
                EXPECT_EQ(WriteCaseJson(made), WriteCaseJson(read)) << v.name().toStdString();
                EXPECT_EQ(made.Blank.flags, read.Blank.flags) << v.name().toStdString();
            }
        }
    }
}

// A pond orifice input is accepted. The version, print margin, font size and orifice kind are
// refused with an error that names the column. An unknown column gets the separate message about
// the table.
TEST(SweepVariables, OnlyHydraulicAndDesignInputsAreVariables)
{
    QString error;
    EXPECT_TRUE(ParseSweepSetting(QStringLiteral("池諸元データ.dorf2=0.3"), error));
    for (const char *other : {"制御データ.Version=1", "オプション設定.PRTopMgn=20",
                              "オプション設定.PNFontSize=9", "池諸元データ.KjOrf=1"}) {
        error.clear();
        EXPECT_FALSE(ParseSweepSetting(QString::fromUtf8(other), error)) << other;
        const QString column = QString::fromUtf8(other).section(QLatin1Char('='), 0, 0);
        EXPECT_TRUE(error.contains(QStringLiteral("「") + column +
                                   QStringLiteral("」は比較計算の変数ではありません")))
            << error.toStdString();
    }
    EXPECT_FALSE(ParseSweepSetting(QStringLiteral("池諸元データ.Dorff=1"), error));
    EXPECT_EQ(error, QStringLiteral("表「池諸元データ」に列「Dorff」はありません。"));
    // the window offers what means something for the case: no pipe inputs for a pond
    const CaseData pond = Example("pond_two_orifices.json");
    // applies() decides by the case: the example has a second orifice but no third, and it is no
    // pipe.
    EXPECT_TRUE(
        FindSweepVariable(QStringLiteral("池諸元データ"), QStringLiteral("Borf2"))->applies(pond));
    EXPECT_FALSE(
        FindSweepVariable(QStringLiteral("池諸元データ"), QStringLiteral("PipeD"))->applies(pond));
    EXPECT_FALSE(
        FindSweepVariable(QStringLiteral("池諸元データ"), QStringLiteral("HOrf3"))->applies(pond));
}

// A range start:end:step is inclusive. Full-width digits, colons and commas read as ASCII. Refused
// are a descending range, a zero step, a non-number, an empty text, a range of two parts, and
// 0:1000:0.001, which would be 1,000,001 values.
TEST(SweepValues, ListsAndRangesAsTyped)
{
    struct Row {
        const char *text;
        std::vector<double> values; // empty: refused
    } rows[] = {
        {"0.2:0.4:0.05", {0.2, 0.25, 0.3, 0.35, 0.4}},
        {"1,2.5,-3", {1, 2.5, -3}},
        {"０．２５：０．３５：０．０５", {0.25, 0.3, 0.35}}, // full-width, as an input method types
        {"１，２", {1, 2}},
        {"3:3:1", {3}},
        {"0.3:0.2:0.1", {}},
        {"0.3:0.4:0", {}},
        {"1,abc", {}},
        {"", {}},
        {"1:2", {}},
        {"0:1000:0.001", {}},
    };
    for (const Row &row : rows) {
        QString error;
        const auto v = ParseSweepValues(QString::fromUtf8(row.text), error);
        if (row.values.empty()) {
            EXPECT_FALSE(v) << row.text;
            EXPECT_FALSE(error.isEmpty()) << row.text;
        } else {
            ASSERT_TRUE(v) << row.text << " " << error.toStdString();
            EXPECT_EQ(*v, row.values) << row.text;
        }
    }
}

// Each variant of two variables against a calculation of the case read with the same values:
// the same state and the very same maxima.
TEST(SweepRunner, EveryVariantEqualsTheCalculationOfItsValues)
{
    const CaseData base = Example("pond_two_orifices.json");
    QString error;
    // Three opening sizes (0.4, 0.6, 0.8) crossed with three area scales (0.5, 1, 1.5) give the 9
    // variants.
    std::vector<SweepSetting> settings{
        *ParseSweepSetting(QStringLiteral("池諸元データ.Borf=0.4:0.8:0.2"), error),
        *ParseSweepSetting(QStringLiteral("池形状データ.AskdScale=0.5,1,1.5"), error)};
    SweepRunner runner(base, settings, CheckContext{});
    runner.start(2);
    runner.wait();
    ASSERT_EQ(runner.total(), 9);
    ASSERT_EQ(runner.done(), 9);
    int passing = 0;
    for (qint64 n = 0; n < runner.total(); ++n) {
        ASSERT_TRUE(runner.ready(n));
        const SweepRow &row = runner.row(n);
        // Each variant is recalculated from its values through the JSON path. Every figure must
        // then match exactly, not within a tolerance.
        const CaseData c = ReadWith(base, settings, runner.values(n));
        test::RecordingSink sink;
        ProgressObserver quiet;
        const CalcResults r = Calculate(c, sink, quiet);
        ASSERT_TRUE(row.checked) << row.message.toStdString();
        EXPECT_EQ(row.CalcState, r.CalcState);
        EXPECT_EQ(row.CalcDone, r.CalcDone);
        if (!r.CalcDone)
            continue;
        EXPECT_EQ(row.MaxOutflow, r.Summary.MaxOutflow) << n;
        // The sweep reports a level, which is the routed depth plus the base level.
        EXPECT_EQ(row.MaxLevel, r.Summary.MaxDepth + r.Summary.BaseLevel) << n;
        EXPECT_EQ(row.MaxVolume, r.Summary.MaxVolume) << n;
        EXPECT_EQ(row.MaxSpill, r.Summary.MaxSpill) << n;
        EXPECT_EQ(row.MaxInflow, r.Summary.MaxInflow) << n;
        EXPECT_EQ(row.DetentionTime,
                  DetentionShown(r.Summary.DetentionTime, r.Summary.Drained).trimmed())
            << n;
        EXPECT_EQ(row.EndStorage, r.Summary.EndStorage) << n;
        EXPECT_EQ(row.ContinuityError, r.Summary.ContinuityError) << n;
        passing += row.passes();
    }
    EXPECT_GT(passing, 0);
    // Some variants pass and some fail, so passes() depends on the results and not on the inputs
    // alone.
    EXPECT_LT(passing, 9); // the halved pond does not hold the storm
    // the base case is untouched
    EXPECT_EQ(WriteCaseJson(runner.base()), WriteCaseJson(base));
}

// An opening height of 9 m fails the checks before routing. The row keeps the first failure
// message and does not pass.
TEST(SweepRunner, AVariantRefusedByTheChecksKeepsItsFirstFailure)
{
    const CaseData base = Example("pond_two_orifices.json");
    QString error;
    SweepRunner runner(base, {*ParseSweepSetting(QStringLiteral("池諸元データ.HOrf=9"), error)},
                       CheckContext{});
    runner.start(1);
    runner.wait();
    const SweepRow &row = runner.row(0);
    EXPECT_FALSE(row.checked);
    EXPECT_FALSE(row.passes());
    EXPECT_TRUE(row.message.startsWith(QStringLiteral("オリフィス敷高位置 (H=9.000m)")))
        << row.message.toStdString();
    const QByteArray csv = SweepCsv(runner);
    // In the CSV the refused row reads the value, then an empty field, then the message.
    EXPECT_TRUE(csv.contains("\r\n9,,オリフィス敷高位置 (H=9.000m)")) << csv.toStdString();
}

TEST(SweepRunner, CancelStopsBeforeTheEnd)
{
    const CaseData base = Example("pond_two_orifices.json");
    QString error;
    // A step of 0.0001 from 0.3 to 0.8 gives 5001 variants, so cancelling after two rows ends well
    // before the last.
    SweepRunner runner(
        base, {*ParseSweepSetting(QStringLiteral("池諸元データ.Borf=0.3:0.8:0.0001"), error)},
        CheckContext{});
    runner.start(2);
    while (runner.done() < 2) // some rows first
        std::this_thread::yield();
    runner.cancel();
    runner.wait();
    EXPECT_TRUE(runner.finished());
    EXPECT_TRUE(runner.cancelled());
    EXPECT_LT(runner.done(), runner.total());
    // Once cancelled, exactly the completed rows are ready, so no row is left half filled.
    qint64 ready = 0;
    for (qint64 n = 0; n < runner.total(); ++n)
        ready += runner.ready(n);
    EXPECT_EQ(ready, runner.done());
}

} // namespace
} // namespace ruziv
