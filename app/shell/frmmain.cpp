// frmMain: building the menus, toolbars and status bar, the enabling rules, the input-window
// management (open, activate, unload, close all) and the closing of the program.
#include "frmmain.h"

#include "aboutwindow.h"
#include "fieldservices.h"
#include "helpwindow.h"
#include "inputgrid.h"
#include "inputwindow.h"
#include "prgmsgbox.h"
#include "shelltexts.h"
#include "windowtable.h"

#include "app/case/nmbrng.h"
#include "app/case/resulttable.h"
#include "general/ui/msgbox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <stdexcept>

namespace ruziv::shell {

namespace {
// The step, in twips, between the load positions of successive input windows. SetLoadLocation
// converts it at 15 twips per pixel, so one step is 22 pixels on both axes.
constexpr int LoadStepTwips = 330;
// The top-level menus, never touched by MenuToolbarEnabled.
const QStringList TopMenus{"mnuFile", "mnuEdit",   "mnuView", "mnuData",
                           "mnuTool", "mnuWindow", "mnuHelp"};
// The initial-data window: the one that can be opened while the initial data are not valid.
const QString InitialDataTag = QStringLiteral("Shoki");

// Shared lookup for the three action tables. A missing name throws std::out_of_range naming the
// table and the key, so a misspelt name in an enabling rule stops at that call and never
// dereferences a null action.
QAction *lookUp(const QHash<QString, QAction *> &actions, const QString &name, const char *what)
{
    QAction *a = actions.value(name);
    if (!a)
        throw std::out_of_range(std::string("no ") + what + " named " + name.toStdString());
    return a;
}
} // namespace

QAction *frmMain::menuItem(const QString &name) const
{
    // Keys are the object names registered by addItem, plus the export submenu's own action under
    // "mnuFileExportCSV".
    return lookUp(mnu, name, "menu item");
}

QAction *frmMain::mainButton(const QString &key) const
{
    // Keys are the Button keys from buildToolbars ("New", "Save", "Calc", "AllClose", ...).
    return lookUp(tb, key, "main-toolbar button");
}

QAction *frmMain::inputButton(const QString &key) const
{
    // Keys are the child windows' tags, and tag + "2" for each one's checkable twin.
    return lookUp(itb, key, "input-toolbar button");
}

// The order of construction matters. buildToolbars copies each button's enabled state from its
// menu item through menuItem, which throws if buildMenus has not run first.
frmMain::frmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ProgramTitle());
    mdi = new QMdiArea(this);
    mdi->setObjectName(QStringLiteral("mdiArea"));
    mdi->setBackground(QColor(128, 128, 128));
    // a window larger than the workspace can be scrolled to its buttons
    mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi);
    // Activation drives the pressed toggle and the Data-menu check marks (onSubWindowActivated).
    connect(mdi, &QMdiArea::subWindowActivated, this, &frmMain::onSubWindowActivated);
    buildMenus();
    buildToolbars();
    buildStatusBar();
    // --- load: placement, caption, recent files, change flags
    RestorePlacement();
    LoadRecentFiles();
    m_state.ClearChangeFlags();
    NmbRng(); // the field-number range table, shared by the input windows and the checks
}

frmMain::~frmMain()
{
    // the input windows go first, while the run state they report to still exists; a focused
    // field (a grid) hears of its focus loss while the window tree is whole
    OpenInputWindows.clear();
    // Only a focus inside the MDI area is cleared. A focus anywhere else is left alone.
    if (QWidget *focus = QApplication::focusWidget(); focus && mdi->isAncestorOf(focus))
        focus->clearFocus();
    // The area is deleted here, in the body, rather than by QMainWindow's destructor. Its
    // sub-windows therefore go while m_state and the other members of frmMain still exist.
    delete mdi;
}

QAction *frmMain::addItem(QMenu *menu, const QString &name, const QString &caption,
                          const QKeySequence &shortcut, bool enabled, std::function<void()> slot)
{
    // Every item is registered in mnu under its name. A second item with the same name would
    // replace the first in the lookup table.
    auto *a = menu->addAction(caption);
    a->setObjectName(name);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    a->setEnabled(enabled);
    // A command is always wrapped by guarded, so it is refused with a beep while a grid cell is
    // being edited. An empty slot leaves the item unconnected, as for the hidden grid commands.
    if (slot)
        connect(a, &QAction::triggered, this, guarded(std::move(slot)));
    mnu.insert(name, a);
    return a;
}

QAction *frmMain::addItem(QMenu *menu, const QString &name, const QString &caption,
                          const QKeySequence &shortcut, bool enabled, void (frmMain::*slot)())
{
    // A null member pointer becomes an empty std::function, so the item stays unconnected rather
    // than calling through null.
    return addItem(menu, name, caption, shortcut, enabled,
                   slot ? std::function<void()>([this, slot] { (this->*slot)(); })
                        : std::function<void()>());
}

std::function<void()> frmMain::guarded(std::function<void()> command)
{
    // The command is captured by value, so the returned callable does not depend on the caller's
    // object. IsGridCellEditing is an optional callable: when it is empty, no editing check is
    // made and the command always runs.
    return [this, command] {
        if (IsGridCellEditing && IsGridCellEditing()) {
            QApplication::beep();
            return;
        }
        command();
    };
}

void frmMain::runHandover(const std::function<void()> &handover)
{
    // A handover is an optional callback. An empty one shows the "not available" message instead
    // of doing nothing silently.
    if (handover)
        handover();
    else
        PrgMsgBox(shelltext::NotAvailable(), kx::MB_ICONASTERISK, ProgramTitle(), this);
}

