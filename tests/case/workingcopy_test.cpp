// Working copies, and saving that never loses the user's file.
#include "app/case/casefile.h"
#include "app/case/caselock.h"
#include "app/case/workingcopy.h"
#include "general/system.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ruziv;

namespace {

// A fatal assertion in this void helper only returns from the helper, so the calling test goes on
// and fails later on the content it compares.
void Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing or unreadable file reads as an empty array, so comparing it with expected content
// fails rather than crashing.
QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Example(const char *name)
{
    // RUZIV_SOURCE_DIR is joined to the literal at compile time, so examples are read from the
    // source tree, not from the build folder.
    return QStringLiteral(RUZIV_SOURCE_DIR "/examples/") + QLatin1String(name);
}

// Each test points TMPDIR at m_temp so that working copies land in a folder it can list and that
// is removed afterwards, while m_user stands for the folder of the user's file; TearDown unsets
// TMPDIR without restoring an earlier value.
class WorkingCopy : public ::testing::Test {
protected:
    void SetUp() override { qputenv("TMPDIR", m_temp.path().toUtf8()); }
    void TearDown() override { qunsetenv("TMPDIR"); }
    QTemporaryDir m_temp;
    QTemporaryDir m_user;
};

} // namespace

TEST_F(WorkingCopy, OpeningCopiesToAFreshTemporaryFile)
{
    const QString user = m_user.filePath(QStringLiteral("池.skd"));
    const QByteArray bytes = Read(Example("pond_two_orifices.skd"));
    Write(user, bytes);
    // The copy is expected in TMPDIR under an "&cs" name and byte for byte equal to the user's
    // file.
    const QString copy = MakeWorkingCopy(user);
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(QStringLiteral("&cs")));
    EXPECT_EQ(QFileInfo(copy).absolutePath(), QFileInfo(m_temp.path()).absoluteFilePath());
    EXPECT_EQ(Read(copy), bytes);
    // A second copy of the same case gets a new name, so two copies never share one file.
    EXPECT_NE(MakeWorkingCopy(user), copy);
    EXPECT_TRUE(MakeWorkingCopy(m_user.filePath(QStringLiteral("missing.skd"))).isEmpty());
    // a file that is no case by its header is refused before anything is copied
    const QString other = m_user.filePath(QStringLiteral("notes.skd"));
    // One MiB of 'x' has no database header, so the refusal must come from the header check,
    // reported as NotADatabase, before anything is copied.
    Write(other, QByteArray(1 << 20, 'x'));
    db::OpenStatus status = db::OpenStatus::Ok;
    EXPECT_TRUE(MakeWorkingCopy(other, &status).isEmpty());
    EXPECT_EQ(status, db::OpenStatus::NotADatabase);
    // Exactly the two copies made from the real case remain: the missing and the refused files
    // left nothing, and copies are not removed on their own.
    EXPECT_EQ(QDir(m_temp.path()).entryList({QStringLiteral("&cs*")}, QDir::Files).size(), 2);
}

