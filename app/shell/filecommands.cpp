// The file commands of the main window: New from the template, Open, the recent files, Save,
// Save As, the question before a case is replaced, making a file the current case, the window
// placement and recent-file list in the settings store, and the clean-up at exit.
#include "frmmain.h"

#include "inputwindow.h"
#include "prgmsgbox.h"
#include "shelltexts.h"

#include "app/case/casefile.h"
#include "app/case/caselock.h"
#include "app/case/casepaths.h"
#include "app/case/cleanend.h"
#include "app/case/messages.h"
#include "app/case/programfiles.h"
#include "app/case/settings.h"
#include "app/case/workingcopy.h"
#include "controls/kolvexcommondialog.h"
#include "general/system.h"
#include "general/ui/commondialog.h"
#include "general/ui/msgbox.h"
#include "general/ui/window.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace ruziv::shell {

namespace {
const QString CaseFilterOpen = QStringLiteral("調整池ﾃﾞｰﾀﾌｧｲﾙ(*.skd)|*.skd");
const QString CaseFilterSave = QStringLiteral("調整池ﾃﾞｰﾀﾌｧｲﾙ (*.skd)|*.skd");

// Compares absolute paths without regard to case, so "C:/Data/a.skd" and "c:/data/A.SKD" count as
// one file; relative paths resolve against the current directory.
bool samePath(const QString &a, const QString &b)
{
    return QFileInfo(a).absoluteFilePath().compare(QFileInfo(b).absoluteFilePath(),
                                                   Qt::CaseInsensitive) == 0;
}
} // namespace

void frmMain::setCaptionForCase()
{
    setWindowTitle(ProgramTitle() + QStringLiteral(" - ") + BaseName(m_state.CasePath));
}

// ------------------------------------------------------------------- making a file the case

bool frmMain::AfterFileOpen(const QString &path, bool isNew)
{
    // --- input windows close first (with the question)
    if (!OpenInputWindows.isEmpty() && !CloseAllInputWindows(true))
        return false;
    // --- working copy and reading; a file that cannot be read leaves the current case as it was
    CaseData loaded;
    // The case is read into a local object, so a failed read leaves m_case and the state as they
    // were; the input windows are already closed by then.
    const OpenOutcome outcome = OpenCase(path, loaded);
    if (!outcome.ok) {
        ErrorCritical(outcome.message, this);
        return false;
    }
    // The previous working copy is removed only when it differs from the new one; removing the
    // same path would delete the file just read.
    if (!m_state.WorkingCopyPath.isEmpty() &&
        !samePath(m_state.WorkingCopyPath, outcome.workingPath))
        RemoveWorkingCopy(m_state.WorkingCopyPath);
    m_state.WorkingCopyPath = outcome.workingPath;
    // Printing is disabled for the new case, whose results are not yet valid.
    SetPrintEnabled(false);
    m_state.CasePath = path;
    m_state.CaseIdentity = outcome.identity;
    // A new case from the template takes no lock; an opened file is marked through MarkCaseOpen.
    if (isNew)
        m_state.Lock.reset(); // the case before is no longer open here; Save As marks the new one
    else
        MarkCaseOpen();
    m_state.CaseIsUntitled = isNew;
    // A file read as an earlier version must be given a name again on its next save.
    m_state.NeedsNameOnSave = !isNew && outcome.earlierVersion;
    // --- the new case
    m_state.ClearChangeFlags();
    m_state.SchemaUpgraded = outcome.SchemaUpgraded;
    setCaptionForCase();
    mainButton("AllClose")->setEnabled(true);
    menuItem("mnuWindowAllClose")->setEnabled(true);
    // The results of the earlier case are dropped and marked invalid, so nothing computed for it
    // carries over.
    m_case = std::move(loaded); // the upstream ponds' headers were read with it
    m_results = CalcResults{};
    m_state.ResultsValid = false;
    // the facility type first; then validity has the last word: with invalid initial data only
    // the initial-data window can be opened
    InputToolbarButtonEnabled();
    afterFileOpenEnabling();
    // The temporary file of an untitled case stays out of the recent-file list.
    if (!m_state.CaseIsUntitled) {
        m_state.RecentFiles = AddRecentFile(m_state.RecentFiles, path);
        ShowRecentFiles();
    }
    // --- reopen the window that had the focus last
    const QString last = m_case.Control.LastInputData;
    // The last window is reopened only when its toolbar button exists and is enabled; otherwise
    // the initial-data window "Shoki" opens.
    QAction *button = itb.value(last);
    DataFormOpen(button && button->isEnabled() ? last : QStringLiteral("Shoki"));
    return true;
}

