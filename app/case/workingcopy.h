// The working copy: the user's case file is never edited in place. Opening copies it to a fresh
// temporary file ("&cs…"), everything works on that copy, and saving puts the copy in place of the
// user's file without ever leaving the user without a good file.
#pragma once

#include "app/case/sqlitedb.h"

#include <QString>

namespace ruziv {

inline constexpr const char *WorkingCopyPrefix = "&cs";

// Copies the file to a fresh temporary working copy; "" when it cannot be copied. A Jet file of the
// earlier version is converted into a case file of ours on the way (status NotADatabase when it
// holds no case).
QString MakeWorkingCopy(const QString &path, db::OpenStatus *status = nullptr);
// Puts a copy of source in place of target: written to a temporary file beside the target,
// flushed to disk, then renamed over it. The target stays as it was when any step fails.
bool ReplaceFileSafely(const QString &source, const QString &target);
// Deletes working copies in the temporary folder older than `days` days; returns how many.
int RemoveOldWorkingCopies(int days = 2);
// The name a new case is saved under when the user gives one: ".skd" is appended unless the
// name already ends in it (letter case ignored).
QString WithCaseExtension(const QString &path);

} // namespace ruziv
