// The spreadsheet export: the worksheet "計算結果" (headers with line breaks and superscript
// units, numbers with their formats, borders, the maximum of each column highlighted, the hour
// column of formulas), then the chart sheets; written beside the target and renamed into place.
#include "xlsxexport.h"

#include "exportcolumns.h"
#include "exportfile.h"
#include "exporttexts.h"
#include "workbookfile.h"
#include "xlsxcharts_p.h"

#include "app/case/cleanend.h"

#include <QFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace ruziv {

namespace {

constexpr lxw_color_t MaximumColour = 0xFF6600; // colour index 46 of the spreadsheet palette
constexpr double ColumnWidth = 10;              // characters
constexpr double HourColumnWidth = 0.1;
const char *const SheetFont = "ＭＳ Ｐゴシック"; // the sheet font of a Japanese spreadsheet program

const char *NumberFormat(ExportKind kind, const QString &timeFormat, QByteArray &buffer)
{
    switch (kind) {
    case ExportKind::Time:
        buffer = (timeFormat + QStringLiteral("_ ")).toUtf8();
        return buffer.constData();
    case ExportKind::Discharge:
        return "0.0000_ ";
    case ExportKind::Ratio:
        return "0.0_ ";
    case ExportKind::Remark:
        return nullptr;
    default:
        return "0.000_ ";
    }
}

// The cell formats of the table: number format by column kind and the borders by position
// (medium outside, thin between columns, hairline between rows, double under the header).
class TableFormats {
public:
    TableFormats(lxw_workbook *workbook, const QString &timeFmt) : wb(workbook), timeFormat(timeFmt)
    {
    }

