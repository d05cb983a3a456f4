// Printing the composed report through Qt's printer support (CUPS): the saved printer settings
// of the run (device, paper bin, orientation, paper size in the old numbering: 9 = A4, 0 =
// portrait), their application to a printer, the probe of what a printer can do, and the pages
// of a range painted by the same page painter as the preview.
#pragma once

#include "app/report/page.h"

#include <QString>

class QPrinter;

namespace ruziv::reportui {

// Paper size codes of the settings (the old numbering).
namespace papersize {
constexpr int A4 = 9;
constexpr int A4Small = 10;  // A4 with wider margins: an A4 sheet all the same
constexpr int Unknown = 256; // this and above: a size the system does not know
} // namespace papersize

struct PrinterSettings {
    QString DeviceName;  // "" = no printer installed
    int Orientation = 0; // 0 portrait, 1 landscape
    int PaperSize = papersize::A4;
};

// The settings of this run: recorded at start-up from the default printer with A4 portrait.
PrinterSettings &SavedPrinterSettings();
void RecordPrinterAtStartUp();

// Paper size codes of the settings ↔ Qt's page sizes.
int PaperSizeCode(const QPrinter &printer);
// Applies settings to printer, skipping what it does not accept.
void ApplyPrinterSettings(QPrinter &printer, const PrinterSettings &s);
PrinterSettings SettingsOfPrinter(const QPrinter &printer);

// What the printer can do: print several copies itself, collate them.
struct PrinterAbilities {
    bool copies = false;
    bool collate = false;
};
PrinterAbilities ProbePrinter(const QString &deviceName);

// The print job's name: title + " P." + first + "- P." + last.
QString PrintJobName(const QString &title, int first, int last);

// Prints pages first … last (1-based) of doc on printer (already set up); false when the
// printer could not be opened or a page failed.
bool PrintPages(const report::ReportDocument &doc, QPrinter &printer, int first, int last);

} // namespace ruziv::reportui
