// Printing: the settings of the run, page sizes, the printer probe and the printing of a range.
#include "printing.h"

#include "app/report/painter.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace ruziv::reportui {

namespace {
struct SizeCode {
    int code;
    QPageSize::PageSizeId id;
};
// Codes and Qt sizes are each unique here, so each lookup matches at most one row; codes without a
// row, such as papersize::A4Small, have no Qt size.
constexpr SizeCode SizeCodes[] = {
    {1, QPageSize::Letter},    {3, QPageSize::Tabloid}, {5, QPageSize::Legal},
    {7, QPageSize::Executive}, {8, QPageSize::A3},      {papersize::A4, QPageSize::A4},
    {11, QPageSize::A5},       {12, QPageSize::JisB4},  {13, QPageSize::JisB5},
    {20, QPageSize::Comm10E},  {27, QPageSize::DLE},    {28, QPageSize::C5E},
    {43, QPageSize::Postcard},
};
} // namespace

PrinterSettings &SavedPrinterSettings()
{
    static PrinterSettings s;
    return s;
}

// Defaults are portrait A4; only the device comes from the system, and it is empty when there is
// no default printer.
void RecordPrinterAtStartUp()
{
    PrinterSettings s;
    s.DeviceName = QPrinterInfo::defaultPrinterName();
    SavedPrinterSettings() = s;
}

int PaperSizeCode(const QPrinter &printer)
{
    const QPageSize::PageSizeId id = printer.pageLayout().pageSize().id();
    for (const SizeCode &s : SizeCodes)
        if (s.id == id)
            return s.code;
    // Any size without a row yields papersize::Unknown, and an A4 sheet always reads back as 9.
    return papersize::Unknown;
}

void ApplyPrinterSettings(QPrinter &printer, const PrinterSettings &s)
{
    // An empty or unknown device name leaves the printer's device as it was.
    if (!s.DeviceName.isEmpty() && !QPrinterInfo::printerInfo(s.DeviceName).isNull())
        printer.setPrinterName(s.DeviceName);
    // A code without a row leaves the page size unchanged.
    for (const SizeCode &c : SizeCodes)
        if (c.code == s.PaperSize)
            printer.setPageSize(QPageSize(c.id));
    printer.setPageOrientation(s.Orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setFullPage(true);
}

PrinterSettings SettingsOfPrinter(const QPrinter &printer)
{
    PrinterSettings s;
    s.DeviceName = printer.printerName();
    s.Orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
    s.PaperSize = PaperSizeCode(printer);
    return s;
}

PrinterAbilities ProbePrinter(const QString &deviceName)
{
    PrinterAbilities a;
    const QPrinterInfo info = QPrinterInfo::printerInfo(deviceName);
    if (info.isNull())
        return a;
    QPrinter probe(info, QPrinter::HighResolution);
    // Two copies are asked for and read back; an unknown name, or a count that does not stay at 2,
    // leaves copies false, and collate with it.
    probe.setCopyCount(2);
    a.copies = probe.copyCount() == 2;
    a.collate = a.copies && probe.supportsMultipleCopies();
    return a;
}

QString PrintJobName(const QString &title, int first, int last)
{
    return title + QStringLiteral(" P.") + QString::number(first) + QStringLiteral("- P.") +
           QString::number(last);
}

bool PrintPages(const report::ReportDocument &doc, QPrinter &printer, int first, int last)
{
    // First 0 and last 9 on a 4-page document print pages 1 to 4; a range wholly outside the
    // document returns false before the painter begins.
    first = std::max(1, first);
    last = std::min(last, doc.pageCount());
    if (first > last)
        return false;
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // the sheet's own origin: the printer's page rectangle at full page
    const double scale = printer.resolution() / 1440.0;
    for (int p = first; p <= last; ++p) {
        // A new sheet comes before every page but the first; if it fails, the painter is ended and
        // the remaining pages are skipped.
        if (p > first && !printer.newPage()) {
            painter.end();
            return false;
        }
        // At 600 dpi the scale is 600 / 1440 ≈ 0.417; page p is pages[p - 1].
        report::paintPage(painter, doc.pages[size_t(p - 1)], scale);
    }
    return painter.end();
}

} // namespace ruziv::reportui
