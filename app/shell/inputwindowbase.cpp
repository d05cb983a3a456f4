// The input-window base: life cycle, OK / Update / Cancel, change tracking, Enter key, prompts,
// balloon.
#include "inputwindowbase.h"

#include "controls/errortipbox.h"
#include "editcommands.h"
#include "fieldservices.h"
#include "frmmain.h"
#include "general/ui/msgbox.h"
#include "general/ui/window.h"
#include "inputgrid.h"
#include "prgmsgbox.h"
#include "runstate.h"
#include "shelltexts.h"
#include "windowtable.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace ruziv::shell {

// The application-wide event filter and focus signal let the window see key presses and focus
// moves in all its descendants, grid cell editors included; the destructor undoes both, since the
// application outlives the window. Update starts disabled and is enabled only by MarkChanged.
InputWindowBase::InputWindowBase(const QString &tag, frmMain &main, QWidget *parent)
    : InputWindow(tag, parent), m_main(main)
{
    m_buttons = new QWidget(this);
    auto *row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    m_ok = new QPushButton(QStringLiteral("&OK"), m_buttons);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_cancel = new QPushButton(QStringLiteral("キャンセル"), m_buttons);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setProperty("tag", QStringLiteral("Cancel")); // leaving a field for it skips checks
    m_update = new QPushButton(QStringLiteral("更新(&U)"), m_buttons);
    m_update->setObjectName(QStringLiteral("cmdUpdate"));
    m_update->setEnabled(false);
    for (QPushButton *b : {m_ok, m_cancel, m_update}) {
        // No button becomes the default, so Return is left to the key preview in eventFilter
        // instead of pressing a button.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    m_tip = new kx::ErrorTipBox(this);
    m_tip->setObjectName(QStringLiteral("ErrorTipBox1"));
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // The modifiers are read when the click arrives, so holding Shift and Ctrl together while
        // clicking OK stores without the check.
        const auto mods = QApplication::keyboardModifiers();
        RunOk((mods & Qt::ShiftModifier) && (mods & Qt::ControlModifier));
    });
    connect(m_cancel, &QPushButton::clicked, this, &InputWindowBase::RunCancel);
    connect(m_update, &QPushButton::clicked, this, &InputWindowBase::RunUpdate);
    connect(qApp, &QApplication::focusChanged, this, &InputWindowBase::onFocusChanged);
    qApp->installEventFilter(this);
    InstallEditCommands(main);
}

InputWindowBase::~InputWindowBase()
{
    qApp->removeEventFilter(this);
    disconnect(qApp, nullptr, this, nullptr);
    // Grids are detached before the child widgets are destroyed.
    for (InputGrid *grid : findChildren<InputGrid *>())
        grid->detachWindow();
}

void InputWindowBase::LoadWindow()
{
    // While m_loaded is false, every MarkChanged caused by filling the controls is ignored.
    // m_flagAtOpen keeps the flag from before any edit, so DropEdits can put it back.
    m_loaded = false;
    ApplyFieldRanges(this);
    loadDraft(m_main.caseData());
    m_update->setEnabled(false);
    m_flagAtOpen = changeFlag();
    m_loaded = true;
}

bool InputWindowBase::changeFlag() const
{
    // The window table gives a run-state member for the Tag; a null member means the window keeps
    // its flag in m_ownFlag.
    bool RunState::*flag = InputWindowOf(Tag()).changeFlag;
    return flag ? m_main.state().*flag : m_ownFlag;
}

void InputWindowBase::setChangeFlag(bool changed)
{
    if (InputWindowOf(Tag()).changeFlag)
        m_main.SetWindowChanged(Tag(), changed);
    else
        m_ownFlag = changed;
}

void InputWindowBase::MarkChanged()
{
    if (!m_loaded)
        return;
    setChangeFlag(true);
    m_changed = true;
    m_update->setEnabled(true);
}

bool InputWindowBase::store(bool runCheck)
{
    // A failing check returns before the case is touched, and Update stays enabled, which
    // applyPending reads as failure.
    ClearErrorTip();
    if (runCheck && !checkDraft())
        return false;
    // The window stores into a copy of the case, which then replaces the case only through
    // ApplyToCase.
    CaseData draft = m_main.caseData();
    storeDraft(draft);
    if (InputWindowOf(Tag()).marksBlank)
        MarkEmptyFields(this, draft.Blank);
    m_main.ApplyToCase(Tag(), draft);
    m_update->setEnabled(false);
    // Taking the flag again here means a later Cancel keeps a flag that this Update set.
    m_flagAtOpen = changeFlag();
    return true;
}

CaseData InputWindowBase::DraftCopy()
{
    // Unlike store, this neither applies the copy nor changes the Update button.
    CaseData copy = m_main.caseData();
    storeDraft(copy);
    if (InputWindowOf(Tag()).marksBlank)
        MarkEmptyFields(this, copy.Blank);
    ClearErrorTip();
    return copy;
}

void InputWindowBase::RunUpdate()
{
    store(true);
}

bool InputWindowBase::ShowCheckFailure(const CheckResult &failure)
{
    (void)failure; // the window's own check finds the same field
    // The noted state is reset, and RunUpdate's failing check calls ShowErrorTip, which notes it
    // again. The answer is therefore true only when the balloon appeared; a passing check stores
    // the draft and answers false.
    m_main.NoteErrorTipShown(false);
    RunUpdate();
    return m_main.state().ErrorTipShown;
}

