// Start-up of the program: the question when another instance runs, the splash (skipped while
// Shift is held), the font list, the two-second hold, the main window and the case named on the
// command line.
#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

namespace ruziv::shell {

class frmMain;

// A per-user lock held while the program runs; nullptr when another instance holds it.
std::unique_ptr<QLockFile> TakeInstanceLock();

// The screen fonts offered by the page setup: every family not beginning with "@" and other than
// the program's own unit fonts.
const QStringList &FontList();
void BuildFontList();

// The whole command line (the arguments after the program name, joined by blanks, after a
// leading "--") as a path.
QString CommandLinePath(const QStringList &arguments);

// Waits until more than holdMs have passed since startMs (milliseconds since midnight),
// processing events; ends early when the clock passes midnight.
void HoldSince(int startMs, int holdMs = 2000);

// Runs the start-up and the event loop; returns the exit status.
int RunProgram(const QStringList &arguments);

} // namespace ruziv::shell
