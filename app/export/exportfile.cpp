// Writing an export beside its target and renaming it into place; file errors as the program's
// run-time errors.
#include "exportfile.h"

#include "exporttexts.h"

#include "app/case/safefile.h"
#include "app/messagesink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/statvfs.h>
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
    case WriteReadOnlyTarget:
        return {70, exporttext::PermissionDenied()};
    case ENOENT:
    case ENOTDIR:
        return {76, exporttext::PathNotFound()};
    case EIO:
        return {57, exporttext::DeviceIoError()};
    default:
        return {75, exporttext::PathFileAccess()};
    }
}

ExportFailure CheckTarget(const QString &path)
{
    // a folder, a missing folder, a read-only file, a block device … are refused before anything
    // is made; standard output, a device or a named pipe is written directly
    if (const WriteStatus refused = CheckWriteTarget(path))
        return FailureFromErrno(refused);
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

int CauseOfLibraryFailure(int libraryErrno, const QString &path)
{
    switch (libraryErrno) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOMEM:
        return libraryErrno;
    default:
        break;
    }
    // a stray errno of the library's clean-up names nothing: a writable file system with no room
    // left is the cause
    constexpr unsigned long RoomLeft = 64 * 1024; // bytes below which a disk counts as full
    struct statvfs fs {};
    const QByteArray folder = QFile::encodeName(QFileInfo(WriteTargetOf(path)).absolutePath());
    if (::statvfs(folder.constData(), &fs) == 0 && fs.f_blocks > 0 && !(fs.f_flag & ST_RDONLY) &&
        fs.f_bavail * fs.f_frsize < RoomLeft)
        return ENOSPC;
    return EIO;
}

LibraryOutputSilenced::LibraryOutputSilenced()
{
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0)
        ::dup2(null, STDERR_FILENO);
    if (null >= 0)
        ::close(null);
}

LibraryOutputSilenced::~LibraryOutputSilenced()
{
    std::fflush(stderr);
    if (saved_ >= 0) {
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
}

bool WriteMadeExport(const QString &path, const std::function<QByteArray()> &make,
                     MessageSink &sink)
{
    ExportFailure failure = CheckTarget(path);
    if (!failure)
        failure = WriteFileSafely(path, make());
    if (!failure)
        return true;
    sink.message(exporttext::CsvError(failure.number, failure.text), exporttext::ErrorStyle,
                 exporttext::Title());
    return false;
}

} // namespace ruziv
