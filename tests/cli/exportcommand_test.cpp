// ruziv-cli export from the command line: an example case to CSV, a workbook and a SWMM input file,
// and refusals.
#include "general/codepage.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "clirun.h"

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing output fails
// the checks below instead of stopping the test.
QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Ends in a slash so example file names can be appended directly.
const QString Examples = QStringLiteral(RUZIV_SOURCE_DIR "/examples/");

} // namespace

TEST(ExportCommand, PondWithTwoOrificesToCsvAndWorkbook)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("池.csv")),
                  xlsx = dir.filePath(QStringLiteral("池.xlsx"));
    const CliRun r =
        Cli({QStringLiteral("export"), Examples + QStringLiteral("pond_two_orifices.json"),
             QStringLiteral("--csv"), csv, QStringLiteral("--xlsx"), xlsx},
            dir.filePath(QStringLiteral("cfg")));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The CSV is written in Shift JIS with CR LF line ends. SkipEmptyParts drops the empty piece
    // after the final CR LF.
    const QStringList lines =
        kx::FromShiftJis(Read(csv)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 2);
    // Only the start is checked: the header names the rainfall, the inflow, one column per orifice
    // and the total outflow, and later columns may follow.
    EXPECT_TRUE(lines[0].startsWith(
        QStringLiteral("\"時間(分)\",\"降雨強度(㎜/hr)\",\"流入量(m3/sec)\","
                       "\"ｵﾘﾌｨｽ①(m3/sec)\",\"ｵﾘﾌｨｽ②(m3/sec)\",\"放流量計(m3/sec)\"")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("10,"))); // the first step ends at tc
    // An xlsx workbook is a zip container, so its first bytes are the zip signature "PK".
    EXPECT_TRUE(Read(xlsx).startsWith("PK"));
}

TEST(ExportCommand, StoragePipeLevelsCarryTheirReference)
{
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("pipe.csv"));
    const CliRun r =
        Cli({QStringLiteral("export"), Examples + QStringLiteral("pipe_with_pump.json"),
             QStringLiteral("--csv"), csv},
            dir.filePath(QStringLiteral("cfg")));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Section 0 of the CR LF split is the header line alone.
    const QString header = kx::FromShiftJis(Read(csv)).section(QStringLiteral("\r\n"), 0, 0);
    // A storage pipe gets a water level column with its T.P. reference, placed after the discharge
    // and overflow columns.
    EXPECT_TRUE(
        header.contains(QStringLiteral("\"放出量(m3/sec)\",\"溢水量(m3/sec)\",\"貯水位T.P.(m)\"")));
    // The header must end with the volume, rate and remarks columns, so nothing follows them.
    EXPECT_TRUE(header.endsWith(QStringLiteral("\"貯留量(m3)\",\"貯留率(%)\",\"備　考\"")));
}

TEST(ExportCommand, Refusals)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("cfg"));
    const QString pond = Examples + QStringLiteral("pond_two_orifices.json");
    // no folder for the file: the export's message, status 2, nothing written
    CliRun r = Cli({QStringLiteral("export"), pond, QStringLiteral("--csv"),
                    dir.filePath(QStringLiteral("no/a.csv"))},
                   cfg);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("エクスポート中にエラーが発生しました。")))
        << r.err.toStdString();
    // A folder given where the workbook file belongs.
    r = Cli({QStringLiteral("export"), pond, QStringLiteral("--xlsx"), dir.path()}, cfg);
    EXPECT_EQ(r.status, 2);
    // The message is matched with its number exactly as the program prints it.
    EXPECT_TRUE(r.err.contains(QStringLiteral("パス名が無効です。 : 75"))) << r.err.toStdString();
    // usage
    EXPECT_EQ(Cli({QStringLiteral("export"), pond}, cfg).status, 2);
    EXPECT_EQ(Cli({QStringLiteral("export"), pond, QStringLiteral("--csv")}, cfg).status, 2);
    EXPECT_EQ(
        Cli({QStringLiteral("export"), pond, QStringLiteral("--pdf"), QStringLiteral("x")}, cfg)
            .status,
        2);
    // QDir::Files leaves out the cfg folder, so the list is empty only if no refused run wrote a
    // file into the test folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