void frmMain::buildMenus()
{
    using K = QKeySequence;
    auto top = [this](const QString &name, const QString &caption) {
        QMenu *m = menuBar()->addMenu(caption);
        m->setObjectName(name);
        return m;
    };
    // --- File
    QMenu *file = top("mnuFile", "ﾌｧｲﾙ(&F)");
    addItem(file, "mnuFileNew", "新規作成(&N)", K(Qt::CTRL | Qt::Key_N), true, &frmMain::FileNew);
    addItem(file, "mnuFileOpen", "開く(&O)", K(Qt::CTRL | Qt::Key_O), true, &frmMain::FileOpen);
    file->addSeparator();
    addItem(file, "mnuFileSave", "上書き保存(&S)", K(Qt::CTRL | Qt::Key_S), false,
            &frmMain::FileSave);
    addItem(file, "mnuFileSaveAs", "名前を付けて保存(&A)...", K(), false, &frmMain::FileSaveAs);
    file->addSeparator();
    QMenu *exp = file->addMenu("計算結果表のｴｸｽﾎﾟｰﾄ(&E)");
    exp->setObjectName("mnuFileExportExcelCSV");
    // The submenu's action is registered under the submenu's name, so CheckValidDataMenu and
    // MenuToolbarEnabled enable the whole submenu at once. It starts disabled because there are no
    // results yet.
    exp->menuAction()->setObjectName("mnuFileExportExcelCSV");
    exp->menuAction()->setEnabled(false);
    mnu.insert("mnuFileExportExcelCSV", exp->menuAction());
    addItem(exp, "mnuFileExportExcel", "Excelへｴｸｽﾎﾟｰﾄ(&E)", K(), true,
            [this] { runHandover(handovers.ExportExcel); });
    addItem(exp, "mnuFileExportCSV", "CSVﾌｧｲﾙとしてｴｸｽﾎﾟｰﾄ(&C)...", K(), true,
            [this] { runHandover(handovers.ExportCSV); });
    addItem(exp, "mnuFileExportSWMM", "SWMM入力ﾌｧｲﾙ(&S)...", K(), true,
            [this] { runHandover(handovers.ExportSWMM); });
    addItem(file, "mnuFileExportPDF", "PDFへｴｸｽﾎﾟｰﾄ(&P)...", K(), false,
            [this] { runHandover(handovers.ExportPDF); });
    addItem(file, "mnuFileExportWord", "Wordへｴｸｽﾎﾟｰﾄ(&W)...", K(), false,
            [this] { runHandover(handovers.ExportWord); });
    file->addSeparator();
    addItem(file, "mnuFilePrinterSetup", "ﾌﾟﾘﾝﾀの設定(&U)...", K(), true,
            [this] { runHandover(handovers.PrinterSetup); });
    addItem(file, "mnuFilePrintPageSetup", "ﾍﾟｰｼﾞ設定(&U)...", K(), false,
            [this] { runHandover(handovers.PageSetup); });
    addItem(file, "mnuFilePrintPreview", "印刷ﾌﾟﾚﾋﾞｭｰ(&V)", K(), false, &frmMain::Preview);
    addItem(file, "mnuFilePrint", "印刷(&P)...", K(Qt::CTRL | Qt::Key_P), false,
            [this] { runHandover(handovers.Print); });
    file->addSeparator();
    // The recent-file slots are created up front, hidden, each capturing its own index i.
    // OpenRecentFile receives that index; the separator after the slots starts hidden as well.
    for (int i = 0; i < RecentFileCount; ++i) {
        QAction *a = addItem(file, QStringLiteral("mnuFileMRU%1").arg(i), QString(), K(), true,
                             [this, i] { OpenRecentFile(i); });
        a->setVisible(false);
        mru << a;
    }
    mruSeparator = file->addSeparator();
    mruSeparator->setVisible(false);
    // close() goes through closeEvent, so Exit asks about saving exactly as the title-bar close
    // does.
    addItem(file, "mnuFileExit", "終了(&X)", K(), true, [this] { close(); });
    // --- Edit (the commands act on the focused field; the grids add their own, Part of the
    //     input-window framework)
    QMenu *edit = top("mnuEdit", "編集(&E)");
    // The target is looked up only when the command fires, not when the menu is built.
    // invokeMethod calls the slot by name; a widget with no invokable method of that name does
    // nothing.
    auto onFocus = [](const char *method) {
        return [method] {
            // the grid whose focus is with the menu, else the focused field
            QWidget *w = InputGrid::commandGrid();
            if (!w)
                w = QApplication::focusWidget();
            if (w)
                QMetaObject::invokeMethod(w, method);
        };
    };
    addItem(edit, "mnuEditUndo", "元に戻す(&U)", K(Qt::CTRL | Qt::Key_Z), false, onFocus("undo"));
    edit->addSeparator();
    addItem(edit, "mnuEditCut", "切り取り(&T)", K(Qt::CTRL | Qt::Key_X), false, onFocus("cut"));
    addItem(edit, "mnuEditCopy", "ｺﾋﾟｰ(&C)", K(Qt::CTRL | Qt::Key_C), false, onFocus("copy"));
    addItem(edit, "mnuEditPaste", "貼り付け(&P)", K(Qt::CTRL | Qt::Key_V), false, onFocus("paste"));
    addItem(edit, "mnuEditClear", "削除", K(Qt::Key_Delete), false, onFocus("del"));
    edit->addSeparator();
    // These grid commands are disabled, hidden and unconnected here. They are still registered so
    // that the enabling rules (ChildFormUnload, MenuToolbarEnabled) can reach them by name.
    addItem(edit, "mnuEditUnderCopy", "下方向へコピー(&L)", K(Qt::CTRL | Qt::Key_D), false,
            std::function<void()>())
        ->setVisible(false);
    addItem(edit, "mnuEditInsert", "挿入(&i)", K(), false, std::function<void()>())
        ->setVisible(false);
    addItem(edit, "mnuEditDelete", "削除(&D)", K(), false, std::function<void()>())
        ->setVisible(false);
    edit->addSeparator();
    addItem(edit, "mnuEditSelectAll", "すべて選択(&A)", K(Qt::CTRL | Qt::Key_A), false,
            onFocus("selectAll"));
    edit->addSeparator()->setVisible(false);
    addItem(edit, "mnuEditCalcHirei", "比例計算(&H)", K(), false, [this] {
        runHandover(handovers.ProportionalFill);
    })->setVisible(false);
    // --- Data
    QMenu *dataMenu = top("mnuData", "ﾃﾞｰﾀ(&D)");
    // The Data menu gets one checkable item per child window, all disabled until
    // CheckValidDataMenu or afterFileOpenEnabling enables them. The check mark follows the active
    // window.
    for (const InputWindowEntry &e : InputWindowTable())
        if (e.isChild())
            addItem(dataMenu, e.menuName, e.menuCaption, K(), false, [this, tag = e.tag] {
                DataFormOpen(tag);
            })->setCheckable(true);
    // --- Tools
    QMenu *tool = top("mnuTool", "ﾂｰﾙ(&T)");
    addItem(tool, "mnuToolCalculate", "計算開始(&C)", K(), true, [this] { Calculate(); });
    addItem(tool, "mnuToolSweep", "設計案の比較(&V)...", K(), true, [this] { CompareVariants(); });
    tool->addSeparator();
    // Entries that are not child windows go to the Tools menu and are enabled from the start.
    // DataFormOpen opens them as modal windows.
    for (const InputWindowEntry &e : InputWindowTable())
        if (!e.isChild())
            addItem(tool, e.menuName, e.menuCaption, K(), true,
                    [this, tag = e.tag] { DataFormOpen(tag); });
    // --- Window
    QMenu *window = top("mnuWindow", "ｳｨﾝﾄﾞｳ(&W)");
    addItem(window, "mnuWindowCascade", "重ねて表示(&C)", K(), true,
            [this] { mdi->cascadeSubWindows(); });
    window->addSeparator();
    addItem(window, "mnuWindowAllClose", "全入力ｳｨﾝﾄﾞｳを閉じる(&Q)", K(), false,
            [this] { CloseAllInputWindows(true); });
    // The Window menu's two items are re-evaluated each time the menu is about to show, so they
    // reflect the windows open at that moment.
    connect(window, &QMenu::aboutToShow, this, &frmMain::updateWindowMenu);
    // --- Help
    QMenu *help = top("mnuHelp", "ﾍﾙﾌﾟ(&H)");
    addItem(help, "mnuHelpThisWindow", "現在処理のヘルプ", K(Qt::Key_F1), true, [this] {
        // When no sub-window is active, or it is not an InputWindow, the page is empty and
        // ShowHelp falls back to index.html.
        auto *sub = mdi->activeSubWindow();
        auto *w = sub ? qobject_cast<InputWindow *>(sub->widget()) : nullptr;
        ShowHelp(w ? w->HelpPage() : QString());
    });
    help->addSeparator();
    addItem(help, "mnuHelpTopic", "ﾄﾋﾟｯｸの検索(&H)...", K(), true, [this] { ShowHelp(); });
    help->addSeparator();
    addItem(help, "mnuHelpAbout", "ﾊﾞｰｼﾞｮﾝ情報(&A)...", K(), true, [this] {
        // The About dialog is modal and lives on the stack, so it is gone once exec returns.
        frmAbout about(this);
        about.exec();
    });
}

