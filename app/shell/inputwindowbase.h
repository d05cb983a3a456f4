// InputWindowBase: what the five input windows share — loading without change marking, OK /
// Update / Cancel, change tracking, Enter moving to the next field, status-bar prompts and the
// error balloon. A window supplies its controls and three steps: load, check, store.
#pragma once

#include "inputwindow.h"

#include <QRect>

class QPushButton;

namespace kx {
class ErrorTipBox;
}

namespace ruziv::shell {

class frmMain;

class InputWindowBase : public InputWindow {
    Q_OBJECT
public:
    InputWindowBase(const QString &tag, frmMain &main, QWidget *parent = nullptr);
    ~InputWindowBase() override;

    // --- what the main window asks
    bool applyPending() override;
    bool AnyPendingUpdate() const override;
    void RunUpdate() override;
    void DisableUpdate() override;
    // Runs the Update, whose check shows the failure at its field; true when it did.
    bool ShowCheckFailure(const CheckResult &failure) override;

    // --- the buttons
    // OK: Update, then close; with skipCheck (Shift and Ctrl held) stores without the check.
    void RunOk(bool skipCheck = false);
    // Cancel (the button or Esc): with edits not yet stored asks whether to store them first
    // (Yes: as OK; No: dropped; Cancel: the window stays), then DropEdits.
    void RunCancel();
    // Drops unstored edits and closes; the window's change flag is cleared unless it was set at
    // open or by an Update of this window.
    void DropEdits();

    // An edit: sets the window's change flag and enables Update (not while loading).
    void MarkChanged();
    bool Loaded() const { return m_loaded; }
    // This window holds edits made since it opened.
    bool Changed() const { return m_changed; }

    // Shows the balloon for control with text (at rect, window coordinates, when given — a grid
    // cell), then gives the focus to focusControl (the control itself when none).
    void ShowErrorTip(int mode, QWidget *control, const QString &text, const QRect &rect = {},
                      QWidget *focusControl = nullptr);
    void ClearErrorTip();
    // The window is the active child of the main window (or, alone, the active window).
    bool isActiveChild() const;

    frmMain &mainWindow() const { return m_main; }
    kx::ErrorTipBox *errorTip() const { return m_tip; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *updateButton() const { return m_update; }

protected:
    // Fills the controls from the case (no change marking meanwhile), sets ranges, disables
    // Update. Call at the end of the window's constructor.
    void LoadWindow();
    // The window's steps.
    virtual void loadDraft(const CaseData &c) = 0;
    // Checks the controls; on failure shows the balloon (ShowErrorTip) and answers false.
    virtual bool checkDraft() = 0;
    virtual void storeDraft(CaseData &draft) = 0;
    // The case with the window's controls stored into it (and its blank flags), for the window's
    // check; the balloon is cleared. The case itself is not touched.
    CaseData DraftCopy();
    // Runs step (laying the window out again) without marking the window changed.
    template <class Step> void WithoutChangeMarking(Step step)
    {
        const bool loaded = m_loaded;
        m_loaded = false;
        step();
        m_loaded = loaded;
    }
    // The row with OK, Cancel and Update, for the window's layout.
    QWidget *buttonRow() const { return m_buttons; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool store(bool runCheck);
    void onFocusChanged(QWidget *old, QWidget *now);
    // The window's change flag: the run state's for its Tag, or its own.
    bool changeFlag() const;
    void setChangeFlag(bool changed);

    frmMain &m_main;
    QWidget *m_buttons = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_update = nullptr;
    kx::ErrorTipBox *m_tip = nullptr;
    bool m_loaded = false;
    bool m_flagAtOpen = false;
    bool m_changed = false;
    bool m_ownFlag = false; // a window whose storing marks no run-state flag
};

// The status-bar prompt of a control (its "prompt" property, or its owner's).
QString PromptOf(QWidget *w);

} // namespace ruziv::shell