TEST(ExportCommand, AnUnfinishedCalculationExportsNothing)
{
    // The pond of the example shrunk to 1 m² without its spillway: its capacity is exceeded.
    QJsonObject c =
        QJsonDocument::fromJson(Read(Examples + QStringLiteral("pond_two_orifices.json"))).object();
    QJsonArray shape = c[QStringLiteral("池形状データ")].toArray();
    // Iterating the non-const array yields QJsonValueRef proxies, so assigning to row writes each
    // changed object back into shape.
    for (auto row : shape) {
        QJsonObject o = row.toObject();
        o[QStringLiteral("Askd")] = QStringLiteral("1");
        row = o;
    }
    c[QStringLiteral("池形状データ")] = shape;
    QJsonObject spec = c[QStringLiteral("池諸元データ")].toObject();
    spec[QStringLiteral("YosuFg")] = 0;
    c[QStringLiteral("池諸元データ")] = spec;
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("small.json"));
    {
        QFile f(input);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(c).toJson());
    }
    const CliRun r = Cli({QStringLiteral("export"), input, QStringLiteral("--csv"),
                          dir.filePath(QStringLiteral("a.csv"))},
                         dir.filePath(QStringLiteral("cfg")));
    // An unfinished calculation exits with 1, while refused input exits with 2.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("調整池容量が不足しています。")))
        << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("a.csv"))));
    // the SWMM model needs the calculated inflow: said plainly, status 2, nothing written
    const CliRun swmm = Cli({QStringLiteral("export"), input, QStringLiteral("--csv"),
                             dir.filePath(QStringLiteral("a.csv")), QStringLiteral("--swmm"),
                             dir.filePath(QStringLiteral("a.inp"))},
                            dir.filePath(QStringLiteral("cfg")));
    EXPECT_EQ(swmm.status, 2);
    EXPECT_TRUE(swmm.err.contains(QStringLiteral("計算が終了していないため、SWMM入力ファイルを作成"
                                                 "できません。\n計算を実行してから")))
        << swmm.err.toStdString();
    // Only the input written above may remain in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("small.json")});
}

TEST(ExportCommand, StoragePipeToSwmm)
{
    QTemporaryDir dir;
    const QString inp = dir.filePath(QStringLiteral("貯留管.inp"));
    const QString pipe = Examples + QStringLiteral("pipe_with_pump.json");
    const CliRun r = Cli({QStringLiteral("export"), pipe, QStringLiteral("--swmm"), inp},
                         dir.filePath(QStringLiteral("cfg")));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString text = QString::fromUtf8(Read(inp));
    EXPECT_TRUE(text.startsWith(QStringLiteral(";;EPA SWMM 5.2 input file written by ruziv ")));
    // The title line of the case appears as its own line in the input file.
    EXPECT_TRUE(text.contains(QStringLiteral("\n駅前通り 雨水貯留管\n")));
    for (const char *section : {"[OPTIONS]", "[STORAGE]", "[PUMPS]", "[CONTROLS]", "[INFLOWS]",
                                "[TIMESERIES]", "[CURVES]", "[REPORT]"})
        EXPECT_TRUE(text.contains(QLatin1String(section))) << section;
    // the names' prefix from the case file's name, or as given
    EXPECT_TRUE(text.contains(QStringLiteral("\nPIPE_WITH_PUMP_PIPE ")));
    const CliRun named = Cli({QStringLiteral("export"), pipe, QStringLiteral("--swmm"), inp,
                              QStringLiteral("--swmm-id"), QStringLiteral("Ekimae_1")},
                             dir.filePath(QStringLiteral("cfg")));
    ASSERT_EQ(named.status, 0) << named.err.toStdString();
    // The given id is upper-cased too: Ekimae_1 becomes EKIMAE_1.
    EXPECT_TRUE(QString::fromUtf8(Read(inp)).contains(QStringLiteral("\nEKIMAE_1_PIPE ")));
    // a prefix SWMM cannot take: the message, status 2, the file before kept
    const CliRun refused = Cli({QStringLiteral("export"), pipe, QStringLiteral("--swmm"), inp,
                                QStringLiteral("--swmm-id"), QStringLiteral("駅前")},
                               dir.filePath(QStringLiteral("cfg")));
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--swmm-id の名前が使えません: 駅前")))
        << refused.err.toStdString();
    // The refused run left the file from the previous run unchanged, so the EKIMAE_1 names are
    // still there.
    EXPECT_TRUE(QString::fromUtf8(Read(inp)).contains(QStringLiteral("\nEKIMAE_1_PIPE ")));
    // a folder that does not exist: the export's message, status 2
    const CliRun bad = Cli({QStringLiteral("export"), pipe, QStringLiteral("--swmm"),
                            dir.filePath(QStringLiteral("no/a.inp"))},
                           dir.filePath(QStringLiteral("cfg")));
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("76 : パスが見つかりません。")))
        << bad.err.toStdString();
}
