// Working copies and safe replacement of the user's file.
#include "workingcopy.h"

#include "app/case/casedatabase.h"
#include "app/case/caselock.h"
#include "app/case/cleanend.h"
#include "app/case/jetfile.h"
#include "app/case/messages.h"
#include "general/system.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace ruziv {

namespace {

// 1 << 20 is 1048576 bytes.
constexpr qint64 CopyChunk = 1 << 20; // bytes

// The whole content of a regular file; nothing when it cannot be read to its end.
std::optional<QByteArray> ReadWhole(const QString &path)
{
    if (!IsRegularFile(path))
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray all;
    QByteArray buf;
    // The file is read in chunks until a read comes back empty. For a 3.5 MiB file, that is four
    // reads plus the empty one.
    while (!(buf = f.read(CopyChunk)).isEmpty())
        all += buf;
    // If the total differs from the size at the end, the file grew or shrank during the read; that
    // case, like a read error, gives nothing.
    if (f.error() != QFileDevice::NoError || all.size() != f.size())
        return std::nullopt;
    return all;
}

// The file reads back as exactly these bytes and opens as a sound database.
bool ReadsBackAs(const QString &path, const QByteArray &bytes)
{
    // The bytes are compared first. Only when they match is the file opened as a database and its
    // tables read.
    if (ReadWhole(path) != bytes)
        return false;
    db::Database d;
    return OpenCaseDatabase(d, path, db::OpenMode::ReadOnlyShared) == db::OpenStatus::Ok &&
           ReadTables(d).has_value();
}

} // namespace

QString NewWorkingCopyFile()
{
    // Files left behind by processes that have ended are cleared before a new name is picked.
    RemoveOrphanedTemporaries(kx::GetTempPath());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString copy = kx::GetTempPath() + OwnedTemporaryName(QStringLiteral("tmp"));
        // The name is registered before the file exists, so an interruption between creating it
        // and returning still removes it.
        RemoveOnInterrupt(copy);
        // O_EXCL fails when the name is already taken. Only that case (EEXIST) tries another name,
        // up to 100 of them; any other error ends the attempts.
        const int fd = ::open(QFile::encodeName(copy).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return copy;
        }
        const int error = errno;
        KeepOnInterrupt(copy);
        // errno is restored because unregistering may change it, and the caller reads errno after
        // an empty result.
        errno = error;
        if (error != EEXIST)
            return {};
    }
    return {};
}

CaseFileKind CaseFileKindOf(const QString &path)
{
    if (!IsRegularFile(path))
        return CaseFileKind::None;
    db::Database d;
    // The cheap header open is tried first. A Jet file is looked for only when that open fails.
    if (OpenCaseDatabase(d, path, db::OpenMode::HeaderOnly) == db::OpenStatus::Ok)
        return CaseFileKind::Ours;
    return IsJetFile(path) ? CaseFileKind::EarlierVersion : CaseFileKind::None;
}

bool LooksLikeCaseFile(const QString &path)
{
    return CaseFileKindOf(path) != CaseFileKind::None;
}

