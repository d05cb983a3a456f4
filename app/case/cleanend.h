// Ending cleanly when interrupted: the temporary files and lock files this process has made are
// registered, and Ctrl+C, a termination request or a hang-up removes them before the process
// ends with the status of that signal. What a hard kill leaves is named after its owner process
// ("&cs" + computer mark + process number) so that a later run removes it once the owner is gone.
#pragma once

#include <QString>

namespace ruziv {

// Installs the handlers of SIGINT, SIGTERM and SIGHUP (once per process).
void InstallCleanEnd();

// Registers a file to remove when the process is interrupted (a working copy also takes its
// database journals with it). Registering again the same path is harmless.
void RemoveOnInterrupt(const QString &path);
// The file is no longer this process's to remove (renamed into place, removed, handed over).
void KeepOnInterrupt(const QString &path);

// A fresh name "&cs<mark><pid>_<random>.<suffix>" (no folder): the owner's computer mark and
// process number, so that a later run can tell whether its owner still runs.
QString OwnedTemporaryName(const QString &suffix);

// Removes from folder the temporary files named by OwnedTemporaryName (and their journals; an
// empty folder of that name too) whose owner is a process of this computer that has ended;
// returns how many were removed.
int RemoveOrphanedTemporaries(const QString &folder);

} // namespace ruziv