void frmMain::buildToolbars()
{
    mainBar = addToolBar(QStringLiteral("ﾂｰﾙﾊﾞｰ"));
    mainBar->setObjectName(QStringLiteral("Toolbar1"));
    mainBar->setMovable(false);
    // In the table, a null key marks a separator. SP_CustomBase marks "no style fallback icon".
    struct Button {
        const char *key, *tip, *theme;
        QStyle::StandardPixmap fallback;
        const char *menu;
    };
    const Button buttons[] = {
        {"New", "新規作成", "document-new", QStyle::SP_FileIcon, "mnuFileNew"},
        {"Open", "開く", "document-open", QStyle::SP_DialogOpenButton, "mnuFileOpen"},
        {"Save", "保存", "document-save", QStyle::SP_DialogSaveButton, "mnuFileSave"},
        {nullptr, nullptr, nullptr, QStyle::SP_CustomBase, nullptr},
        {"PrintPreview", "印刷ﾌﾟﾚﾋﾞｭｰ", "document-print-preview", QStyle::SP_FileDialogContentsView,
         "mnuFilePrintPreview"},
        {"Print", "印刷", "document-print", QStyle::SP_ComputerIcon, "mnuFilePrint"},
        {nullptr, nullptr, nullptr, QStyle::SP_CustomBase, nullptr},
        {"Cut", "切り取り", "edit-cut", QStyle::SP_CustomBase, "mnuEditCut"},
        {"Copy", "ｺﾋﾟｰ", "edit-copy", QStyle::SP_CustomBase, "mnuEditCopy"},
        {"Paste", "貼り付け", "edit-paste", QStyle::SP_CustomBase, "mnuEditPaste"},
        {nullptr, nullptr, nullptr, QStyle::SP_CustomBase, nullptr},
        {"AllClose", "全入力ｳｨﾝﾄﾞｳを閉じる", "window-close", QStyle::SP_TitleBarCloseButton,
         "mnuWindowAllClose"},
        {"Calc", "計算開始", "system-run", QStyle::SP_MediaPlay, "mnuToolCalculate"},
    };
    for (const Button &b : buttons) {
        if (!b.key) {
            mainBar->addSeparator();
            continue;
        }
        QIcon icon = QIcon::fromTheme(QLatin1String(b.theme));
        // The theme icon is preferred. The style icon is used only when the theme has none and a
        // fallback is given, so Cut, Copy and Paste may show with no icon.
        if (icon.isNull() && b.fallback != QStyle::SP_CustomBase)
            icon = style()->standardIcon(b.fallback);
        QAction *a = mainBar->addAction(icon, QString::fromUtf8(b.tip));
        a->setObjectName(QLatin1String(b.key));
        a->setToolTip(QString::fromUtf8(b.tip));
        const QString menuName = QLatin1String(b.menu);
        // Each button starts in its menu item's enabled state. Cut, Copy and Paste start disabled
        // whatever their items say.
        a->setEnabled(menuItem(menuName)->isEnabled());
        if (menuName == QLatin1String("mnuEditCut") || menuName == QLatin1String("mnuEditCopy") ||
            menuName == QLatin1String("mnuEditPaste"))
            a->setEnabled(false);
        // A click triggers the menu item itself, so the guarded editing check and the handover
        // fallback are applied in one place.
        connect(a, &QAction::triggered, this, [this, menuName] { menuItem(menuName)->trigger(); });
        tb.insert(QLatin1String(b.key), a);
    }
    // AllClose waits for the first input window (DataFormOpen enables it). Calc is made checkable
    // so that MenuToolbarEnabled(false) can show it pressed while the commands are held.
    mainButton("AllClose")->setEnabled(false);
    mainButton("Calc")->setCheckable(true);

    inputBar = addToolBar(QStringLiteral("入力ﾂｰﾙﾊﾞｰ"));
    inputBar->setObjectName(QStringLiteral("Toolbar2"));
    inputBar->setMovable(false);
    inputBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The input toolbar stays hidden until DataFormOpen opens the first child window.
    inputBar->hide();
    for (const InputWindowEntry &e : InputWindowTable()) {
        if (!e.isChild())
            continue;
        // Each child window gets two buttons. The plain one is shown while the window is closed.
        // The "2" twin is checkable and hidden until the window opens. InputToolbarButtonUpDown
        // and ChildFormUnload swap which is visible, and both start disabled.
        for (const QString &key : {e.tag, e.tag + "2"}) {
            QAction *a = inputBar->addAction(e.shortCaption);
            a->setObjectName(key);
            a->setToolTip(e.toolTip);
            a->setEnabled(false);
            if (key.endsWith('2')) {
                a->setCheckable(true);
                a->setVisible(false);
            }
            connect(a, &QAction::triggered, this, [this, key] { inputButtonClicked(key); });
            itb.insert(key, a);
        }
    }
}

