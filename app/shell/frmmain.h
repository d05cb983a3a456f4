// frmMain: the main window. A multiple-document frame for the input windows with the menus, the
// main and input toolbars and the status bar; owns the open case, its run state and the enabling
// of every command. The file commands, the calculation command and the status-bar services live
// in files of their own (filecommands.cpp, calccommand.cpp, statusservices.cpp).
#pragma once

#include "app/calc/checks.h"
#include "app/calc/sweep.h"
#include "app/case/calcresults.h"
#include "app/case/casedata.h"
#include "runstate.h"

#include <QHash>
#include <QList>
#include <QMainWindow>

#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QToolBar;

namespace ruziv::calcui {
class frmSweep;
}

namespace ruziv::shell {

class InputWindow;
struct CaseNotice;
struct InputWindowEntry;

// Commands handed over to other windows (preview, print, page setup, exports, 比例計算). An
// empty one tells the user that the command is not available in this build.
struct Handovers {
    std::function<void()> Preview, Print, PrinterSetup, PageSetup, ExportExcel, ExportCSV,
        ExportPDF, ExportWord, ExportSWMM, ProportionalFill;
    // Unloads the preview window (when the report is withdrawn).
    std::function<void()> UnloadPreview;
};

// The main window is also what the checks before calculation ask of the input windows.
class frmMain : public QMainWindow, public CheckWindows {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // --- the open case, its results and run state: read by every window, changed only through
    //     the door below
    const CaseData &caseData() const { return m_case; }
    const CalcResults &results() const { return m_results; }
    const RunState &state() const { return m_state; }
    Handovers handovers;
    // Part of the grid framework: true while a grid cell editor is open.
    std::function<bool()> IsGridCellEditing;
    // The file dialogs (tests replace them): the chosen path, "" when cancelled.
    std::function<QString()> chooseOpenFile;
    std::function<QString(const QString &folder, const QString &proposed)> chooseSaveFile;

    // --- the one door into the case. Each way in below ends in one place that replaces the
    //     case, sets the change flag, withdraws what the change makes stale and tells every open
    //     window once what changed (InputWindow::CaseChanged).
    // A window's values stored (an input window, the options): its change flag (the options'
    // only when a case option differs); then, as the window table says for the Tag, the results,
    // the prepared report and the stored result table are withdrawn and the commands refreshed,
    // or only the prepared report goes out of date (graph settings).
    void ApplyToCase(const QString &tag, const CaseData &draft);
    // The page set-up of the report: the case's page options and their change flag; the report is
    // composed anew, the results stay.
    void ApplyPageSetup(const CaseOptions &options);
    // The window of this Tag (toolbar key) had the focus last: kept in the case's control record.
    void NoteLastInputWindow(const QString &tag);

    // --- run-state flags the windows report
    // An input window's change flag (set while typing, put back by Cancel).
    void SetWindowChanged(const QString &tag, bool changed);
    // A window has shown an error balloon (the checks before calculation ask).
    void NoteErrorTipShown(bool shown = true) { m_state.ErrorTipShown = shown; }
    // The prepared report pages: composed (current) or failed.
    void SetPrintDataState(bool current);

    // --- input windows
    void DataFormOpen(const QString &tag);
    void InputToolbarButtonUpDown(const QString &key, bool pressed, const QString &menuKey = {});
    void ChildFormUnload(InputWindow *form, const QString &menuKey, bool changed);
    void SetLoadLocation(QMdiSubWindow *form);
    void ResizeAllInputWindow(Qt::WindowStates state);
    bool CloseAllInputWindows(bool ask);
    bool ApplyAllInputWindows();
    // Before Save and Save As: every open window applies its pending edits; when some refuse
    // (their balloon shown), asks whether to save what the others applied. True to save; the
    // refused windows stay open with their edits and their change flags.
    bool ApplyForSave();
    bool AnyPendingUpdate() const;
    // "データは変更されています。 ||データを更新しますか？" with Yes/No/Cancel; the answer.
    int AskToUpdatePendingEdits();
    InputWindow *openInputWindow(const QString &tag) const;
    int openInputWindowCount() const { return int(OpenInputWindows.size()); }
    // Whether the input window of that name (its Tag) is open.
    bool IsInputWindowOpen(const QString &name) const { return OpenInputWindows.contains(name); }

    // --- enabling
    void CheckValidDataMenu();
    void InputToolbarButtonEnabled();
    void MenuToolbarEnabled(bool enable);
    void SetPrintEnabled(bool enable);
    void afterFileOpenEnabling();

    // --- file commands (filecommands.cpp)
    bool AfterFileOpen(const QString &path, bool isNew);
    bool ConfirmSaveChanges();
    // "ﾌｧｲﾙ ‘name’" + why + "||変更を保存しますか？" with Yes/No/Cancel; the answer.
    int AskToSave(const QString &why);
    // Marks the open case file as in use (its lock file), or says who else has it open.
    void MarkCaseOpen();
    // Saves the working copy over target (checking first that the case file is still the one read,
    // when checkIdentity); 0 or the errno of the failure.
    WriteStatus PutWorkingCopyInPlace(const QString &target, bool checkIdentity);
    // The folder a file dialog starts in (the last one used, beside the case, the data folder,
    // the documents folder), and the note of the file a dialog gave.
    QString StartFolder() const;
    void NoteFolderUsed(const QString &chosenFile);
    void FileNew();
    void FileOpen();
    void FileSave();
    void FileSaveAs();
    void OpenRecentFile(int index);
    void ShowRecentFiles();
    void LoadRecentFiles();
    void SaveRecentFiles();
    void RestorePlacement();
    void SavePlacement();

