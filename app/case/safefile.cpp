// Checked writes beside the target, one rename, and file identities.
#include "safefile.h"

#include "cleanend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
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

} // namespace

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
    const QDir folder = QFileInfo(target).absoluteDir();
    RemoveOrphanedTemporaries(folder.path());
    QString suffix = QFileInfo(target).suffix();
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
        error = EIO;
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