void frmMain::inputButtonClicked(const QString &key)
{
    // While a cell is being edited, the click is refused. Because the click may already have
    // flipped a checkable twin, every twin is reset so that only the active window's twin stays
    // checked.
    if (IsGridCellEditing && IsGridCellEditing()) {
        // only the active window's toggle stays pressed
        auto *sub = mdi->activeSubWindow();
        auto *w = sub ? qobject_cast<InputWindow *>(sub->widget()) : nullptr;
        for (auto it = itb.begin(); it != itb.end(); ++it)
            if (it.value()->isCheckable())
                it.value()->setChecked(w && it.key() == w->Tag() + "2");
        return;
    }
    // The "2" suffix is dropped to get the window tag; for example "Kouu2" becomes "Kouu". A key
    // that is not a known tag opens the initial-data window.
    QString tag = key;
    if (tag.endsWith('2'))
        tag.chop(1);
    DataFormOpen(InputWindowTags().contains(tag) ? tag : InitialDataTag);
}

void frmMain::buildStatusBar()
{
    // The prompt takes stretch 1 and the progress bar stretch 2, so once the progress bar is shown
    // it gets two thirds of the free width. CAPS and NUM stay at the right as permanent widgets.
    panelPrompt = new QLabel(this);
    panelPrompt->setObjectName(QStringLiteral("panelPrompt"));
    // a long prompt (the calculation window's hint) takes a second line rather than being cut
    panelPrompt->setWordWrap(true);
    panelCaps = new QLabel(QStringLiteral("CAPS"), this);
    panelNum = new QLabel(QStringLiteral("NUM"), this);
    panelCaps->setEnabled(false); // the key indicators cannot be read on every platform
    panelNum->setEnabled(false);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("StatusProgress"));
    progressBar->setMaximumHeight(14);
    progressBar->setTextVisible(false);
    progressBar->hide();
    statusBar()->addWidget(panelPrompt, 1);
    statusBar()->addWidget(progressBar, 2);
    statusBar()->addPermanentWidget(panelCaps);
    statusBar()->addPermanentWidget(panelNum);
}

// ------------------------------------------------------------------- enabling rules