    lxw_format *header(bool first, bool last)
    {
        return get(-1, first, last, LXW_BORDER_MEDIUM, LXW_BORDER_DOUBLE);
    }
    // The plain and the raised runs of a header with a unit.
    lxw_format *plain()
    {
        if (!normal) {
            normal = workbook_add_format(wb);
            format_set_font_name(normal, SheetFont);
        }
        return normal;
    }
    lxw_format *superscript()
    {
        if (!raised) {
            raised = workbook_add_format(wb);
            format_set_font_name(raised, SheetFont);
            format_set_font_script(raised, LXW_FONT_SUPERSCRIPT);
        }
        return raised;
    }
    lxw_format *value(ExportKind kind, bool first, bool last, bool topRow, bool bottomRow)
    {
        return get(int(kind), first, last, topRow ? LXW_BORDER_DOUBLE : LXW_BORDER_HAIR,
                   bottomRow ? LXW_BORDER_MEDIUM : LXW_BORDER_HAIR);
    }

private:
    lxw_format *get(int kind, bool first, bool last, uint8_t top, uint8_t bottom)
    {
        const auto key = std::make_tuple(kind, first, last, top, bottom);
        auto it = cache.find(key);
        if (it != cache.end())
            return it->second;
        lxw_format *f = workbook_add_format(wb);
        format_set_font_name(f, SheetFont);
        format_set_top(f, top);
        format_set_bottom(f, bottom);
        format_set_left(f, first ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
        format_set_right(f, last ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
        if (kind < 0) {
            format_set_align(f, LXW_ALIGN_CENTER);
            format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
            format_set_text_wrap(f);
        } else {
            QByteArray buffer;
            if (const char *numFormat = NumberFormat(ExportKind(kind), timeFormat, buffer))
                format_set_num_format(f, numFormat);
        }
        cache.emplace(key, f);
        return f;
    }

    lxw_workbook *wb;
    QString timeFormat;
    lxw_format *normal = nullptr;
    lxw_format *raised = nullptr;
    std::map<std::tuple<int, bool, bool, uint8_t, uint8_t>, lxw_format *> cache;
};

// Writes a header with "~" as a line break; the digit after "m" of "m2"/"m3" is superscript.
void WriteHeader(lxw_worksheet *ws, int col, const QString &header, lxw_format *cell,
                 lxw_format *plain, lxw_format *superscript)
{
    const QString text = QString(header).replace(QLatin1Char('~'), QLatin1Char('\n'));
    int unit = text.indexOf(QLatin1String("m2"));
    if (unit < 0)
        unit = text.indexOf(QLatin1String("m3"));
    if (unit < 0) {
        worksheet_write_string(ws, 0, lxw_col_t(col), text.toUtf8().constData(), cell);
        return;
    }
    const QByteArray before = text.left(unit + 1).toUtf8(), digit = text.mid(unit + 1, 1).toUtf8(),
                     after = text.mid(unit + 2).toUtf8();
    lxw_rich_string_tuple a{plain, const_cast<char *>(before.constData())};
    lxw_rich_string_tuple b{superscript, const_cast<char *>(digit.constData())};
    lxw_rich_string_tuple c{plain, const_cast<char *>(after.constData())};
    lxw_rich_string_tuple *parts[] = {&a, &b, after.isEmpty() ? nullptr : &c, nullptr};
    worksheet_write_rich_string(ws, 0, lxw_col_t(col), parts, cell);
}

// The column letters of a 0-based column ("A", …, "Z", "AA", …).
QString ColumnName(int col)
{
    QString name;
    for (++col; col > 0; col = (col - 1) / 26)
        name.prepend(QChar(u'A' + (col - 1) % 26));
    return name;
}

// Title of the inflow–outflow chart, as the hydrograph of the report names it.
QString FlowChartTitle(const CaseData &c, const CalcResults &r)
{
    if (c.Initial.FcType == FacilityType::StoragePipe)
        return QStringLiteral("流入ハイドログラフ");
    return r.SpillwayInUse ? QStringLiteral("流入ハイドログラフ、放流量、余水吐出量")
                           : QStringLiteral("流入ハイドログラフと放流量");
}

struct TableMaxima {
    double rain = 0;      // mm/hr
    double discharge = 0; // m³/s, over every discharge column
};

// Fills the worksheet; returns the largest values written (for the chart axes).
TableMaxima WriteTable(lxw_workbook *wb, lxw_worksheet *ws, const ExportView &view,
                       ProgressObserver &observer)
{
    const ExportColumns &cols = view.columns();
    const int n = int(cols.codes.size()), last = view.lastStep();
    TableFormats formats(wb, view.timeFormat());
    TableMaxima maxima;
    const long long cells = (long long)(last + 1) * n;
    long long done = 0;
    int shown = -1;
    for (int k = 0; k < n; ++k) {
        const int code = cols.codes[size_t(k)];
        const ExportKind kind = ExportKindOf(code);
        WriteHeader(ws, k, ExportHeader(code, cols.levelPrefix), formats.header(k == 0, k == n - 1),
                    formats.plain(), formats.superscript());
        for (int i = 1; i <= last; ++i) {
            const ExportCell cell = view.cell(code, i);
            lxw_format *f = formats.value(kind, k == 0, k == n - 1, i == 1, i == last);
            if (cell.numeric)
                worksheet_write_number(ws, lxw_row_t(i), lxw_col_t(k), cell.value, f);
            else if (!cell.text.isEmpty())
                worksheet_write_string(ws, lxw_row_t(i), lxw_col_t(k),
                                       cell.text.toUtf8().constData(), f);
            else
                worksheet_write_blank(ws, lxw_row_t(i), lxw_col_t(k), f);
            if (cell.numeric && kind == ExportKind::Discharge)
                maxima.discharge = std::max(maxima.discharge, cell.value);
            if (cell.numeric && kind == ExportKind::Rain)
                maxima.rain = std::max(maxima.rain, cell.value);
        }
        done += last + 1;
        const int percent = int(done * 90 / std::max(cells, 1LL));
        if (percent != shown)
            observer.progress(shown = percent);
    }
    worksheet_set_column(ws, 0, lxw_col_t(n - 1), ColumnWidth, nullptr);
    worksheet_set_row(ws, 0, LXW_DEF_ROW_HEIGHT * 2, nullptr);
    return maxima;
}

// Every column but the time shows its maximum in colour.
void HighlightMaxima(lxw_workbook *wb, lxw_worksheet *ws, int n, int last)
{
    if (last < 1)
        return;
    lxw_format *colour = workbook_add_format(wb);
    format_set_font_color(colour, MaximumColour);
    for (int k = 1; k < n; ++k) {
        const QString range = QStringLiteral("$%1$2:$%1$%2").arg(ColumnName(k)).arg(last + 1);
        const QByteArray formula = (QStringLiteral("MAX(") + range + QLatin1Char(')')).toUtf8();
        lxw_conditional_format cf{};
        cf.type = LXW_CONDITIONAL_TYPE_CELL;
        cf.criteria = LXW_CONDITIONAL_CRITERIA_EQUAL_TO;
        cf.value_string = const_cast<char *>(formula.constData());
        cf.format = colour;
        worksheet_conditional_format_range(ws, 1, lxw_col_t(k), lxw_row_t(last), lxw_col_t(k), &cf);
    }
}

// Column n + 2 holds the hour index of each step's time, rows 2 … lastStep + 1 (the row below
// the last step stays empty), with the value stored beside each formula so that the file reads
// right before any recalculation.
void WriteHourColumn(lxw_worksheet *ws, const ExportView &view, int hourColumn)
{
    const int last = view.lastStep();
    const double first = last >= 1 ? view.cell(ColTime, 1).value : 0;
    for (int row = 1; row <= last; ++row) {
        const double time = view.cell(ColTime, row).value;
        const QByteArray formula = QStringLiteral("=INT((A%1-$A$2)/60)").arg(row + 1).toUtf8();
        worksheet_write_formula_num(ws, lxw_row_t(row), lxw_col_t(hourColumn), formula.constData(),
                                    nullptr, std::floor((time - first) / 60));
    }
    worksheet_set_column(ws, lxw_col_t(hourColumn), lxw_col_t(hourColumn), HourColumnWidth,
                         nullptr);
}

} // namespace

bool ExportSpreadsheet(const QString &path, const CaseData &c, const CalcResults &r,
                       MessageSink &sink, ProgressObserver &observer)
{
    // libxlsxwriter reports its failures on stderr in its own lines: silenced, the cause is ours
    std::optional<LibraryOutputSilenced> silenced(std::in_place);
    auto fail = [&](const ExportFailure &f) {
        silenced.reset();
        sink.message(exporttext::XlsxError(f.number, f.text), exporttext::ErrorStyle,
                     exporttext::Title());
        return false;
    };
    if (ExportFailure f = CheckTarget(path))
        return fail(f);
    const QString temp = TemporaryNameBeside(path);
    ExportFailure opened;
    lxw_workbook *wb = NewWorkbook(temp, opened);
    if (!wb)
        return fail(opened);
    const ExportView view(c, r);
    const int n = int(view.columns().codes.size());
    const QString sheet = QStringLiteral("計算結果");
    lxw_worksheet *ws = workbook_add_worksheet(wb, sheet.toUtf8().constData());
    // --- the table, its maxima and the hour column
    const TableMaxima maxima = WriteTable(wb, ws, view, observer);
    HighlightMaxima(wb, ws, n, view.lastStep());
    WriteHourColumn(ws, view, n + 1);
    // --- the charts
    ChartData d;
    d.sheet = sheet;
    d.cols = &view.columns();
    d.lastStep = view.lastStep();
    d.hourColumn = n + 1;
    d.Qpch = c.Initial.Qpch;
    d.flowTitle = FlowChartTitle(c, r);
    d.maxRain = maxima.rain;
    d.maxDischarge = maxima.discharge;
    d.view = &view;
    const PendingRainSeries rain = AddChartSheets(wb, d, observer);
    observer.status(exporttext::Exporting());
    worksheet_activate(ws);
    observer.progress(95);
    // --- write, finish the charts, move into place
    if (ExportFailure closed = CloseWorkbook(wb, temp))
        return fail(closed);
    if (const int e = FinishCharts(temp, d.flowTitle, rain)) {
        QFile::remove(temp);
        KeepOnInterrupt(temp);
        return fail(FailureFromErrno(CauseOfLibraryFailure(e, temp)));
    }
    if (ExportFailure f = ReplaceTarget(temp, path))
        return fail(f);
    observer.progress(100);
    return true;
}

} // namespace ruziv
