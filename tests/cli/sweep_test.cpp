// ruziv-cli sweep: every combination of the values calculated in memory; its rows equal single
// calc runs of the same variants, variants refused by the checks say why in their rows, bad
// --set forms and inputs that are no variables are refused before anything is calculated, and
// --xlsx writes the table and the chart as a workbook.
#include "clirun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString Pond = QStringLiteral(RUZIV_SOURCE_DIR "/examples/pond_two_orifices.json");

// Reads a CSV written with a UTF-8 byte-order mark and CRLF line ends. mid(3) skips the three mark
// bytes, and SkipEmptyParts drops the empty piece after the last CRLF. A file that cannot be
// opened gives an empty list, which fails the callers' size checks.
QStringList Lines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "byte-order mark";
    return QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// The pond with one column of 池諸元データ changed, as a file of its own.
QString Variant(const QTemporaryDir &dir, const QString &column, double value)
{
    QFile in(Pond);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QJsonObject tables = QJsonDocument::fromJson(in.readAll()).object();
    QJsonObject spec = tables[QStringLiteral("池諸元データ")].toObject();
    spec[column] = value;
    tables[QStringLiteral("池諸元データ")] = spec;
    // The file name comes from the value, e.g. 0.35 gives v0.35.json. Two variants with the same
    // value would share one file.
    const QString path = dir.filePath(QStringLiteral("v%1.json").arg(value));
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(tables).toJson());
    return path;
}

} // namespace

TEST(Sweep, RowsEqualSingleCalculationsOfTheSameVariants)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("cfg"));
    const QString csv = dir.filePath(QStringLiteral("sweep.csv"));
    // Two variables: Dorf 0.25 to 0.45 in steps of 0.05 (0.25, 0.30, 0.35, 0.40, 0.45) and YosuB 3
    // or 5, 10 rows in all.
    const CliRun r =
        Cli({QStringLiteral("sweep"), Pond, QStringLiteral("--set"),
             QStringLiteral("池諸元データ.Dorf=0.25:0.45:0.05"), QStringLiteral("--set"),
             QStringLiteral("池諸元データ.YosuB=3,5"), QStringLiteral("--csv"), csv},
            cfg);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = Lines(csv);
    // One header line plus 5 × 2 combinations.
    ASSERT_EQ(lines.size(), 1 + 5 * 2);
    EXPECT_TRUE(lines[0].startsWith(
        QStringLiteral("池諸元データ.Dorf,池諸元データ.YosuB,CalcState,メッセージ,")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("0.25,3,")));
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("0.35,5,"))) << lines[6].toStdString();
    // The Dorf = 0.35 rows against a calc of that variant: the same maxima in the same format.
    const CliRun single = Cli({QStringLiteral("calc"), Variant(dir, QStringLiteral("Dorf"), 0.35),
                               QStringLiteral("--json"), dir.filePath(QStringLiteral("o.json"))},
                              cfg);
    QFile f(dir.filePath(QStringLiteral("o.json")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject outcome = QJsonDocument::fromJson(f.readAll()).object();
    const QJsonObject s = outcome[QStringLiteral("summary")].toObject();
    // With two variable columns, CalcState is field 2, the message field 3, and the results
    // follow. Each result is formatted as the sweep writes it: outflow to 4 decimals, and level
    // (depth plus base level), volume and end storage to 3.
    const QStringList row = lines[5].split(QLatin1Char(','));
    EXPECT_EQ(row[2].toInt(), outcome[QStringLiteral("CalcState")].toInt());
    EXPECT_EQ(row[6], QString::number(s[QStringLiteral("MaxOutflow")].toDouble(), 'f', 4));
    EXPECT_EQ(row[8], QString::number(s[QStringLiteral("MaxDepth")].toDouble() +
                                          s[QStringLiteral("BaseLevel")].toDouble(),
                                      'f', 3));
    EXPECT_EQ(row[10], QString::number(s[QStringLiteral("MaxVolume")].toDouble(), 'f', 3));
    EXPECT_EQ(row[11], QString::number(s[QStringLiteral("EndStorage")].toDouble(), 'f', 3));
    // The detention time gets the 以上 suffix when the calculation reports the pond as not drained.
    EXPECT_EQ(row[13], s[QStringLiteral("DetentionTime")].toString().trimmed() +
                           (s[QStringLiteral("Drained")].toBool() ? QString()
                                                                  : QStringLiteral(" 以上")));
    // calc's console output shows the same maximum outflow, right-justified to 10 characters after
    // its label.
    EXPECT_TRUE(single.out.contains(QStringLiteral("最大放流量　　：") + row[6].rightJustified(10)))
        << single.out.toStdString();
    // the case file itself is never written
    QFile original(Pond);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_TRUE(original.readAll().contains("\"Dorf\": 0.3"));
}

// Finer routing is a column of the options like any other: plain and finer side by side, the
// water balance of each.
TEST(Sweep, FinerRoutingCanBeVaried)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("sweep.csv"));
    // Saibun 0 and -1 give one plain and one finer-routing row.
    const CliRun r = Cli({QStringLiteral("sweep"), Pond, QStringLiteral("--set"),
                          QStringLiteral("オプション設定.Saibun=0,-1"), QStringLiteral("--csv"), csv},
                         dir.filePath(QStringLiteral("cfg")));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = Lines(csv);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("収支誤差(%)")));
    // The second field, CalcState, is 0 for both.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("0,0,"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("-1,0,"))) << lines[2].toStdString();
    // With only one variable column the fixed columns sit one place earlier than in the
    // two-variable test. Field 11 here is the water-balance error in percent, which must stay
    // below 0.01 either way.
    for (int k : {1, 2})
        EXPECT_LT(std::fabs(lines[k].split(QLatin1Char(',')).value(11).toDouble()), 0.01);
}

