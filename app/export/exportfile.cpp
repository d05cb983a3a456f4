// Writing an export beside its target and renaming it into place; file errors as the program's
// run-time errors.
#include "exportfile.h"

#include "exporttexts.h"

#include "app/case/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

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
    if (const WriteStatus error = MoveIntoPlace(temp, path))
        return FailureFromErrno(error);
    return {};
}

ExportFailure WriteFileSafely(const QString &path, const QByteArray &bytes)
{
    if (ExportFailure f = CheckTarget(path))
        return f;
    if (const WriteStatus error = ReplaceFileWithBytes(path, bytes))
        return FailureFromErrno(error);
    return {};
}

} // namespace ruziv
