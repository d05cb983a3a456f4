// Disk and file functions of the general library: folder checks, splitting a path into folder,
// name and extension, shortening a path for menus, reading and setting file times.
// Paths are POSIX paths: "/" separates folders.
#pragma once

#include <QString>
#include <QVariant>

namespace kx {

enum FileTimeKind : int {
    FTM_Creation = 0,
    FTM_Access = 1,
    FTM_LastWeite = 2,
    FTM_CreationDate = 10,
    FTM_AccessDate = 11,
    FTM_LastWeiteDate = 12,
    FTM_CreationTime = 20,
    FTM_AccessTime = 21,
    FTM_LastWeiteTime = 22,
};

// True when DriveName names an existing folder (a mounted volume on this system).
bool EffectiveDrive(const QString &DriveName);
// The file-system id of the volume that holds DriveName; 0 when it cannot be read.
long VolumeSerialNumber(const QString &DriveName);
// Floppy drives are not told apart here: always false.
bool FloppyDisk(const QString &DriveName);
// True when the folder DriveName can be used (and written, with WriteProtectCheck: a probe file
// "&Check&.Tmp" is created and deleted there); with MessegFlag the user is told why not.
bool ReadyDisk(const QString &DriveName, bool MessegFlag = false, bool WriteProtectCheck = false);
// True when PathName is a folder that can be listed; otherwise false, and with MessegLevel ≠ 0
// " ﾌｫﾙﾀﾞ <PathName> にｱｸｾｽできません。" is shown with MessegLevel as the button/icon style.
bool EffectiveFolder(const QString &PathName, int MessegLevel = 0,
                     const QString &ErrorTitle = QStringLiteral("ﾌｫﾙﾀﾞ ｱｸｾｽ ｴﾗｰ"));

// "/a/b.skd" → "/a/" ("/a" with LastClear); "" when fnm has no folder.
QString SplitPathName(const QString &fnm, bool LastClear = false);
// "/a/b.c.skd" → "b.c.skd" ("b.c" without Extension).
QString SplitFileName(const QString &fnm, bool Extension = true);
// Everything from the last "." on, the dot included ("" without a dot); the search does not
// stop at a folder separator.
QString SplitExtensionName(const QString &fnm);
// A short form of fnm for menus: relative to CompareDir ("" = the current folder, a null
// QVariant = no comparison), without extension unless Extension, cut to MaxLength with "...".
QString AbbreviateFileName1(const QString &fnm, const QVariant &CompareDir = QString(),
                            int MaxLength = -1, bool Extension = false);

// The selected time of fnm in local time: kinds 0–2 and 10–12 give the day count (long) of the
// automation date, kinds 20–22 the time of day as a fraction (float, whole seconds); any other
// kind or a failure gives the integer 0. The creation time is the file's birth time where the
// file system records one.
QVariant GetFileTime(const QString &fnm, int kind);
// Replaces the date and/or the time of day of the selected time; true when written. The
// creation time cannot be set on this system (false).
bool SetFileTime(const QString &fnm, int kind, const QVariant &vDate = {},
                 const QVariant &vTime = {});

} // namespace kx