void frmMain::CheckValidDataMenu()
{
    // Valid initial data enable saving, calculating, variant comparison, page set-up and every
    // child window except the initial data's own.
    const bool valid = InitialDataValid(m_case);
    for (const char *key : {"Save", "Calc"})
        mainButton(key)->setEnabled(valid);
    // the page set-up too: a new case becomes valid without being opened again
    for (const char *name :
         {"mnuFileSave", "mnuFileSaveAs", "mnuToolCalculate", "mnuToolSweep",
           "mnuFilePrintPageSetup"})
        menuItem(name)->setEnabled(valid);
    // every child window but the initial data's needs valid initial data
    for (const InputWindowEntry &e : InputWindowTable())
        if (e.isChild() && e.tag != InitialDataTag) {
            inputButton(e.tag)->setEnabled(valid);
            menuItem(e.menuName)->setEnabled(valid);
        }
    // With invalid data, the results-based and shape-window items below are not touched by this
    // call.
    if (!valid)
        return;
    // The graph, the export submenu, PDF, Word and both graph buttons follow whether the results
    // are valid.
    const bool haveResults = m_state.ResultsValid;
    for (const char *name :
         {"mnuDataGraph", "mnuFileExportExcelCSV", "mnuFileExportPDF", "mnuFileExportWord"})
        menuItem(name)->setEnabled(haveResults);
    inputButton("Graph")->setEnabled(haveResults);
    inputButton("Graph2")->setEnabled(haveResults);
    // With valid data, the shape window (Keijo) is enabled only for a general pond.
    const bool pond = m_case.Initial.FcType == FacilityType::GeneralPond;
    menuItem("mnuDataKeijo")->setEnabled(pond);
    inputButton("Keijo")->setEnabled(pond);
}

void frmMain::afterFileOpenEnabling()
{
    // Used after a file is opened. Printing starts disabled, and the initial-data window and the
    // toggle twins of Shoki, Kouu, Shogen and Keijo are enabled whatever the data.
    // CheckValidDataMenu then applies its own rules on top.
    const bool valid = InitialDataValid(m_case);
    mainButton("Save")->setEnabled(valid);
    mainButton("Calc")->setEnabled(valid);
    for (const char *name : {"mnuFileSave", "mnuFileSaveAs", "mnuToolCalculate", "mnuToolSweep",
                             "mnuFilePrintPageSetup"})
        menuItem(name)->setEnabled(valid);
    mainButton("Print")->setEnabled(false);
    menuItem("mnuDataShoki")->setEnabled(true);
    inputButton("Shoki")->setEnabled(true);
    inputButton("Shoki2")->setEnabled(true);
    for (const char *key : {"Kouu2", "Shogen2", "Keijo2"})
        inputButton(key)->setEnabled(true);
    CheckValidDataMenu();
}

void frmMain::InputToolbarButtonEnabled()
{
    // For a storage pipe, an open shape window is asked to close. Because of WA_DeleteOnClose, its
    // deletion reaches ChildFormUnload through the destroyed connection.
    const bool pipe = m_case.Initial.FcType == FacilityType::StoragePipe;
    if (pipe)
        if (QMdiSubWindow *w = OpenInputWindows.value("Keijo"))
            w->close();
    inputButton("Keijo")->setEnabled(!pipe);
    menuItem("mnuDataKeijo")->setEnabled(!pipe);
}

void frmMain::updateWindowMenu()
{
    // Cascade and close-all are both enabled exactly when at least one input window is open.
    const bool any = !OpenInputWindows.isEmpty();
    menuItem("mnuWindowCascade")->setEnabled(any);
    menuItem("mnuWindowAllClose")->setEnabled(any);
}

void frmMain::SetPrintEnabled(bool enable)
{
    for (const char *key : {"PrintPreview", "Print"})
        mainButton(key)->setEnabled(enable);
    for (const char *name : {"mnuFilePrintPreview", "mnuFilePrint"})
        menuItem(name)->setEnabled(enable);
    // PrintAvailable is recorded so that MenuToolbarEnabled can set the print items from it.
    // Disabling also marks the print data as stale.
    m_state.PrintAvailable = enable;
    if (!enable) {
        m_state.PrintDataCurrent = false;
        // No wait for the preview to go: the case's door runs this, and events handled here
        // would let another window's OK copy the case before this change is in it.
        if (handovers.UnloadPreview && previewShown)
            handovers.UnloadPreview();
    }
}

void frmMain::MenuToolbarEnabled(bool enable)
{
    // Calls must pair: false, then true. Each false call clears the remembered lists before
    // filling them, so a second false in a row would remember nothing. Only actions that were
    // enabled are remembered, and true re-enables exactly those.
    const bool anyInput = !OpenInputWindows.isEmpty();
    if (!enable) {
        rememberedMenu.clear();
        rememberedMain.clear();
        rememberedInput.clear();
        for (auto it = mnu.begin(); it != mnu.end(); ++it) {
            // The top-level menus are never disabled, so the menu bar stays openable. When no
            // input window is open, Edit > Copy is skipped and keeps its state.
            if (TopMenus.contains(it.key()) || !it.value()->isEnabled())
                continue;
            if (it.key() == QLatin1String("mnuEditCopy") && !anyInput)
                continue;
            it.value()->setEnabled(false);
            rememberedMenu << it.value();
        }
        for (QAction *a : tb)
            if (a->isEnabled()) {
                a->setEnabled(false);
                rememberedMain << a;
            }
        for (QAction *a : itb)
            if (a->isEnabled()) {
                a->setEnabled(false);
                rememberedInput << a;
            }
        mainButton("Calc")->setChecked(true);
        setCursor(Qt::WaitCursor);
    } else {
        // The Cut, Copy and Paste buttons are disabled first. Copy, as item or button, is restored
        // only when an input window is open. Calc is always re-enabled and released.
        for (const char *key : {"Cut", "Copy", "Paste"})
            mainButton(key)->setEnabled(false);
        for (QAction *a : rememberedMenu)
            if (a != menuItem("mnuEditCopy") || anyInput)
                a->setEnabled(true);
        for (QAction *a : rememberedMain)
            if (a != mainButton("Copy") || anyInput)
                a->setEnabled(true);
        for (QAction *a : rememberedInput)
            a->setEnabled(true);
        rememberedMenu.clear();
        rememberedMain.clear();
        rememberedInput.clear();
        mainButton("Calc")->setEnabled(true);
        mainButton("Calc")->setChecked(false);
        unsetCursor();
    }
    // In both directions, the print items end up following PrintAvailable, overriding whatever was
    // remembered.
    for (const char *key : {"PrintPreview", "Print"})
        mainButton(key)->setEnabled(m_state.PrintAvailable);
    for (const char *name : {"mnuFilePrintPreview", "mnuFilePrint"})
        menuItem(name)->setEnabled(m_state.PrintAvailable);
}