void frmMain::MarkCaseOpen()
{
    m_state.Lock.reset(); // the mark of the case before goes first (it may be the same file)
    // With no other holder, the case is locked straight away below.
    if (const auto holder = CaseLockedByOther(m_state.CasePath)) {
        const QString lockFile = QDir::toNativeSeparators(holder->lockPath);
        // a holder that cannot be confirmed may be long gone: the user may break its lock
        const bool breakIt =
            !holder->confirmed &&
            PrgMsgBox(m_state.CasePath + casetext::OpenAnywayQuestion(holder->user, holder->host,
                                                                      holder->pid, lockFile),
                      kx::MB_YESNO | kx::MB_ICONEXCLAMATION | kx::MB_DEFBUTTON2, ProgramTitle(),
                      this) == kx::IDYES;
        // A confirmed holder is never asked about; answering No, or a lock that cannot be broken,
        // leaves the case open without a lock of this program.
        if (!breakIt || !BreakCaseLock(m_state.CasePath)) {
            // The open-elsewhere message is shown only for a confirmed holder; an unconfirmed lock
            // the user declined to break passes silently.
            if (holder->confirmed)
                PrgMsgBox(m_state.CasePath + casetext::OpenedElsewhere(holder->user, holder->host,
                                                                       holder->pid, lockFile),
                          kx::MB_OK | kx::MB_ICONEXCLAMATION, ProgramTitle(), this);
            return;
        }
    }
    m_state.Lock = std::make_shared<CaseLock>();
    m_state.Lock->acquire(m_state.CasePath);
}

WriteStatus frmMain::PutWorkingCopyInPlace(const QString &target, bool checkIdentity)
{
    // Without checkIdentity a null identity is passed, so the target is replaced whatever it now
    // holds.
    WriteStatus status = ReplaceFileSafely(m_state.WorkingCopyPath, target,
                                           checkIdentity ? &m_state.CaseIdentity : nullptr);
    // Status 0 is success; the identity is read again from the written file, so the next save
    // compares against it.
    if (status == 0)
        m_state.CaseIdentity = IdentityOf(target);
    return status;
}

int frmMain::AskToSave(const QString &why)
{
    return PrgMsgBox(shelltext::SaveQuestion(BaseName(m_state.CasePath), why),
                     kx::MB_YESNOCANCEL | kx::MB_ICONEXCLAMATION, ProgramTitle(), this);
}

bool frmMain::ConfirmSaveChanges()
{
    // The input windows first put their edits into the case; a window that refuses ends the
    // question with false.
    if (!ApplyAllInputWindows())
        return false;
    if (!m_state.CaseChanged() && !m_state.SchemaUpgraded)
        return true;
    // With both a content change and a schema upgrade, the content reason is given.
    const int answer = AskToSave(m_state.CaseChanged() ? shelltext::WhyContentChanged()
                                                       : shelltext::WhySchemaUpgraded());
    if (answer == kx::IDCANCEL)
        return false;
    if (answer == kx::IDYES) {
        // Yes saves; a cancelled or failed save, including a cancelled Save As dialog, returns
        // false so that the caller stops.
        FileSave();
        return !m_state.SaveAsCancelled;
    }
    return true;
}

// ------------------------------------------------------------------- New, Open, recent files

void frmMain::FileNew()
{
    if (!ConfirmSaveChanges())
        return;
    // the user's template when there is one, else the one that comes with the program
    const TemplateFiles templates = CaseTemplateFiles();
    // A missing template is reported with the folder of the shipped one.
    const QString blank = TemplateToRead(templates);
    if (!IsRegularFile(blank)) {
        ErrorCritical(shelltext::TemplateMissing(QFileInfo(templates.shipped).absolutePath()),
                      this);
        return;
    }
    const QString target = QDir(kx::GetTempPath()).filePath(QStringLiteral("NewData.skd"));
    // QFile::copy does not overwrite an existing file, so a leftover NewData.skd is removed first.
    QFile::remove(target);
    QFile copy(blank);
    QFile check(target);
    // The copy is opened for reading to confirm it is there; the code reported comes from the copy
    // when that failed, else from the check.
    if (!copy.copy(target) || !check.open(QIODevice::ReadOnly)) {
        const int error =
            copy.error() != QFileDevice::NoError ? int(copy.error()) : int(check.error());
        ErrorCritical(shelltext::NewFileFailed(error), this);
        return;
    }
    check.close();
    RemoveOnInterrupt(target);
    if (AfterFileOpen(target, true))
        DataFormOpen(QStringLiteral("Shoki"));
}

QString frmMain::StartFolder() const
{
    const bool named = !m_state.CaseIsUntitled && !m_state.CasePath.isEmpty();
    return DialogStartFolder(m_state.LastFolder,
                             named ? QFileInfo(m_state.CasePath).absolutePath() : QString());
}

