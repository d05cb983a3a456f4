// The workbook as a spreadsheet reader sees it (openpyxl): sheets, chart sheets, headers with
// superscript units, numbers and formats, borders, maxima in colour, hour formulas, the combined
// chart; LibreOffice opens it when installed; refusals leave no file.
#include "app/export/xlsxcharts_p.h"
#include "app/export/xlsxexport.h"
#include "exportfixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <zip.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace ruziv;

namespace {

// What inspect_xlsx.py reads from the workbook; an empty object after a skip.
QJsonObject Inspect(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(RUZIV_SOURCE_DIR "/tests/export/inspect_xlsx.py"), path});
    p.waitForFinished(60000);
    if (p.exitCode() == 77)
        return {};
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QStringList Strings(const QJsonValue &v)
{
    QStringList list;
    for (const QJsonValue &x : v.toArray())
        list << x.toString();
    return list;
}

} // namespace

TEST(XlsxExport, NiceAxisMaximaAsASpreadsheetChoosesThem)
{
    const struct {
        double data, max, unit;
        int intervals;
    } rows[] = {{1.25, 1.4, 0.2, 7},
                {50, 60, 10, 6},
                {0.0123, 0.014, 0.002, 7},
                {9.6, 12, 2, 6},
                {0, 1, 0.2, 5}};
    for (const auto &row : rows) {
        const NiceAxis a = AutoAxis(row.data);
        EXPECT_NEAR(a.max, row.max, 1e-12) << row.data;
        EXPECT_NEAR(a.unit, row.unit, 1e-12) << row.data;
        EXPECT_EQ(a.intervals, row.intervals) << row.data;
    }
}

TEST(XlsxExport, SuperscriptDigitInAChartTextRun)
{
    const QByteArray xml =
        "<a:r><a:rPr lang=\"en-US\" sz=\"1100\"/><a:t>流出入量 Ｑ (m3/s)</a:t></a:r>";
    EXPECT_EQ(
        SuperscriptUnitRuns(xml),
        QByteArray("<a:r><a:rPr lang=\"en-US\" sz=\"1100\"/><a:t>流出入量 Ｑ (m</a:t></a:r>"
                   "<a:r><a:rPr lang=\"en-US\" sz=\"1100\" baseline=\"30000\"/><a:t>3</a:t></a:r>"
                   "<a:r><a:rPr lang=\"en-US\" sz=\"1100\"/><a:t>/s)</a:t></a:r>"));
    // a run with fonts and a baseline of its own; the run before it is left alone
    const QByteArray title = "<a:r><a:rPr sz=\"2000\" baseline=\"0\"><a:latin "
                             "typeface=\"F\"/></a:rPr><a:t>貯留量</a:t></a:r>";
    const QByteArray unit = "<a:r><a:rPr sz=\"1100\" baseline=\"0\"><a:latin "
                            "typeface=\"F\"/></a:rPr><a:t>(m2)</a:t></a:r>";
    EXPECT_EQ(SuperscriptUnitRuns(title + unit),
              title + "<a:r><a:rPr sz=\"1100\" baseline=\"0\"><a:latin "
                      "typeface=\"F\"/></a:rPr><a:t>(m</a:t></a:r>"
                      "<a:r><a:rPr sz=\"1100\" baseline=\"30000\"><a:latin "
                      "typeface=\"F\"/></a:rPr><a:t>2</a:t></a:r>"
                      "<a:r><a:rPr sz=\"1100\" baseline=\"0\"><a:latin "
                      "typeface=\"F\"/></a:rPr><a:t>)</a:t></a:r>");
    EXPECT_EQ(SuperscriptUnitRuns("<a:t>雨量(mm)</a:t>"), QByteArray("<a:t>雨量(mm)</a:t>"));
}

