// Disk and file functions.
#include "disk.h"

#include "message.h"
#include "oadate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace kx {

namespace {

// Only '/' counts as a separator. The result is -1 when there is none, so a caller's +1 gives 0.
qsizetype LastSeparator(const QString &fnm)
{
    return fnm.lastIndexOf(QLatin1Char('/'));
}

} // namespace

bool EffectiveDrive(const QString &DriveName)
{
    return !DriveName.isEmpty() && QFileInfo(DriveName).isDir();
}

// The filesystem id from statvfs, cut to its low 32 bits. It is 0 for an empty name or a failed
// call.
long VolumeSerialNumber(const QString &DriveName)
{
    struct statvfs st {};
    if (DriveName.isEmpty() || statvfs(QFile::encodeName(DriveName).constData(), &st) != 0)
        return 0;
    return long(st.f_fsid & 0xFFFFFFFFu);
}

bool FloppyDisk(const QString &)
{
    return false;
}

// An empty name checks the current directory. The checks run in order: exists and is a directory,
// readable, then optionally writable. Writability is tested by creating "&Check&.Tmp" and removing
// it. The first failure shows its message when MessegFlag is set and returns false.
bool ReadyDisk(const QString &DriveName, bool MessegFlag, bool WriteProtectCheck)
{
    const QString drive = DriveName.isEmpty() ? QDir::currentPath() : DriveName;
    const auto fail = [&](const QString &text) {
        if (MessegFlag)
            ShowMessage(QStringLiteral(" ドライブ") + drive + text, MB_ICONEXCLAMATION,
                        QStringLiteral("ディスクエラー"));
        return false;
    };
    const QFileInfo info(drive);
    if (!info.exists() || !info.isDir())
        return fail(QStringLiteral("は無効なドライブです。"));
    if (!QDir(drive).isReadable())
        return fail(QStringLiteral("の準備ができていません。"));
    if (WriteProtectCheck) {
        QFile probe(QDir(drive).filePath(QStringLiteral("&Check&.Tmp")));
        if (!probe.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("は書込み禁止です。"));
        probe.close();
        probe.remove();
    }
    return true;
}

// A folder passes only when it is a directory that is both readable and executable (searchable). A
// nonzero MessegLevel is passed to ShowMessage as its flags.
bool EffectiveFolder(const QString &PathName, int MessegLevel, const QString &ErrorTitle)
{
    const QFileInfo info(PathName);
    if (!PathName.isEmpty() && info.isDir() && info.isReadable() && info.isExecutable())
        return true;
    if (MessegLevel != 0)
        ShowMessage(QStringLiteral(" ﾌｫﾙﾀﾞ ") + PathName + QStringLiteral(" にｱｸｾｽできません。"),
                    MessegLevel, ErrorTitle);
    return false;
}

// Keeps everything up to and including the last '/', or "" when there is none. Example: "/a/b.txt"
// gives "/a/", or "/a" with LastClear.
QString SplitPathName(const QString &fnm, bool LastClear)
{
    QString folder = fnm.left(LastSeparator(fnm) + 1);
    if (LastClear && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// With Extension false, the name is cut at its last dot: "a.tar.gz" gives "a.tar".
QString SplitFileName(const QString &fnm, bool Extension)
{
    QString name = fnm.mid(LastSeparator(fnm) + 1);
    if (!Extension) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            name.truncate(dot);
    }
    return name;
}

QString SplitExtensionName(const QString &fnm)
{
    const qsizetype dot = fnm.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? fnm.mid(dot) : QString();
}

// Only a valid CompareDir makes the path relative, and an empty one means the current directory. i
// is the length of the case-insensitive common prefix of CompareDir and the file's folder.
QString AbbreviateFileName1(const QString &fnm, const QVariant &CompareDir, int MaxLength,
                            bool Extension)
{
    QString result = fnm;
    if (CompareDir.isValid()) {
        QString dir = CompareDir.toString();
        if (dir.isEmpty())
            dir = QDir::currentPath();
        if (!dir.endsWith(QLatin1Char('/')))
            dir += QLatin1Char('/');
        const QString folder = SplitPathName(fnm);
        const QString name = SplitFileName(fnm);
        const qsizetype longer = std::max(dir.size(), folder.size());
        qsizetype i = 0; // first differing position, 0-based
        while (i < longer && i < dir.size() && i < folder.size() &&
               dir[i].toLower() == folder[i].toLower())
            ++i;
        if (i >= folder.size()) {
            // folder is CompareDir or one of its parents: one "../" per level left in CompareDir
            const qsizetype levels = dir.mid(i).count(QLatin1Char('/'));
            result = QStringLiteral("../").repeated(levels) + name;
        } else if (i == 0 || (i == 1 && folder.startsWith(QLatin1Char('/')))) {
            // nothing in common but the root: the full path
            result = folder + name;
        } else {
            // Shows the folder from just after the last '/' before the first difference. Example:
            // CompareDir "/a/b/" and folder "/a/c/d/" give "c/d/name".
            const qsizetype j = folder.lastIndexOf(QLatin1Char('/'), i - 1);
            result = folder.mid(j + 1) + name;
        }
    }
    if (!Extension) {
        const qsizetype dot = result.lastIndexOf(QLatin1Char('.'));
        // A dot counts only when it lies in the last path component, so a dot in a folder name is
        // never cut.
        if (dot >= 0 && dot > result.lastIndexOf(QLatin1Char('/')))
            result.truncate(dot);
    }
    if (MaxLength >= 1 && result.size() > MaxLength) {
        const qsizetype cut = LastSeparator(result);
        const QString tail = result.mid(cut + 1);
        const QString head = result.left(cut + 1);
        // The file name alone is kept when MaxLength is at most its length + 5. "/.../" plus the
        // name is used up to length + 11. Otherwise the start and end of the folder part surround
        // "...". Example: MaxLength 30 with a 10-character name gives avail 17, split as b 9 from
        // the start and a 8 from the end.
        if (MaxLength <= tail.size() + 11) {
            result = MaxLength <= tail.size() + 5 ? tail : QStringLiteral("/.../") + tail;
        } else {
            const qsizetype avail = MaxLength - tail.size() - 3;
            qsizetype a = avail / 2;
            qsizetype b = avail - a;
            if (b >= 1 && b <= head.size() && head[b - 1] == QLatin1Char('/'))
                ++b;
            if (a >= 1 && a <= head.size() && head[a - 1] == QLatin1Char('/'))
                --a;
            result = head.left(b) + QStringLiteral("...") + head.right(a) + tail;
        }
    }
    return result;
}

namespace {

// The birth time is requested, but the filesystem may not supply it, so callers check stx_mask.
bool FileTimes(const QString &fnm, struct statx &stx)
{
    return statx(AT_FDCWD, QFile::encodeName(fnm).constData(), 0,
                 STATX_ATIME | STATX_MTIME | STATX_BTIME, &stx) == 0;
}

// Kept to milliseconds; the remaining nanoseconds are truncated.
QDateTime ToDateTime(const struct statx_timestamp &ts)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
}

} // namespace

