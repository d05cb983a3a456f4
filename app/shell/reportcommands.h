// The report and export commands of the main window: composing the report with the print-data
// window when its pages are not current, the preview as a child window, printing, page and
// printer set-up, and the exports (CSV, workbook, PDF, word processor, SWMM input) with their file
// dialogs, remembered names, status-bar progress and messages. Installed into frmMain's
// hand-overs.
#pragma once

#include "app/report/page.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QMdiSubWindow;
class QPrinter;

namespace ruziv::report {
class PrintSurface;
}
namespace ruziv::reportui {
class frmPageSetup;
class frmPreview;
class frmPrint;
class frmPrintData;
} // namespace ruziv::reportui

namespace ruziv::shell {

class frmMain;

// What an export asks of its file dialog.
struct ExportDialog {
    QString folder, name, filter, defaultExt, title;
};

enum class ExportKind { Csv, Workbook, Pdf, Word, Swmm };
constexpr int ExportKindCount = 5;

class ReportCommands : public QObject {
    Q_OBJECT
public:
    explicit ReportCommands(frmMain &main);
    ~ReportCommands() override;

    // Composes the report with the print-data window when its pages are not current or force
    // (Shift held); false when composing failed or was cancelled.
    bool EnsurePrintData(bool force);
    const report::ReportDocument &document() const;

    // --- commands
    void Preview();
    void UnloadPreview();
    void Print();
    void PrintPage(int page);
    void PageSetup();
    void PrinterSetup();
    void Export(ExportKind kind);

    reportui::frmPreview *preview() const { return m_preview; }

    // --- seams for tests: the file dialog (the chosen path, "" = cancelled), the desktop's
    //     opening of a file, Shift held, and a hook on the print-data window before it composes.
    std::function<QString(const ExportDialog &)> chooseExportFile;
    std::function<bool(const QUrl &)> openUrl;
    std::function<bool()> shiftHeld;
    std::function<void(reportui::frmPrintData &)> beforeCompose;
    std::function<void(reportui::frmPrint &)> beforePrint;
    std::function<void(reportui::frmPageSetup &)> beforePageSetup;
    std::function<bool(QPrinter &)> printerDialog;

    // The dialog an export asks (folders and names remembered in this run).
    ExportDialog DialogFor(ExportKind kind) const;
    // The chosen name with the kind's extension (appended when missing, any letter case kept).
    static QString WithExtension(const QString &path, ExportKind kind);

private:
    void exportFile(ExportKind kind, const QString &path);
    void previewExited();

    frmMain &m;
    std::unique_ptr<report::PrintSurface> m_surface;
    int m_generation = 0;         // counts compositions
    int m_previewGeneration = -1; // the composition the preview shows
    reportui::frmPreview *m_preview = nullptr;
    QMdiSubWindow *m_previewWindow = nullptr;
    QString m_last[ExportKindCount]; // the last path of each export kind
    QString m_composedDevice;        // the printer the report was composed for
};

// Creates the commands (owned by main) and sets main's hand-overs to them.
ReportCommands *InstallReportCommands(frmMain &main);

} // namespace ruziv::shell
