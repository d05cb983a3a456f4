// The Calculate command: pending edits, the check groups (with the Shift+Ctrl force), the
// calculation window, storing the result table in the working copy, and the preview afterwards.
#include "frmmain.h"

#include "calcchecks.h"
#include "inputwindow.h"
#include "prgmsgbox.h"

#include "app/calc/ui/frmcalc.h"
#include "app/case/casefile.h"
#include "app/case/resulttable.h"
#include "general/ui/msgbox.h"
#include "general/ui/window.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QToolBar>

namespace ruziv::shell {

bool frmMain::PrepareCalculation(bool skipChecks)
{
    // --- pending edits of the input windows
    bool ask = AnyPendingUpdate();
    int answer = kx::IDYES;
    if (ask) {
        answer = PrgMsgBox(QStringLiteral("データは変更されています。 ||データを更新しますか？"),
                           kx::MB_YESNOCANCEL | kx::MB_ICONEXCLAMATION, ProgramTitle(), this);
        if (answer == kx::IDCANCEL)
            return false;
    }
    state.ErrorTipShown = false;
    for (const QString &tag : InputWindowTags()) {
        InputWindow *w = openInputWindow(tag);
        if (!w || !w->AnyPendingUpdate())
            continue;
        if (answer == kx::IDYES)
            w->RunUpdate();
        else
            w->DisableUpdate();
    }
    if (state.ErrorTipShown)
        return false;
    // --- the check groups in their order
    const std::optional<CheckGroup> failed = FirstFailingCheckGroup(caseData);
    if (!failed || skipChecks)
        return true;
    const QString tag = CheckGroupWindowTag(*failed);
    if (InputWindowTags().contains(tag)) {
        DataFormOpen(tag);
        QCoreApplication::processEvents();
        if (InputWindow *w = openInputWindow(tag))
            w->RunUpdate(); // shows the error at the offending field
    } else {
        runHandover(handovers.Options);
    }
    return false;
}

void frmMain::Calculate(bool skipChecks)
{
    if (state.WorkingCopyPath.isEmpty()) { // no case is open
        QApplication::beep();
        return;
    }
    const Qt::KeyboardModifiers mods = QApplication::queryKeyboardModifiers();
    skipChecks = skipChecks || ((mods & Qt::ShiftModifier) && (mods & Qt::ControlModifier));
    state.ResultsValid = false;
    MenuToolbarEnabled(false);
    const bool prepared = PrepareCalculation(skipChecks);
    if (prepared) {
        MenuToolbarEnabled(true);
        CloseAllInputWindows(true);
        MenuToolbarEnabled(false);
        state.PrintDataFailed = false;
        SetPrintEnabled(false);
        SetStatusText(QString());
        state.ResultsValid = true;
        state.PrintDataCurrent = false;
        // --- the result table of the working copy is withdrawn, then the window calculates
        DiscardResults(state.WorkingCopyPath);
        state.ResultSaved = false;
        // The upstream ponds' outflows are read afresh from their files for this calculation
        // only: the open case never keeps them, so a file replaced on disk is read again and the
        // checks keep looking at the files themselves.
        CaseData calculated = caseData;
        LoadUpstreamResults(calculated, QFileInfo(state.CasePath).absolutePath());
        PrgMsgBoxSink sink(this);
        calcui::frmCalc window(calculated, sink,
                               SettingIsTrue(QStringLiteral("AutoPreview"), false), this);
        window.holdMs = calcHoldMs;
        connect(&window, &calcui::frmCalc::statusText, this, &frmMain::SetStatusText);
        connect(&window, &calcui::frmCalc::helpRequested, this,
                [this] { ShowHelp(QStringLiteral("calc-window.html")); });
        window.exec();
        results = window.results();
        if (results.CalcState == CalcNormal && results.CalcDone) {
            QList<double> qout;
            for (int i = 1; i <= results.QOut.size(); ++i)
                qout << results.QOut[i];
            if (WriteResults(state.WorkingCopyPath, caseData.Initial.Qpch, qout,
                             results.Summary.LastStep))
                state.ResultSaved = true;
            if (results.AutoGraph && caseData.Graph.Xmax == 0)
                caseData.Graph = *results.AutoGraph; // stored with the case on the next save
        }
        state.ResultsValid = results.CalcDone;
        state.PreviewAfterCalc = window.PreviewAfterCalc();
        if (window.PrintAvailable())
            state.PrintAvailable = true;
    }
    MenuToolbarEnabled(true);
    CheckValidDataMenu();
    if (state.PrintDataFailed) {
        PrgMsgBox(QStringLiteral("印刷環境が壊れています。|印刷結果を破棄します。"),
                  kx::MB_ICONHAND, ProgramTitle(), this);
        SetPrintEnabled(false);
    } else if (prepared && state.PreviewAfterCalc) {
        Preview();
    }
}

void frmMain::Preview()
{
    state.PreviewAfterCalc = false;
    if (!handovers.Preview) {
        runHandover(handovers.Preview);
        return;
    }
    // the preview takes the whole frame: input windows minimised, toolbars and close box off
    ResizeAllInputWindow(Qt::WindowMinimized);
    mainBar->hide();
    inputBarWasVisible = inputBar->isVisible();
    inputBar->hide();
    kx::SysMenuCloseButton(this, false);
    previewShown = true;
    handovers.Preview();
}

void frmMain::PreviewClosed()
{
    previewShown = false;
    mainBar->show();
    inputBar->setVisible(inputBarWasVisible);
    kx::SysMenuCloseButton(this, true);
    ResizeAllInputWindow(Qt::WindowNoState);
}

} // namespace ruziv::shell
