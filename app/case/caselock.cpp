// Lock files beside open cases.
#include "caselock.h"

#include "app/case/cleanend.h"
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

// What the lock file says; a file that cannot be read as a lock has pid 0.
std::optional<CaseLockHolder> ReadHolder(const QString &lockPath)
{
    const QFileInfo info(lockPath);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    CaseLockHolder h;
    h.lockPath = lockPath;
    QFile f(lockPath);
    if (!IsRegularFile(lockPath) || !f.open(QIODevice::ReadOnly))
        return h;
    const QStringList lines = QString::fromUtf8(f.read(LongestLockFile)).split(QLatin1Char('\n'));
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0 || lines.size() < 3 || lines.value(1).trimmed().isEmpty())
        return h; // empty or garbled
    h.pid = pid;
    h.host = lines.value(1);
    h.user = lines.value(2);
    return h;
}

bool IsThisProcess(const CaseLockHolder &h)
{
    return h.pid == qint64(::getpid()) && h.host == kx::GetComputerName();
}

// The name a running process was started under; nothing when it cannot be read.
std::optional<QString> ProcessName(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(f.readAll()).trimmed();
}

enum class LockState { Stale, Unconfirmed, Confirmed };

LockState StateOf(const CaseLockHolder &h)
{
    if (h.pid <= 0)
        return LockState::Stale; // unreadable: it names nobody
    if (h.host != kx::GetComputerName())
        return LockState::Unconfirmed; // another computer's process cannot be asked
    if (::kill(pid_t(h.pid), 0) != 0 && errno == ESRCH)
        return LockState::Stale;
    const std::optional<QString> name = ProcessName(h.pid);
    if (!name)
        return LockState::Unconfirmed;
    // a process of another program has taken the number of the ended holder
    return name->startsWith(QLatin1String("ruziv")) ? LockState::Confirmed : LockState::Stale;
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
    std::optional<CaseLockHolder> h = ReadHolder(lockPath);
    if (!h || IsThisProcess(*h))
        return std::nullopt;
    const LockState state = StateOf(*h);
    if (state == LockState::Stale) {
        QFile::remove(lockPath);
        return std::nullopt;
    }
    h->confirmed = state == LockState::Confirmed;
    return h;
}

bool BreakCaseLock(const QString &casePath)
{
    const QString lockPath = CaseLockPath(casePath);
    QFile::remove(lockPath);
    return !QFileInfo(lockPath).exists() && !QFileInfo(lockPath).isSymLink();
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
        if (h && !IsThisProcess(*h) && StateOf(*h) != LockState::Stale)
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
    RemoveOnInterrupt(lockPath);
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
    KeepOnInterrupt(m_lockPath);
    m_lockPath.clear();
}

} // namespace ruziv