// The ones digit of kind picks 0 creation, 1 access or 2 modification, and the tens digit must be
// 0 to 2. From 20 up the result is the local time of day as a fraction of a day (12:00 gives 0.5);
// below 20 it is the whole-day OLE date. Any failure returns 0.
QVariant GetFileTime(const QString &fnm, int kind)
{
    struct statx stx {};
    if (!FileTimes(fnm, stx))
        return 0;
    const int which = kind % 10;
    if (which > 2 || (kind / 10) > 2 || kind < 0)
        return 0;
    if (which == 0 && !(stx.stx_mask & STATX_BTIME))
        return 0;
    const QDateTime t = ToDateTime(which == 0   ? stx.stx_btime
                                   : which == 1 ? stx.stx_atime
                                                : stx.stx_mtime);
    if (kind >= 20) {
        const QTime local = t.toLocalTime().time();
        return float((local.hour() * 3600 + local.minute() * 60 + local.second()) / 86400.0);
    }
    return QVariant::fromValue<long>(long(std::floor(ToOADate(t))));
}

bool SetFileTime(const QString &fnm, int kind, const QVariant &vDate, const QVariant &vTime)
{
    struct statx stx {};
    const int which = kind % 10;
    // A creation time cannot be set, so kind 0, 10 and 20 fail.
    if (which == 0 || which > 2 || kind < 0 || kind / 10 > 2 || !FileTimes(fnm, stx))
        return false;
    // Starts from the file's current local time of that kind. The date is replaced from vDate and
    // the time, to whole seconds, from vTime, each only when it converts.
    QDateTime t = ToDateTime(which == 1 ? stx.stx_atime : stx.stx_mtime).toLocalTime();
    if (vDate.canConvert<QDateTime>() && vDate.toDateTime().isValid())
        t.setDate(vDate.toDateTime().date());
    else if (vDate.typeId() == QMetaType::QDate)
        t.setDate(vDate.toDate());
    if (vTime.canConvert<QDateTime>() && vTime.toDateTime().isValid()) {
        const QTime tm = vTime.toDateTime().time();
        t.setTime(QTime(tm.hour(), tm.minute(), tm.second()));
    } else if (vTime.typeId() == QMetaType::QTime) {
        const QTime tm = vTime.toTime();
        t.setTime(QTime(tm.hour(), tm.minute(), tm.second()));
    }
    // utimensat takes the access time first and the modification time second. The timestamp not
    // being set is written back with its full nanoseconds.
    struct timespec times[2];
    times[0].tv_sec = stx.stx_atime.tv_sec;
    times[0].tv_nsec = stx.stx_atime.tv_nsec;
    times[1].tv_sec = stx.stx_mtime.tv_sec;
    times[1].tv_nsec = stx.stx_mtime.tv_nsec;
    const qint64 ms = t.toMSecsSinceEpoch();
    times[which == 1 ? 0 : 1].tv_sec = ms / 1000;
    times[which == 1 ? 0 : 1].tv_nsec = (ms % 1000) * 1000000;
    return utimensat(AT_FDCWD, QFile::encodeName(fnm).constData(), times, 0) == 0;
}

} // namespace kx