TEST(XlsxExport, HundredStepPondAsAReaderSeesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("結果.xlsx"));
    test::RecordingSink sink;
    test::ProgressRecorder progress;
    ASSERT_TRUE(
        ExportSpreadsheet(path, test::SmallPond(), test::StormResults(100), sink, progress));
    EXPECT_TRUE(sink.texts.empty());
    EXPECT_EQ(progress.percents.back(), 100);
    // each chart is announced in the status line while it is built
    EXPECT_EQ(
        progress.statuses,
        (QStringList{QStringLiteral("流入出グラフ作成中..."), QStringLiteral("貯水位作成中..."),
                     QStringLiteral("貯留量作成中..."), QStringLiteral("ｴｸｽﾎﾟｰﾄ中... ")}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("結果.xlsx")});

    const QJsonObject x = Inspect(path);
    if (x.isEmpty())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    EXPECT_EQ(Strings(x[QStringLiteral("sheets")]),
              (QStringList{QStringLiteral("計算結果"), QStringLiteral("流入出ｸﾞﾗﾌ"),
                           QStringLiteral("貯水位ｸﾞﾗﾌ"), QStringLiteral("貯留量ｸﾞﾗﾌ")}));
    EXPECT_EQ(x[QStringLiteral("chartsheets")].toArray().size(), 3);
    // headers: "~" became a line break; rows 2–101 hold the steps
    const QStringList headers = Strings(x[QStringLiteral("headers")]);
    ASSERT_EQ(headers.size(), 9);
    EXPECT_EQ(headers[0], QStringLiteral("時間\n(分)"));
    EXPECT_EQ(headers[6], QStringLiteral("貯水面積\n(m2)"));
    EXPECT_EQ(headers[8], QStringLiteral("備　考"));
    EXPECT_EQ(x[QStringLiteral("superscript_runs")].toInt(), 5); // m3 ×4 and m2 ×1
    EXPECT_EQ(x[QStringLiteral("max_row")].toInt(), 101);        // the header and 100 steps
    // the hour column (column n + 2 = K): formulas in rows 2–101, the row below the last step
    // left empty (its formula would read −1), 0.1 wide
    const QJsonObject hours = x[QStringLiteral("hour_formulas")].toObject();
    EXPECT_EQ(hours.size(), 100);
    EXPECT_EQ(hours[QStringLiteral("2")].toString(), QStringLiteral("=INT((A2-$A$2)/60)"));
    EXPECT_EQ(hours[QStringLiteral("101")].toString(), QStringLiteral("=INT((A101-$A$2)/60)"));
    EXPECT_FALSE(hours.contains(QStringLiteral("102")));
    EXPECT_NEAR(x[QStringLiteral("hour_width")].toDouble(), 0.1, 0.2);
    // numbers as numbers, in their formats
    const QJsonArray row2 = x[QStringLiteral("row2")].toArray();
    EXPECT_EQ(row2[0].toDouble(), 10.0);
    EXPECT_TRUE(row2[1].isDouble());
    EXPECT_EQ(row2[8].toString(), QStringLiteral("ｸﾞﾗﾝﾄﾞ始"));
    EXPECT_EQ(
        Strings(x[QStringLiteral("formats")]),
        (QStringList{QStringLiteral("0.0_ "), QStringLiteral("0.000_ "), QStringLiteral("0.0000_ "),
                     QStringLiteral("0.0000_ "), QStringLiteral("0.0000_ "),
                     QStringLiteral("0.000_ "), QStringLiteral("0.000_ "),
                     QStringLiteral("0.000_ "), QStringLiteral("General")}));
    // borders: medium outside, thin between columns, hairline between rows, double under the header
    const QJsonObject borders = x[QStringLiteral("borders")].toObject();
    EXPECT_EQ(Strings(borders[QStringLiteral("A2")]),
              (QStringList{QStringLiteral("medium"), QStringLiteral("thin"),
                           QStringLiteral("double"), QStringLiteral("hair")}));
    EXPECT_EQ(Strings(borders[QStringLiteral("B1")]),
              (QStringList{QStringLiteral("thin"), QStringLiteral("thin"), QStringLiteral("medium"),
                           QStringLiteral("double")}));
    EXPECT_EQ(borders[QStringLiteral("last")].toString(), QStringLiteral("medium"));
    EXPECT_EQ(borders[QStringLiteral("inner")].toString(), QStringLiteral("hair"));
    EXPECT_EQ(Strings(x[QStringLiteral("header_alignment")]).mid(0, 2),
              (QStringList{QStringLiteral("center"), QStringLiteral("center")}));
    // every column but the time shows its maximum in colour 46
    const QJsonArray cf = x[QStringLiteral("conditional")].toArray();
    ASSERT_EQ(cf.size(), 8);
    const QJsonObject first = cf[0].toObject();
    EXPECT_EQ(first[QStringLiteral("range")].toString(), QStringLiteral("B2:B101"));
    EXPECT_EQ(first[QStringLiteral("type")].toString(), QStringLiteral("cellIs"));
    EXPECT_EQ(first[QStringLiteral("operator")].toString(), QStringLiteral("equal"));
    EXPECT_EQ(Strings(first[QStringLiteral("formula")]),
              QStringList{QStringLiteral("MAX($B$2:$B$101)")});
    EXPECT_TRUE(first[QStringLiteral("colour")].toString().endsWith(QStringLiteral("FF6600")));
    // the charts: rainfall columns on a reversed axis beside three lines, superscript units
    const QJsonObject charts = x[QStringLiteral("charts")].toObject();
    ASSERT_EQ(charts.size(), 3);
    const QJsonObject flow = charts[QStringLiteral("xl/charts/chart1.xml")].toObject();
    EXPECT_TRUE(flow[QStringLiteral("bar")].toBool());
    EXPECT_TRUE(flow[QStringLiteral("reversed")].toBool());
    EXPECT_TRUE(flow[QStringLiteral("raised")].toBool());
    EXPECT_EQ(flow[QStringLiteral("line_series")].toInt(), 3);
    EXPECT_TRUE(Strings(flow[QStringLiteral("titles")])
                    .contains(QStringLiteral("流入ハイドログラフ、放流量、余水吐出量")));
    EXPECT_EQ(Strings(flow[QStringLiteral("legend")]), QStringList{QStringLiteral("t")});
    EXPECT_TRUE(Strings(flow[QStringLiteral("formats")]).contains(QStringLiteral("0_ ;-0_ ;0;@")));
    // rainfall and discharge axes share their grid: the same number of major units
    const QStringList maxima = Strings(flow[QStringLiteral("max")]),
                      units = Strings(flow[QStringLiteral("units")]);
    ASSERT_EQ(maxima.size(), 2);
    ASSERT_EQ(units.size(), 2);
    EXPECT_NEAR(maxima[0].toDouble() / units[0].toDouble(),
                maxima[1].toDouble() / units[1].toDouble(), 1e-9);
    const QJsonObject level = charts[QStringLiteral("xl/charts/chart2.xml")].toObject();
    EXPECT_TRUE(Strings(level[QStringLiteral("titles")]).contains(QStringLiteral("貯水位")));
    EXPECT_FALSE(level[QStringLiteral("bar")].toBool());
    const QJsonObject storage = charts[QStringLiteral("xl/charts/chart3.xml")].toObject();
    EXPECT_TRUE(storage[QStringLiteral("raised")].toBool()); // 貯留量(m3)
}

