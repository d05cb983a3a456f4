// Shared pieces of the shell tests: a settings store and temporary folder of their own, case files
// made from the examples, the message boxes answered from a script and recorded.
#pragma once

#include "app/shell/frmmain.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <functional>

class QWidget;

namespace kx {
class NumberBox;
}

namespace ruziv::shell {
class InputWindow;

// The tests' way past the main window's door: a case, its run state or results set up directly.
struct MainWindowTestAccess {
    static CaseData &Case(frmMain &m) { return m.m_case; }
    static RunState &State(frmMain &m) { return m.m_state; }
    static CalcResults &Results(frmMain &m) { return m.m_results; }
};
} // namespace ruziv::shell

namespace ruziv::test {

inline CaseData &Case(shell::frmMain &m)
{
    return shell::MainWindowTestAccess::Case(m);
}
inline shell::RunState &State(shell::frmMain &m)
{
    return shell::MainWindowTestAccess::State(m);
}
inline CalcResults &Results(shell::frmMain &m)
{
    return shell::MainWindowTestAccess::Results(m);
}

// Points the settings store and the temporary folder at fresh folders and stands a placeholder
// in for every child input window not registered (call before any window).
void IsolateEnvironment(const QTemporaryDir &dir);

// An empty input window of the Tag (its caption only) in place of the real one.
void RegisterPlaceholderWindow(const QString &tag);

// Writes the example (examples/NAME.json), changed by edit when given, as a case file at target.
bool MakeCaseFile(const QString &exampleName, const QString &target,
                  const std::function<void(CaseData &)> &edit = {});

// Records every message box (text and owner window) and answers from a queue (the default button
// when it is empty).
struct MessageScript {
    MessageScript();
    ~MessageScript();
    QList<QString> texts;
    QList<QWidget *> owners;
    QList<int> answers;
};

// Types into a numeric field as a user does: select all, then the keys (empty: Delete).
void TypeInto(kx::NumberBox *box, const QString &text);
// Types into a grid's current cell as a user does: the first key opens the editor, Enter takes
// the edit (and moves on).
void TypeIntoCell(QWidget *grid, const QString &text);
// Types text into w key by key, Japanese and full-width characters too (as an input method
// delivers them).
void TypeText(QWidget *w, const QString &text);

// Opens the input window of that Tag as its menu command does; the window, or nullptr.
shell::InputWindow *OpenInputWindow(shell::frmMain &m, const QString &tag);

// Shows the main window, waits until it is shown and active (on a display without a window
// manager as long as it takes to see that it will not be) and opens the case file in it; false
// when the window was not shown or the case did not open.
bool ShowWithCase(shell::frmMain &m, const QString &path);

// Clicks "閉じる" of the calculation window as soon as it can be clicked.
void CloseCalcWindowWhenDone();

// Opens the case file in the main window and calculates it without the hold of the calculation
// window (its 閉じる clicked when done); false when the case did not open or calculate.
bool OpenAndCalculate(shell::frmMain &m, const QString &path);

} // namespace ruziv::test