// ------------------------------------------------------------------- the one door for edits

void frmMain::ApplyToCase(const QString &tag, const CaseData &draft)
{
    CaseNotice notice;
    notice.storedBy = tag;
    notice.options = tag == QLatin1String("Option");
    // The notice is computed by comparing the draft with the case before it is replaced. For
    // example, stormSteps is set when either QTim or Qpch differs.
    notice.facilityType = draft.Initial.FcType != m_case.Initial.FcType;
    notice.stormSteps =
        draft.Initial.QTim != m_case.Initial.QTim || draft.Initial.Qpch != m_case.Initial.Qpch;
    notice.pondSpec = tag == QLatin1String("Shogen");
    // OptionChanged is set only when the options window stored options that really differ.
    if (notice.options && draft.Options != m_case.Options)
        m_state.OptionChanged = true; // the per-user settings alone change no case
    m_state.SetChanged(tag);
    // A report-only window makes only the report pages stale. The results survive, and the
    // enabling rules below are skipped.
    const bool reportOnly = InputWindowOf(tag).store == StoreEffect::ReportOnly;
    changeCase(draft, notice, reportOnly ? Stale::ReportPages : Stale::Results);
    if (reportOnly)
        return;
    // This runs before CheckValidDataMenu. With valid data, the pond rule there therefore has the
    // last word on the Keijo items.
    InputToolbarButtonEnabled();
    CheckValidDataMenu(); // last: with invalid initial data only the initial data stay open
}

void frmMain::ApplyPageSetup(const CaseOptions &options)
{
    // The new options go into a copy of the case, and the copy then goes through changeCase like
    // any other edit.
    CaseData next = m_case;
    next.Options = options;
    m_state.PageSetupChanged = true;
    // The notice is empty, so open windows are told with every flag cleared.
    changeCase(next, CaseNotice{}, Stale::ReportPages); // composed anew, the results stay
}

void frmMain::NoteLastInputWindow(const QString &tag)
{
    m_case.Control.LastInputData = tag; // the control record: no change of the case's data
}

void frmMain::SetWindowChanged(const QString &tag, bool changed)
{
    // This records or clears a window's own change flag in the run state, without touching the
    // case.
    m_state.SetChanged(tag, changed);
}

void frmMain::SetPrintDataState(bool current)
{
    // After this call, PrintDataCurrent and PrintDataFailed are always opposite.
    m_state.PrintDataCurrent = current;
    m_state.PrintDataFailed = !current;
}

void frmMain::withdrawResults()
{
    // Results are marked invalid and printing is turned off before the saved results or working
    // copy are discarded. Then the saved flag is cleared and the results are reset to defaults.
    m_state.ResultsValid = false;
    SetPrintEnabled(false);
    if (m_state.ResultSaved || !m_state.WorkingCopyPath.isEmpty())
        DiscardResults(m_state.WorkingCopyPath);
    m_state.ResultSaved = false;
    m_results = CalcResults{};
}

void frmMain::changeCase(const CaseData &next, const CaseNotice &notice, Stale stale)
{
    // The case first, and no event handled until the windows are told: another window's OK
    // queued meanwhile copies the case with this change in it.
    m_case = next;
    if (stale == Stale::Results)
        withdrawResults();
    else if (stale == Stale::ReportPages)
        m_state.PrintDataCurrent = false; // the next preview or print builds the pages again
    // the pond windows adapt before the commands' enabling, so that an open shape window has
    // closed as by Cancel
    tellWindows(notice);
}

void frmMain::tellWindows(const CaseNotice &notice)
{
    // The open windows are first copied into guarded pointers. A CaseChanged handler may close a
    // window, which removes its entry from OpenInputWindows; the copy keeps that from disturbing
    // the loop, and the guard skips a window already deleted.
    QList<QPointer<InputWindow>> open;
    for (QMdiSubWindow *sub : std::as_const(OpenInputWindows))
        if (auto *w = qobject_cast<InputWindow *>(sub->widget()))
            open << w;
    for (const QPointer<InputWindow> &w : std::as_const(open))
        if (w) // an earlier one may have closed it
            w->CaseChanged(notice);
}

// ------------------------------------------------------------------- input windows

InputWindow *frmMain::openInputWindow(const QString &tag) const
{
    QMdiSubWindow *sub = OpenInputWindows.value(tag);
    // Returns null when no window of this tag is open, or when its widget is not an InputWindow.
    return sub ? qobject_cast<InputWindow *>(sub->widget()) : nullptr;
}