TEST_F(WorkingCopy, SavingReplacesTheUsersFileAfterReadingItBack)
{
    const QString work = m_temp.filePath(QStringLiteral("&csA.tmp"));
    const QString user = m_user.filePath(QStringLiteral("池.skd"));
    const QByteArray caseBytes = Read(Example("pond_two_orifices.skd"));
    Write(work, caseBytes);
    Write(user, "old content");
    // ReplaceFileSafely returns 0 on success; otherwise an errno value or WriteNotVerified.
    ASSERT_EQ(ReplaceFileSafely(work, user), 0);
    EXPECT_EQ(Read(user), caseBytes);
    // Only the user's file remains in its folder, so no temporary was left beside it.
    EXPECT_EQ(QDir(m_user.path()).entryList(QDir::Files).size(), 1); // nothing left beside it
    // A working copy that is gone gives a nonzero status and the user's file keeps its content.
    EXPECT_NE(ReplaceFileSafely(m_temp.filePath(QStringLiteral("gone")), user), 0);
    EXPECT_EQ(Read(user), caseBytes);
    EXPECT_NE(ReplaceFileSafely(work, m_user.path()), 0); // a folder is no target
    // what is not a sound case file never replaces anything
    Write(work, "not a case");
    // Content that does not verify as a case is refused with WriteNotVerified before it can
    // replace anything.
    EXPECT_EQ(ReplaceFileSafely(work, user), WriteNotVerified);
    EXPECT_EQ(Read(user), caseBytes);
    EXPECT_EQ(QDir(m_user.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(WorkingCopy, AFailedSaveLeavesTheUsersFileIntact)
{
    const QString work = m_temp.filePath(QStringLiteral("&csB.tmp"));
    const QString user = m_user.filePath(QStringLiteral("池.skd"));
    Write(work, Read(Example("pond_two_orifices.skd")));
    Write(user, "the user's good file");
    // The disk "fills up" after 4 KiB: the copy beside the target cannot be completed.
    struct rlimit old {};
    // With a 4096-byte file size limit and SIGXFSZ ignored, a larger write fails with EFBIG
    // instead of the signal ending the test process.
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const WriteStatus saved = ReplaceFileSafely(work, user);
    // The limit and the handler are restored right after the save, before any expectation, so
    // later writes in this process are not limited.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(saved, EFBIG);
    EXPECT_EQ(Read(user), QByteArray("the user's good file"));
    EXPECT_EQ(QDir(m_user.path()).entryList(QDir::Files), QStringList{QStringLiteral("池.skd")});
    // WriteFailureCause turns the status into a message for the user; for EFBIG it is expected to
    // speak of free space.
    EXPECT_TRUE(WriteFailureCause(saved, user).contains(QStringLiteral("空き容量")));
}

TEST_F(WorkingCopy, ASaveOverAFileChangedSinceReadingIsRefused)
{
    const QString user = m_user.filePath(QStringLiteral("池.skd"));
    Write(user, Read(Example("pond_two_orifices.skd")));
    CaseData c;
    // Opening reports the working copy path and the identity of the user's file as it was read.
    const OpenOutcome first = OpenCase(user, c);
    ASSERT_TRUE(first.ok) << first.message.toStdString();
    // another writer puts its case in place meanwhile
    const QString other = m_temp.filePath(QStringLiteral("&csOther.tmp"));
    Write(other, Read(Example("pipe_with_pump.skd")));
    ASSERT_EQ(ReplaceFileSafely(other, user), 0);
    // The file was replaced after opening, so its identity no longer matches the one passed in;
    // the save is refused with ESTALE and the other writer's content stays.
    EXPECT_EQ(ReplaceFileSafely(first.workingPath, user, &first.identity), ESTALE);
    EXPECT_EQ(Read(user), Read(Example("pipe_with_pump.skd"))); // the other write is kept
    EXPECT_TRUE(WriteFailureCause(ESTALE, user).contains(QStringLiteral("変更されています")));
    // unchanged, the same save goes through
    CaseData again;
    const OpenOutcome second = OpenCase(user, again);
    ASSERT_TRUE(second.ok);
    // An identity taken after the other write matches, so the same kind of save succeeds.
    EXPECT_EQ(ReplaceFileSafely(second.workingPath, user, &second.identity), 0);
    // Working copies made by OpenCase are not removed by the save, so the test removes them
    // itself.
    QFile::remove(first.workingPath);
    QFile::remove(second.workingPath);
}

TEST_F(WorkingCopy, ACaseOpenInAnotherProgramIsNotOverwritten)
{
    const QString user = m_user.filePath(QStringLiteral("池.skd"));
    const QString work = m_temp.filePath(QStringLiteral("&csC.tmp"));
    Write(user, Read(Example("pond_two_orifices.skd")));
    Write(work, Read(Example("pipe_with_pump.skd")));
    // the lock of a live ruziv program other than this one (sleep started as "ruziv-holder")
    const QString holderProgram = m_temp.filePath(QStringLiteral("ruziv-holder"));
    // A link to sleep named ruziv-holder gives a live process under a ruziv program name, whose
    // pid can go into the lock.
    ASSERT_TRUE(
        QFile::link(QStandardPaths::findExecutable(QStringLiteral("sleep")), holderProgram));
    QProcess running;
    running.start(holderProgram, {QStringLiteral("60")});
    ASSERT_TRUE(running.waitForStarted());
    // The lock sits beside the case as a hidden file: a dot, the case's file name, then
    // ".ruziv-lock".
    const QString lock = CaseLockPath(user);
    EXPECT_EQ(QFileInfo(lock).fileName(), QStringLiteral(".池.skd.ruziv-lock"));
    // The lock holds pid, computer name and user, one per line; this machine's name lets the pid
    // be checked here.
    Write(lock, QByteArray::number(running.processId()) + '\n' + kx::GetComputerName().toUtf8() +
                    "\nsomeone\n");
    const auto holder = CaseLockedByOther(user);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->user, QStringLiteral("someone"));
    EXPECT_TRUE(holder->confirmed);
    EXPECT_EQ(holder->lockPath, lock);
    CaseLock mine;
    // While that lock stands, this process cannot take the case and a save is refused with EBUSY,
    // with a message naming the holder and the lock's path.
    EXPECT_FALSE(mine.acquire(user));
    EXPECT_EQ(ReplaceFileSafely(work, user), EBUSY);
    EXPECT_TRUE(WriteFailureCause(EBUSY, user).contains(QStringLiteral("someone")));
    EXPECT_TRUE(WriteFailureCause(EBUSY, user).contains(lock));
    running.kill();
    running.waitForFinished();
    // After the holder is killed the user's file still has its first content, so the refused save
    // wrote nothing.
    EXPECT_EQ(Read(user), Read(Example("pond_two_orifices.skd")));
    // a lock left by a process that has ended is stale: removed, and the case can be taken
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    Write(lock, QByteArray::number(qint64(child)) + '\n' + kx::GetComputerName().toUtf8() +
                    "\nsomeone\n");
    // A lock from an ended process is not reported, and checking it removes it.
    EXPECT_FALSE(CaseLockedByOther(user));
    EXPECT_FALSE(QFile::exists(lock));
    ASSERT_TRUE(mine.acquire(user));
    EXPECT_TRUE(QFile::exists(lock));
    // After this process takes the lock itself, the check still reports no other holder.
    EXPECT_FALSE(CaseLockedByOther(user)); // this process's own lock does not stand in its way
    EXPECT_EQ(ReplaceFileSafely(work, user), 0);
    mine.release();
    // Releasing deletes the lock file.
    EXPECT_FALSE(QFile::exists(lock));
}

TEST_F(WorkingCopy, OnlyRegularFilesAreCopied)
{
    const QString fifo = m_user.filePath(QStringLiteral("pipe.skd"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    db::OpenStatus status = db::OpenStatus::Ok;
    // Opening a FIFO for reading would wait for a writer; the copy is refused at once with
    // CannotOpen.
    EXPECT_TRUE(MakeWorkingCopy(fifo, &status).isEmpty()); // returns at once, never blocks
    EXPECT_EQ(status, db::OpenStatus::CannotOpen);
    EXPECT_TRUE(MakeWorkingCopy(m_user.path()).isEmpty());
    EXPECT_TRUE(QDir(m_temp.path()).entryList(QDir::Files).isEmpty()); // nothing left behind
}

TEST_F(WorkingCopy, OldWorkingCopiesAreRemoved)
{
    const QString old = m_temp.filePath(QStringLiteral("&csOLD.tmp"));
    const QString fresh = m_temp.filePath(QStringLiteral("&csNEW.tmp"));
    const QString other = m_temp.filePath(QStringLiteral("keep.tmp"));
    for (const QString &p : {old, fresh, other})
        Write(p, "x");
    for (const QString &p : {old, other}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Both old and other are dated three days back, but only old has the "&cs" prefix, so the
        // expected count is 1; fresh is kept because it is recent.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-3),
                                  QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(RemoveOldWorkingCopies(), 1);
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_TRUE(QFile::exists(other));
}

TEST(CaseExtension, IsAppendedUnlessPresent)
{
    // A case-insensitive check keeps ".SKD", and only the last suffix counts, so "池.skd.bak" gets
    // ".skd" appended.
    EXPECT_EQ(WithCaseExtension(QStringLiteral("/a/池")), QStringLiteral("/a/池.skd"));
    EXPECT_EQ(WithCaseExtension(QStringLiteral("/a/池.SKD")), QStringLiteral("/a/池.SKD"));
    EXPECT_EQ(WithCaseExtension(QStringLiteral("/a/池.skd.bak")),
              QStringLiteral("/a/池.skd.bak.skd"));
}
