// The main window as a user meets it: the commands after start, New, Open, an edit and a
// calculation; the save questions on New, Open and closing; Save As; recent files; placement.
#include "shellfixture.h"

#include "app/case/casefile.h"
#include "app/case/caselock.h"
#include "app/case/settings.h"
#include "app/case/workingcopy.h"
#include "app/shell/frmmain.h"
#include "app/shell/helpwindow.h"
#include "app/shell/inputwindow.h"
#include "app/shell/windowtable.h"
#include "general/message.h"
#include "general/registry.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QTest>
#include <QToolBar>

#include <cerrno>

using namespace ruziv;
using namespace ruziv::shell;
using ruziv::test::MessageScript;

namespace {
// An input window with edits that are pending and either pass or fail its checks; it shows a
// failure of the checks before calculation at its field (here: records it).
class DraftWindow : public InputWindow {
public:
    // Holds the fixed outcome that applyPending reports; pending starts true, so frmMain sees
    // unapplied edits until DisableUpdate runs or a test clears the flag.
    DraftWindow(const QString &tag, bool pass) : InputWindow(tag), passes(pass) {}
    // Returning false makes frmMain treat this window's edits as failing their check, which is the
    // refusal the refusing-window test drives through Save, Save As and closing.
    bool applyPending() override { return passes; }
    // The question about changed data before calculating appears only while this returns true; a
    // test can re-arm it by setting pending again.
    bool AnyPendingUpdate() const override { return pending; }
    // Only records the request to apply; pending is left as it is, so a test can tell a Yes answer
    // (updated true) from a No answer (pending cleared).
    void RunUpdate() override { updated = true; }
    // A No answer before calculating ends here: the edits stay unapplied and the window stops
    // reporting them as pending.
    void DisableUpdate() override { pending = false; }
    // Records the field and returns true; the failing-check test pairs this with no message box,
    // while a placeholder window instead yields one message owned by the main window.
    bool ShowCheckFailure(const CheckResult &failure) override
    {
        shownField = failure.field;
        return true;
    }
    // Public so a test can read or reset the flags after casting the result of openInputWindow;
    // shownField stays 0 until a check failure is shown.
    bool passes;
    bool pending = true;
    bool updated = false;
    int shownField = 0;
};

// Registers draft windows for the given Tags (all child windows when empty) until destroyed.
struct DraftWindows {
    // With an empty list, every child tag from InputWindowTags gets a draft window. Each factory
    // captures pass and pending by value, so every window created later, including ones reopened
    // by AfterFileOpen, starts with the same settings.
    explicit DraftWindows(bool pass, bool pending = true, QStringList only = {})
        : tags(only.isEmpty() ? InputWindowTags() : only)
    {
        for (const QString &tag : this->tags)
            RegisterInputWindow(tag, [tag, pass, pending](frmMain &) {
                auto *w = new DraftWindow(tag, pass);
                // Overrides the default pending of true, so DraftWindows(true, false) gives
                // windows with no unapplied edits and no update question.
                w->pending = pending;
                return w;
            });
    }
    // Registers the placeholder windows again for the same tags. Without this step, the draft
    // factories would stay registered for the later slots in the same process.
    ~DraftWindows()
    {
        for (const QString &tag : tags)
            test::RegisterPlaceholderWindow(tag);
    }
    // Kept so the destructor restores exactly the tags this object replaced.
    QStringList tags;
};

// menuItem throws std::out_of_range for an unknown name, as the unknown-names slot checks, so a
// misspelt name fails the slot instead of reading as disabled.
bool enabled(frmMain &m, const char *name)
{
    return m.menuItem(QLatin1String(name))->isEnabled();
}
} // namespace

// QtTest runs initTestCase once, then init before each slot, and then the slots in declaration
// order. All of them share dir and the two case files built at start.
class FrmMainTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Shared by every slot and never written. Slots that overwrite, lock or save a case first make
    // their own copy, such as refused.skd or shared.skd.
    QString pond, pipe;