// A fractional step and five orifices: the times as calculated (7.5, 15, …), the hour column
// built from them, orifices ④ and ⑤ after the remark.
TEST(XlsxExport, FractionalStepAndFiveOrifices)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("five.xlsx"));
    test::RecordingSink sink;
    ProgressObserver quiet;
    ASSERT_TRUE(ExportSpreadsheet(path, test::FiveOrificePond(), test::FiveOrificeResults(48), sink,
                                  quiet));
    const QJsonObject x = Inspect(path);
    if (x.isEmpty())
        GTEST_SKIP() << "python3-openpyxl is not installed";
    const QStringList headers = Strings(x[QStringLiteral("headers")]);
    ASSERT_EQ(headers.size(), 14);
    EXPECT_EQ(headers[11], QStringLiteral("備　考"));
    EXPECT_EQ(headers[12], QStringLiteral("ｵﾘﾌｨｽ④\n(m3/sec)"));
    EXPECT_EQ(headers[13], QStringLiteral("ｵﾘﾌｨｽ⑤\n(m3/sec)"));
    const QJsonArray times = x[QStringLiteral("times")].toArray();
    ASSERT_EQ(times.size(), 48);
    EXPECT_EQ(times[0].toDouble(), 7.5);
    EXPECT_EQ(times[2].toDouble(), 22.5);
    EXPECT_EQ(times[47].toDouble(), 360.0);
    EXPECT_EQ(Strings(x[QStringLiteral("formats")]).first(), QStringLiteral("0.0_ "));
    // the stored hour of each step: 0 up to 60 min after the first step, 1 from 67.5 min on
    const QJsonObject hours = x[QStringLiteral("hour_values")].toObject();
    EXPECT_EQ(hours.size(), 48);
    EXPECT_EQ(hours[QStringLiteral("9")].toInt(), 0);  // 60.0 min: 52.5 after the first
    EXPECT_EQ(hours[QStringLiteral("10")].toInt(), 1); // 67.5 min
    EXPECT_FALSE(hours.contains(QStringLiteral("50")));
}

