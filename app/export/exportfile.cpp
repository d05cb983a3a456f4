// Writing an export beside its target and renaming it into place; file errors as the program's
// run-time errors.
#include "exportfile.h"

#include "exporttexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruziv {

ExportFailure FailureFromErrno(int error)
{
    switch (error) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return {61, exporttext::DiskFull()};
    case EACCES:
    case EPERM:
    case EROFS:
        return {70, exporttext::PermissionDenied()};
    case ENOENT:
    case ENOTDIR:
        return {76, exporttext::PathNotFound()};
    default:
        return {75, exporttext::PathFileAccess()};
    }
}

QString TemporaryNameBeside(const QString &path)
{
    const QDir folder = QFileInfo(path).absoluteDir();
    const QString suffix = QFileInfo(path).suffix();
    for (;;) {
        const QString name =
            QStringLiteral("&cs%1.%2")
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
                .arg(suffix.isEmpty() ? QStringLiteral("tmp") : suffix);
        if (!QFileInfo::exists(folder.filePath(name)))
            return folder.filePath(name);
    }
}

ExportFailure CheckTarget(const QString &path)
{
    const QFileInfo target(path);
    if (path.isEmpty() || target.isDir())
        return FailureFromErrno(EISDIR);
    if (!target.absoluteDir().exists())
        return FailureFromErrno(ENOENT);
    // A file the user has made read-only is not replaced behind their back.
    if (target.exists() && !target.isWritable())
        return FailureFromErrno(EACCES);
    return {};
}

ExportFailure ReplaceTarget(const QString &temp, const QString &path)
{
    const QByteArray from = QFile::encodeName(temp), to = QFile::encodeName(path);
    struct stat old {};
    if (::stat(to.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::chmod(from.constData(), old.st_mode & 07777);
    if (::rename(from.constData(), to.constData()) != 0) {
        const int error = errno;
        ::unlink(from.constData());
        return FailureFromErrno(error);
    }
    return {};
}

ExportFailure WriteFileSafely(const QString &path, const QByteArray &bytes)
{
    if (ExportFailure f = CheckTarget(path))
        return f;
    const QString temp = TemporaryNameBeside(path);
    const QByteArray name = QFile::encodeName(temp);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return FailureFromErrno(errno);
    int error = 0;
    for (qsizetype done = 0; done < bytes.size() && !error;) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0)
            done += n;
    }
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (error) {
        ::unlink(name.constData());
        return FailureFromErrno(error);
    }
    return ReplaceTarget(temp, path);
}

} // namespace ruziv