    // --- calculation (calccommand.cpp)
    void Calculate(bool skipChecks = false);
    // Pending edits, then the checks before calculation; true to calculate. With skipChecks
    // (Shift+Ctrl) a failing check shows nothing and the calculation goes ahead.
    bool PrepareCalculation(bool skipChecks);
    // What the checks ask of the input windows: the pending edits are applied (after the
    // question) or dropped; a failure opens the window of its group and is shown at the field,
    // or, when that window cannot show it, in the program's message box owned by this window.
    bool applyPendingEdits() override;
    void showFailure(CheckGroup group, const CheckResult &failure) override;
    // The calculation window's hold (ms); tests shorten it.
    int calcHoldMs = 1500;

    // --- design variants (sweepcommand.cpp)
    // 設計案の比較: the window on the open case; an adopted variant comes in through the door.
    void CompareVariants();
    // The values of a variant written into the case (the input windows close first, asking about
    // pending edits): the change flag of each window whose values they are, results withdrawn,
    // the open windows told. False when an input window stayed open.
    bool AdoptVariant(const std::vector<SweepSetting> &settings, const std::vector<double> &values);
    // Seams for tests: the window before it runs modally, its export file dialog.
    std::function<void(calcui::frmSweep &)> beforeSweepWindow;
    std::function<QString(const QString &filter, const QString &extension, const QString &proposed)>
        chooseSweepExportFile;

    // --- status bar (statusservices.cpp)
    void SetStatusText(const QString &text);
    void ShowStatusProgress(const QString &text, int max);
    void StepStatusProgress();
    void SetStatusProgress(int value);
    QString statusText() const;
    QProgressBar *statusProgress() const { return progressBar; }

    // The preview window has closed: toolbars, close box and input windows come back.
    void PreviewClosed();

    // --- help
    void ShowHelp(const QString &page = {});

    // Menu items by name ("mnuFileSave") and toolbar buttons by key ("Save", "Shoki2"); a name
    // that does not exist throws std::out_of_range naming it.
    QAction *menuItem(const QString &name) const;
    QAction *mainButton(const QString &key) const;
    QAction *inputButton(const QString &key) const;
    QToolBar *inputToolbar() const { return inputBar; }
    QMdiArea *mdiArea() const { return mdi; }
    QList<QAction *> recentFileItems() const { return mru; }
    QAction *recentSeparator() const { return mruSeparator; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend struct MainWindowTestAccess; // tests set a case up without the windows

    // What a change of the case makes stale: the results (with the report), the report only, or
    // nothing (graph scales derived from the results just calculated).
    enum class Stale { Results, ReportPages, Nothing };
    // The door itself: the case replaced, the stale withdrawn, the open windows told; no event
    // is handled in between.
    void changeCase(const CaseData &next, const CaseNotice &notice, Stale stale);
    // Results, prepared report and stored result table withdrawn; print commands off.
    void withdrawResults();
    // Every open input window hears the notice once (a window may close on hearing it).
    void tellWindows(const CaseNotice &notice);

    CaseData m_case;
    CalcResults m_results;
    RunState m_state;

    void buildMenus();
    void buildToolbars();
    void buildStatusBar();
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption,
                     const QKeySequence &shortcut, bool enabled, void (frmMain::*slot)());
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption,
                     const QKeySequence &shortcut, bool enabled, std::function<void()> slot);
    // Runs a command unless a grid cell is being edited (then beeps).
    std::function<void()> guarded(std::function<void()> command);
    void runHandover(const std::function<void()> &handover);
    void updateWindowMenu();
    void onSubWindowActivated(QMdiSubWindow *window);
    void setCaptionForCase();
    bool queryClose();
    void unloadCleanUp();
    void inputButtonClicked(const QString &key);
    // Opens a modal window of the table (the options window) and shows failure in it when
    // given; false when no real window is registered for it.
    bool openModalWindow(const InputWindowEntry &entry, const CheckResult *failure);
    // A check failure that no window could show, in the program's message box owned by this.
    void showFailureMessage(const CheckResult &failure);
    void Preview();
    // Saved while these windows kept edits their checks refused: they stay changed.
    void keepRefusedChanged();
    QStringList refusedOnSave;
    bool windowsAppliedForSave = false; // Save hands over to Save As
    bool previewShown = false;
    bool inputBarWasVisible = false;

    QMdiArea *mdi = nullptr;
    QHash<QString, QAction *> mnu;
    QHash<QString, QAction *> tb;
    QHash<QString, QAction *> itb;
    QToolBar *mainBar = nullptr;
    QToolBar *inputBar = nullptr;
    QList<QAction *> mru;
    QAction *mruSeparator = nullptr;
    QHash<QString, QMdiSubWindow *> OpenInputWindows;
    QLabel *panelPrompt = nullptr, *panelCaps = nullptr, *panelNum = nullptr;
    QProgressBar *progressBar = nullptr;
    QList<QAction *> rememberedMenu, rememberedMain, rememberedInput;
};

} // namespace ruziv::shell
