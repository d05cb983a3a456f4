// The working copy: the user's case file is never edited in place. Opening copies it to a fresh
// temporary file ("&cs…"), everything works on that copy, and saving puts the copy in place of the
// user's file without ever leaving the user without a good file.
#pragma once

#include "app/case/safefile.h"
#include "app/case/sqlitedb.h"

#include <QString>

namespace ruziv {

inline constexpr const char *WorkingCopyPrefix = "&cs";

// A fresh empty file of this process in the temporary folder (registered for removal when the
// process is interrupted); "" with errno set when none can be made.
QString NewWorkingCopyFile();

enum class CaseFileKind {
    None,           // not a case file by its header
    Ours,           // a case database whose first page opens with the case password
    EarlierVersion, // a Jet database of the earlier Windows version
};
// What the file is by its header. Only the header is read, so that a huge file of anything else
// is refused at once; a file of ours is opened once.
CaseFileKind CaseFileKindOf(const QString &path);
// True when the file starts as a case file does (either kind).
bool LooksLikeCaseFile(const QString &path);

// Copies the file to a fresh temporary working copy; "" when it cannot be copied (status
// NotADatabase for a file that is not a case file by its header). A Jet file of the
// earlier version is converted into a case file of ours on the way (status NotADatabase when it
// holds no case). error receives the errno of a failing copy (ENOSPC: the temporary folder is
// full; EFBIG: the file is larger than LargestCaseFile, refused before it is read). Nothing is left
// in the temporary folder on failure. kind receives what the file was by
// its header.
QString MakeWorkingCopy(const QString &path, db::OpenStatus *status = nullptr, int *error = nullptr,
                        CaseFileKind *kind = nullptr);

// Puts a copy of source (a case file) in place of target: written to a short temporary name
// beside the target, synced, reopened and read back whole (the same bytes, a sound case file),
// then renamed over it in one step. The target stays as it was when any step fails. Refused with
// EBUSY while another program has the target open (its lock file), and with ESTALE when `expected`
// is given and the target is no longer the file that was read.
WriteStatus ReplaceFileSafely(const QString &source, const QString &target,
                              const FileIdentity *expected = nullptr);

// The line naming why writing target failed (after the message naming the file): a full disk,
// no permission, changed by another program, open in another program, not read back.
QString WriteFailureCause(WriteStatus status, const QString &target);

// Deletes working copies in the temporary folder older than `days` days and those of processes
// that have ended; returns how many.
int RemoveOldWorkingCopies(int days = 2);
// Removes a working copy of this process (and unregisters it).
void RemoveWorkingCopy(const QString &path);
// The name a new case is saved under when the user gives one: ".skd" is appended unless the
// name already ends in it (letter case ignored).
QString WithCaseExtension(const QString &path);

} // namespace ruziv
