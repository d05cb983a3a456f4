// The mark that a program has a case open: a small lock file beside the case file naming the
// process, the computer and the user. Another program, or ruziv-cli, that wants to write the case
// sees it; a lock left behind by a process that has ended on this computer is taken as stale and
// removed.
#pragma once

#include <QString>

#include <optional>

namespace ruziv {

// Who holds the lock of a case.
struct CaseLockHolder {
    qint64 pid = 0;
    QString host;
    QString user;
};

// The lock file of a case: ".NAME.ruziv-lock" in the case's folder.
QString CaseLockPath(const QString &casePath);

// The holder of the case's lock other than this process; nothing when the case is free (a stale
// lock of an ended process on this computer is removed on the way).
std::optional<CaseLockHolder> CaseLockedByOther(const QString &casePath);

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