// The charts' caches (what a viewer shows without reading the sheet): every series and category
// range carries the values the sheet holds: the hours 0 … 16, the rainfall over its 30 steps (no
// point where the cell is empty), the level of each step.
TEST(XlsxExport, ChartCachesHoldTheSheetsValues)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("caches.xlsx"));
    test::RecordingSink sink;
    ProgressObserver quiet;
    const CalcResults r = test::StormResults(100);
    ASSERT_TRUE(ExportSpreadsheet(path, test::SmallPond(), r, sink, quiet));
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    ASSERT_TRUE(zip);
    auto part = [&](const char *name) {
        QByteArray out;
        zip_stat_t st;
        if (zip_stat(zip, name, 0, &st) == 0) {
            zip_file_t *f = zip_fopen(zip, name, 0);
            out.resize(qsizetype(st.size));
            zip_fread(f, out.data(), st.size);
            zip_fclose(f);
        }
        return QString::fromUtf8(out);
    };
    // each reference with its points: range → (index → value)
    static const QRegularExpression ref(QStringLiteral(
        R"(<c:numRef><c:f>([^<]*)</c:f>(?:<c:numCache>(.*?)</c:numCache>)?</c:numRef>)"));
    static const QRegularExpression point(
        QStringLiteral(R"re(<c:pt idx="(\d+)"><c:v>([^<]*)</c:v></c:pt>)re"));
    std::map<QString, std::map<int, double>> caches;
    int refs = 0;
    for (const char *chart :
         {"xl/charts/chart1.xml", "xl/charts/chart2.xml", "xl/charts/chart3.xml"}) {
        const QString xml = part(chart);
        for (auto it = ref.globalMatch(xml); it.hasNext(); ++refs) {
            const auto m = it.next();
            EXPECT_FALSE(m.captured(2).isEmpty()) << m.captured(1).toStdString() << " has none";
            EXPECT_TRUE(m.captured(2).contains(QStringLiteral("<c:ptCount val=\"100\"/>")));
            std::map<int, double> &points = caches[m.captured(1)];
            for (auto p = point.globalMatch(m.captured(2)); p.hasNext();) {
                const auto q = p.next();
                points[q.captured(1).toInt()] = q.captured(2).toDouble();
            }
        }
    }
    zip_close(zip);
    // categories and values of the inflow, discharge, spillway and rainfall, the level, the volume
    EXPECT_EQ(refs, 4 * 2 + 2 + 2);
    const std::map<int, double> &hours = caches[QStringLiteral("'計算結果'!$K$2:$K$101")];
    ASSERT_EQ(hours.size(), 100u);
    EXPECT_EQ(hours.at(0), 0);
    EXPECT_EQ(hours.at(6), 1);   // 70 min: an hour after the first step
    EXPECT_EQ(hours.at(99), 16); // 1000 min
    const std::map<int, double> &rain = caches[QStringLiteral("'計算結果'!$B$2:$B$101")];
    ASSERT_EQ(rain.size(), 30u);
    EXPECT_NEAR(rain.at(14), r.RainR[15], 5e-4);
    const std::map<int, double> &level = caches[QStringLiteral("'計算結果'!$F$2:$F$101")];
    ASSERT_EQ(level.size(), 100u);
    EXPECT_NEAR(level.at(49), 10 + r.WaterDepth[50], 5e-4);
}

TEST(XlsxExport, LibreOfficeConvertsTheWorkbook)
{
    const QString office = test::Office("sc");
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice Calc is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("result.xlsx"));
    test::RecordingSink sink;
    ProgressObserver quiet;
    ASSERT_TRUE(ExportSpreadsheet(path, test::SmallPond(), test::StormResults(100), sink, quiet));
    EXPECT_GT(QFileInfo(test::OfficeToPdf(office, path, dir)).size(), 0);
}

TEST(XlsxExport, RefusalsLeaveNoFile)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("old.xlsx"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the earlier export");
    }
    const QString ro = dir.filePath(QStringLiteral("ro"));
    QDir().mkpath(ro);
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::ExeOwner);
    const QString unwritable =
        ::access(QFile::encodeName(ro).constData(), W_OK) == 0 ? QStringLiteral("/sys") : ro;
    const struct {
        QString path;
        bool fullDisk;
        const char *tail;
    } rows[] = {
        {dir.path(), false, "パス名が無効です。 : 75"},
        {dir.filePath(QStringLiteral("missing/a.xlsx")), false, "パスが見つかりません。 : 76"},
        {unwritable + QStringLiteral("/a.xlsx"), false, "書き込みできません。 : 70"},
        {existing, true, "ディスクの空き容量が不足しています。 : 61"},
    };
    for (const auto &row : rows) {
        test::RecordingSink sink;
        ProgressObserver quiet;
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (row.fullDisk) {
            struct rlimit small = old;
            small.rlim_cur = 4096;
            setrlimit(RLIMIT_FSIZE, &small);
        }
        const bool written =
            ExportSpreadsheet(row.path, test::SmallPond(), test::StormResults(500), sink, quiet);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(written) << row.tail;
        ASSERT_EQ(sink.texts.size(), 1u) << row.tail;
        EXPECT_EQ(sink.texts[0], QStringLiteral("エクスポート中にエラーが発生しました。|") +
                                     QString::fromUtf8(row.tail));
        EXPECT_EQ(sink.titles[0], QStringLiteral("ruziv"));
    }
    // nothing beside the earlier file, which kept its content
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.xlsx")});
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the earlier export"));
}