void frmMain::NoteFolderUsed(const QString &chosenFile)
{
    // An empty name, as from a cancelled dialog, leaves the remembered folder as it was.
    if (!chosenFile.isEmpty())
        m_state.LastFolder = QFileInfo(chosenFile).absolutePath();
}

void frmMain::FileOpen()
{
    if (!ConfirmSaveChanges())
        return;
    QString name;
    if (chooseOpenFile) {
        name = chooseOpenFile();
    } else {
        kx::KolvexCommonDialog dialog(this);
        dialog.InitDir = StartFolder();
        dialog.Filter = CaseFilterOpen;
        dialog.flags = kx::OFN_HIDEREADONLY;
        dialog.FileName.clear();
        dialog.ShowOpen();
        name = dialog.FileName;
    }
    if (name.isEmpty())
        return;
    NoteFolderUsed(name);
    AfterFileOpen(name, false);
}

void frmMain::OpenRecentFile(int index)
{
    // An index outside the list ends before the save question is asked.
    if (index < 0 || index >= m_state.RecentFiles.size() || !ConfirmSaveChanges())
        return;
    AfterFileOpen(m_state.RecentFiles[index], false);
}

void frmMain::ShowRecentFiles()
{
    bool any = false;
    // All RecentFileCount items are hidden first, so entries left over from a longer list do not
    // stay visible.
    for (int i = 0; i < RecentFileCount; ++i) {
        QAction *item = mru[i];
        item->setVisible(false);
        if (i < m_state.RecentFiles.size() && !m_state.RecentFiles[i].isEmpty()) {
            // Captions are numbered from 1.
            item->setText(RecentFileCaption(i + 1, m_state.RecentFiles[i], DefaultDataFolder()));
            item->setVisible(true);
            any = true;
        }
    }
    // The separator shows only when at least one entry is visible.
    mruSeparator->setVisible(any);
}

void frmMain::LoadRecentFiles()
{
    m_state.RecentFiles.clear();
    // Empty and repeated entries are dropped and at most RecentFileCount kept, in stored order:
    // "a", "", "a", "b" gives "a", "b".
    for (const QString &entry : settings::RecentFiles())
        if (!entry.isEmpty() && !m_state.RecentFiles.contains(entry) &&
            m_state.RecentFiles.size() < RecentFileCount)
            m_state.RecentFiles << entry;
    ShowRecentFiles();
}

void frmMain::SaveRecentFiles()
{
    settings::SetRecentFiles(m_state.RecentFiles, RecentFileCount);
}

// ------------------------------------------------------------------- Save, Save As

void frmMain::FileSave()
{
    // SaveAsCancelled reports the outcome to the caller (ConfirmSaveChanges reads it); it starts
    // false and each failing path sets it.
    m_state.SaveAsCancelled = false;
    if (!ApplyForSave()) {
        m_state.SaveAsCancelled = true;
        return;
    }
    // An untitled case, or one read as an earlier version, goes through Save As to get a name.
    if (m_state.CaseIsUntitled || m_state.NeedsNameOnSave) {
        windowsAppliedForSave = true; // the windows have been asked already
        FileSaveAs();
        windowsAppliedForSave = false;
        return;
    }
    // The case is written to the working copy and then put in place; a failed write counts as EIO.
    WriteStatus status = SaveCase(m_state.WorkingCopyPath, m_case) ? 0 : EIO;
    if (!status)
        status = PutWorkingCopyInPlace(m_state.CasePath, true);
    // ESTALE is taken to mean that the file on disk no longer matches the identity read at
    // opening.
    if (status == ESTALE) {
        // changed on disk since it was read: overwrite, save under another name, or cancel
        const int answer =
            PrgMsgBox(m_state.CasePath + casetext::ChangedOnDiskQuestion(),
                      kx::MB_YESNOCANCEL | kx::MB_ICONEXCLAMATION, ProgramTitle(), this);
        if (answer == kx::IDNO) {
            FileSaveAs();
            return;
        }
        if (answer != kx::IDYES) {
            m_state.SaveAsCancelled = true;
            return;
        }
        // Yes overwrites, this time without the identity check.
        status = PutWorkingCopyInPlace(m_state.CasePath, false);
    }
    // Any other nonzero status reports its cause and leaves the change flags set.
    if (status) {
        ErrorCritical(shelltext::CannotSave(m_state.CasePath) +
                          WriteFailureCause(status, m_state.CasePath),
                      this);
        m_state.SaveAsCancelled = true;
        return;
    }
    m_state.ClearChangeFlags();
    keepRefusedChanged();
}

