// Lock files beside open cases.
#include "caselock.h"

#include "app/case/safefile.h"
#include "general/system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace ruziv {

namespace {

constexpr qint64 LongestLockFile = 4096; // bytes read of a lock file

std::optional<CaseLockHolder> ReadHolder(const QString &lockPath)
{
    if (!IsRegularFile(lockPath))
        return std::nullopt;
    QFile f(lockPath);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(f.read(LongestLockFile)).split(QLatin1Char('\n'));
    CaseLockHolder h;
    h.pid = lines.value(0).toLongLong();
    h.host = lines.value(1);
    h.user = lines.value(2);
    return h;
}

bool IsThisProcess(const CaseLockHolder &h)
{
    return h.pid == qint64(::getpid()) && h.host == kx::GetComputerName();
}

// A lock of this computer whose process has ended.
bool IsStale(const CaseLockHolder &h)
{
    if (h.host != kx::GetComputerName())
        return false; // another computer's process cannot be asked: the lock stands
    return h.pid <= 0 || (::kill(pid_t(h.pid), 0) != 0 && errno == ESRCH);
}

} // namespace

QString CaseLockPath(const QString &casePath)
{
    const QFileInfo info(casePath);
    return info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() +
                                       QStringLiteral(".ruziv-lock"));
}

std::optional<CaseLockHolder> CaseLockedByOther(const QString &casePath)
{
    const QString lockPath = CaseLockPath(casePath);
    const std::optional<CaseLockHolder> h = ReadHolder(lockPath);
    if (!h || IsThisProcess(*h))
        return std::nullopt;
    if (IsStale(*h)) {
        QFile::remove(lockPath);
        return std::nullopt;
    }
    return h;
}

CaseLock::~CaseLock()
{
    release();
}

bool CaseLock::acquire(const QString &casePath)
{
    release();
    const QString lockPath = CaseLockPath(casePath);
    const QByteArray text = QString::number(::getpid()).toUtf8() + '\n' +
                            kx::GetComputerName().toUtf8() + '\n' + kx::GetUserName().toUtf8() +
                            '\n';
    const QByteArray name = QFile::encodeName(lockPath);
    int fd = -1;
    for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0)
            break;
        if (errno != EEXIST)
            return false;
        // A lock of this process (left by an earlier object) or of an ended process is replaced.
        const std::optional<CaseLockHolder> h = ReadHolder(lockPath);
        if (h && !IsThisProcess(*h) && !IsStale(*h))
            return false;
        ::unlink(name.constData());
    }
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, text.constData(), text.size()) == 0;
    if (::close(fd) != 0 || !written) {
        ::unlink(name.constData());
        return false;
    }
    m_lockPath = lockPath;
    return true;
}

void CaseLock::release()
{
    if (m_lockPath.isEmpty())
        return;
    // Only a lock that is still ours is removed.
    const std::optional<CaseLockHolder> h = ReadHolder(m_lockPath);
    if (h && IsThisProcess(*h))
        QFile::remove(m_lockPath);
    m_lockPath.clear();
}

} // namespace ruziv
