// Lock files beside open cases.
#include "caselock.h"

#include "app/case/cleanend.h"
#include "app/case/safefile.h"
#include "general/system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace ruziv {

namespace {

constexpr qint64 LongestLockFile = 4096;  // bytes read of a lock file
constexpr qint64 DefaultPidMax = 4194304; // the kernel's largest process number

// The largest process number of this computer: a larger one names no process.
qint64 LargestProcessNumber()
{
    QFile f(QStringLiteral("/proc/sys/kernel/pid_max"));
    bool ok = false;
    const qint64 max = f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong(&ok) : 0;
    return ok && max > 0 && max <= std::numeric_limits<pid_t>::max() ? max : DefaultPidMax;
}

// A process number written by a lock's holder: decimal digits only, 1 … the largest; 0 otherwise.
qint64 StrictPid(const QString &line)
{
    static const QRegularExpression digits(QStringLiteral("^[1-9][0-9]{0,9}$"));
    if (!digits.match(line).hasMatch())
        return 0;
    const qint64 pid = line.toLongLong();
    return pid <= LargestProcessNumber() ? pid : 0;
}

// What the lock file says; a file that cannot be read as a lock has pid 0.
std::optional<CaseLockHolder> ReadHolder(const QString &lockPath)
{
    const QFileInfo info(lockPath);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    CaseLockHolder h;
    h.lockPath = lockPath;
    const int fd = ::open(QFile::encodeName(lockPath).constData(),
                          O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return h;
    struct stat st {};
    QByteArray text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        text.resize(LongestLockFile);
        const ssize_t n = ::read(fd, text.data(), size_t(text.size()));
        text.resize(n > 0 ? qsizetype(n) : 0);
    }
    ::close(fd);
    // lines may end in CR LF; blanks round a line are no part of it
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    const qint64 pid = StrictPid(lines.value(0).trimmed());
    const QString host = lines.value(1).trimmed();
    if (pid <= 0 || lines.size() < 3 || host.isEmpty())
        return h; // empty or garbled
    h.pid = pid;
    h.host = host;
    h.user = lines.value(2).trimmed();
    return h;
}

// Places the finished file `from` at `to` only when nothing is there: a hard link (or a rename that
// never replaces) is one step, so another program never sees a lock half written. 0, EEXIST or the
// errno of the failure.
int PlaceExclusively(const QByteArray &from, const QByteArray &to)
{
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (errno == EEXIST)
        return EEXIST;
    // a file system without hard links
    if (::syscall(SYS_renameat2, AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                  RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // nor a rename that never replaces: created exclusively and filled, the best left
    QFile f(QFile::decodeName(from));
    if (!f.open(QIODevice::ReadOnly))
        return EIO;
    const QByteArray text = f.readAll();
    const int fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    const int error = WriteAll(fd, text.constData(), text.size());
    if (::close(fd) != 0 || error) {
        ::unlink(to.constData());
        return error ? error : EIO;
    }
    ::unlink(from.constData());
    return 0;
}

bool IsThisProcess(const CaseLockHolder &h)
{
    return h.pid == qint64(::getpid()) && h.host == kx::GetComputerName().trimmed();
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
    if (h.host != kx::GetComputerName().trimmed())
        return LockState::Unconfirmed; // another computer's process cannot be asked
    if (h.pid > std::numeric_limits<pid_t>::max() ||
        (::kill(pid_t(h.pid), 0) != 0 && errno == ESRCH))
        return LockState::Stale;
    const std::optional<QString> name = ProcessName(h.pid);
    if (!name)
        return LockState::Unconfirmed;
    // a process of another program has taken the number of the ended holder
    return name->startsWith(QLatin1String("ruziv")) ? LockState::Confirmed : LockState::Stale;
}

// Removes the lock when it is stale. Judged again and removed under a second mark taken
// exclusively (".NAME.ruziv-lock.break"), so that two programs that both found a stale lock never
// remove a fresh one that a third put in its place meanwhile. False when the lock stays (it is
// live, or another program is removing it just now).
bool RemoveStaleLock(const QString &lockPath)
{
    constexpr qint64 LongestBreak = 10; // seconds: a mark older than this was left by a kill
    const QString breaker = lockPath + QStringLiteral(".break");
    const QByteArray breakName = QFile::encodeName(breaker);
    RemoveOnInterrupt(breaker);
    int fd = ::open(breakName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) {
        struct stat st {};
        if (::lstat(breakName.constData(), &st) == 0 &&
            std::time(nullptr) - st.st_mtime > LongestBreak) {
            ::unlink(breakName.constData());
            fd = ::open(breakName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        }
    }
    if (fd < 0) {
        KeepOnInterrupt(breaker);
        return false;
    }
    ::close(fd);
    const std::optional<CaseLockHolder> h = ReadHolder(lockPath);
    bool gone = !h;
    if (h && !IsThisProcess(*h) && StateOf(*h) == LockState::Stale)
        gone = ::unlink(QFile::encodeName(lockPath).constData()) == 0 || errno == ENOENT;
    ::unlink(breakName.constData());
    KeepOnInterrupt(breaker);
    return gone;
}

} // namespace

QString CaseLockPath(const QString &casePath)
{
    // the file itself, however it is reached: every link to it finds the same lock
    const QFileInfo info(WriteTargetOf(casePath));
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
        RemoveStaleLock(lockPath);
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
    // written whole under a name of its own, then placed in one step
    const QString temp =
        QFileInfo(lockPath).absoluteDir().filePath(OwnedTemporaryName(QStringLiteral("lock")));
    const QByteArray tempName = QFile::encodeName(temp), name = QFile::encodeName(lockPath);
    RemoveOnInterrupt(temp);
    const auto fail = [&] {
        ::unlink(tempName.constData());
        KeepOnInterrupt(temp);
        return false;
    };
    const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail();
    const bool written = WriteAll(fd, text.constData(), text.size()) == 0;
    if (::close(fd) != 0 || !written)
        return fail();
    int placed = EEXIST;
    for (int attempt = 0; attempt < 2 && placed == EEXIST; ++attempt) {
        placed = PlaceExclusively(tempName, name);
        if (placed != EEXIST)
            break;
        // A lock of this process (left by an earlier object) or a stale one gives way.
        const std::optional<CaseLockHolder> h = ReadHolder(lockPath);
        if (h && IsThisProcess(*h))
            ::unlink(name.constData());
        else if (!RemoveStaleLock(lockPath))
            return fail();
    }
    if (placed != 0)
        return fail();
    KeepOnInterrupt(temp);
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
