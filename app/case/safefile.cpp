// Checked writes beside the target, one rename, and file identities.
#include "safefile.h"

#include "cleanend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruziv {

namespace {

constexpr qsizetype LongestKeptSuffix = 8; // characters of the target's extension kept

// Syncs the folder, so that the rename itself survives a power failure (errors ignored: not every
// file system syncs folders).
void SyncFolderOf(const QByteArray &file)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(file)).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Renames the synced temporary file over target; the temporary file is removed on failure.
WriteStatus RenameOver(const QByteArray &from, const QByteArray &to, const FileIdentity *expected)
{
    struct stat old {};
    if (::stat(to.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::chmod(from.constData(), old.st_mode & 07777);
    const QString temporary = QFile::decodeName(from);
    if (expected && IdentityOf(QFile::decodeName(to)) != *expected) {
        ::unlink(from.constData());
        KeepOnInterrupt(temporary);
        return ESTALE;
    }
    if (::rename(from.constData(), to.constData()) != 0) {
        const int error = errno;
        ::unlink(from.constData());
        KeepOnInterrupt(temporary);
        return error;
    }
    KeepOnInterrupt(temporary);
    SyncFolderOf(to);
    return 0;
}

bool IsStandardOutput(const QString &path)
{
    return path == QLatin1String(StandardOutputName);
}

// The open descriptor a path names ("-", /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N);
// -1 for any other path. Written through the descriptor, whatever it is open on (a pipe, a
// terminal, a file opened for appending).
int DescriptorOf(const QString &path)
{
    if (IsStandardOutput(path) || path == QLatin1String("/dev/stdout"))
        return STDOUT_FILENO;
    if (path == QLatin1String("/dev/stderr"))
        return STDERR_FILENO;
    for (const QLatin1String prefix : {QLatin1String("/dev/fd/"), QLatin1String("/proc/self/fd/")})
        if (path.startsWith(prefix)) {
            bool ok = false;
            const int fd = path.mid(prefix.size()).toInt(&ok);
            return ok && fd >= 0 ? fd : -1;
        }
    return -1;
}

// Opens a stream target for writing (a descriptor: a duplicate of it); -1 with errno set.
int OpenStream(const QString &target)
{
    if (const int fd = DescriptorOf(target); fd >= 0) {
        std::fflush(fd == STDERR_FILENO ? stderr : stdout); // what was printed before comes first
        return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    }
    // a named pipe waits here for its reader, as any program writing into one does
    return ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
}

// Fills a stream target; 0 or the errno.
WriteStatus FillStream(const QString &target, const FileFiller &fill)
{
    const int fd = OpenStream(target);
    if (fd < 0)
        return errno;
    int error = fill(fd);
    if (::close(fd) != 0 && !error && errno != EINTR)
        error = errno;
    return error;
}

} // namespace

WriteStatus CheckWriteTarget(const QString &path, TargetKind *kind)
{
    if (kind)
        *kind = TargetKind::File;
    if (const int fd = DescriptorOf(path); fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            return EBADF;
        if (kind)
            *kind = TargetKind::Stream;
        return 0;
    }
    if (path.isEmpty())
        return ENOENT;
    const QString real = WriteTargetOf(path);
    const QByteArray name = QFile::encodeName(real);
    struct stat st {};
    // the kind as the system sees the path (it follows every link, also the process's own)
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno != ENOENT)
            return errno;
        // a new file: its folder must be there
        struct stat folder {};
        const QByteArray parent = QFile::encodeName(QFileInfo(real).absolutePath());
        if (::stat(parent.constData(), &folder) != 0)
            return errno == ENOTDIR ? ENOTDIR : ENOENT;
        return S_ISDIR(folder.st_mode) ? 0 : ENOTDIR;
    }
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
        if (kind)
            *kind = TargetKind::Stream;
        return 0;
    }
    if (!S_ISREG(st.st_mode))
        return WriteNotAFile; // a block device is a disk, a socket takes no file
    // A file its owner has made read-only stays as it is, for the superuser too.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return WriteReadOnlyTarget;
    if (::access(name.constData(), W_OK) != 0)
        return errno == EROFS ? EROFS : WriteReadOnlyTarget;
    return 0;
}

FileIdentity IdentityOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true, quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

bool IsRegularFile(const QString &path)
{
    struct stat st {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
           S_ISREG(st.st_mode);
}

std::optional<QByteArray> ReadWholeFile(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    // not blocking: a named pipe must not hold the open up; it is refused below
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    std::optional<QByteArray> content;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
        qsizetype done = 0;
        for (;;) {
            if (done == bytes.size()) // the size read first; a file still growing is read on
                bytes.resize(done + 64 * 1024);
            const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            if (n == 0) {
                bytes.resize(done);
                content = std::move(bytes);
                break;
            }
            done += n;
        }
    }
    ::close(fd);
    return content;
}

