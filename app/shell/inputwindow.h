// What the main window asks of an input window (initial data, rainfall, pond specification,
// pond shape, graph settings, options), and where the input windows plug in: one registration
// per Tag of the window table (RegisterInputWindows registers the program's windows at start-up).
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QCloseEvent;

namespace ruziv {
struct CaseData;
struct CheckResult;
} // namespace ruziv

namespace ruziv::shell {

class frmMain;

// What a change of the case means to the open windows: told once to each of them by the main
// window's door (frmMain::ApplyToCase and its siblings).
struct CaseNotice {
    QString storedBy;          // Tag of the window whose values were stored ("" for page setup)
    bool options = false;      // case options applied: the windows lay themselves out again
    bool facilityType = false; // another facility type: pond or storage pipe
    bool stormSteps = false;   // the duration or the concentration time: the step tables' sizes
    bool pondSpec = false;     // the pond specification (the shape window draws from it)
};

class InputWindow : public QWidget {
    Q_OBJECT
public:
    InputWindow(const QString &tag, QWidget *parent = nullptr);
    QString Tag() const { return m_tag; }
    // The Data menu item's key when it differs from the Tag.
    virtual QString MenuKey() const { return {}; }
    // Query-unload with close mode 999: apply pending edits; false when they fail the window's
    // checks (the window has shown the error at its field).
    virtual bool applyPending() { return true; }
    // There are edits not yet applied (the Update button is enabled).
    virtual bool AnyPendingUpdate() const { return false; }
    // The Update command: checks and applies the draft (shows the error at its field).
    virtual void RunUpdate() {}
    // Keeps the edits but withdraws the Update button (answered No to the update question).
    virtual void DisableUpdate() {}
    // A check before calculation has failed in this window's group: show the failure at its
    // field. False when the window could not show it (the main window then shows the message).
    virtual bool ShowCheckFailure(const CheckResult &failure);
    // The case changed (see CaseNotice): the window follows it without marking itself changed,
    // e.g. applied options lay it out again (one catchment or the table of four, decimals of the
    // concentration time, n as a fraction, hours as the unit, the height reference, the volume
    // column). The window may close as by Cancel.
    virtual void CaseChanged(const CaseNotice &notice) { (void)notice; }
    // The help page of this window (a file name in the manual).
    virtual QString HelpPage() const;
    // Closes the window together with the workspace frame it sits in.
    void CloseWindow();
    // The window and its workspace frame take the size of what the window now shows.
    void FitFrame();

signals:
    // The window has accepted its closing and unloads.
    void unloading(bool changed);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString m_tag;
};

// Makes the window of one Tag for the main window.
using InputWindowFactory = std::function<InputWindow *(frmMain &main)>;
// Registers the window of a Tag of the window table; an empty factory removes it. Throws
// std::invalid_argument for a Tag not in the table.
void RegisterInputWindow(const QString &tag, InputWindowFactory factory);
// Whether a window is registered for the Tag.
bool InputWindowRegistered(const QString &tag);
// The window of a Tag made by its factory. Throws std::logic_error when none is registered or
// the factory makes none.
InputWindow *MakeInputWindow(const QString &tag, frmMain &main);

} // namespace ruziv::shell