void frmMain::FileSaveAs()
{
    // Coming from FileSave, the windows have already been applied, so they are not asked twice.
    if (!windowsAppliedForSave && !ApplyForSave()) {
        m_state.SaveAsCancelled = true;
        return;
    }
    const QString proposed = ProposedSaveName(m_state, m_case);
    const QString folder = StartFolder();
    kx::MsgBeep(kx::MB_ICONASTERISK);
    QString chosen;
    if (chooseSaveFile) {
        chosen = chooseSaveFile(folder, proposed);
    } else {
        kx::KolvexCommonDialog dialog(this);
        dialog.InitDir = folder;
        dialog.Filter = CaseFilterSave;
        dialog.flags = kx::OFN_FILEMUSTEXIST | kx::OFN_OVERWRITEPROMPT;
        dialog.DefaultExt = QStringLiteral("skd");
        dialog.FileName = proposed;
        dialog.ShowSave();
        chosen = dialog.FileName;
    }
    if (chosen.isEmpty()) {
        m_state.SaveAsCancelled = true;
        return;
    }
    NoteFolderUsed(chosen);
    chosen = WithCaseExtension(chosen);
    // Choosing the working copy's own path skips both the write and the replacement.
    if (!samePath(chosen, m_state.WorkingCopyPath)) {
        WriteStatus status =
            SaveCase(m_state.WorkingCopyPath, m_case, m_state.CaseIsUntitled) ? 0 : EIO;
        if (!status)
            status = PutWorkingCopyInPlace(chosen, false);
        if (status) {
            ErrorCritical(shelltext::CannotSave(chosen) + WriteFailureCause(status, chosen), this);
            m_state.SaveAsCancelled = true;
            return;
        }
    }
    m_state.ClearChangeFlags();
    keepRefusedChanged();
    // An untitled case, or one with a window that refused, stays open as it is under the new name;
    // an untitled case's temporary file is deleted.
    if (m_state.CaseIsUntitled || !refusedOnSave.isEmpty()) {
        // the saved file is the case (a refused window stays open with its edits)
        if (m_state.CaseIsUntitled)
            QFile::remove(m_state.CasePath);
        m_state.CaseIsUntitled = false;
        m_state.NeedsNameOnSave = false;
        m_state.CasePath = chosen;
        MarkCaseOpen();
        setCaptionForCase();
        m_state.RecentFiles = AddRecentFile(m_state.RecentFiles, chosen);
        ShowRecentFiles();
    } else {
        // Otherwise the saved file is opened afresh, which closes the input windows and reads the
        // case back.
        AfterFileOpen(chosen, false);
    }
    // Cleared at the end, since every failing path has returned before this.
    m_state.SaveAsCancelled = false;
}

// ------------------------------------------------------------------- placement and clean-up

void frmMain::RestorePlacement()
{
    // The store keeps twips; dividing by twips per pixel gives pixels, e.g. 14400 twips at 15 per
    // pixel is 960 pixels.
    const double tx = kx::TwipsPerPixelX(this), ty = kx::TwipsPerPixelY(this);
    const QRect twips = settings::MainWindowRect();
    resize(int(twips.width() / tx), int(twips.height() / ty));
    move(int(twips.left() / tx), int(twips.top() / ty));
    // A stored state of 2 maximizes the window after the rectangle is applied.
    if (settings::MainWindowState() == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void frmMain::SavePlacement()
{
    const double tx = kx::TwipsPerPixelX(this), ty = kx::TwipsPerPixelY(this);
    // 1 for minimized, 2 for maximized, 0 otherwise.
    const int stateCode = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    const QRect g = frameGeometry();
    // The position is taken from the frame, while the size is the widget's own width and height;
    // both are converted to twips.
    const QRect twips(int(g.x() * tx), int(g.y() * ty), int(width() * tx), int(height() * ty));
    const PlacementValues v = PlacementToStore(stateCode, twips);
    // PlacementToStore decides separately whether the state and the rectangle are written.
    if (v.storeState)
        settings::SetMainWindowState(v.state);
    if (!v.storeGeometry)
        return;
    settings::SetMainWindowRect(QRect(v.left, v.top, v.width, v.height));
}

void frmMain::unloadCleanUp()
{
    SavePlacement();
    SaveRecentFiles();
    // The lock is released before the working copy is removed.
    m_state.Lock.reset();
    RemoveWorkingCopy(m_state.WorkingCopyPath);
    // An untitled case lives in a temporary file, which is deleted at exit.
    if (m_state.CaseIsUntitled && !m_state.CasePath.isEmpty())
        QFile::remove(m_state.CasePath);
    RemoveOldWorkingCopies(2);
}

} // namespace ruziv::shell
