// Working copies and safe replacement of the user's file.
#include "workingcopy.h"

#include "app/case/casedatabase.h"
#include "app/case/caselock.h"
#include "app/case/jetfile.h"
#include "app/case/messages.h"
#include "general/system.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace ruziv {

namespace {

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
    while (!(buf = f.read(CopyChunk)).isEmpty())
        all += buf;
    if (f.error() != QFileDevice::NoError || all.size() != f.size())
        return std::nullopt;
    return all;
}

// The file reads back as exactly these bytes and opens as a sound database.
bool ReadsBackAs(const QString &path, const QByteArray &bytes)
{
    if (ReadWhole(path) != bytes)
        return false;
    db::Database d;
    return OpenCaseDatabase(d, path, db::OpenMode::ReadOnlyShared) == db::OpenStatus::Ok &&
           ReadTables(d).has_value();
}

} // namespace

QString MakeWorkingCopy(const QString &path, db::OpenStatus *status, int *error)
{
    if (status)
        *status = db::OpenStatus::CannotOpen;
    if (error)
        *error = 0;
    if (!IsRegularFile(path))
        return {};
    const QString copy = kx::GetTempFileName(QLatin1String(WorkingCopyPrefix));
    if (copy.isEmpty()) {
        if (error)
            *error = errno;
        return {};
    }
    if (IsJetFile(path)) {
        // A file of the earlier version becomes a case file of ours; the original stays untouched.
        const db::OpenStatus s = ConvertJetToCaseFile(path, copy);
        if (status)
            *status = s;
        if (s == db::OpenStatus::Ok)
            return copy;
        QFile::remove(copy);
        return {};
    }
    const std::optional<QByteArray> content = ReadWhole(path);
    if (!content)
        return {};
    const QByteArray name = QFile::encodeName(copy);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    int failure = fd < 0 ? errno : WriteAll(fd, content->constData(), content->size());
    if (fd >= 0 && ::close(fd) != 0 && !failure)
        failure = errno;
    if (failure) {
        ::unlink(name.constData());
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
    switch (status) {
    case 0:
        return {};
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return casetext::CauseDiskFull();
    case EACCES:
    case EPERM:
    case EROFS:
        return casetext::CausePermission();
    case ESTALE:
        return casetext::CauseChanged();
    case EBUSY:
        if (const auto h = CaseLockedByOther(target))
            return casetext::CauseInUse(h->user, h->host, h->pid);
        return casetext::CauseOther();
    case EIO:
        return casetext::CauseNotVerified();
    default:
        return casetext::CauseOther();
    }
}

int RemoveOldWorkingCopies(int days)
{
    QDir temp(kx::GetTempPath());
    const QDateTime limit = QDateTime::currentDateTime().addDays(-days);
    int removed = 0;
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
    return path.endsWith(QLatin1String(".skd"), Qt::CaseInsensitive)
               ? path
               : path + QStringLiteral(".skd");
}

} // namespace ruziv
