// The report commands of the main window: the print data, the preview as a child window and its
// hand-back, printing the page on display; the installation of every report and export command.
#include "reportcommands.h"

#include "frmmain.h"
#include "prgmsgbox.h"
#include "startup.h"

#include "app/case/programfiles.h"
#include "app/report/makereport.h"
#include "app/report/ui/frmpagesetup.h"
#include "app/report/ui/frmpreview.h"
#include "app/report/ui/frmprint.h"
#include "app/report/ui/frmprintdata.h"
#include "app/report/ui/printing.h"
#include "app/report/ui/reportuitexts.h"
#include "general/message.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QShortcut>

namespace ruziv::shell {

namespace {
// F1 on a window of the report opens its help page.
void HelpKey(frmMain &m, QWidget *window, const QString &page)
{
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
    // WidgetWithChildrenShortcut lets F1 fire while the focus is on any child of window, not only
    // on window itself; the shortcut is parented to window and so goes with it.
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    // page is captured by value and m by reference; because m is the connection's context object,
    // the connection ends when the main window is destroyed.
    QObject::connect(f1, &QShortcut::activated, &m, [&m, page] { m.ShowHelp(page); });
}
} // namespace

// Parented to the main window so that Qt deletes it with that window; m refers to the same window
// for every command.
ReportCommands::ReportCommands(frmMain &main) : QObject(&main), m(main)
{
    setObjectName(QStringLiteral("ReportCommands"));
}

ReportCommands::~ReportCommands() = default;

ReportCommands *InstallReportCommands(frmMain &main)
{
    // Every hand-over lambda keeps the raw pointer r, which lives as long as main because main is
    // its parent.
    auto *r = new ReportCommands(main);
    Handovers &h = main.handovers;
    h.Preview = [r] { r->Preview(); };
    h.UnloadPreview = [r] { r->UnloadPreview(); };
    h.Print = [r] { r->Print(); };
    h.PageSetup = [r] { r->PageSetup(); };
    h.PrinterSetup = [r] { r->PrinterSetup(); };
    h.ExportCSV = [r] { r->Export(ExportKind::Csv); };
    h.ExportExcel = [r] { r->Export(ExportKind::Workbook); };
    h.ExportPDF = [r] { r->Export(ExportKind::Pdf); };
    h.ExportWord = [r] { r->Export(ExportKind::Word); };
    h.ExportSWMM = [r] { r->Export(ExportKind::Swmm); };
    return r;
}

const report::ReportDocument &ReportCommands::document() const
{
    // Before any composition, callers get an empty static document instead of nothing, so
    // pageCount can be asked at any time.
    static const report::ReportDocument none;
    return m_surface ? m_surface->document() : none;
}

bool ReportCommands::EnsurePrintData(bool force)
{
    // The existing pages are reused only when the state marks them current, a surface exists and
    // force is off; otherwise the report is composed again.
    if (m.state().PrintDataCurrent && m_surface && !force)
        return true;
    // The report is composed into a fresh surface, so a failed or cancelled composition leaves the
    // previous m_surface in place.
    auto surface = std::make_unique<report::PrintSurface>();
    PrgMsgBoxSink sink(&m);
    reportui::frmPrintData window(m.caseData(), m.results(), *surface, sink, &m);
    if (beforeCompose)
        beforeCompose(window);
    const report::ReportStatus status = window.Compose();
    // The main window's print-data state follows the outcome of this composition, success or
    // failure.
    m.SetPrintDataState(status.completed());
    if (!status.completed())
        return false;
    m_surface = std::move(surface);
    // The printer device at composition time is kept here and later handed to the print window.
    m_composedDevice = reportui::SavedPrinterSettings().DeviceName;
    // The generation lets Preview tell whether the preview already shows these pages: after the
    // third composition, a preview last given generation 2 is handed the report with false.
    ++m_generation;
    // a preview on screen shows the new pages at once (it must never hold the old ones)
    if (m_preview && m_preview->isVisible()) {
        m_preview->setReport(&m_surface->document(), false);
        m_previewGeneration = m_generation;
    }
    return true;
}

void ReportCommands::Preview()
{
    // The shiftHeld seam replaces the live keyboard query in tests; otherwise Shift held at this
    // moment forces a new composition.
    const bool shift =
        shiftHeld ? shiftHeld() : bool(QApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
    if (!EnsurePrintData(shift)) {
        // The main window is told that the preview closed also when composing failed and the
        // preview never opened.
        m.PreviewClosed();
        return;
    }
    // The preview and its MDI sub-window are created once; later calls only hand it the current
    // pages.
    if (!m_preview) {
        m_preview = new reportui::frmPreview();
        connect(m_preview, &reportui::frmPreview::statusChanged, &m, &frmMain::SetStatusText);
        connect(m_preview, &reportui::frmPreview::exited, this, &ReportCommands::previewExited);
        connect(m_preview, &reportui::frmPreview::printPageRequested, this,
                &ReportCommands::PrintPage);
        connect(m_preview, &reportui::frmPreview::helpRequested, &m,
                [this] { m.ShowHelp(QStringLiteral("preview.html")); });
        m_previewWindow = m.mdiArea()->addSubWindow(m_preview);
        m_previewWindow->setWindowTitle(QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ"));
        // the preview is left only through its own Exit
        m_previewWindow->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    }
    // The second argument is true only when the preview already showed this same composition; a
    // first show or a newer composition passes false.
    m_preview->setReport(&m_surface->document(), m_previewGeneration == m_generation);
    m_previewGeneration = m_generation;
    m_preview->show();
    m_previewWindow->showMaximized();
    // The sub-window is made active and the preview takes the focus, so keys go to the preview at
    // once.
    m.mdiArea()->setActiveSubWindow(m_previewWindow);
    m_preview->setFocus();
}

void ReportCommands::previewExited()
{
    // The sub-window is hidden, not destroyed, so the next Preview reuses it.
    if (m_previewWindow)
        m_previewWindow->hide();
    m.PreviewClosed();
    m.SetStatusText(QString());
}

void ReportCommands::UnloadPreview()
{
    if (!m_previewWindow)
        return;
    // This is read before the sub-window is removed, because the main window is told about the
    // closing only if the preview was showing.
    const bool shown = m_previewWindow->isVisible();
    m.mdiArea()->removeSubWindow(m_previewWindow);
    m_previewWindow->deleteLater(); // the preview writes its pane settings as it goes
    m_previewWindow = nullptr;
    m_preview = nullptr;
    // With -1 matching no composition, a preview created later is handed its first pages with
    // false.
    m_previewGeneration = -1;
    if (shown) {
        m.PreviewClosed();
        m.SetStatusText(QString());
    }
}

void ReportCommands::PrintPage(int page)
{
    // page is 1-based: page 0 or pageCount() + 1 returns without printing or any message.
    if (!m_surface || page < 1 || page > document().pageCount())
        return;
    QPrinter printer(QPrinter::HighResolution);
    reportui::ApplyPrinterSettings(printer, reportui::SavedPrinterSettings());
    printer.setDocName(reportui::PrintJobName(m.caseData().Initial.Titl, page, page));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // An empty saved device name counts as a failure without trying to print, because && stops
    // before PrintPages.
    const bool ok = !reportui::SavedPrinterSettings().DeviceName.isEmpty() &&
                    reportui::PrintPages(document(), printer, page, page);
    QApplication::restoreOverrideCursor();
    if (!ok)
        PrgMsgBox(reportuitext::PrintFailed(), kx::MB_ICONHAND, ProgramTitle(), &m);
}

void ReportCommands::Print()
{
    const bool shift =
        shiftHeld ? shiftHeld() : bool(QApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
    // When composing failed or was cancelled, Print returns with no print window.
    if (!EnsurePrintData(shift))
        return;
    PrgMsgBoxSink sink(&m);
    reportui::frmPrint window(document(), m.caseData().Initial.Titl, m_composedDevice, sink, &m);
    HelpKey(m, &window, QStringLiteral("print.html"));
    // centred on the main window, which takes the keys back afterwards
    window.adjustSize();
    // The dialog's centre is moved onto the main window's centre: with a frame centre of (500,400)
    // and a dialog rect centre of (150,100), the top-left goes to (350,300).
    window.move(m.frameGeometry().center() - window.rect().center());
    if (beforePrint)
        beforePrint(window);
    window.exec();
    m.activateWindow();
}

void ReportCommands::PageSetup()
{
    PrgMsgBoxSink sink(&m);
    // The page set-up window edits a copy of the case options, so Cancel leaves the case
    // untouched.
    CaseOptions options = m.caseData().Options;
    reportui::frmPageSetup window(options, FontList(), CaseTemplateFiles(), sink, &m);
    HelpKey(m, &window, QStringLiteral("page-setup.html"));
    if (beforePageSetup)
        beforePageSetup(window);
    const int answer = window.exec();
    m.activateWindow();
    if (answer != QDialog::Accepted)
        return;
    // the page set-up belongs to the case: the report is composed anew and Save offers it
    m.ApplyPageSetup(options);
}

void ReportCommands::PrinterSetup()
{
    PrgMsgBoxSink sink(&m);
    // When set, the printerDialog seam replaces the system printer dialog.
    reportui::PrinterSetup(sink, printerDialog ? printerDialog : reportui::SystemPrinterDialog(&m));
}

} // namespace ruziv::shell
