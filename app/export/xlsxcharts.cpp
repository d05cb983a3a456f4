// The three chart sheets of the workbook (inflow–outflow with the rainfall hanging from the top,
// water level, stored volume) and the finishing of their XML inside the written file.
#include "xlsxcharts_p.h"

#include "app/export/exporttexts.h"
#include "app/messagesink.h"

#include <QFile>
#include <QRegularExpression>

#include <xlsxwriter.h>
#include <zip.h>

#include <cerrno>
#include <cmath>
#include <vector>

namespace ruziv {

namespace {

// Colours of the spreadsheet palette by index: 36 rainfall, 46 discharge, 9 spillway; the
// inflow line, index 57, lies past the 56 colours of the palette and is drawn blue as in the
// report.
constexpr lxw_color_t RainColour = 0xFFFF99;
constexpr lxw_color_t InflowColour = 0x0000FF;
constexpr lxw_color_t DischargeColour = 0xFF6600;
constexpr lxw_color_t SpillColour = 0x800000;
constexpr float ThinLine = 0.75f, MediumLine = 2.0f; // points

constexpr double RainAxisStretch = 1.7;      // rainfall axis: 1.7 × its automatic maximum
constexpr double DischargeAxisStretch = 2.0; // discharge axis: twice its automatic maximum

const char *const TitleFont = "ＭＳ Ｐゴシック";
const char *const LabelFont = "Century";
const char *const ValueLabels = "0.000_ ;-0.000_ ;0;@";
const char *const RainLabels = "0_ ;-0_ ;0;@";
const char *const TimeAxisTitle = "時 間 ｔ (hr)";
const char *const RainAxisTitle = "雨量(mm)";
constexpr const char *RainAxisIds[] = {"60010001", "60010002"};

// A 0-based column as a reference to rows 2 … last + 1 of the sheet: '計算結果'!$B$2:$B$101.
QString Range(const ChartData &d, int col)
{
    // Letters are built from the last one up in base 26 without a zero digit: col 27 gives c = 28
    // and "B", then c = 1 and "A", so "AB"; rows start at 2 because row 1 holds the headers.
    QString name;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return QStringLiteral("'%1'!$%2$2:$%2$%3").arg(d.sheet, name).arg(d.lastStep + 1);
}

int ColumnOf(const ChartData &d, std::initializer_list<int> codes)
{
    // Codes are tried in the order given, so the first code present wins even when a later code
    // has an earlier column; the result is -1 when none is present.
    for (int code : codes)
        for (size_t k = 0; k < d.cols->codes.size(); ++k)
            if (d.cols->codes[k] == code)
                return int(k);
    return -1;
}

QString HeaderOf(const ChartData &d, int col)
{
    return ExportHeader(d.cols->codes[size_t(col)], d.cols->levelPrefix).remove(QLatin1Char('~'));
}

lxw_chart_font Font(const char *name, double size)
{
    // Zero-initialised so that unset members keep the library defaults; bold takes
    // LXW_EXPLICIT_FALSE because a plain 0 counts as unset.
    lxw_chart_font f{};
    f.name = const_cast<char *>(name);
    f.size = size;
    f.bold = LXW_EXPLICIT_FALSE;
    return f;
}

// A line series of column col in colour and width; no markers.
void AddLine(lxw_chart *chart, const ChartData &d, int col, lxw_color_t colour, float width)
{
    // The categories are the hour column, so every line is plotted against hour indices; the byte
    // arrays stay alive until the calls that take their pointers return.
    const QByteArray values = (QLatin1Char('=') + Range(d, col)).toUtf8(),
                     categories = (QLatin1Char('=') + Range(d, d.hourColumn)).toUtf8(),
                     name = HeaderOf(d, col).toUtf8();
    lxw_chart_series *s = chart_add_series(chart, categories.constData(), values.constData());
    chart_series_set_name(s, name.constData());
    lxw_chart_line line{};
    line.color = colour;
    line.width = width;
    chart_series_set_line(s, &line);
    chart_series_set_marker_type(s, LXW_CHART_MARKER_NONE);
}

// Title, time axis and value axis common to the three charts.
void FrameChart(lxw_chart *chart, const ChartData &d, const QString &title, const char *valueTitle)
{
    lxw_chart_font titleFont = Font(TitleFont, 20), axisFont = Font(TitleFont, 11),
                   labels = Font(LabelFont, 11);
    const QByteArray t = title.toUtf8();
    chart_title_set_name(chart, t.constData());
    chart_title_set_name_font(chart, &titleFont);
    // --- time: one tick an hour, a label every six hours
    const int perHour = std::max(1, int(std::lround(60 / std::max(d.Qpch, 1e-9))));
    chart_axis_set_name(chart->x_axis, TimeAxisTitle);
    chart_axis_set_name_font(chart->x_axis, &axisFont);
    chart_axis_set_num_font(chart->x_axis, &labels);
    chart_axis_set_interval_tick(chart->x_axis, uint16_t(std::min(perHour, 65535)));
    chart_axis_set_interval_unit(chart->x_axis, uint16_t(std::min(6 * perHour, 65535)));
    // --- values
    chart_axis_set_name(chart->y_axis, valueTitle);
    chart_axis_set_name_font(chart->y_axis, &axisFont);
    chart_axis_set_num_font(chart->y_axis, &labels);
    chart_axis_set_num_format(chart->y_axis, ValueLabels);
}

// A chart sheet with its line chart; the chart is placed once its series are added.
struct ChartSheet {
    lxw_chartsheet *sheet;
    lxw_chart *chart;
};

ChartSheet AddChartSheet(lxw_workbook *wb, const char *name)
{
    return {workbook_add_chartsheet(wb, name), workbook_add_chart(wb, LXW_CHART_LINE)};
}

QByteArray Number(double v)
{
    return QByteArray::number(v, 'g', 15);
}

// The cache of a column's values at steps 1 … lastStep as the sheet shows them: the hour index
// of the hour column, the number of a numeric cell; an empty cell has no point.
QByteArray NumberCache(const ChartData &d, int col)
{
    QByteArray points;
    // The hour column is marked by code -1 and rebuilt as the sheet's INT((A-$A$2)/60) computes
    // it: with step 1 at time 0, a step at 130 gives floor(130 / 60) = 2.
    const int code = col == d.hourColumn ? -1 : d.cols->codes[size_t(col)];
    const double first = d.lastStep >= 1 ? d.view->cell(ColTime, 1).value : 0;
    for (int i = 1; i <= d.lastStep; ++i) {
        double v = 0;
        if (code < 0) {
            v = std::floor((d.view->cell(ColTime, i).value - first) / 60);
        } else {
            const ExportCell cell = d.view->cell(code, i);
            if (!cell.numeric)
                continue;
            v = cell.value;
        }
        // Step i is point i - 1 while ptCount is lastStep, so a non-numeric cell leaves a gap
        // instead of shifting the later points; lastStep 0 gives an empty cache.
        points +=
            "<c:pt idx=\"" + QByteArray::number(i - 1) + "\"><c:v>" + Number(v) + "</c:v></c:pt>";
    }
    return "<c:numCache><c:formatCode>General</c:formatCode><c:ptCount val=\"" +
           QByteArray::number(d.lastStep) + "\"/>" + points + "</c:numCache>";
}

// Records the cache of a column's range.
void Cache(PendingRainSeries &p, const ChartData &d, int col)
{
    // A range already recorded keeps its first cache, so the hour column shared by every series is
    // built once; the key is HTML-escaped to match the text between <c:f> tags in the written XML,
    // which WithCaches compares against.
    if (col < 0 || !d.view)
        return;
    const QByteArray range = Range(d, col).toHtmlEscaped().toUtf8();
    if (!p.caches.count(range))
        p.caches.emplace(range, NumberCache(d, col));
}

QByteArray TextProperties(const char *font, int size)
{
    // sz counts hundredths of a point, so size 11 gives sz="1100"; the same typeface serves Latin
    // and East Asian text.
    return QByteArray("<a:defRPr sz=\"") + QByteArray::number(size * 100) +
           "\" b=\"0\"><a:latin typeface=\"" + font + "\"/><a:ea typeface=\"" + font +
           "\"/></a:defRPr>";
}

// The rainfall columns on their own category and value axes: solid, no gaps, the value axis
// reversed so the columns hang from the top, on the right, sharing the discharge grid.
PendingRainSeries RainSeries(const ChartData &d, int rainCol, const NiceAxis &discharge)
{
    // The rain axis takes the discharge axis's interval count, so its major units fall on the
    // discharge gridlines; dividing by 1.05 keeps AutoAxis from adding its headroom twice.
    // Example: maxRain 40 gives an automatic 45 and a stretched unit of 10, and with 5 discharge
    // intervals the maximum is 50.
    const NiceAxis rainAuto = AutoAxis(d.maxRain);
    const NiceAxis stretched = AutoAxis(rainAuto.max * RainAxisStretch / 1.05);
    const double rainMax = stretched.unit * discharge.intervals;
    const QByteArray cat = Range(d, d.hourColumn).toHtmlEscaped().toUtf8(),
                     val = Range(d, rainCol).toHtmlEscaped().toUtf8(),
                     name = HeaderOf(d, rainCol).toHtmlEscaped().toUtf8();
    PendingRainSeries p;
    Cache(p, d, d.hourColumn);
    Cache(p, d, rainCol);
    // The fill is the RainColour value and gap width 0 makes the columns touch; caches are looked
    // up by the escaped ranges Cache recorded, and operator[] gives an empty cache when no view
    // was set.
    p.barChartXml = "<c:barChart><c:barDir val=\"col\"/><c:grouping "
                    "val=\"clustered\"/><c:varyColors val=\"0\"/>"
                    "<c:ser><c:idx val=\"9\"/><c:order val=\"9\"/><c:tx><c:v>" +
                    name +
                    "</c:v></c:tx>"
                    "<c:spPr><a:solidFill><a:srgbClr val=\"FFFF99\"/></a:solidFill></c:spPr>"
                    "<c:invertIfNegative val=\"0\"/>"
                    "<c:cat><c:numRef><c:f>" +
                    cat + "</c:f>" + p.caches[cat] +
                    "</c:numRef></c:cat>"
                    "<c:val><c:numRef><c:f>" +
                    val + "</c:f>" + p.caches[val] +
                    "</c:numRef></c:val></c:ser>"
                    "<c:gapWidth val=\"0\"/><c:overlap val=\"0\"/>"
                    "<c:axId val=\"" +
                    QByteArray(RainAxisIds[0]) + "\"/><c:axId val=\"" + RainAxisIds[1] +
                    "\"/>"
                    "</c:barChart>";
    // The category axis is deleted so that only the line chart's time axis shows; the value axis
    // runs maxMin from 0 so the columns hang from the top, and crossing the category axis at its
    // maximum puts it on the right.
    p.axesXml = "<c:catAx><c:axId val=\"" + QByteArray(RainAxisIds[0]) +
                "\"/>"
                "<c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"1\"/>"
                "<c:axPos val=\"b\"/><c:majorTickMark val=\"out\"/><c:minorTickMark val=\"none\"/>"
                "<c:tickLblPos val=\"nextTo\"/><c:crossAx val=\"" +
                RainAxisIds[1] +
                "\"/>"
                "<c:crosses val=\"autoZero\"/><c:auto val=\"1\"/><c:lblAlgn val=\"ctr\"/>"
                "<c:lblOffset val=\"100\"/><c:noMultiLvlLbl val=\"0\"/></c:catAx>"
                "<c:valAx><c:axId val=\"" +
                QByteArray(RainAxisIds[1]) +
                "\"/>"
                "<c:scaling><c:orientation val=\"maxMin\"/><c:max val=\"" +
                Number(rainMax) +
                "\"/>"
                "<c:min val=\"0\"/></c:scaling><c:delete val=\"0\"/><c:axPos val=\"r\"/>"
                "<c:title><c:tx><c:rich><a:bodyPr rot=\"-5400000\" "
                "vert=\"horz\"/><a:lstStyle/><a:p><a:pPr>" +
                TextProperties(TitleFont, 11) +
                "</a:pPr><a:r><a:rPr lang=\"ja-JP\" sz=\"1100\" b=\"0\"/><a:t>" + RainAxisTitle +
                "</a:t></a:r></a:p></c:rich></c:tx><c:overlay val=\"0\"/></c:title>"
                "<c:numFmt formatCode=\"" +
                RainLabels +
                "\" sourceLinked=\"0\"/>"
                "<c:majorTickMark val=\"out\"/><c:minorTickMark val=\"none\"/><c:tickLblPos "
                "val=\"nextTo\"/>"
                "<c:txPr><a:bodyPr/><a:lstStyle/><a:p><a:pPr>" +
                TextProperties(LabelFont, 11) +
                "</a:pPr><a:endParaRPr lang=\"ja-JP\"/></a:p></c:txPr>"
                "<c:crossAx val=\"" +
                RainAxisIds[0] +
                "\"/><c:crosses val=\"max\"/>"
                "<c:crossBetween val=\"between\"/><c:majorUnit val=\"" +
                Number(stretched.unit) + "\"/></c:valAx>";
    return p;
}

} // namespace

NiceAxis AutoAxis(double dataMax)
{
    // Non-positive, NaN or infinite input gives the default axis, 0 to 1 by 0.2.
    if (!(dataMax > 0) || !std::isfinite(dataMax))
        return {};
    const double top = dataMax * 1.05;
    // decade is one power of ten below top's leading digit: dataMax 0.37 gives top 0.3885 and
    // decade 0.01; steps 1 and 2 would need 39 and 20 intervals, so step 5 gives 8 intervals of
    // 0.05, up to 0.4.
    const double decade = std::pow(10.0, std::floor(std::log10(top)) - 1);
    for (double step : {1.0, 2.0, 5.0, 10.0, 20.0}) {
        const double unit = step * decade;
        // The 1e-9 keeps an exact multiple, such as top 50 with unit 5, from gaining an extra
        // interval through rounding error.
        const int intervals = int(std::ceil(top / unit - 1e-9));
        if (intervals <= 10)
            return {intervals * unit, unit, intervals};
    }
    return {};
}

PendingRainSeries AddChartSheets(lxw_workbook *wb, const ChartData &d, ProgressObserver &observer)
{
    PendingRainSeries rain;
    lxw_chart_font legendFont = Font(TitleFont, 11);
    // --- inflow, discharge and spillway or overflow, with the rainfall added later
    observer.status(exporttext::BuildingFlowChart());
    const ChartSheet flowSheet = AddChartSheet(wb, "流入出ｸﾞﾗﾌ");
    lxw_chart *flow = flowSheet.chart;
    AddLine(flow, d, ColumnOf(d, {ColInflowTotal, ColInflow}), InflowColour, ThinLine);
    if (const int out = ColumnOf(d, {ColOutflowTotal, ColOutflow, ColPipePump}); out >= 0)
        AddLine(flow, d, out, DischargeColour, MediumLine);
    if (const int spill = ColumnOf(d, {ColSpillway, ColOverflow}); spill >= 0)
        AddLine(flow, d, spill, SpillColour, MediumLine);
    FrameChart(flow, d, d.flowTitle, "流出入量 Ｑ (m3/s)");
    // Doubling both the maximum and the unit keeps the interval count, and since the automatic
    // maximum is at least 1.05 times the data, every line stays below half the height.
    const NiceAxis automatic = AutoAxis(d.maxDischarge);
    const NiceAxis discharge{automatic.max * DischargeAxisStretch,
                             automatic.unit * DischargeAxisStretch, automatic.intervals};
    chart_axis_set_min(flow->y_axis, 0);
    chart_axis_set_max(flow->y_axis, discharge.max);
    chart_axis_set_major_unit(flow->y_axis, discharge.unit);
    chart_legend_set_position(flow, LXW_CHART_LEGEND_TOP);
    chart_legend_set_font(flow, &legendFont);
    // RainSeries records the hour and rain caches first; the loop adds the range of every line
    // series of all three charts, skipping absent columns and ranges already recorded.
    rain = RainSeries(d, ColumnOf(d, {ColRain}), discharge);
    for (std::initializer_list<int> codes : {std::initializer_list<int>{ColInflowTotal, ColInflow},
                                             {ColOutflowTotal, ColOutflow, ColPipePump},
                                             {ColSpillway, ColOverflow},
                                             {ColLevel},
                                             {ColVolume, ColStorage}})
        Cache(rain, d, ColumnOf(d, codes));
    chartsheet_set_chart(flowSheet.sheet, flow);
    // --- water level
    observer.status(exporttext::BuildingLevelChart());
    const ChartSheet levelSheet = AddChartSheet(wb, "貯水位ｸﾞﾗﾌ");
    lxw_chart *level = levelSheet.chart;
    AddLine(level, d, ColumnOf(d, {ColLevel}), 0x0000FF, MediumLine);
    FrameChart(level, d, QStringLiteral("貯水位"), "貯水位(m)");
    chart_legend_set_position(level, LXW_CHART_LEGEND_NONE);
    chartsheet_set_chart(levelSheet.sheet, level);
    // --- stored volume
    observer.status(exporttext::BuildingStorageChart());
    const ChartSheet storageSheet = AddChartSheet(wb, "貯留量ｸﾞﾗﾌ");
    lxw_chart *storage = storageSheet.chart;
    AddLine(storage, d, ColumnOf(d, {ColVolume, ColStorage}), 0x0000FF, MediumLine);
    FrameChart(storage, d, QStringLiteral("貯留量"), "貯留量(m3)");
    chart_legend_set_position(storage, LXW_CHART_LEGEND_NONE);
    chartsheet_set_chart(storageSheet.sheet, storage);
    return rain;
}

QByteArray SuperscriptUnitRuns(const QByteArray &xml)
{
    // Matches only runs that carry <a:rPr>, either empty or with children, and whose text holds m2
    // or m3; the children group stops before any <a:t>, so a match cannot run past its own run's
    // text.
    static const QRegularExpression run(QStringLiteral(
        "<a:r>(<a:rPr\\b[^>]*?)(/>|>(?:(?!<a:t>).)*?</a:rPr>)<a:t>([^<]*?m[23][^<]*)</a:t></a:r>"));
    static const QRegularExpression baseline(QStringLiteral(" baseline=\"[^\"]*\""));
    const QString text = QString::fromUtf8(xml);
    QString out;
    qsizetype from = 0;
    for (auto it = run.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        const QString t = m.captured(3), open = m.captured(1), close = m.captured(2);
        static const QRegularExpression unit(QStringLiteral("m[23]"));
        // p lies just past the "m" of the first m2 or m3: "Q (m3/s)" gives the runs "Q (m", "3"
        // and "/s)", and the third is left out when the digit ends the text.
        const qsizetype p = t.indexOf(unit) + 1;
        auto piece = [&](const QString &s, bool raised) {
            const QString rPr =
                raised ? QString(open).remove(baseline) + QStringLiteral(" baseline=\"30000\"")
                       : open;
            return QStringLiteral("<a:r>") + rPr + close + QStringLiteral("<a:t>") + s +
                   QStringLiteral("</a:t></a:r>");
        };
        out += piece(t.left(p), false) + piece(t.mid(p, 1), true);
        if (p + 1 < t.size())
            out += piece(t.mid(p + 1), false);
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out.toUtf8();
}

QByteArray WithCaches(const QByteArray &xml, const std::map<QByteArray, QByteArray> &caches)
{
    static const QByteArray open = "<c:numRef><c:f>", close = "</c:numRef>";
    QByteArray out;
    out.reserve(xml.size());
    qsizetype from = 0;
    // Each <c:numRef> span whose reference has a recorded cache is rebuilt as the reference
    // followed by that cache, dropping any numCache the library wrote; other spans and the text
    // between them are copied as they are, and an unterminated span ends the scan.
    for (qsizetype at; (at = xml.indexOf(open, from)) >= 0;) {
        const qsizetype refEnd = xml.indexOf("</c:f>", at);
        const qsizetype end = refEnd < 0 ? -1 : xml.indexOf(close, refEnd);
        if (end < 0)
            break;
        const QByteArray ref = xml.mid(at + open.size(), refEnd - at - open.size());
        const auto cache = caches.find(ref);
        out += xml.mid(from, at - from);
        if (cache == caches.end())
            out += xml.mid(at, end + close.size() - at);
        else
            out += open + ref + "</c:f>" + cache->second + close;
        from = end + close.size();
    }
    out += xml.mid(from);
    return out;
}

int FinishCharts(const QString &path, const QString &flowTitle, const PendingRainSeries &rain)
{
    int error = 0;
    // Changes stay in memory until zip_close; an open failure maps to ENOMEM for libzip's memory
    // error and to EIO otherwise.
    zip_t *z = zip_open(QFile::encodeName(path).constData(), 0, &error);
    if (!z)
        return error == ZIP_ER_MEMORY ? ENOMEM : EIO;
    std::vector<QByteArray> parts; // kept until the archive is closed
    static const QRegularExpression chartName(QStringLiteral("^xl/charts/chart\\d+\\.xml$"));
    const QByteArray flowMark = flowTitle.toHtmlEscaped().toUtf8();
    const zip_int64_t entries = zip_get_num_entries(z, 0);
    parts.reserve(size_t(std::max<zip_int64_t>(entries, 0)));
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char *name = zip_get_name(z, zip_uint64_t(i), 0);
        zip_stat_t st;
        if (!name || !chartName.match(QString::fromUtf8(name)).hasMatch() ||
            zip_stat_index(z, zip_uint64_t(i), 0, &st))
            continue;
        // st.size is the uncompressed size, so a single read must return it whole; a short read
        // discards the archive and leaves the file as the library wrote it.
        QByteArray xml(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
        const bool read = f && zip_fread(f, xml.data(), st.size) == zip_int64_t(st.size);
        if (f)
            zip_fclose(f);
        if (!read) {
            zip_discard(z);
            return EIO;
        }
        // Only the chart with a line chart and the escaped flow title gets the rainfall; the bar
        // chart goes before <c:lineChart> and the axes after the last </c:valAx>, keeping chart
        // groups ahead of axes in the plot area.
        if (xml.contains("<c:lineChart>") && xml.contains(flowMark)) {
            xml.replace("<c:lineChart>", rain.barChartXml + "<c:lineChart>");
            const qsizetype lastAxis = xml.lastIndexOf("</c:valAx>");
            if (lastAxis >= 0)
                xml.insert(lastAxis + qsizetype(sizeof("</c:valAx>") - 1), rain.axesXml);
        }
        // Every chart, including the level and storage ones, gets its caches and raised unit
        // digits.
        parts.push_back(SuperscriptUnitRuns(WithCaches(xml, rain.caches)));
        zip_source_t *src =
            zip_source_buffer(z, parts.back().constData(), zip_uint64_t(parts.back().size()), 0);
        // A source passed to a failed zip_file_replace still belongs to the caller, so it is freed
        // here.
        if (!src || zip_file_replace(z, zip_uint64_t(i), src, 0) < 0) {
            if (src)
                zip_source_free(src);
            zip_discard(z);
            return EIO;
        }
    }
    if (zip_close(z) < 0) {
        // The error is read before zip_discard frees the archive, which a failed zip_close leaves
        // open; without a system code the result is EIO.
        const int system = zip_error_code_system(zip_get_error(z));
        zip_discard(z);
        return system ? system : EIO;
    }
    return 0;
}

} // namespace ruziv
