// Working copies, and saving that never loses the user's file.
#include "app/case/workingcopy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace ruziv;

namespace {

void Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
    Write(user, "case bytes");
    const QString copy = MakeWorkingCopy(user);
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(QStringLiteral("&cs")));
    EXPECT_EQ(QFileInfo(copy).absolutePath(), QFileInfo(m_temp.path()).absoluteFilePath());
    EXPECT_EQ(Read(copy), QByteArray("case bytes"));
    EXPECT_NE(MakeWorkingCopy(user), copy);
    EXPECT_TRUE(MakeWorkingCopy(m_user.filePath(QStringLiteral("missing.skd"))).isEmpty());
}

TEST_F(WorkingCopy, SavingReplacesTheUsersFile)
{
    const QString work = m_temp.filePath(QStringLiteral("&csA.tmp"));
    const QString user = m_user.filePath(QStringLiteral("池.skd"));
    Write(work, "new content");
    Write(user, "old content");
    ASSERT_TRUE(ReplaceFileSafely(work, user));
    EXPECT_EQ(Read(user), QByteArray("new content"));
    EXPECT_EQ(QDir(m_user.path()).entryList(QDir::Files).size(), 1); // nothing left beside it
    EXPECT_FALSE(ReplaceFileSafely(m_temp.filePath(QStringLiteral("gone")), user));
    EXPECT_EQ(Read(user), QByteArray("new content"));
    EXPECT_FALSE(ReplaceFileSafely(work, m_user.path())); // a folder is no target
}

TEST_F(WorkingCopy, AFailedSaveLeavesTheUsersFileIntact)
{
    const QString work = m_temp.filePath(QStringLiteral("&csB.tmp"));
    const QString user = m_user.filePath(QStringLiteral("池.skd"));
    Write(work, QByteArray(64 * 1024, 'n'));
    Write(user, "the user's good file");
    // The disk "fills up" after 4 KiB: the copy beside the target cannot be completed.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = ReplaceFileSafely(work, user);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(Read(user), QByteArray("the user's good file"));
    EXPECT_EQ(QDir(m_user.path()).entryList(QDir::Files), QStringList{QStringLiteral("池.skd")});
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
    EXPECT_EQ(WithCaseExtension(QStringLiteral("/a/池")), QStringLiteral("/a/池.skd"));
    EXPECT_EQ(WithCaseExtension(QStringLiteral("/a/池.SKD")), QStringLiteral("/a/池.SKD"));
    EXPECT_EQ(WithCaseExtension(QStringLiteral("/a/池.skd.bak")),
              QStringLiteral("/a/池.skd.bak.skd"));
}
