// The export commands of the main window: the file dialog with the folder and name
// remembered from the last export of that kind, the extension rules, the report composed first
// for the documents, progress in the status bar (the .docx also in a window with "中止"), the
// messages, and the question whether to open a new workbook now.
#include "reportcommands.h"

#include "frmmain.h"
#include "prgmsgbox.h"
#include "shelltexts.h"

#include "app/case/casepaths.h"
#include "app/export/csvexport.h"
#include "app/export/documentexport.h"
#include "app/export/exporttexts.h"
#include "app/export/swmmexport.h"
#include "app/export/xlsxexport.h"
#include "controls/kolvexcommondialog.h"
#include "general/disk.h"
#include "general/system.h"
#include "general/ui/commondialog.h"
#include "general/ui/msgbox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>

#include <iterator>

namespace ruziv::shell {

namespace {
struct KindText {
    const char *ext, *filter, *title;
};
// Extension, filter and dialog title of each kind.
const KindText Kinds[] = {
    {"csv", "CSV (ｶﾝﾏ区切り) (*.csv)|*.csv", "CSVﾌｧｲﾙとしてｴｸｽﾎﾟｰﾄ"},
    {"xlsx", "Excel ﾌﾞｯｸ (*.xlsx)|*.xlsx", "Excelへｴｸｽﾎﾟｰﾄ"},
    {"pdf", "PDFﾌｧｲﾙ (*.pdf)|*.pdf", "PDFﾌｧｲﾙへｴｸｽﾎﾟｰﾄ"},
    {"docx", "MS-Wordﾌｧｲﾙ (*.docx)|*.docx", "MS-Wordﾌｧｲﾙへｴｸｽﾎﾟｰﾄ"},
    {"inp", "SWMM 入力ﾌｧｲﾙ (*.inp)|*.inp", "SWMM入力ﾌｧｲﾙとしてｴｸｽﾎﾟｰﾄ"},
};
static_assert(std::size(Kinds) == ExportKindCount);

const KindText &TextOf(ExportKind kind)
{
    return Kinds[int(kind)];
}

// The export's progress in the status-bar gauge (0–100); the window repaints on every step.
// cancel, when given, is asked between steps.
class StatusObserver : public ProgressObserver {
public:
    StatusObserver(frmMain &main, QProgressDialog *dialog = nullptr) : m(main), d(dialog)
    {
        m.ShowStatusProgress(exporttext::Exporting(), 100);
    }
    ~StatusObserver() override { m.ShowStatusProgress(QString(), 0); }
    void status(const QString &text) override
    {
        m.SetStatusText(text);
        QApplication::processEvents();
    }
    void progress(int percent) override
    {
        m.SetStatusProgress(percent);
        if (d)
            d->setValue(percent);
        QApplication::processEvents();
    }
    bool cancelRequested() override
    {
        QApplication::processEvents();
        return d && d->wasCanceled();
    }

private:
    frmMain &m;
    QProgressDialog *d;
};
} // namespace

ExportDialog ReportCommands::DialogFor(ExportKind kind) const
{
    const KindText &t = TextOf(kind);
    ExportDialog d;
    d.filter = QString::fromUtf8(t.filter);
    d.defaultExt = QLatin1String(t.ext);
    d.title = QString::fromUtf8(t.title);
    const QString &last = m_last[int(kind)];
    if (!last.isEmpty()) {
        const QFileInfo f(last);
        d.folder = f.absolutePath();
        d.name = f.fileName();
        return d;
    }
    const bool named = !m.state().CaseIsUntitled && !m.state().CasePath.isEmpty();
    d.folder = m.StartFolder();
    const QString base = named ? QFileInfo(m.state().CasePath).completeBaseName()
                               : ProposedSaveName(m.state(), m.caseData());
    d.name = base.isEmpty() ? QString() : base + QLatin1Char('.') + d.defaultExt;
    return d;
}

QString ReportCommands::WithExtension(const QString &path, ExportKind kind)
{
    const QString ext = QLatin1Char('.') + QLatin1String(TextOf(kind).ext);
    const QString has = kx::SplitExtensionName(path);
    // a CSV may carry any extension of the user's; the others must carry their own
    if (kind == ExportKind::Csv ? !has.isEmpty() : has.compare(ext, Qt::CaseInsensitive) == 0)
        return path;
    return path + ext;
}

void ReportCommands::Export(ExportKind kind)
{
    const ExportDialog d = DialogFor(kind);
    QString chosen;
    if (chooseExportFile) {
        chosen = chooseExportFile(d);
    } else {
        kx::KolvexCommonDialog dialog(&m);
        dialog.InitDir = d.folder;
        dialog.FileName = d.name;
        dialog.Filter = d.filter;
        dialog.DefaultExt = d.defaultExt;
        dialog.DialogTitle = d.title;
        dialog.flags = kx::OFN_FILEMUSTEXIST | kx::OFN_OVERWRITEPROMPT;
        dialog.ShowSave();
        chosen = dialog.FileName;
    }
    if (chosen.isEmpty())
        return;
    m.NoteFolderUsed(chosen);
    chosen = WithExtension(chosen, kind);
    if (kind == ExportKind::Pdf || kind == ExportKind::Word) {
        const bool shift = shiftHeld
                               ? shiftHeld()
                               : bool(QApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
        if (!EnsurePrintData(shift))
            return;
    }
    m_last[int(kind)] = chosen;
    exportFile(kind, chosen);
}

void ReportCommands::exportFile(ExportKind kind, const QString &path)
{
    PrgMsgBoxSink sink(&m);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    switch (kind) {
    case ExportKind::Csv: {
        StatusObserver observer(m);
        ok = ExportCsv(path, m.caseData(), m.results(), sink, observer);
        break;
    }
    case ExportKind::Workbook: {
        StatusObserver observer(m);
        ok = ExportSpreadsheet(path, m.caseData(), m.results(), sink, observer);
        break;
    }
    case ExportKind::Pdf: {
        StatusObserver observer(m);
        ok = ExportPdf(path, document(), m.caseData().Initial.Titl, sink, observer);
        kx::Delay(0.1);
        break;
    }
    case ExportKind::Swmm:
        // the names' prefix from the case file's name, as ruziv-cli export makes it
        ok = ExportSwmm(path, m.caseData(), m.results(),
                        SwmmDefaultId(m.state().CaseIsUntitled ? QString() : m.state().CasePath),
                        sink);
        break;
    case ExportKind::Word: {
        // the pictures of every page take a while: a window with "中止"
        QProgressDialog progress(shelltext::WordProgress(), QStringLiteral("中止"), 0, 100, &m);
        progress.setObjectName(QStringLiteral("WordProgress"));
        progress.setWindowTitle(QString::fromUtf8(TextOf(kind).title));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        progress.setValue(0);
        StatusObserver observer(m, &progress);
        const CaseOptions &o = m.caseData().Options;
        ok = ExportWord(path, document(), QMarginsF(o.PRLftMgn, o.PRTopMgn, o.PRRgtMgn, o.PRBtmMgn),
                        sink, observer);
        break;
    }
    }
    QApplication::restoreOverrideCursor();
    if (!ok)
        return;
    kx::MsgBeep(kx::MB_ICONASTERISK);
    if (kind != ExportKind::Workbook)
        return;
    const int answer = PrgMsgBox(shelltext::OpenWorkbookQuestion(path),
                                 kx::MB_YESNO | kx::MB_ICONQUESTION, ProgramTitle(), &m);
    if (answer != kx::IDYES)
        return;
    const QUrl url = QUrl::fromLocalFile(path);
    if (!(openUrl ? openUrl(url) : QDesktopServices::openUrl(url)))
        PrgMsgBox(shelltext::NoApplicationFor(path), kx::MB_ICONEXCLAMATION, ProgramTitle(), &m);
}

} // namespace ruziv::shell