QString WriteTargetOf(const QString &path)
{
    constexpr int LongestChain = 40; // links followed, as the system does
    QString p = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; hop < LongestChain; ++hop) {
        const QFileInfo info(p);
        if (!info.isSymLink())
            return p;
        const QString next = info.symLinkTarget();
        if (next.isEmpty())
            return p;
        p = next;
    }
    // a loop: the link named is the file replaced (it pointed at no file, nothing is lost)
    return QFileInfo(path).absoluteFilePath();
}

QString TemporaryNameBeside(const QString &path)
{
    const QString target = WriteTargetOf(path);
    TargetKind kind = TargetKind::File;
    CheckWriteTarget(path, &kind);
    // a stream gets the bytes of a finished file from the temporary folder
    const QDir folder =
        kind == TargetKind::Stream ? QDir(QDir::tempPath()) : QFileInfo(target).absoluteDir();
    RemoveOrphanedTemporaries(folder.path());
    QString suffix = kind == TargetKind::Stream ? QString() : QFileInfo(target).suffix();
    if (suffix.isEmpty() || suffix.size() > LongestKeptSuffix)
        suffix = QStringLiteral("tmp");
    for (;;) {
        const QString name = folder.filePath(OwnedTemporaryName(suffix));
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink()) {
            RemoveOnInterrupt(name);
            return name;
        }
    }
}

int WriteAll(int fd, const char *data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno != EINTR)
            return errno;
        if (n == 0)
            return EIO;
        if (n > 0)
            done += n;
    }
    return 0;
}

WriteStatus ReplaceFileWith(const QString &target, const FileFiller &fill,
                            const FileVerifier &verify, const FileIdentity *expected)
{
    TargetKind kind = TargetKind::File;
    if (const WriteStatus refused = CheckWriteTarget(target, &kind))
        return refused;
    if (kind == TargetKind::Stream)
        return FillStream(DescriptorOf(target) >= 0 ? target : WriteTargetOf(target), fill);
    const QString real = WriteTargetOf(target);
    const QString temp = TemporaryNameBeside(real);
    const QByteArray name = QFile::encodeName(temp);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        KeepOnInterrupt(temp);
        return error;
    }
    int error = fill(fd);
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && verify && !verify(temp))
        error = WriteNotVerified;
    if (error) {
        ::unlink(name.constData());
        KeepOnInterrupt(temp);
        return error;
    }
    return RenameOver(name, QFile::encodeName(real), expected);
}

WriteStatus ReplaceFileWithBytes(const QString &target, const QByteArray &bytes,
                                 const FileVerifier &verify, const FileIdentity *expected)
{
    return ReplaceFileWith(
        target, [&](int fd) { return WriteAll(fd, bytes.constData(), bytes.size()); }, verify,
        expected);
}

WriteStatus MoveIntoPlace(const QString &temporary, const QString &target)
{
    const QByteArray name = QFile::encodeName(temporary);
    TargetKind kind = TargetKind::File;
    if (const WriteStatus refused = CheckWriteTarget(target, &kind)) {
        ::unlink(name.constData());
        KeepOnInterrupt(temporary);
        return refused;
    }
    if (kind == TargetKind::Stream) {
        // the finished file's bytes go to the stream; the file itself goes
        const int in = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        WriteStatus error = in < 0 ? errno : 0;
        if (!error)
            error = FillStream(DescriptorOf(target) >= 0 ? target : WriteTargetOf(target),
                               [in](int out) {
                                   char buffer[64 * 1024];
                                   for (;;) {
                                       const ssize_t n = ::read(in, buffer, sizeof buffer);
                                       if (n < 0 && errno == EINTR)
                                           continue;
                                       if (n < 0)
                                           return errno;
                                       if (n == 0)
                                           return 0;
                                       if (const int e = WriteAll(out, buffer, n))
                                           return e;
                                   }
                               });
        if (in >= 0)
            ::close(in);
        ::unlink(name.constData());
        KeepOnInterrupt(temporary);
        return error;
    }
    int error = 0;
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        error = errno;
    else if (::fsync(fd) != 0)
        error = errno;
    if (fd >= 0 && ::close(fd) != 0 && !error)
        error = errno;
    if (error) {
        ::unlink(name.constData());
        KeepOnInterrupt(temporary);
        return error;
    }
    return RenameOver(name, QFile::encodeName(WriteTargetOf(target)), nullptr);
}

} // namespace ruziv
