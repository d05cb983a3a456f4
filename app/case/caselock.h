// The mark that a program has a case open: a small lock file beside the case file naming the
// process, the computer and the user. Another program, or ruziv-cli, that wants to write the case
// sees it. A lock that cannot be read, or that names a process of this computer that has ended or
// is not a ruziv program, is stale and removed; a lock of another computer cannot be confirmed and
// stands until the user breaks it. A lock is written whole under a name of its own and then placed
// in one step, never over another; its process number and computer are read strictly.
#pragma once

#include <QString>

#include <optional>

namespace ruziv {

// Who holds the lock of a case.
struct CaseLockHolder {
    qint64 pid = 0;
    QString host;
    QString user;
    QString lockPath;       // the lock file, for the messages
    bool confirmed = false; // a running ruziv program of this computer; otherwise not known
};

// The lock file of a case: ".NAME.ruziv-lock" beside the file itself (a symbolic link is followed
// to the file it names, so that every way to the file finds the same lock).
QString CaseLockPath(const QString &casePath);

// The holder of the case's lock other than this process; nothing when the case is free (a stale
// lock is removed on the way).
std::optional<CaseLockHolder> CaseLockedByOther(const QString &casePath);

// Removes the case's lock whoever holds it (the user's explicit choice); false when a lock file
// stays.
bool BreakCaseLock(const QString &casePath);

// This process's lock of one case, released when the object goes.
class CaseLock {
public:
    CaseLock() = default;
    ~CaseLock();
    CaseLock(const CaseLock &) = delete;
    CaseLock &operator=(const CaseLock &) = delete;

    // Locks the case (releasing a lock held before); false when another live process holds it,
    // or when no lock file can be made beside it (a read-only folder: the case is then unmarked).
    bool acquire(const QString &casePath);
    void release();
    bool held() const { return !m_lockPath.isEmpty(); }

private:
    QString m_lockPath;
};

} // namespace ruziv