QString MakeWorkingCopy(const QString &path, db::OpenStatus *status, int *error, CaseFileKind *kind)
{
    // Every output is reset first, so each early return reports CannotOpen, no errno and kind None
    // unless set below.
    if (status)
        *status = db::OpenStatus::CannotOpen;
    if (error)
        *error = 0;
    if (kind)
        *kind = CaseFileKind::None;
    if (!IsRegularFile(path))
        return {};
    if (CaseFileTooLarge(path)) {
        // refused by its size before anything is read or copied
        if (status)
            *status = db::OpenStatus::NotADatabase;
        if (error)
            *error = EFBIG;
        return {};
    }
    // what a killed save left beside the case goes once its owner has ended
    RemoveOrphanedTemporaries(QFileInfo(WriteTargetOf(path)).absolutePath());
    const CaseFileKind found = CaseFileKindOf(path);
    if (kind)
        *kind = found;
    if (found == CaseFileKind::None) {
        // refused before anything is copied or read whole
        if (status)
            *status = QFile::exists(path) && QFileInfo(path).isReadable()
                          ? db::OpenStatus::NotADatabase
                          : db::OpenStatus::CannotOpen;
        return {};
    }
    const QString copy = NewWorkingCopyFile();
    if (copy.isEmpty()) {
        if (error)
            *error = errno;
        return {};
    }
    if (found == CaseFileKind::EarlierVersion) {
        // A file of the earlier version becomes a case file of ours; the original stays untouched.
        const db::OpenStatus s = ConvertJetToCaseFile(path, copy);
        if (status)
            *status = s;
        if (s == db::OpenStatus::Ok)
            return copy;
        RemoveWorkingCopy(copy);
        return {};
    }
    const std::optional<QByteArray> content = ReadWhole(path);
    // The size is checked again because the file may have grown past the limit since
    // CaseFileTooLarge ran.
    if (!content || content->size() > LargestCaseFile) { // grown while it was read
        RemoveWorkingCopy(copy);
        return {};
    }
    const QByteArray name = QFile::encodeName(copy);
    // There is no O_CREAT here: the file made by NewWorkingCopyFile must still exist.
    const int fd = ::open(name.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    // failure holds an errno value. A failing close is recorded only when the write itself
    // succeeded.
    int failure = fd < 0 ? errno : WriteAll(fd, content->constData(), content->size());
    if (fd >= 0 && ::close(fd) != 0 && !failure)
        failure = errno;
    if (failure) {
        RemoveWorkingCopy(copy);
        if (error)
            *error = failure;
        return {};
    }
    if (status)
        *status = db::OpenStatus::Ok;
    return copy;
}

WriteStatus ReplaceFileSafely(const QString &source, const QString &target,
                              const FileIdentity *expected)
{
    // The checks run in this order: another program's lock, then the target's identity, then
    // reading the source whole. The callback then checks that the written file holds those same
    // bytes and opens as a case.
    if (CaseLockedByOther(target))
        return EBUSY;
    if (expected && IdentityOf(target) != *expected)
        return ESTALE;
    const std::optional<QByteArray> content = ReadWhole(source);
    if (!content)
        return EIO;
    return ReplaceFileWithBytes(
        target, *content, [&](const QString &written) { return ReadsBackAs(written, *content); },
        expected);
}

QString WriteFailureCause(WriteStatus status, const QString &target)
{
    QString cause;
    switch (status) {
    // A status of 0 means success, so there is no cause to report.
    case 0:
        return {};
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        cause = casetext::CauseDiskFull();
        break;
    case EACCES:
    case EPERM:
        cause = casetext::CausePermission();
        break;
    case EROFS:
        cause = casetext::CauseReadOnlyDisk();
        break;
    case WriteReadOnlyTarget:
        cause = casetext::CauseReadOnly();
        break;
    case ENOENT:
    case ENOTDIR:
        cause = casetext::CauseNoFolder();
        break;
    case EISDIR:
        cause = casetext::CauseIsFolder();
        break;
    case WriteNotAFile:
        cause = casetext::CauseNotAFile();
        break;
    case ESTALE:
        cause = casetext::CauseChanged();
        break;
    case EBUSY:
        // The lock is looked up again here. If it has gone by now, the generic text for EBUSY is
        // used.
        if (auto h = CaseLockedByOther(target))
            cause = h->confirmed
                        ? casetext::CauseInUse(h->user, h->host, h->pid,
                                               QDir::toNativeSeparators(h->lockPath))
                        : casetext::CauseUnconfirmedLock(h->user, h->host, h->pid,
                                                         QDir::toNativeSeparators(h->lockPath));
        else
            cause = casetext::CauseOther(status, QString::fromLocal8Bit(std::strerror(status)));
        break;
    case EIO:
        cause = casetext::CauseIoError();
        break;
    case WriteNotVerified:
        cause = casetext::CauseNotVerified();
        break;
    default:
        cause = casetext::CauseOther(status, QString::fromLocal8Bit(std::strerror(status)));
        break;
    }
    // the file that is there was not changed (a device or pipe has no content to keep)
    if (status != ESTALE && IsRegularFile(target))
        cause += casetext::OriginalKept();
    return cause;
}

void RemoveWorkingCopy(const QString &path)
{
    // An empty path stands for no copy and is ignored.
    if (path.isEmpty())
        return;
    QFile::remove(path);
    KeepOnInterrupt(path);
}

int RemoveOldWorkingCopies(int days)
{
    QDir temp(kx::GetTempPath());
    // With days = 2, files last modified more than 48 hours ago are removed. The count also
    // includes the orphaned files removed first.
    const QDateTime limit = QDateTime::currentDateTime().addDays(-days);
    int removed = RemoveOrphanedTemporaries(temp.path());
    const QStringList names =
        temp.entryList({QLatin1String(WorkingCopyPrefix) + QLatin1Char('*')}, QDir::Files);
    for (const QString &name : names) {
        const QFileInfo info(temp.filePath(name));
        if (info.lastModified() < limit && QFile::remove(info.filePath()))
            ++removed;
    }
    return removed;
}

QString WithCaseExtension(const QString &path)
{
    // "plan" becomes "plan.skd"; "plan.SKD" stays as it is; "plan.skd.bak" becomes
    // "plan.skd.bak.skd".
    return path.endsWith(QLatin1String(".skd"), Qt::CaseInsensitive)
               ? path
               : path + QStringLiteral(".skd");
}

} // namespace ruziv