void frmMain::DataFormOpen(const QString &tag)
{
    // A non-child entry is opened modally. If openModalWindow reports failure, the "not available"
    // message is shown.
    const InputWindowEntry &entry = InputWindowOf(tag);
    if (!entry.isChild()) {
        if (!openModalWindow(entry, nullptr))
            runHandover({}); // no options window in this build
        return;
    }
    // There is at most one window per tag. An open one is restored if minimized, activated and
    // focused instead of being created again.
    if (QMdiSubWindow *sub = OpenInputWindows.value(tag)) {
        if (sub->isMinimized())
            sub->showNormal();
        mdi->setActiveSubWindow(sub);
        FocusIntoWindow(sub->widget());
        return;
    }
    InputWindow *w = MakeInputWindow(tag, *this);
    QMdiSubWindow *sub = mdi->addSubWindow(w);
    // Closing the sub-window deletes it, together with the InputWindow inside it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    OpenInputWindows.insert(tag, sub);
    inputBar->show();
    mainButton("AllClose")->setEnabled(true);
    menuItem("mnuWindowAllClose")->setEnabled(true);
    connect(w, &InputWindow::unloading, this,
            [this, w](bool changed) { ChildFormUnload(w, w->MenuKey(), changed); });
    // a window gone without unloading; only its own entry (a window of the same Tag may have
    // been opened again before this one is deleted)
    connect(w, &QObject::destroyed, this, [this, tag, sub] {
        if (OpenInputWindows.value(tag) == sub)
            ChildFormUnload(nullptr, tag, false);
    });
    // The window is placed before it is shown, so it appears directly at its cascade position.
    SetLoadLocation(sub);
    sub->show();
    mdi->setActiveSubWindow(sub);
    // keys typed right after the menu command go into its first field (not one that its loading
    // happened to touch)
    FocusIntoWindow(w, true);
}

void frmMain::onSubWindowActivated(QMdiSubWindow *window)
{
    // Every open window's twin except the activated one's is released. When window is null, all
    // twins are released.
    for (auto it = OpenInputWindows.begin(); it != OpenInputWindows.end(); ++it)
        if (it.value() != window) {
            if (QAction *a = itb.value(it.key() + "2"))
                a->setChecked(false);
        }
    auto *w = window ? qobject_cast<InputWindow *>(window->widget()) : nullptr;
    // The activated window's twin is pressed only if it is the registered window for its tag.
    if (w && OpenInputWindows.value(w->Tag()) == window)
        InputToolbarButtonUpDown(w->Tag(), true, w->MenuKey());
}

void frmMain::InputToolbarButtonUpDown(const QString &key, bool pressed, const QString &menuKey)
{
    // Pressing a window's button records it as the last input window, hides the plain button and
    // shows the twin in the given state.
    NoteLastInputWindow(key);
    if (QAction *plain = itb.value(key))
        plain->setVisible(false);
    if (QAction *toggle = itb.value(key + "2")) {
        toggle->setVisible(true);
        toggle->setChecked(pressed);
    }
    // An empty menuKey falls back to the tag; for example "Kouu" gives "mnuDataKouu". Only that
    // Data item can be checked, and only while pressed.
    const QString checked = "mnuData" + (menuKey.isEmpty() ? key : menuKey);
    for (const InputWindowEntry &e : InputWindowTable())
        if (e.isChild())
            menuItem(e.menuName)->setChecked(pressed && e.menuName == checked);
    SetStatusText(QString());
}

void frmMain::ChildFormUnload(InputWindow *form, const QString &menuKey, bool changed)
{
    // form is null when this is called from the destroyed connection, which passes the tag as
    // menuKey. The tag then comes from menuKey.
    const QString tag = form ? form->Tag() : menuKey;
    if (changed)
        m_state.SetChanged(tag);
    // Unlike menuItem, this uses mnu.value, so a tag without a Data item is skipped rather than
    // throwing.
    if (QAction *m = mnu.value("mnuData" + (menuKey.isEmpty() ? tag : menuKey)))
        m->setChecked(false);
    OpenInputWindows.remove(tag);
    if (QAction *plain = itb.value(tag))
        plain->setVisible(true);
    if (QAction *toggle = itb.value(tag + "2")) {
        toggle->setChecked(false);
        toggle->setVisible(false);
    }
    // When the last input window has gone, the edit commands, close-all and the matching buttons
    // are all disabled.
    if (OpenInputWindows.isEmpty()) {
        for (const char *name :
             {"mnuEditPaste", "mnuEditCopy", "mnuEditCut", "mnuEditUndo", "mnuEditDelete",
              "mnuEditInsert", "mnuEditClear", "mnuEditSelectAll", "mnuWindowAllClose"})
            menuItem(name)->setEnabled(false);
        for (const char *key : {"Cut", "Copy", "Paste", "AllClose"})
            mainButton(key)->setEnabled(false);
    }
    SetStatusText(QString());
}

void frmMain::SetLoadLocation(QMdiSubWindow *form)
{
    const double twipsPerPixel = 15;
    double largestTop = -1;
    // largestTop is the lowest top edge, in twips, among the other open windows. With none open it
    // stays -1 and the window goes to 0,0.
    for (QMdiSubWindow *w : OpenInputWindows)
        if (w != form)
            largestTop = std::max(largestTop, w->y() * twipsPerPixel);
    // Example: another window at y = 22 px gives 330 twips, so n = 330/330 + 1 = 2 and the new
    // window goes to 44,44.
    int n = largestTop < 0 ? 0 : int(largestTop / LoadStepTwips) + 1;
    const double statusTop = mdi->viewport()->height() * twipsPerPixel;
    // The height is at least 1 pixel, so the ratio below never divides by zero.
    const double formHeight = std::max(1, form->height()) * twipsPerPixel;
    // The placement wraps to 0,0 when the height left below the offset is under 70% of the
    // window's height. Example: a 400 px viewport (6000 twips) and a 300 px window (4500 twips) at
    // n = 2 give (6000 - 660) / 4500 ≈ 1.19, so the window stays at 44,44.
    if (largestTop < 0 || (statusTop - n * LoadStepTwips) / formHeight < 0.7)
        n = 0;
    const int px = int(n * LoadStepTwips / twipsPerPixel);
    form->move(px, px);
}

