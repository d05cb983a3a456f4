// The lock beside an open case: one lock for every way to the file (symbolic links), process
// numbers and computer names read strictly, a lock never seen half written, and of several
// programs taking a free or stale lock at once exactly one gets it.
#include "app/case/caselock.h"

#include "general/system.h"
#include "tests/filebytes.h"
#include "tests/ruzivholder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ruziv;

namespace {

using ruziv::test::Bytes;
using ruziv::test::Put;
using ruziv::test::RuzivNamedProcess;

// The file's content; nothing when there is no file to open.
std::optional<QByteArray> Content(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

class CaseLocks : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString at(const QString &name) const { return dir.filePath(name); }
};

} // namespace

TEST_F(CaseLocks, EveryWayToTheFileFindsTheSameLock)
{
    QDir().mkpath(at(QStringLiteral("a")));
    QDir().mkpath(at(QStringLiteral("b")));
    const QString real = at(QStringLiteral("b/real.skd"));
    Put(real, "case");
    ASSERT_TRUE(QFile::link(QStringLiteral("../b/real.skd"), at(QStringLiteral("a/link.skd"))));
    ASSERT_TRUE(QFile::link(at(QStringLiteral("a/link.skd")), at(QStringLiteral("second.skd"))));
    const QString lock = at(QStringLiteral("b/.real.skd.ruziv-lock"));
    for (const char *way : {"b/real.skd", "a/link.skd", "second.skd"})
        EXPECT_EQ(CaseLockPath(at(QString::fromUtf8(way))), lock) << way;
    // a holder that opened the case through a link blocks every other way to it
    RuzivNamedProcess holder(dir.path());
    Put(CaseLockPath(at(QStringLiteral("a/link.skd"))),
        QByteArray::number(holder.pid()) + '\n' + kx::GetComputerName().toUtf8() + "\nsomeone\n");
    for (const char *way : {"b/real.skd", "second.skd"}) {
        const auto h = CaseLockedByOther(at(QString::fromUtf8(way)));
        ASSERT_TRUE(h) << way;
        EXPECT_TRUE(h->confirmed);
        CaseLock mine;
        EXPECT_FALSE(mine.acquire(at(QString::fromUtf8(way)))) << way;
    }
}

TEST_F(CaseLocks, ProcessNumbersAndComputerNamesAreReadStrictly)
{
    const QString casePath = at(QStringLiteral("X.skd"));
    Put(casePath, "case");
    const QString lock = CaseLockPath(casePath);
    const QByteArray here = kx::GetComputerName().toUtf8();
    RuzivNamedProcess holder(dir.path());
    const QByteArray live = QByteArray::number(holder.pid());
    // names no process: stale, removed, the case is free
    for (const QByteArray &pid :
         {QByteArray("4294967296"), QByteArray("4294967297"), QByteArray("99999999999"),
          QByteArray("+") + live, live + "x", QByteArray("0x10"), QByteArray("-1")}) {
        SCOPED_TRACE(pid.toStdString());
        Put(lock, pid + '\n' + here + "\nsomeone\n");
        EXPECT_FALSE(CaseLockedByOther(casePath));
        EXPECT_FALSE(QFileInfo::exists(lock));
    }
    // this computer however its line ends: the running holder is confirmed
    for (const QByteArray &text :
         {live + '\n' + here + " \nsomeone\n", live + "\r\n" + here + "\r\nsomeone\r\n",
          " " + live + "\n\t" + here + "\nsomeone"}) {
        SCOPED_TRACE(text.toStdString());
        Put(lock, text);
        const auto h = CaseLockedByOther(casePath);
        ASSERT_TRUE(h);
        EXPECT_TRUE(h->confirmed);
        EXPECT_EQ(h->host.toUtf8(), here);
        EXPECT_EQ(h->user, QStringLiteral("someone"));
    }
}

// Several processes named as ruziv programs take the lock of one case at once, over a stale lock
// left by an ended program; meanwhile the lock file is read again and again. Exactly one gets the
// lock, and the file is never seen empty or half written.
TEST_F(CaseLocks, OfSeveralProgramsAtOnceExactlyOneGetsTheLockAndNoneSeesItHalfWritten)
{
    const QString casePath = at(QStringLiteral("X.skd"));
    Put(casePath, "case");
    const QString lock = CaseLockPath(casePath);
    const QByteArray lockName = QFile::encodeName(lock);
    constexpr int Programs = 8, Rounds = 6;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        Put(lock, "garbled\n"); // stale: names nobody
        int start[2], results[2], end[2];
        ASSERT_EQ(::pipe(start), 0);
        ASSERT_EQ(::pipe(results), 0);
        ASSERT_EQ(::pipe(end), 0);
        std::vector<pid_t> children;
        for (int k = 0; k < Programs; ++k) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::prctl(PR_SET_NAME, "ruziv-racer");
                char go = 0;
                (void)!::read(start[0], &go, 1);
                CaseLock l;
                const char got = l.acquire(casePath) ? '1' : '0';
                (void)!::write(results[1], &got, 1);
                (void)!::read(end[0], &go, 1); // hold it until every one has answered
                ::_exit(0);                    // the lock stays, as after a kill
            }
            children.push_back(child);
        }
        const QByteArray go(Programs, 'g');
        ASSERT_EQ(::write(start[1], go.constData(), size_t(go.size())), Programs);
        int torn = 0;
        std::string answers;
        while (answers.size() < size_t(Programs)) {
            // the lock as another program sees it: absent, the stale one, or whole
            const std::optional<QByteArray> seen = Content(lock);
            if (seen && (seen->count('\n') < (*seen == "garbled\n" ? 1 : 3)))
                ++torn;
            pollfd p{results[0], POLLIN, 0};
            if (::poll(&p, 1, 1) > 0) {
                char a = 0;
                if (::read(results[0], &a, 1) == 1)
                    answers += a;
            }
        }
        EXPECT_EQ(std::count(answers.begin(), answers.end(), '1'), 1) << answers;
        EXPECT_EQ(torn, 0);
        ASSERT_EQ(::write(end[1], go.constData(), size_t(go.size())), Programs);
        for (const pid_t c : children)
            ::waitpid(c, nullptr, 0);
        for (int fd : {start[0], start[1], results[0], results[1], end[0], end[1]})
            ::close(fd);
        // nothing but the case and its lock beside it
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral(".X.skd.ruziv-lock"), QStringLiteral("X.skd")}));
        ::unlink(lockName.constData());
    }
}