bool InputWindowBase::applyPending()
{
    if (m_update->isEnabled())
        RunUpdate();
    return !m_update->isEnabled();
}

bool InputWindowBase::AnyPendingUpdate() const
{
    return m_update->isEnabled();
}

void InputWindowBase::DisableUpdate()
{
    m_update->setEnabled(false);
}

void InputWindowBase::RunOk(bool skipCheck)
{
    if (store(!skipCheck))
        CloseWindow();
}

void InputWindowBase::RunCancel()
{
    if (m_update->isEnabled()) {
        // Edits not stored yet: a key meant for a field must not throw them away unasked.
        const int answer =
            PrgMsgBox(shelltext::UpdatePendingEdits(), kx::MB_YESNOCANCEL | kx::MB_ICONEXCLAMATION,
                      ProgramTitle(), this);
        if (answer == kx::IDCANCEL)
            return;
        if (answer == kx::IDYES) {
            // Yes runs the check; when it fails, the window stays open with the balloon.
            RunOk();
            return;
        }
    }
    DropEdits();
}

void InputWindowBase::DropEdits()
{
    // For example, with the flag false at open, an edit sets it and Cancel clears it again; after
    // an Update, m_flagAtOpen is true and the flag stays set.
    if (!m_flagAtOpen)
        setChangeFlag(false);
    m_changed = false;
    CloseWindow();
}

void InputWindowBase::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted()) {
        // No edits are marked during teardown; unloading tells the main window whether edits were
        // made since the window opened.
        m_loaded = false;
        emit unloading(m_changed);
    }
}

void InputWindowBase::ShowErrorTip(int mode, QWidget *control, const QString &text,
                                   const QRect &rect, QWidget *focusControl)
{
    // Mode 2 first restores a minimised frame so the balloon can be seen.
    if (mode == 2)
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && sub->isMinimized())
            sub->showNormal();
    if (rect.isValid()) {
        // The cell rectangle is given in pixels and is converted to twips, in the order top, left,
        // height, width.
        const double tx = kx::TwipsPerPixelX(this), ty = kx::TwipsPerPixelY(this);
        m_tip->DispErrorTipBox(control, text, rect.top() * ty, rect.left() * tx, rect.height() * ty,
                               rect.width() * tx);
    } else {
        m_tip->DispErrorTipBox(control, text);
    }
    QWidget *target = focusControl ? focusControl : control;
    // Focus is given only to a control that can take it.
    if (target && target->isVisible() && target->isEnabled())
        target->setFocus(Qt::OtherFocusReason);
    // Events are processed before the state is noted and the caller goes on, so the balloon and
    // the focus change have been handled.
    QApplication::processEvents();
    m_main.NoteErrorTipShown();
}

void InputWindowBase::ClearErrorTip()
{
    m_tip->ClearErrorTipBox(QStringLiteral("All"));
}

bool InputWindowBase::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return InputWindow::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    auto *w = qobject_cast<QWidget *>(watched);
    // The filter sees every key press in the application; it acts only on unmodified keys sent to
    // a focused widget inside this window.
    if (!w || !isAncestorOf(w) || !w->hasFocus() || key->modifiers() != Qt::NoModifier)
        return InputWindow::eventFilter(watched, event);
    QAbstractItemView *view = nullptr;
    for (QWidget *p = w; p && p != this && !view; p = p->parentWidget())
        view = qobject_cast<QAbstractItemView *>(p);
    // Key preview: Enter moves to the next field, except inside a grid (it reaches the grid).
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !view) {
        FocusNextControl(this);
        return true;
    }
    // Esc presses Cancel, except in a grid's open cell editor (it drops the edit).
    if (key->key() == Qt::Key_Escape && (!view || view == w)) {
        m_cancel->click();
        return true;
    }
    return InputWindow::eventFilter(watched, event);
}

bool InputWindowBase::isActiveChild() const
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub;
    return isActiveWindow();
}

QString PromptOf(QWidget *w)
{
    // The InputWindow's own property is still read before the walk stops, so no prompt is taken
    // from the main window.
    for (QWidget *p = w; p; p = p->parentWidget()) {
        const QVariant v = p->property("prompt");
        if (v.isValid())
            return v.toString();
        if (qobject_cast<InputWindow *>(p))
            break;
    }
    return {};
}

void InputWindowBase::onFocusChanged(QWidget *old, QWidget *now)
{
    if (now && isAncestorOf(now)) {
        // a grid and its cell editor show the prompt of the grid's current column
        bool inGrid = false;
        for (QWidget *p = now; p && p != this && !inGrid; p = p->parentWidget())
            inGrid = qobject_cast<QAbstractItemView *>(p) != nullptr;
        // Inside a grid the status text is left unchanged here, and an inactive window leaves it
        // alone as well.
        if (!inGrid && isActiveChild())
            m_main.SetStatusText(PromptOf(now));
    } else if (old && isAncestorOf(old)) {
        // Focus leaving this window for a widget outside it clears the status bar.
        m_main.SetStatusText(QString());
    }
}

} // namespace ruziv::shell