TEST(Sweep, VariantsRefusedByTheChecksSayWhyInTheirRows)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("sweep.csv"));
    // --jobs 1 runs the variants one at a time.
    const CliRun r = Cli({QStringLiteral("sweep"), Pond, QStringLiteral("--set"),
                          QStringLiteral("池諸元データ.HOrf=9,10.25"), QStringLiteral("--csv"), csv,
                          QStringLiteral("--jobs"), QStringLiteral("1")},
                         dir.filePath(QStringLiteral("cfg")));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = Lines(csv);
    ASSERT_EQ(lines.size(), 3);
    // The refused variant has an empty CalcState and the check's message. The accepted one has
    // CalcState 0 and an empty message.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("9,,オリフィス敷高位置 (H=9.000m)")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("10.25,0,,"))) << lines[2].toStdString();
    // A refused row keeps as many fields as the header, so the columns still line up.
    EXPECT_EQ(lines[1].count(QLatin1Char(',')), lines[0].count(QLatin1Char(',')));
}

TEST(Sweep, BadSettingsAreRefusedBeforeAnyCalculation)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("cfg"));
    const QString csv = dir.filePath(QStringLiteral("sweep.csv"));
    struct Row {
        const char *set;
        const char *stderrHas;
    } rows[] = {
        {"池諸元データ.Dorff=1,2", "表「池諸元データ」に列「Dorff」はありません。"},
        {"無い表.Dorf=1", "表「無い表」に列「Dorf」はありません。"},
        {"池形状データ.Hskd=1", "「池形状データ.Hskd」は比較計算の変数ではありません。"},
        {"制御データ.version=1", "「制御データ.Version」は比較計算の変数ではありません。"},
        {"オプション設定.PNFontSize=9",
         "「オプション設定.PNFontSize」は比較計算の変数ではありません。"},
        {"池諸元データ.Dorf=0.3,abc", "数値ではありません: abc"},
        {"池諸元データ.Dorf=0.3:0.2:0.1", "値の指定が正しくありません"},
        {"池諸元データ.Dorf=0.3:0.4:0", "値の指定が正しくありません"},
        {"池諸元データDorf=1", "--set の形式が正しくありません"},
        {"池諸元データ.Dorf=0:1000:0.001", "1000001 通りあります。100000 通りまで"},
    };
    for (const Row &row : rows) {
        const CliRun r = Cli({QStringLiteral("sweep"), Pond, QStringLiteral("--set"),
                              QString::fromUtf8(row.set), QStringLiteral("--csv"), csv},
                             cfg);
        EXPECT_EQ(r.status, 2) << row.set;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(row.stderrHas))) << r.err.toStdString();
        // A refused setting must not leave a CSV behind.
        EXPECT_FALSE(QFile::exists(csv));
    }
    // combinations multiply: 400 × 300 is too many
    const CliRun r =
        Cli({QStringLiteral("sweep"), Pond, QStringLiteral("--set"),
             QStringLiteral("池諸元データ.Dorf=0.001:0.4:0.001"), QStringLiteral("--set"),
             QStringLiteral("池諸元データ.YosuB=0.01:3:0.01"), QStringLiteral("--csv"), csv},
            cfg);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("120000 通りあります。"))) << r.err.toStdString();
    // A sweep with no --set at all is refused.
    EXPECT_EQ(Cli({QStringLiteral("sweep"), Pond, QStringLiteral("--csv"), csv}, cfg).status, 2);
    // A --jobs of 0 is refused even with a valid setting.
    EXPECT_EQ(Cli({QStringLiteral("sweep"), Pond, QStringLiteral("--set"),
                   QStringLiteral("池諸元データ.Dorf=1"), QStringLiteral("--csv"), csv,
                   QStringLiteral("--jobs"), QStringLiteral("0")},
                  cfg)
                  .status,
              2);
    EXPECT_FALSE(QFile::exists(csv));
}

