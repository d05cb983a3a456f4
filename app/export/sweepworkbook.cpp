// The design sweep's workbook: its table with number formats, frozen header and filter, the
// passing rows in green, and the chart pictures drawn by the report's painter.
#include "sweepworkbook.h"

#include "exporttexts.h"
#include "workbookfile.h"

#include "app/case/cleanend.h"
#include "app/report/painter.h"
#include "app/report/sweepchart.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <xlsxwriter.h>

#include <cerrno>
#include <optional>

namespace ruziv {

namespace {

// Background colours of a table row: green when the row's design passes, red when it fails, as
// 0xRRGGBB values for the library.
constexpr lxw_color_t PassColour = 0xCCFFCC;
constexpr lxw_color_t FailColour = 0xFFCCCC;
// Each chart is drawn this many pixels wide, and its height follows the page's proportions;
// ChartShown then shrinks the inserted picture on the sheet.
constexpr double ChartPixels = 1600; // width of a chart picture
constexpr double ChartShown = 0.55;  // its scale on the sheet

// The spreadsheet's number format of a display pattern ("####0.0000" → "0.0000").
QByteArray ExcelFormat(const QString &pattern)
{
    // Every '#' is dropped and the zeros and decimal point are kept, so "####0.0000" becomes
    // "0.0000"; a pattern made only of '#' leaves nothing and falls back to "General".
    QString f = pattern;
    f.remove(QLatin1Char('#'));
    return f.isEmpty() ? QByteArray("General") : f.toLatin1();
}

// A chart picture as PNG bytes.
QByteArray ChartPng(const SweepRunner &runner, report::SweepQuantity quantity)
{
    const report::SweepChart chart = report::ComposeSweepChart(runner, quantity, -1);
    // Twips of the chart page are mapped to pixels so the page width fills ChartPixels. For
    // example, a page 12800 twips wide gives a scale of 0.125, and a page 9600 twips high then
    // gives an image 1200 pixels high.
    const double scale = ChartPixels / chart.page.size.width();
    QImage image(int(ChartPixels), int(chart.page.size.height() * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        report::paintPage(p, chart.page, scale);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

void WriteTable(lxw_workbook *wb, lxw_worksheet *ws, const SweepRunner &runner)
{
    const std::vector<SweepColumn> columns = SweepColumns(runner.settings());
    lxw_format *header = workbook_add_format(wb);
    format_set_bold(header);
    format_set_text_wrap(header);
    format_set_align(header, LXW_ALIGN_CENTER);
    format_set_align(header, LXW_ALIGN_VERTICAL_CENTER);
    format_set_bottom(header, LXW_BORDER_DOUBLE);
    format_set_bg_color(header, 0xF2F2F2);
    std::vector<QByteArray> formats;
    // Index 0 holds the failing colour and index 1 the passing colour, with one number format and
    // one text format per column in each, so a cell picks number[pass][k] or text[pass][k].
    std::vector<lxw_format *> number[2], text[2];
    for (int pass = 0; pass < 2; ++pass)
        for (const SweepColumn &c : columns) {
            lxw_format *n = workbook_add_format(wb);
            lxw_format *t = workbook_add_format(wb);
            formats.push_back(ExcelFormat(c.pattern));
            format_set_num_format(n, formats.back().constData());
            for (lxw_format *f : {n, t})
                format_set_bg_color(f, pass ? PassColour : FailColour);
            number[pass].push_back(n);
            text[pass].push_back(t);
        }
    for (int k = 0; k < int(columns.size()); ++k) {
        worksheet_write_string(ws, 0, lxw_col_t(k), columns[size_t(k)].title.toUtf8().constData(),
                               header);
        // The message column, found after one column per swept setting, is made wider than the
        // rest.
        worksheet_set_column(ws, lxw_col_t(k), lxw_col_t(k),
                             k == int(runner.settings().size()) + ColMessage ? 36 : 13, nullptr);
    }
    worksheet_set_row(ws, 0, 45, nullptr);
    lxw_row_t row = 1;
    // Only rows the runner reports ready are written, packed one after another, so row ends one
    // past the last written row.
    for (qint64 n = 0; n < runner.total(); ++n) {
        if (!runner.ready(n))
            continue;
        const SweepRow &r = runner.row(n);
        const std::vector<double> values = runner.values(n);
        const int pass = r.passes() ? 1 : 0;
        for (int k = 0; k < int(columns.size()); ++k) {
            // A cell that has a number keeps it as a number under its column's format; any other
            // cell is written as text, with each '|' turned into a space.
            if (const std::optional<double> v = SweepCellNumber(r, values, k))
                worksheet_write_number(ws, row, lxw_col_t(k), *v, number[pass][size_t(k)]);
            else
                worksheet_write_string(ws, row, lxw_col_t(k),
                                       SweepCellText(r, values, columns, k)
                                           .replace(QLatin1Char('|'), QLatin1Char(' '))
                                           .toUtf8()
                                           .constData(),
                                       text[pass][size_t(k)]);
        }
        ++row;
    }
    // The header row and the columns of the swept settings stay in view while scrolling.
    worksheet_freeze_panes(ws, 1, lxw_col_t(runner.settings().size()));
    // With no ready rows, row is still 1 and the filter covers the header row alone.
    worksheet_autofilter(ws, 0, 0, row > 1 ? row - 1 : 0, lxw_col_t(columns.size() - 1));
}

} // namespace

ExportFailure WriteSweepWorkbook(const QString &path, const SweepRunner &runner)
{
    // Standard error stays silenced until the function returns, so the library's own messages
    // never reach the user on any path.
    std::optional<LibraryOutputSilenced> silenced(std::in_place);
    if (ExportFailure f = CheckTarget(path))
        return f;
    const QString temp = TemporaryNameBeside(path);
    ExportFailure opened;
    // The workbook is written to the temporary file; on failure, opened already describes the
    // error.
    lxw_workbook *wb = NewWorkbook(temp, opened);
    if (!wb)
        return opened;
    lxw_worksheet *ws = workbook_add_worksheet(wb, "設計案の比較");
    WriteTable(wb, ws, runner);
    // --- the chart: one picture for one variable, the grids of three quantities for two
    std::vector<QByteArray> pictures; // kept until the workbook is closed
    // Charts are only made for one or two settings: one setting gives the outflow alone, two give
    // outflow, level and volume.
    if (runner.settings().size() == 1 || runner.settings().size() == 2) {
        lxw_worksheet *charts = workbook_add_worksheet(wb, "グラフ");
        std::vector<report::SweepQuantity> quantities{report::SweepQuantity::Outflow};
        if (runner.settings().size() == 2)
            quantities = {report::SweepQuantity::Outflow, report::SweepQuantity::Level,
                          report::SweepQuantity::Volume};
        lxw_row_t at = 1;
        for (report::SweepQuantity q : quantities) {
            pictures.push_back(ChartPng(runner, q));
            lxw_image_options options{};
            options.x_scale = ChartShown;
            options.y_scale = ChartShown;
            worksheet_insert_image_buffer_opt(
                charts, at, 1, reinterpret_cast<const unsigned char *>(pictures.back().constData()),
                size_t(pictures.back().size()), &options);
            // Each picture is placed 30 rows below the one before it, all in column 1.
            at += 30;
        }
    }
    // The table sheet is made the one shown when the file is opened.
    worksheet_activate(ws);
    if (ExportFailure closed = CloseWorkbook(wb, temp))
        return closed;
    // The target is replaced only after the workbook has closed without error.
    return ReplaceTarget(temp, path);
}

QString SweepWorkbookMessage(const ExportFailure &failure)
{
    // Spreadsheet errors put the text before the number, the reverse of the CSV message.
    return exporttext::XlsxError(failure.number, failure.text);
}

} // namespace ruziv
