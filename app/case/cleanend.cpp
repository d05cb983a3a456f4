// The registry of this process's temporary and lock files, the signal handlers that remove them,
// and the names that tell a later run who owned a file left by a kill.
#include "cleanend.h"

#include "general/system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ruziv {

namespace {

constexpr int Slots = 128;      // files registered at once
constexpr int MarkLength = 3;   // characters of the computer mark
constexpr int RandomLength = 4; // hexadecimal characters after the process number
const char *const Companions[] = {"-journal", "-wal", "-shm"}; // a database's journals

// One registered path: 0 free, 1 being written, 2 ready.
struct Slot {
    std::atomic<int> state{0};
    char path[PATH_MAX];
};
Slot g_slots[Slots];

void UnlinkWithCompanions(const char *path)
{
    if (::unlink(path) != 0 && errno == EISDIR)
        ::rmdir(path); // a folder made for the run goes when it is empty
    char buffer[PATH_MAX + 16];
    const size_t n = std::strlen(path);
    for (const char *c : Companions) {
        const size_t m = std::strlen(c);
        if (n + m >= sizeof buffer)
            continue;
        std::memcpy(buffer, path, n);
        std::memcpy(buffer + n, c, m + 1);
        ::unlink(buffer);
    }
}

// Removes the files a library made beside a registered one under its name and a dot (libzip
// writes "NAME.XXXXXX" and renames it over NAME), with plain system calls only.
void UnlinkDotted(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    if (!slash)
        return;
    char folder[PATH_MAX];
    const size_t folderLength = size_t(slash - path);
    if (folderLength == 0 || folderLength >= sizeof folder)
        return;
    std::memcpy(folder, path, folderLength);
    folder[folderLength] = '\0';
    const char *base = slash + 1;
    const size_t baseLength = std::strlen(base);
    const int dir = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    alignas(8) char entries[8192];
    for (;;) {
        const long n = ::syscall(SYS_getdents64, dir, entries, sizeof entries);
        if (n <= 0)
            break;
        for (long at = 0; at < n;) {
            const auto *e = reinterpret_cast<const struct dirent64 *>(entries + at);
            if (std::strncmp(e->d_name, base, baseLength) == 0 && e->d_name[baseLength] == '.')
                ::unlinkat(dir, e->d_name, 0);
            at += e->d_reclen;
        }
    }
    ::close(dir);
}

// Removes every registered file, then ends with the signal's own status (130 for Ctrl+C, 143
// for a termination request, as a shell shows them).
void OnSignal(int sig)
{
    const int saved = errno;
    for (Slot &s : g_slots)
        if (s.state.load(std::memory_order_acquire) == 2) {
            UnlinkWithCompanions(s.path);
            UnlinkDotted(s.path);
        }
    errno = saved;
    std::signal(sig, SIG_DFL);
    ::raise(sig);
}

// Frees the slots of files that no longer exist (removed without being unregistered).
void SweepSlots()
{
    for (Slot &s : g_slots) {
        int ready = 2;
        if (s.state.load() == 2 && ::access(s.path, F_OK) != 0 && errno == ENOENT)
            s.state.compare_exchange_strong(ready, 0);
    }
}

Slot *FindSlot(const QByteArray &path)
{
    for (Slot &s : g_slots)
        if (s.state.load(std::memory_order_acquire) == 2 && path == s.path)
            return &s;
    return nullptr;
}

QString ComputerMark()
{
    quint32 h = 2166136261u; // FNV-1a over the computer name: the same in every process
    for (const char c : kx::GetComputerName().toUtf8())
        h = (h ^ quint8(c)) * 16777619u;
    QString mark;
    for (int k = 0; k < MarkLength; ++k, h /= 36)
        mark += QLatin1Char("0123456789abcdefghijklmnopqrstuvwxyz"[h % 36]);
    return mark;
}

// The owner process of an owned temporary name of this computer; 0 for any other name.
qint64 OwnerOf(const QString &name)
{
    static const QString prefix = QStringLiteral("&cs") + ComputerMark();
    if (!name.startsWith(prefix))
        return 0;
    const qsizetype start = prefix.size();
    const qsizetype underscore = name.indexOf(QLatin1Char('_'), start);
    if (underscore <= start || name.size() < underscore + 1 + RandomLength + 1 ||
        name.at(underscore + 1 + RandomLength) != QLatin1Char('.'))
        return 0;
    bool ok = false;
    const qint64 pid = name.mid(start, underscore - start).toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

} // namespace

void InstallCleanEnd()
{
    static std::atomic<bool> installed{false};
    if (installed.exchange(true))
        return;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&action.sa_mask, sig); // one handler at a time
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        // a signal ignored by the parent (nohup) stays ignored
        if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        ::sigaction(sig, &action, nullptr);
    }
}

void RemoveOnInterrupt(const QString &path)
{
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    if (name.size() >= PATH_MAX || FindSlot(name))
        return;
    for (int round = 0; round < 2; ++round) {
        for (Slot &s : g_slots) {
            int free = 0;
            if (!s.state.compare_exchange_strong(free, 1))
                continue;
            std::memcpy(s.path, name.constData(), size_t(name.size()) + 1);
            s.state.store(2, std::memory_order_release);
            return;
        }
        SweepSlots();
    }
}

void KeepOnInterrupt(const QString &path)
{
    const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    if (Slot *s = FindSlot(name)) {
        int ready = 2;
        s->state.compare_exchange_strong(ready, 0);
    }
}

QString OwnedTemporaryName(const QString &suffix)
{
    return QStringLiteral("&cs%1%2_%3.%4")
        .arg(ComputerMark())
        .arg(qint64(::getpid()))
        .arg(QRandomGenerator::global()->bounded(0x10000), RandomLength, 16, QLatin1Char('0'))
        .arg(suffix);
}

int RemoveOrphanedTemporaries(const QString &folder)
{
    const QDir dir(folder);
    int removed = 0;
    const QStringList names =
        dir.entryList({QStringLiteral("&cs*")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot |
                                                    QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const qint64 owner = OwnerOf(name);
        if (owner <= 0 || owner == qint64(::getpid()))
            continue;
        if (::kill(pid_t(owner), 0) == 0 || errno != ESRCH)
            continue; // the owner still runs (or cannot be asked)
        const QFileInfo info(dir.filePath(name));
        if (info.isSymLink())
            continue;
        if (info.isDir() ? QDir().rmdir(info.filePath()) : QFile::remove(info.filePath()))
            ++removed;
    }
    return removed;
}

} // namespace ruziv