// What openpyxl reads of the sweep's workbook (sheets, size, header, a number and its format, the
// pictures); an empty object when openpyxl is not installed.
QJsonObject InspectWorkbook(const QString &path)
{
    // Exit code 77 marks a missing openpyxl, so the caller can skip rather than fail. The images
    // count is the number of archive entries under xl/media/.
    const char *script = R"(
import json, sys, zipfile
try:
    import openpyxl
except ImportError:
    sys.exit(77)
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb["設計案の比較"]
out = {"sheets": wb.sheetnames, "rows": ws.max_row, "columns": ws.max_column,
       "header": [c.value for c in ws[1]], "b2": ws["B2"].value, "c2": ws["C2"].value,
       "images": len([n for n in zipfile.ZipFile(sys.argv[1]).namelist() if n.startswith("xl/media/")]), "freeze": ws.freeze_panes}
print(json.dumps(out, ensure_ascii=False))
)";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromUtf8(script), path});
    p.waitForFinished(60000);
    // A missing openpyxl gives an empty object, which the test turns into GTEST_SKIP.
    if (p.exitCode() == 77)
        return {};
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

TEST(Sweep, TheWorkbookHoldsTheTableAndTheChart)
{
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("比較.xlsx"));
    const QString csv = dir.filePath(QStringLiteral("比較.csv"));
    // Borf with three values and AskdScale with two give 6 rows.
    const CliRun r = Cli({QStringLiteral("sweep"), Pond, QStringLiteral("--set"),
                          QStringLiteral("池諸元データ.Borf=0.4,0.6,0.8"), QStringLiteral("--set"),
                          QStringLiteral("池形状データ.AskdScale=0.6,1"), QStringLiteral("--xlsx"),
                          xlsx, QStringLiteral("--csv"), csv},
                         dir.filePath(QStringLiteral("cfg")));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    ASSERT_TRUE(QFile::exists(xlsx));
    EXPECT_EQ(Lines(csv).size(), 1 + 6);
    const QJsonObject w = InspectWorkbook(xlsx);
    if (w.isEmpty())
        GTEST_SKIP() << "openpyxl is not installed";
    EXPECT_EQ(w[QStringLiteral("sheets")].toArray(),
              (QJsonArray{QStringLiteral("設計案の比較"), QStringLiteral("グラフ")}));
    EXPECT_EQ(w[QStringLiteral("rows")].toInt(), 1 + 6);
    // The workbook header uses the variable's display label, not the table.column name that heads
    // the CSV.
    EXPECT_EQ(w[QStringLiteral("header")].toArray()[0].toString(),
              QStringLiteral("オリフィス1 幅 B（円形は径） (m)"));
    // B2 is AskdScale of the first combination (Borf 0.4 with AskdScale 0.6), stored as a number.
    EXPECT_EQ(w[QStringLiteral("b2")].toDouble(), 0.6); // a number, not a text
    EXPECT_TRUE(w[QStringLiteral("c2")].isDouble());    // CalcState of a calculated variant
    EXPECT_EQ(w[QStringLiteral("images")].toInt(), 3);  // the grids of outflow, level, volume
    // C2 freezes the header row and the two variable columns.
    EXPECT_EQ(w[QStringLiteral("freeze")].toString(), QStringLiteral("C2"));
}