private slots:
    // Runs before any frmMain exists, so the environment is isolated before a window reads
    // settings or the registry store.
    void initTestCase()
    {
        test::IsolateEnvironment(dir);
        pond = dir.filePath("pond_two_orifices.skd");
        pipe = dir.filePath("pipe_with_pump.skd");
        // QVERIFY here ends the whole run if a case file cannot be built, since almost every slot
        // opens pond or pipe.
        QVERIFY(test::MakeCaseFile("pond_two_orifices", pond));
        QVERIFY(test::MakeCaseFile("pipe_with_pump", pipe));
    }

    // Removing the store before every slot keeps recent files, placement and settings from one
    // slot out of the next. The placement slot relies on this when it expects no value after a
    // minimized save.
    void init() { QFile::remove(kx::RegistryStoreFile()); }

    // With no case open, only the commands that need no case are enabled.
    void commandsAfterStart()
    {
        frmMain m;
        QCOMPARE(m.windowTitle(), QStringLiteral("ruziv"));
        // QVERIFY2 prints the menu name, so a failure shows which item has the wrong state.
        for (const char *on : {"mnuFileNew", "mnuFileOpen", "mnuFilePrinterSetup", "mnuFileExit",
                               "mnuToolCalculate", "mnuToolOption", "mnuHelpTopic", "mnuHelpAbout"})
            QVERIFY2(enabled(m, on), on);
        for (const char *off : {"mnuFileSave", "mnuFileSaveAs", "mnuFileExportPDF", "mnuFilePrint",
                                "mnuFilePrintPreview", "mnuFilePrintPageSetup", "mnuEditCopy",
                                "mnuDataShoki", "mnuDataKeijo", "mnuWindowAllClose"})
            QVERIFY2(!enabled(m, off), off);
        // This item is hidden, not just disabled.
        QVERIFY(!m.menuItem("mnuEditUnderCopy")->isVisible());
        QCOMPARE(m.menuItem("mnuFileNew")->text(), QStringLiteral("新規作成(&N)"));
        QCOMPARE(m.menuItem("mnuFileNew")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
        QCOMPARE(m.menuItem("mnuHelpThisWindow")->shortcut(), QKeySequence(Qt::Key_F1));
        // The window is never shown here, so isVisible would be false for every widget;
        // isVisibleTo(&m) checks only the toolbar's own visibility relative to the main window.
        QVERIFY(!m.inputToolbar()->isVisibleTo(&m));
        QVERIFY(!m.recentSeparator()->isVisible());
        for (QAction *a : m.recentFileItems())
            QVERIFY(!a->isVisible());
    }

    // New gives an untitled case named NewData in the title, and opens the initial-data window
    // straight away.
    void newCaseIsUntitledAndOpensInitialData()
    {
        MessageScript messages;
        frmMain m;
        m.FileNew();
        QCOMPARE(m.windowTitle(), QStringLiteral("ruziv - NewData"));
        QVERIFY(m.state().CaseIsUntitled);
        QVERIFY(m.openInputWindow("Shoki"));
        QVERIFY(m.inputToolbar()->isVisibleTo(&m));
        QVERIFY(m.inputButton("Shoki2")->isVisible() && m.inputButton("Shoki2")->isChecked());
        QVERIFY(!m.inputButton("Shoki")->isVisible());
        QVERIFY(m.menuItem("mnuDataShoki")->isChecked());
        // the blank case has no rainfall duration: only the initial data can be entered
        QVERIFY(!enabled(m, "mnuFileSave") && !enabled(m, "mnuToolCalculate"));
        QVERIFY(!enabled(m, "mnuDataKouu") && enabled(m, "mnuDataShoki"));
        QVERIFY(m.state().RecentFiles.isEmpty()); // the untitled case never enters the list
        QVERIFY(messages.texts.isEmpty());
        // closing its window gives the plain button back
        m.openInputWindow("Shoki")->parentWidget()->close();
        QVERIFY(!m.openInputWindow("Shoki"));
        QVERIFY(m.inputButton("Shoki")->isVisible() && !m.inputButton("Shoki2")->isVisible());
        QVERIFY(!m.menuItem("mnuDataShoki")->isChecked());
        QVERIFY(!enabled(m, "mnuWindowAllClose"));
    }

    // Save on an untitled case asks for a name. The proposed name comes from the case title, and
    // the extension is added to the chosen path.
    void untitledSaveAsProposesTitleAndAddsExtension()
    {
        MessageScript messages;
        frmMain m;
        m.FileNew();
        QVERIFY(!enabled(m, "mnuFilePrintPageSetup"));
        // caseData returns a value that the slot edits. Nothing reaches the case until ApplyToCase
        // stores it as the named window would.
        CaseData draft = m.caseData();
        draft.Initial.Titl = QStringLiteral("北台調整池");
        draft.Initial.QTim = 24;
        draft.Initial.Qpch = 10;
        draft.Initial.FcType = FacilityType::GeneralPond;
        m.ApplyToCase("Shoki", draft);
        QVERIFY(m.state().CaseChanged());
        QVERIFY(enabled(m, "mnuFileSave") && enabled(m, "mnuDataKouu"));
        QString proposed;
        const QString chosen = dir.filePath("kitadai");
        // Replaces the save dialog. It receives a folder and a proposed name and returns a path
        // without an extension; frmMain appends .skd, so kitadai becomes kitadai.skd.
        m.chooseSaveFile = [&](const QString &, const QString &name) {
            proposed = name;
            return chosen;
        };
        m.FileSave(); // untitled: Save is Save As
        QCOMPARE(proposed, QStringLiteral("北台調整池"));
        QVERIFY(QFile::exists(chosen + ".skd"));
        QCOMPARE(m.state().CasePath, chosen + ".skd");
        QVERIFY(!m.state().CaseIsUntitled && !m.state().CaseChanged());
        QCOMPARE(m.windowTitle(), QStringLiteral("ruziv - kitadai"));
        QCOMPARE(m.state().RecentFiles, QStringList{chosen + ".skd"});
        // Saving the untitled case leaves no file named after it in the system temp folder.
        QVERIFY(!QFile::exists(QDir(QDir::tempPath()).filePath("NewData.skd")));
        // the page set-up came with the valid initial data, without opening the case again
        QVERIFY(enabled(m, "mnuFilePrintPageSetup"));
    }

    // FileOpen asks about saving only when the current case has changed. Cancel keeps the current
    // case, and No drops the edits and opens the new file.
    void openAskedOnlyWhenChanged()
    {
        MessageScript messages;
        frmMain m;
        QVERIFY(m.AfterFileOpen(pond, false));
        QCOMPARE(m.windowTitle(), QStringLiteral("ruziv - pond_two_orifices"));
        QVERIFY(enabled(m, "mnuFileSave") && enabled(m, "mnuToolCalculate"));
        QVERIFY(enabled(m, "mnuDataKeijo") && !enabled(m, "mnuDataGraph"));
        QVERIFY(!enabled(m, "mnuFileExportExcelCSV") && !enabled(m, "mnuFilePrint"));
        // Opening a named case puts it first in the recent list and shows the separator with it.
        QVERIFY(m.recentFileItems()[0]->isVisible() && m.recentSeparator()->isVisible());
        // Replaces the open dialog with a fixed path, so FileOpen runs without user input.
        m.chooseOpenFile = [&] { return pipe; };
        m.FileOpen(); // nothing changed: no question
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(m.state().CasePath, pipe);
        // a storage pipe has no shape window
        QVERIFY(!enabled(m, "mnuDataKeijo") && !m.inputButton("Keijo")->isEnabled());
        QCOMPARE(m.state().RecentFiles, QStringList({pipe, pond}));

        // The case counts as changed after storing the unchanged data: the store itself sets the
        // change flag, with no comparison of values, so the next Open asks.
        m.ApplyToCase("Kouu", m.caseData());
        // MessageScript answers the message boxes in order, one answer per box, and records each
        // box's text.
        messages.answers = {kx::IDCANCEL};
        m.chooseOpenFile = [&] { return pond; };
        m.FileOpen();
        // The question names the file by its base name, without folder or extension.
        QCOMPARE(messages.texts.value(0),
                 QStringLiteral(
                     "ﾌｧｲﾙ ‘pipe_with_pump’ の内容が変更されています。||変更を保存しますか？"));
        QCOMPARE(m.state().CasePath, pipe); // Cancel: nothing happens
        messages.answers = {kx::IDNO};
        m.FileOpen();
        QCOMPARE(m.state().CasePath, pond);
        QVERIFY(!m.state().CaseChanged());
    }

    // Opening a file of the earlier format sets NeedsNameOnSave. Save then asks for a new name,
    // proposed from the old file's base name and folder, and the result can be read back.
    void fileOfTheEarlierVersionIsSavedUnderANewName()
    {
        const QString fixture = QStringLiteral(RUZIV_SHARED_DIR "/fixtures/jet/pond_current.skd");
        if (!QFile::exists(fixture))
            QSKIP("fixtures not present beside the repository");
        MessageScript messages;
        const QString old = dir.filePath("old/pond_current.skd");
        // QFile::copy does not overwrite an existing file, so the earlier copy is removed first to
        // let the slot run again on the same folder.
        QDir(dir.path()).mkpath("old");
        QFile::remove(old);
        QVERIFY(QFile::copy(fixture, old));
        frmMain m;
        QVERIFY(m.AfterFileOpen(old, false));
        QVERIFY(m.state().NeedsNameOnSave);
        QString folder, proposed;
        m.chooseSaveFile = [&](const QString &f, const QString &name) {
            folder = f;
            proposed = name;
            return dir.filePath("old/pond_converted");
        };
        m.FileSave();
        // The proposed name is the base name of the opened file, and the folder is the one it came
        // from.
        QCOMPARE(proposed, QStringLiteral("pond_current"));
        QCOMPARE(QDir(folder), QDir(dir.filePath("old")));
        QCOMPARE(m.state().CasePath, dir.filePath("old/pond_converted.skd"));
        QVERIFY(!m.state().NeedsNameOnSave);
        CaseData reread;
        // The converted file must read back through OpenCase with the same title as the case in
        // memory.
        QVERIFY(OpenCase(m.state().CasePath, reread).ok);
        QCOMPARE(reread.Initial.Titl, m.caseData().Initial.Titl);
    }

    // A file that is not a case fails to open with a single message starting with its path. The
    // case opened before stays current with its working copy.
    void unreadableFileKeepsTheCurrentCase()
    {
        MessageScript messages;
        frmMain m;
        QVERIFY(m.AfterFileOpen(pond, false));
        const QString junk = dir.filePath("junk.skd");
        QFile f(junk);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a case file at all");
        f.close();
        QVERIFY(!m.AfterFileOpen(junk, false));
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts[0].startsWith(junk));
        QCOMPARE(m.state().CasePath, pond);
        // The failed open leaves the current case's working copy on disk.
        QVERIFY(QFile::exists(m.state().WorkingCopyPath));
    }

    // A calculation enables results, printing and the graph; an edit withdraws them. Closing with
    // results waiting asks about saving them, and Cancel keeps the window open.
    void calculationEnablesResultsAndClosingAsksForThem()
    {
        MessageScript messages;
        frmMain m;
        // Set to zero in every slot that calculates.
        m.calcHoldMs = 0;
        QVERIFY(m.AfterFileOpen(pond, false));
        // Armed before each Calculate that is expected to finish with results.
        test::CloseCalcWindowWhenDone();
        // The argument is the force flag, which the failing-check slot ties to Shift+Ctrl: checks
        // show nothing and the case is calculated.
        m.Calculate(true);
        QVERIFY(m.results().CalcDone);
        QVERIFY(m.state().ResultsValid && m.state().ResultSaved);
        QVERIFY(enabled(m, "mnuDataGraph") && enabled(m, "mnuFileExportPDF"));
        QVERIFY(enabled(m, "mnuFilePrint") && m.mainButton("Print")->isEnabled());
        QVERIFY(!m.mainButton("Calc")->isChecked() && m.mainButton("Calc")->isEnabled());
        // A message box may appear here, but not one whose text contains 容量.
        QVERIFY(messages.texts.isEmpty() || !messages.texts[0].contains("容量"));
        // an edit withdraws the results
        m.ApplyToCase("Shogen", m.caseData());
        QVERIFY(!m.state().ResultsValid && !enabled(m, "mnuDataGraph") &&
                !enabled(m, "mnuFilePrint"));
        // Clearing the change flags and setting ResultSaved leaves the results as the only reason
        // for closing to ask, so the question text names the results.
        test::State(m).ClearChangeFlags();
        test::State(m).ResultSaved = true;
        messages.texts.clear();
        messages.answers = {kx::IDCANCEL};
        // close returns false when Cancel answers the save question, so the window stays.
        QVERIFY(!m.close());
        QCOMPARE(
            messages.texts.value(0),
            QStringLiteral(
                "ﾌｧｲﾙ ‘pond_two_orifices’ の計算結果が変更されています。||変更を保存しますか？"));
        messages.answers = {kx::IDYES};
        // Yes saves the results first, then the close goes ahead; ResultSaved is false afterwards.
        QVERIFY(m.close()); // saved, then closed
        QVERIFY(!m.state().ResultSaved);
    }

    // MenuToolbarEnabled(false) disables the commands and checks the Calc button for the length of
    // an operation. true restores each item's earlier state instead of enabling everything, so
    // Save comes back as it was and Cut stays disabled.
    void menusAreRestoredAroundALongOperation()
    {
        frmMain m;
        QVERIFY(m.AfterFileOpen(pond, false));
        const bool saveBefore = enabled(m, "mnuFileSave");
        m.MenuToolbarEnabled(false);
        QVERIFY(!enabled(m, "mnuFileSave") && !enabled(m, "mnuFileNew"));
        QVERIFY(m.mainButton("Calc")->isChecked());
        m.MenuToolbarEnabled(true);
        QCOMPARE(enabled(m, "mnuFileSave"), saveBefore);
        QVERIFY(enabled(m, "mnuFileNew") && !m.mainButton("Calc")->isChecked());
        QVERIFY(!m.mainButton("Cut")->isEnabled());
    }

    // The main window's placement is saved by window state: minimized saves nothing, maximized
    // saves only the state, and a normal window saves the state with its size.
    void placementStoredByWindowState()
    {
        const QString key = settings::SettingsKey();
        {
            // Each window lives in its own block, so every save starts from a fresh window.
            frmMain m;
            m.show();
            m.setWindowState(Qt::WindowMinimized);
            m.SavePlacement();
        }
        // init removed the store, so an invalid value proves the minimized window wrote neither
        // size nor state.
        QVERIFY(!kx::kx_GetRegKeyValue(key, "MainWidth", QVariant()).isValid());
        QVERIFY(!kx::kx_GetRegKeyValue(key, "WindowState", QVariant()).isValid());
        {
            frmMain m;
            m.show();
            m.setWindowState(Qt::WindowMaximized);
            m.SavePlacement();
        }
        // The default is 0, so reading 2 proves the maximized state was written; no position is
        // written with it.
        QCOMPARE(kx::kx_GetRegKeyValue(key, "WindowState", 0).toInt(), 2);
        QVERIFY(!kx::kx_GetRegKeyValue(key, "MainLeft", QVariant()).isValid());
        {
            frmMain m;
            m.show();
            m.setWindowState(Qt::WindowNoState);
            m.SavePlacement();
        }
        // Here the default is 2, so reading 0 proves the normal state was written, together with a
        // positive width.
        QCOMPARE(kx::kx_GetRegKeyValue(key, "WindowState", 2).toInt(), 0);
        QVERIFY(kx::kx_GetRegKeyValue(key, "MainWidth", QVariant()).toInt() > 0);
    }

    // Recent files written by one window are read by the next. Reopening pond moves it to the
    // front without a second entry, so pond, pipe, pond gives {pond, pipe}.
    void recentFilesSurviveARestart()
    {
        {
            frmMain m;
            QVERIFY(m.AfterFileOpen(pond, false));
            QVERIFY(m.AfterFileOpen(pipe, false));
            QVERIFY(m.AfterFileOpen(pond, false));
            m.SaveRecentFiles();
        }
        frmMain again;
        QCOMPARE(again.state().RecentFiles, QStringList({pond, pipe}));
        // Menu entries are numbered with an accelerator, starting with &1.
        QVERIFY(again.recentFileItems()[0]->text().startsWith("&1 "));
        // Only as many entries are visible as there are files in the list, here two.
        QVERIFY(again.recentFileItems()[1]->isVisible() &&
                !again.recentFileItems()[2]->isVisible());
    }

    // Work in progress can always be saved: a window whose edits fail its check (an upstream
    // pond not yet calculated) comes forward with its balloon and keeps its edits; the user may
    // save what the other windows applied, with Save, Save As or Yes on closing.
    void refusingWindowKeepsItsEditsAndTheRestIsSaved()
    {
        // Only the rainfall window Kouu is a draft that refuses; every other tag keeps its
        // placeholder.
        MessageScript messages;
        DraftWindows drafts(false, true, {"Kouu"});
        const QString path = dir.filePath("refused.skd"); // saved here: the shared case stays
        QVERIFY(test::MakeCaseFile("pond_two_orifices", path));
        frmMain m;
        QVERIFY(m.AfterFileOpen(path, false));
        m.DataFormOpen("Kouu");
        m.DataFormOpen("Shoki");
        // Marks the rainfall window's edits as unsaved, as if the user had changed it, so each
        // save must deal with the refusing window.
        test::State(m).KouuChanged = true;
        CaseData draft = m.caseData();
        draft.Initial.Titl = QStringLiteral("途中まで入力した調整池");
        m.ApplyToCase("Shoki", draft);
        // Taken before the first save, so an unchanged time later proves that No wrote nothing.
        const QDateTime before = QFileInfo(path).lastModified();
        const QString question = QStringLiteral(
            "「降雨データの入力」の変更は確認を通らないため保存されません。|"
            "このウィンドウは入力内容を残したまま開いています。||それ以外の内容を保存しますか？");
        // No: nothing is saved, the refused window in front
        messages.answers = {kx::IDNO};
        // With No, the save is treated as cancelled and the refusing window is brought to the
        // front.
        m.FileSave();
        QCOMPARE(messages.texts, QStringList{question});
        QVERIFY(m.state().SaveAsCancelled);
        QCOMPARE(QFileInfo(path).lastModified(), before);
        QCOMPARE(m.mdiArea()->activeSubWindow()->widget(), m.openInputWindow("Kouu"));
        // Yes: the rest reaches the file; the window stays open and the case stays changed
        messages.answers = {kx::IDYES};
        m.FileSave();
        QVERIFY(!m.state().SaveAsCancelled);
        CaseData saved;
        // Yes writes the initial data stored through Shoki, while the refused edits stay only in
        // their window.
        QVERIFY(LoadCase(path, saved, path).ok);
        QCOMPARE(saved.Initial.Titl, QStringLiteral("途中まで入力した調整池"));
        QVERIFY(m.openInputWindow("Kouu"));
        // Only the refused window's flag remains; the flags of what was saved are cleared, so the
        // case still counts as changed.
        QVERIFY(m.state().KouuChanged && !m.state().ShokiChanged && m.state().CaseChanged());
        // Save As the same way: the saved file becomes the case, the window stays
        const QString copy = dir.filePath("途中.skd");
        m.chooseSaveFile = [&](const QString &, const QString &) { return copy; };
        messages.texts.clear();
        messages.answers = {kx::IDYES};
        // Save As asks the same question; with Yes, the chosen copy becomes the current case and
        // the window stays open.
        m.FileSaveAs();
        QCOMPARE(messages.texts, QStringList{question});
        QVERIFY(QFile::exists(copy));
        QCOMPARE(m.state().CasePath, copy);
        QVERIFY(m.openInputWindow("Kouu") && m.state().KouuChanged);
        // Yes on closing saves the rest and keeps the program open with the window
        messages.texts.clear();
        // Closing shows two boxes in turn, the ordinary save question and then the refusal
        // question, each answered Yes. The close is still refused, so the program stays open with
        // the window.
        messages.answers = {kx::IDYES, kx::IDYES};
        QVERIFY(!m.close());
        QCOMPARE(messages.texts.size(), 2);
        QCOMPARE(messages.texts[1], question);
        QVERIFY(m.openInputWindow("Kouu"));
        // New and Open still stop at the refusing window
        messages.texts.clear();
        // Open stops at the refusing window: the case path is unchanged and no message box
        // appears.
        m.chooseOpenFile = [&] { return pipe; };
        m.FileOpen();
        QCOMPARE(m.state().CasePath, copy);
        QVERIFY(messages.texts.isEmpty());
        // Closes the draft windows and clears the flags, so the window is destroyed at the end of
        // the slot with no unapplied edits and no change flag left over.
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    // Before calculating, an input window with pending edits raises one question. Cancel stops the
    // calculation and restores the menus, No withdraws the edits, and Yes applies them.
    void pendingEditsAreAskedForBeforeCalculating()
    {
        MessageScript messages;
        // Every child window is a passing draft with pending edits.
        DraftWindows drafts(true);
        frmMain m;
        m.calcHoldMs = 0;
        QVERIFY(m.AfterFileOpen(pond, false));
        // AfterFileOpen reopens the window named by LastInputData. Every tag is a draft here, so
        // the cast gives the DraftWindow whose flags the slot reads.
        auto *draft =
            static_cast<DraftWindow *>(m.openInputWindow(m.caseData().Control.LastInputData));
        QVERIFY(draft);
        messages.answers = {kx::IDCANCEL};
        m.Calculate(true);
        QCOMPARE(messages.texts, QStringList{QStringLiteral(
                                     "データは変更されています。 ||データを更新しますか？")});
        QVERIFY(!draft->updated && draft->pending && !m.results().CalcDone);
        QVERIFY(enabled(m, "mnuFileNew") && !m.mainButton("Calc")->isChecked()); // menus back
        messages.answers = {kx::IDNO};
        // PrepareCalculation runs only the step before calculation; it returns true after both No
        // and Yes.
        QVERIFY(m.PrepareCalculation(false)); // No: the edits stay unapplied, Update withdrawn
        QVERIFY(!draft->updated && !draft->pending);
        // Re-arms the pending edits, because No cleared them.
        draft->pending = true;
        messages.answers = {kx::IDYES};
        QVERIFY(m.PrepareCalculation(false));
        QVERIFY(draft->updated);
        m.CloseAllInputWindows(false);
    }

    // A failing check without the force flag opens its window at the field, with no message box.
    // The forced calculation shows nothing and opens no window.
    void failingCheckOpensItsWindowAtTheField()
    {
        MessageScript messages;
        // The drafts pass and have no pending edits, so no update question comes before the check.
        DraftWindows drafts(true, false);
        frmMain m;
        m.calcHoldMs = 0;
        QVERIFY(m.AfterFileOpen(pond, false));
        m.CloseAllInputWindows(false);
        test::Case(m).Initial.Qpch = 7; // 3 h is no whole multiple of 7 min
        m.Calculate();
        QVERIFY(!m.results().CalcDone && !m.state().ResultsValid);
        auto *initial = static_cast<DraftWindow *>(m.openInputWindow("Shoki"));
        QVERIFY(initial && initial->shownField != 0); // shown at its field, no message box
        QVERIFY(messages.texts.isEmpty());
        QVERIFY(enabled(m, "mnuToolCalculate") && !m.mainButton("Calc")->isChecked());
        // Shift+Ctrl (the force flag): no check shows anything, the case is calculated
        m.CloseAllInputWindows(false);
        test::CloseCalcWindowWhenDone();
        m.Calculate(true);
        QVERIFY(m.results().CalcDone);
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(m.openInputWindowCount(), 0);
    }

    // With the placeholder windows, a failed check gives exactly one message, owned by the main
    // window, and the window of the failed data is still opened.
    void failureWithoutItsWindowIsOneMessageOfTheMainWindow()
    {
        MessageScript messages;
        frmMain m;
        m.calcHoldMs = 0;
        QVERIFY(m.AfterFileOpen(pond, false));
        test::Case(m).Initial.Qpch = 7; // the initial-data window is still a placeholder
        m.Calculate();
        QVERIFY(!m.results().CalcDone);
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(!messages.texts[0].isEmpty());
        QCOMPARE(messages.owners.value(0), &m);
        QVERIFY(m.openInputWindow("Shoki")); // its window is opened all the same
        // the options window: its message only, never followed by "not available"
        messages.texts.clear();
        messages.owners.clear();
        test::Case(m).Initial.Qpch = 10;
        // Choosing the user-text height reference while leaving its text empty fails the options
        // check; exactly one message follows, again owned by the main window.
        test::Case(m).Options.HKijun = HeightReference::UserText; // without its text
        test::Case(m).Options.HkMoj.clear();
        m.Calculate();
        QVERIFY(!m.results().CalcDone);
        QCOMPARE(messages.texts.size(), 1);
        QCOMPARE(messages.owners.value(0), &m);
        m.CloseAllInputWindows(false);
    }

    // Storing graph settings keeps the calculated results valid and only marks the print data
    // stale. A store from any other window withdraws the results and ResultSaved with them.
    void graphSettingsStoreKeepsTheResults()
    {
        MessageScript messages;
        frmMain m;
        m.calcHoldMs = 0;
        QVERIFY(m.AfterFileOpen(pond, false));
        test::CloseCalcWindowWhenDone();
        m.Calculate(true);
        QVERIFY(m.results().CalcDone && m.state().ResultSaved);
        test::State(m).PrintDataCurrent = true;
        CaseData draft = m.caseData();
        // Any change of Xmax is enough to show that the graph store reached the case data.
        draft.Graph.Xmax += 1;
        m.ApplyToCase("Graph", draft);
        QCOMPARE(m.caseData().Graph.Xmax, draft.Graph.Xmax);
        QVERIFY(m.state().GraphChanged && !m.state().PrintDataCurrent);
        QVERIFY(m.results().CalcDone && m.state().ResultsValid && m.state().ResultSaved);
        QVERIFY(enabled(m, "mnuDataGraph") && enabled(m, "mnuFilePrint"));
        // any other window's store withdraws them
        m.ApplyToCase("Shogen", m.caseData());
        QVERIFY(!m.results().CalcDone && !m.state().ResultsValid && !m.state().ResultSaved);
        test::State(m).ClearChangeFlags();
    }

    // After New, the initial data are invalid, so among the child windows only the initial-data
    // window can be opened, from the menu or the toolbar. Storing still-invalid initial data keeps
    // it that way.
    void afterNewOnlyTheInitialDataCanBeOpened()
    {
        MessageScript messages;
        frmMain m;
        m.FileNew();
        QVERIFY(!InitialDataValid(m.caseData()));
        QVERIFY(m.CloseAllInputWindows(true)); // the plain buttons show again
        for (const InputWindowEntry &e : InputWindowTable()) {
            // Entries that are not child windows have no input buttons and are skipped.
            if (!e.isChild())
                continue;
            const bool initial = e.tag == QLatin1String("Shoki");
            QVERIFY2(m.menuItem(e.menuName)->isEnabled() == initial, qPrintable(e.tag));
            QVERIFY2(m.inputButton(e.tag)->isEnabled() == initial, qPrintable(e.tag));
        }
        // the same after the initial data are stored still invalid
        m.ApplyToCase("Shoki", m.caseData());
        QVERIFY(!enabled(m, "mnuDataKeijo") && !m.inputButton("Keijo")->isEnabled());
        test::State(m).ClearChangeFlags();
    }

    // The window table supplies each menu caption, each plain button's short caption and each
    // suffixed button's tooltip. A window with a check group must be the very entry that
    // InputWindowOfGroup returns for it.
    void theWindowTableDrivesMenusAndToolbars()
    {
        frmMain m;
        for (const InputWindowEntry &e : InputWindowTable()) {
            QCOMPARE(m.menuItem(e.menuName)->text(), e.menuCaption);
            if (e.isChild()) {
                QCOMPARE(m.inputButton(e.tag)->text(), e.shortCaption);
                QCOMPARE(m.inputButton(e.tag + "2")->toolTip(), e.toolTip);
            }
            QVERIFY(e.checkGroup == CheckGroup::None || &InputWindowOfGroup(e.checkGroup) == &e);
        }
        // The order of the tags is fixed; any code that walks InputWindowTags depends on it.
        QCOMPARE(InputWindowTags(), QStringList({"Shoki", "Kouu", "Shogen", "Keijo", "Graph"}));
        // SetChanged sets the flag of the named window, which makes CaseChanged true;
        // ClearChangeFlags clears them all.
        RunState s;
        s.SetChanged("Keijo");
        QVERIFY(s.KeijoChanged && s.CaseChanged());
        s.ClearChangeFlags();
        QVERIFY(!s.CaseChanged());
    }

    // Lookups by an unknown name throw std::out_of_range for menus and buttons, and
    // std::invalid_argument for the window table and registration. FindInputWindow instead returns
    // null.
    void unknownNamesFailLoudly()
    {
        frmMain m;
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, m.menuItem("mnuDataNoSuch"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, m.mainButton("NoSuch"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, m.inputButton("Shoki3"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, InputWindowOf("Shouki"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 RegisterInputWindow("Shouki", [](frmMain &) { return nullptr; }));
        QVERIFY(!FindInputWindow("Shouki"));
    }

    // F1 opens the help page of the active input window and falls back to index.html when none is
    // open. DestroyInstance removes the shared help window so it does not outlive the slot.
    void f1OpensThePageOfTheActiveWindow()
    {
        frmMain m;
        QVERIFY(m.AfterFileOpen(pond, false));
        m.DataFormOpen("Shogen");
        m.menuItem("mnuHelpThisWindow")->trigger();
        QVERIFY(HelpWindow::instance()->currentPage().endsWith("input-shogen.html"));
        m.CloseAllInputWindows(false);
        m.menuItem("mnuHelpThisWindow")->trigger();
        QVERIFY(HelpWindow::instance()->currentPage().endsWith("index.html"));
        m.menuItem("mnuHelpTopic")->trigger();
        QVERIFY(HelpWindow::instance()->currentPage().endsWith("index.html"));
        HelpWindow::DestroyInstance();
    }

    // While IsGridCellEditing reports true, the menu and toolbar commands do nothing: the case,
    // the results and the message list are all unchanged.
    void commandsBeepWhileAGridCellIsEdited()
    {
        MessageScript messages;
        frmMain m;
        QVERIFY(m.AfterFileOpen(pond, false));
        m.IsGridCellEditing = [] { return true; };
        m.menuItem("mnuFileNew")->trigger();
        m.mainButton("Calc")->trigger();
        QCOMPARE(m.state().CasePath, pond);
        QVERIFY(!m.results().CalcDone);
        QVERIFY(messages.texts.isEmpty());
    }

    // Input windows open in steps: the first at the origin of the MDI area and each later one
    // lower. The last opened one is checked in the menu and the toolbar, and it becomes
    // LastInputData.
    void inputWindowsOpenStepByStep()
    {
        frmMain m;
        m.resize(1000, 800);
        m.show();
        QVERIFY(m.AfterFileOpen(pond, false)); // reopens the window of the last focus
        m.DataFormOpen("Kouu");
        m.DataFormOpen("Shogen");
        const QPoint first = m.openInputWindow("Shoki")->parentWidget()->pos();
        const QPoint second = m.openInputWindow("Kouu")->parentWidget()->pos();
        const QPoint third = m.openInputWindow("Shogen")->parentWidget()->pos();
        QCOMPARE(first, QPoint(0, 0));
        QVERIFY(second.y() > first.y() && third.y() > second.y());
        QVERIFY(m.inputButton("Shogen2")->isChecked() && !m.inputButton("Kouu2")->isChecked());
        QVERIFY(m.menuItem("mnuDataShogen")->isChecked() &&
                !m.menuItem("mnuDataKouu")->isChecked());
        QCOMPARE(m.caseData().Control.LastInputData, QStringLiteral("Shogen"));
        // Opening a window that is already open brings it forward and checks it; no second copy is
        // made, so the count stays 3.
        m.DataFormOpen("Kouu"); // an open window comes forward
        QVERIFY(m.menuItem("mnuDataKouu")->isChecked());
        QCOMPARE(m.openInputWindowCount(), 3);
        QVERIFY(m.CloseAllInputWindows(true));
        QCOMPARE(m.openInputWindowCount(), 0);
        QVERIFY(!enabled(m, "mnuWindowAllClose") && !m.mainButton("AllClose")->isEnabled());
    }

    // The preview handover replaces the frame's input toolbar until PreviewClosed. A later edit
    // calls UnloadPreview and disables the preview command.
    void previewTakesTheFrameAndIsWithdrawnByAnEdit()
    {
        MessageScript messages;
        frmMain m;
        m.show();
        m.calcHoldMs = 0;
        // With no case open, even a forced calculation does nothing and shows no message.
        m.Calculate(true); // no case open: nothing happens
        QVERIFY(!m.results().CalcDone && messages.texts.isEmpty());
        QVERIFY(m.AfterFileOpen(pond, false));
        bool shown = false, unloaded = false;
        // The handover hooks only record that they were called, so no real preview window is made.
        m.handovers.Preview = [&] { shown = true; };
        m.handovers.UnloadPreview = [&] { unloaded = true; };
        test::CloseCalcWindowWhenDone();
        m.Calculate(true);
        m.menuItem("mnuFilePrintPreview")->trigger();
        QVERIFY(shown);
        QVERIFY(!m.inputToolbar()->isVisible());
        m.PreviewClosed();
        QVERIFY(m.inputToolbar()->isVisible());
        // Sets shown again directly; the trigger that follows opens the preview once more, so the
        // edit below has a preview to withdraw.
        m.handovers.Preview();
        m.menuItem("mnuFilePrintPreview")->trigger();
        m.ApplyToCase("Shoki", m.caseData());
        QVERIFY(unloaded && !enabled(m, "mnuFilePrintPreview"));
        test::State(m).ClearChangeFlags();
    }

    // The progress bar stops at its maximum: five steps with a maximum of 3 leave it at 3. An
    // empty text with a maximum of 0 clears the text and hides the bar.
    void statusProgress()
    {
        frmMain m;
        m.ShowStatusProgress(QStringLiteral("ｴｸｽﾎﾟｰﾄ中... "), 3);
        QCOMPARE(m.statusText(), QStringLiteral("ｴｸｽﾎﾟｰﾄ中... "));
        for (int i = 0; i < 5; ++i)
            m.StepStatusProgress();
        QCOMPARE(m.statusProgress()->value(), 3);
        m.ShowStatusProgress(QString(), 0);
        QVERIFY(m.statusText().isEmpty() && m.statusProgress()->isHidden());
        // the calculation window's hint is shown whole at the first window width
        m.resize(733, 560);
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        m.SetStatusText(
            QStringLiteral("結果表示部で右クリックするとショートカットメニューが表示され、"
                           "計算結果の印刷またはコピーを行なうことができます。"));
        auto *prompt = m.findChild<QLabel *>(QStringLiteral("panelPrompt"));
        QVERIFY(prompt);
        QTRY_VERIFY(prompt->height() >= prompt->heightForWidth(prompt->width()));
    }

    // Save compares the file on disk with the state at opening and asks before overwriting another
    // program's save. Cancel keeps that save, and Yes overwrites it. Afterwards, saving again asks
    // nothing, and the lock file goes when the window is destroyed.
    void saveOverAFileChangedSinceOpeningAsks()
    {
        MessageScript messages;
        const QString path = dir.filePath("shared.skd");
        QVERIFY(test::MakeCaseFile("pond_two_orifices", path));
        // OpenCase makes a working copy, which is removed at once so that reading the title leaves
        // no file behind.
        auto titleOnDisk = [&] {
            CaseData c;
            const OpenOutcome o = OpenCase(path, c);
            QFile::remove(o.workingPath);
            return c.Initial.Titl;
        };
        const QString pondTitle = titleOnDisk();
        {
            frmMain m;
            QVERIFY(m.AfterFileOpen(path, false));
            QVERIFY(QFile::exists(CaseLockPath(path)));          // marked as open in this program
            QVERIFY(test::MakeCaseFile("pipe_with_pump", path)); // another program saves it
            const QString otherTitle = titleOnDisk();
            m.ApplyToCase("Kouu", m.caseData());
            messages.answers = {kx::IDCANCEL};
            m.FileSave();
            QVERIFY(messages.texts.value(0).startsWith(path));
            QVERIFY(messages.texts.value(0).contains(
                QStringLiteral("他のプログラムで変更されています")));
            QVERIFY(m.state().SaveAsCancelled && m.state().CaseChanged());
            QCOMPARE(titleOnDisk(), otherTitle); // Cancel: the other program's save is kept
            messages.answers = {kx::IDYES};
            m.FileSave(); // Yes: overwritten on purpose
            QVERIFY(!m.state().CaseChanged());
            QCOMPARE(titleOnDisk(), pondTitle);
            m.ApplyToCase("Kouu", m.caseData());
            messages.texts.clear();
            m.FileSave(); // unchanged on disk since this save: no question
            QVERIFY(messages.texts.isEmpty());
        }
        QVERIFY(!QFile::exists(CaseLockPath(path))); // the mark goes with the window
    }

    // Only the current case carries a lock. New, Open, Save As and a recent file each release the
    // case before, and destroying the window releases the last one.
    void onlyTheCurrentCaseIsMarkedOpen()
    {
        MessageScript messages;
        const QString first = dir.filePath("marked_first.skd");
        const QString second = dir.filePath("marked_second.skd");
        QVERIFY(test::MakeCaseFile("pond_two_orifices", first));
        QVERIFY(test::MakeCaseFile("pipe_with_pump", second));
        const auto marked = [](const QString &path) { return QFile::exists(CaseLockPath(path)); };
        const QString untitledCopy = dir.filePath("marked_new.skd");
        const QString secondCopy = dir.filePath("marked_second_copy.skd");
        {
            frmMain m;
            QVERIFY(m.AfterFileOpen(first, false));
            QVERIFY(marked(first));
            m.FileNew(); // the case before is released at once, not when the program ends
            QVERIFY(m.state().CaseIsUntitled);
            QVERIFY(!marked(first));
            m.chooseSaveFile = [&](const QString &, const QString &) { return untitledCopy; };
            m.FileSaveAs(); // the untitled case gets its name and its mark
            QVERIFY(marked(untitledCopy));
            m.chooseOpenFile = [&] { return second; };
            m.FileOpen();
            QVERIFY(marked(second) && !marked(untitledCopy));
            m.chooseSaveFile = [&](const QString &, const QString &) { return secondCopy; };
            m.FileSaveAs(); // the saved copy becomes the case
            QCOMPARE(m.state().CasePath, secondCopy);
            QVERIFY(marked(secondCopy) && !marked(second));
            // Opening from the recent list locks that file and releases the copy that was current.
            m.OpenRecentFile(m.state().RecentFiles.indexOf(first));
            QCOMPARE(m.state().CasePath, first);
            QVERIFY(marked(first) && !marked(secondCopy));
        }
        for (const QString &path : {first, second, untitledCopy, secondCopy})
            QVERIFY2(!marked(path), qPrintable(path)); // closing releases the last one
        QVERIFY(messages.texts.isEmpty());
    }

    // If a lock names a holder this program cannot confirm, opening asks whether to break it. No
    // opens the case but leaves the lock, so a save is refused with EBUSY. Yes takes the lock
    // over, so the case saves and the lock goes with the window.
    void aLockWhoseHolderCannotBeConfirmedMayBeBroken()
    {
        MessageScript messages;
        const QString path = dir.filePath("elsewhere.skd");
        QVERIFY(test::MakeCaseFile("pond_two_orifices", path));
        const QString lock = CaseLockPath(path);
        // Writes a lock file naming another holder, truncating whatever an earlier write left.
        const auto writeLock = [&] {
            QFile f(lock);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("4242\nanother-computer\nsomeone\n");
        };
        // No: opened, but the lock stands and saving is refused
        writeLock();
        {
            frmMain m;
            messages.answers = {kx::IDNO};
            QVERIFY(m.AfterFileOpen(path, false));
            QVERIFY(messages.texts.value(0).contains(QStringLiteral("確かめられません")));
            QVERIFY(messages.texts.value(0).contains(lock));
            // With the lock still held by the other holder, replacing the case file from the
            // working copy fails with EBUSY.
            QCOMPARE(ReplaceFileSafely(m.state().WorkingCopyPath, path), EBUSY);
        }
        QVERIFY(QFile::exists(lock)); // not ours to remove
        // Yes: the lock is broken and taken over; the case saves
        messages.texts.clear();
        {
            frmMain m;
            messages.answers = {kx::IDYES};
            QVERIFY(m.AfterFileOpen(path, false));
            QCOMPARE(messages.texts.size(), 1);
            QVERIFY(!CaseLockedByOther(path));
            m.ApplyToCase("Kouu", m.caseData());
            m.FileSave();
            QVERIFY(!m.state().CaseChanged());
        }
        QVERIFY(!QFile::exists(lock));
    }
};

// QTEST_MAIN creates the application object and runs the slots. The moc include is needed because
// this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(FrmMainTest)
#include "frmmain_test.moc"