void frmMain::ResizeAllInputWindow(Qt::WindowStates windowState)
{
    // The same window state, such as maximized or normal, is given to every open input window.
    for (QMdiSubWindow *w : OpenInputWindows)
        w->setWindowState(windowState);
}

bool frmMain::AnyPendingUpdate() const
{
    // Returns true as soon as any open window reports edits not yet applied.
    for (const QString &tag : OpenInputWindows.keys())
        if (InputWindow *w = openInputWindow(tag); w && w->AnyPendingUpdate())
            return true;
    return false;
}

bool frmMain::ApplyAllInputWindows()
{
    // Stops at the first window that refuses to apply and activates it, so its balloon can be
    // seen. Windows visited before it have already applied; the visiting order is QHash's and is
    // unspecified.
    for (const QString &tag : OpenInputWindows.keys()) {
        InputWindow *w = openInputWindow(tag);
        if (w && !w->applyPending()) {
            mdi->setActiveSubWindow(OpenInputWindows.value(tag));
            return false;
        }
    }
    return true;
}

bool frmMain::ApplyForSave()
{
    // Unlike ApplyAllInputWindows, every window is tried. Only the first refusal is activated, and
    // every refusal is collected for the message and for keepRefusedChanged.
    refusedOnSave.clear();
    QStringList captions;
    for (const QString &tag : OpenInputWindows.keys())
        if (InputWindow *w = openInputWindow(tag); w && !w->applyPending()) {
            if (refusedOnSave.isEmpty())
                mdi->setActiveSubWindow(OpenInputWindows.value(tag));
            refusedOnSave << tag;
            captions << InputWindowCaption(tag);
        }
    if (refusedOnSave.isEmpty())
        return true;
    // work in progress can always be saved: the refused window keeps its edits and balloon
    return PrgMsgBox(shelltext::SaveWithoutRefused(captions.join(QStringLiteral("」「"))),
                     kx::MB_YESNO | kx::MB_ICONEXCLAMATION, ProgramTitle(), this) == kx::IDYES;
}

void frmMain::keepRefusedChanged()
{
    // Each refused window that is still open is marked as changed, so its unapplied edits still
    // count as a change of the case.
    for (const QString &tag : std::as_const(refusedOnSave))
        if (IsInputWindowOpen(tag))
            m_state.SetChanged(tag);
}

int frmMain::AskToUpdatePendingEdits()
{
    // The answer is one of IDYES (apply, then go on), IDNO (go on without applying) or IDCANCEL.
    return PrgMsgBox(shelltext::UpdatePendingEdits(), kx::MB_YESNOCANCEL | kx::MB_ICONEXCLAMATION,
                     ProgramTitle(), this);
}

bool frmMain::CloseAllInputWindows(bool ask)
{
    // The question is asked only when some window has pending edits. Cancel, or a refusal while
    // applying, returns before any window is closed.
    if (ask && AnyPendingUpdate()) {
        const int answer = AskToUpdatePendingEdits();
        if (answer == kx::IDCANCEL)
            return false;
        if (answer == kx::IDYES && !ApplyAllInputWindows())
            return false;
    }
    // A copy of the values is iterated because closing removes entries from the hash. The result
    // is true only if no window is left open, since a window may refuse to close.
    for (QMdiSubWindow *w : OpenInputWindows.values())
        w->close();
    const bool none = OpenInputWindows.isEmpty();
    mainButton("AllClose")->setEnabled(!none);
    menuItem("mnuWindowAllClose")->setEnabled(!none);
    return none;
}

// ------------------------------------------------------------------- help

void frmMain::ShowHelp(const QString &page)
{
    // For example, "shoki.html#tc" checks that "shoki.html" exists among the ":/help/" resources.
    // The full page, anchor included, is shown only if it does; otherwise index.html is shown.
    const QString file = page.section(QLatin1Char('#'), 0, 0); // "page.html#section"
    const bool known = !file.isEmpty() && QFile::exists(QStringLiteral(":/help/") + file);
    HelpWindow::instance()->showPage(known ? page : QStringLiteral("index.html"));
}

// ------------------------------------------------------------------- closing the program

void frmMain::closeEvent(QCloseEvent *event)
{
    // The preview is unloaded before the save question, even when that question then cancels the
    // close.
    if (previewShown && handovers.UnloadPreview)
        handovers.UnloadPreview(); // the preview goes first, as by its 閉じる
    if (!queryClose()) {
        event->ignore();
        return;
    }
    // Input windows are closed without asking, because queryClose has already dealt with saving.
    CloseAllInputWindows(false);
    HelpWindow::DestroyInstance();
    unloadCleanUp();
    event->accept();
}

bool frmMain::queryClose()
{
    // Nothing is asked when the case is unchanged, the schema was not upgraded and no results were
    // saved.
    if (!m_state.CaseChanged() && !m_state.SchemaUpgraded && !m_state.ResultSaved)
        return true;
    if (isMinimized())
        showNormal();
    // The reason shown is chosen in order: a changed case first, then saved results, then a schema
    // upgrade.
    const int answer = AskToSave(m_state.CaseChanged() ? shelltext::WhyContentChanged()
                                 : m_state.ResultSaved ? shelltext::WhyResultsChanged()
                                                       : shelltext::WhySchemaUpgraded());
    if (answer == kx::IDCANCEL)
        return false;
    if (answer == kx::IDYES) {
        FileSave();
        // After Yes, the program closes only if saving cleared every flag, so a failed or
        // cancelled save keeps it open. No closes without saving.
        return !(m_state.CaseChanged() || m_state.SchemaUpgraded || m_state.ResultSaved);
    }
    return true;
}

} // namespace ruziv::shell
