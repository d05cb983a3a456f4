// The Calculate command: pending edits, the checks before calculation (with the Shift+Ctrl force)
// and where their failure is shown, the calculation window, storing the result table in the
// working copy, and the preview afterwards.
#include "fieldservices.h"
#include "frmmain.h"

#include "inputwindow.h"
#include "prgmsgbox.h"
#include "shelltexts.h"
#include "windowtable.h"

#include "app/calc/ui/frmcalc.h"
#include "app/case/casefile.h"
#include "app/case/resulttable.h"
#include "app/case/settings.h"
#include "general/ui/msgbox.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QShortcut>
#include <QToolBar>

namespace ruziv::shell {

bool frmMain::applyPendingEdits()
{
    // Yes (or no question): each window with pending edits runs its Update; No: the edits are
    // dropped with the Update button; Cancel: no calculation.
    const int answer = AnyPendingUpdate() ? AskToUpdatePendingEdits() : kx::IDYES;
    if (answer == kx::IDCANCEL)
        return false;
    m_state.ErrorTipShown = false;
    for (const QString &tag : InputWindowTags()) {
        InputWindow *w = openInputWindow(tag);
        if (!w || !w->AnyPendingUpdate())
            continue;
        if (answer == kx::IDYES)
            w->RunUpdate();
        else
            w->DisableUpdate();
    }
    return !m_state.ErrorTipShown;
}

void frmMain::showFailure(CheckGroup group, const CheckResult &failure)
{
    const InputWindowEntry &entry = InputWindowOfGroup(group);
    if (entry.isChild()) {
        DataFormOpen(entry.tag);
        QCoreApplication::processEvents();
        if (InputWindow *w = openInputWindow(entry.tag); w && w->ShowCheckFailure(failure))
            return;
    } else if (openModalWindow(entry, &failure)) {
        return;
    }
    showFailureMessage(failure);
}

void frmMain::showFailureMessage(const CheckResult &failure)
{
    PrgMsgBox(FailureMessage(failure), kx::MB_OK | kx::MB_ICONEXCLAMATION, ProgramTitle(), this);
}

bool frmMain::openModalWindow(const InputWindowEntry &entry, const CheckResult *failure)
{
    if (!InputWindowRegistered(entry.tag))
        return false;
    QPointer<InputWindow> w = MakeInputWindow(entry.tag, *this);
    QEventLoop loop;
    connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->setParent(this, Qt::Dialog);
    w->setWindowModality(Qt::ApplicationModal);
    // the main window's F1 does not reach a modal window: its own opens its page
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), w);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this, w] {
        if (w)
            ShowHelp(w->HelpPage());
    });
    w->show();
    // the keys go into its first field at once
    w->activateWindow();
    FocusIntoWindow(w, true);
    if (failure) {
        QCoreApplication::processEvents();
        if (w && !w->ShowCheckFailure(*failure))
            showFailureMessage(*failure);
    }
    if (w)
        loop.exec(); // until the window closes (it deletes itself)
    return true;
}

bool frmMain::PrepareCalculation(bool skipChecks)
{
    const QString casePath = m_state.CaseIsUntitled ? QString() : m_state.CasePath;
    const CheckContext context{casePath,
                               casePath.isEmpty() ? QString() : QFileInfo(casePath).absolutePath()};
    return CheckBeforeCalculation(m_case, context, skipChecks, this).goAhead;
}

void frmMain::Calculate(bool skipChecks)
{
    if (m_state.WorkingCopyPath.isEmpty()) { // no case is open
        QApplication::beep();
        return;
    }
    const Qt::KeyboardModifiers mods = QApplication::queryKeyboardModifiers();
    skipChecks = skipChecks || ((mods & Qt::ShiftModifier) && (mods & Qt::ControlModifier));
    m_state.ResultsValid = false;
    MenuToolbarEnabled(false);
    const bool prepared = PrepareCalculation(skipChecks);
    if (prepared) {
        MenuToolbarEnabled(true);
        CloseAllInputWindows(true);
        MenuToolbarEnabled(false);
        m_state.PrintDataFailed = false;
        SetPrintEnabled(false);
        SetStatusText(QString());
        m_state.ResultsValid = true;
        m_state.PrintDataCurrent = false;
        // --- the result table of the working copy is withdrawn, then the window calculates
        DiscardResults(m_state.WorkingCopyPath);
        m_state.ResultSaved = false;
        // The upstream ponds' outflows are read afresh from their files for this calculation
        // only: the open case never keeps them, so a file replaced on disk is read again and the
        // checks keep looking at the files themselves.
        CaseData calculated = m_case;
        LoadUpstreamResults(calculated, QFileInfo(m_state.CasePath).absolutePath());
        PrgMsgBoxSink sink(this);
        calcui::frmCalc window(calculated, sink, settings::AutoPreview(), this);
        window.holdMs = calcHoldMs;
        connect(&window, &calcui::frmCalc::statusText, this, &frmMain::SetStatusText);
        connect(&window, &calcui::frmCalc::helpRequested, this,
                [this] { ShowHelp(QStringLiteral("calc-window.html")); });
        window.exec();
        activateWindow(); // the menus' keys work again at once
        m_results = window.results();
        if (m_results.CalcState == CalcNormal && m_results.CalcDone) {
            QList<double> qout;
            for (int i = 1; i <= m_results.QOut.size(); ++i)
                qout << m_results.QOut[i];
            if (WriteResults(m_state.WorkingCopyPath, m_case.Initial.Qpch, qout,
                             m_results.Summary.LastStep))
                m_state.ResultSaved = true;
            if (m_results.AutoGraph && m_case.Graph.Xmax == 0) {
                CaseData scaled = m_case; // stored with the case on the next save
                scaled.Graph = *m_results.AutoGraph;
                changeCase(scaled, CaseNotice{}, Stale::Nothing);
            }
        }
        m_state.ResultsValid = m_results.CalcDone;
        m_state.PreviewAfterCalc = window.PreviewAfterCalc();
        if (window.PrintAvailable())
            m_state.PrintAvailable = true;
    }
    MenuToolbarEnabled(true);
    CheckValidDataMenu();
    if (m_state.PrintDataFailed) {
        PrgMsgBox(shelltext::PrintDataBroken(), kx::MB_ICONHAND, ProgramTitle(), this);
        SetPrintEnabled(false);
    } else if (prepared && m_state.PreviewAfterCalc) {
        Preview();
    }
}

void frmMain::Preview()
{
    m_state.PreviewAfterCalc = false;
    if (!handovers.Preview) {
        runHandover(handovers.Preview);
        return;
    }
    // the preview takes the whole frame: input windows minimised, toolbars off. The close box
    // stays as it is (changing it maps the window anew, and a window manager may then place it
    // elsewhere): closing the program leaves the preview first (closeEvent).
    ResizeAllInputWindow(Qt::WindowMinimized);
    mainBar->hide();
    inputBarWasVisible = inputBar->isVisible();
    inputBar->hide();
    previewShown = true;
    handovers.Preview();
}

void frmMain::PreviewClosed()
{
    previewShown = false;
    mainBar->show();
    inputBar->setVisible(inputBarWasVisible);
    ResizeAllInputWindow(Qt::WindowNoState);
    // the main window takes the keys back: into the active input window, or the menus
    activateWindow();
    if (QMdiSubWindow *sub = mdi->activeSubWindow(); sub && sub->isVisible())
        FocusIntoWindow(sub->widget());
    else
        setFocus();
}

} // namespace ruziv::shell
