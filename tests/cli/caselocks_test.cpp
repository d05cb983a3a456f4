// ruziv-cli and the lock of a case: a case the program opened through a link is protected on every
// way to it, locks naming no process or this computer with a stray blank, a save held between its
// checks and its rename keeps every other writer out, one calculation per file in a batch, and a
// case with a huge tail refused by its size at once.
#include "clirun.h"

#include "app/case/caselock.h"
#include "tests/filebytes.h"
#include "tests/ruzivholder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace {

using ruziv::test::Bytes;
using ruziv::test::Put;
using ruziv::test::RuzivNamedProcess;

const QString Examples = QStringLiteral(RUZIV_SOURCE_DIR "/examples/");

// Each test gets a fresh temporary directory, and config() points every run's configuration at a
// folder inside it. pond holds the example case's bytes, read once per test; they are used both to
// write each target and to prove that a refused run left the file unchanged byte for byte.
class CaseLocksCli : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString config() const { return dir.filePath(QStringLiteral("config")); }
    QString at(const QString &name) const { return dir.filePath(name); }
    const QByteArray pond = Bytes(Examples + QStringLiteral("pond_two_orifices.skd"));
};

// Waits (up to a minute) until the condition holds.
bool WaitFor(const std::function<bool()> &condition)
{
    // The condition is checked at least once and then every 10 ms. Returning false after 60 s lets
    // the caller's ASSERT stop the test instead of hanging.
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > 60000)
            return false;
        QThread::msleep(10);
    }
    return true;
}

} // namespace

TEST_F(CaseLocksCli, ACaseOpenedThroughALinkIsProtectedOnEveryWayToIt)
{
    QDir().mkpath(at(QStringLiteral("a")));
    QDir().mkpath(at(QStringLiteral("b")));
    const QString real = at(QStringLiteral("b/real.skd"));
    Put(real, pond);
    // The two links use different relative texts, ../b/real.skd from inside a/ and b/real.skd from
    // the top, yet both reach the one file.
    ASSERT_TRUE(QFile::link(QStringLiteral("../b/real.skd"), at(QStringLiteral("a/link.skd"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("b/real.skd"), at(QStringLiteral("second.skd"))));
    // the program has the case open through the link: its lock is the file's
    RuzivNamedProcess program(dir.path());
    // The lock is written for the link's path and names the running program's process, this host
    // and a user. Both other ways are expected to be refused, which holds only if the lock is
    // found through the file the link reaches rather than through the path typed.
    Put(ruziv::CaseLockPath(at(QStringLiteral("a/link.skd"))),
        QByteArray::number(program.pid()) + '\n' + QSysInfo::machineHostName().toUtf8() +
            "\nsomeone\n");
    for (const QString &way : {real, at(QStringLiteral("second.skd"))}) {
        const CliRun r = Cli({QStringLiteral("calc"), way, QStringLiteral("--save")}, config());
        EXPECT_EQ(r.status, 2) << way.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("他のruzivで開かれています")))
            << r.err.toStdString();
        // The refused --save must leave the real file's bytes as they were.
        EXPECT_EQ(Bytes(real), pond);
    }
}

TEST_F(CaseLocksCli, ALockOfNoProcessGivesWayAndOneOfThisComputerIsKnownWithABlank)
{
    const QString target = at(QStringLiteral("X.skd"));
    const QString lock = ruziv::CaseLockPath(target);
    const QByteArray here = QSysInfo::machineHostName().toUtf8();
    // Both ids exceed what a 32-bit process id can hold, so no running process matches them. The
    // lock must give way: the calc succeeds and the lock is gone afterwards.
    for (const char *pid : {"4294967296", "4294967297"}) {
        SCOPED_TRACE(pid);
        Put(target, pond);
        Put(lock, QByteArray(pid) + '\n' + here + "\nsomeone\n");
        const CliRun r = Cli({QStringLiteral("calc"), target, QStringLiteral("--save")}, config());
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(lock));
    }
    RuzivNamedProcess program(dir.path());
    // Each line of the lock ends with a trailing blank, or with a carriage return before the
    // newline. The expected refusal, with its opening parenthesis, shows the lock was still read
    // as this computer's running program despite the stray character.
    for (const QByteArray &ending : {QByteArray(" \n"), QByteArray("\r\n")}) {
        Put(target, pond);
        Put(lock, QByteArray::number(program.pid()) + ending + here + ending + "someone" + ending);
        const CliRun r = Cli({QStringLiteral("calc"), target, QStringLiteral("--save")}, config());
        EXPECT_EQ(r.status, 2);
        // this computer's running program, not "another computer that cannot be asked"
        EXPECT_TRUE(r.err.contains(QStringLiteral("他のruzivで開かれています（")))
            << r.err.toStdString();
        EXPECT_EQ(Bytes(target), pond);
    }
}

// A save held between its checks and its rename (rename waits at a gate) holds the case's lock: a
// second writer is refused, never lost without a word.
TEST_F(CaseLocksCli, ASaveHeldBeforeItsRenameKeepsOtherWritersOut)
{
    // While the gate file exists, the preloaded library holds any rename whose target ends in
    // /X.skd. Removing the file lets the rename go on.
    const QString target = at(QStringLiteral("X.skd")), gate = at(QStringLiteral("gate"));
    const QString json = Examples + QStringLiteral("pipe_with_pump.json");
    // There are two kinds of second writer: convert writing a different example into the target,
    // and calc --save of the target itself.
    for (const QStringList &second :
         {QStringList{QStringLiteral("convert"), Examples + QStringLiteral("pond_downstream.json"),
                      target},
          QStringList{QStringLiteral("calc"), target, QStringLiteral("--save")}}) {
        SCOPED_TRACE(second.join(QLatin1Char(' ')).toStdString());
        Put(target, pond);
        Put(gate, "closed");
        QProcess first;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(GATED_RENAME_LIBRARY));
        env.insert(QStringLiteral("GATED_RENAME_SUFFIX"), QStringLiteral("/X.skd"));
        env.insert(QStringLiteral("GATED_RENAME_GATE"), gate);
        // verify_asan_link_order=0 is appended so that a sanitizer build does not abort when
        // another library is preloaded ahead of its runtime.
        env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                       QStringLiteral(":verify_asan_link_order=0"));
        first.setProcessEnvironment(env);
        first.start(QStringLiteral(RUZIV_BIN_DIR "/ruziv-cli"),
                    {QStringLiteral("convert"), json, target});
        ASSERT_TRUE(first.waitForStarted());
        // the first is at its rename: its finished file lies beside the case
        ASSERT_TRUE(WaitFor([&] {
            return !QDir(dir.path())
                        .entryList({QStringLiteral("&cs*.skd")}, QDir::Files)
                        .isEmpty() ||
                   first.state() == QProcess::NotRunning;
        }));
        ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();
        // The second writer comes while the first is held at its rename. It must be refused with
        // status 2 and the "opened in another ruziv" message, not silently overwritten.
        const CliRun r = Cli(second, config());
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(QStringLiteral("他のruzivで開かれています")))
            << r.err.toStdString();
        QFile::remove(gate);
        ASSERT_TRUE(first.waitForFinished(120000));
        EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
        // the first one's case, whole
        const CliRun check =
            Cli({QStringLiteral("convert"), target, QStringLiteral("-")}, config());
        EXPECT_TRUE(check.out.contains(QStringLiteral("駅前通り 雨水貯留管")))
            << check.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(ruziv::CaseLockPath(target)));
    }
}

TEST_F(CaseLocksCli, AFileGivenTwiceInABatchIsCalculatedOnce)
{
    const QString target = at(QStringLiteral("X.skd"));
    // The link is made before X.skd exists and dangles until Put writes the target inside the
    // loop.
    ASSERT_TRUE(QFile::link(target, at(QStringLiteral("link.skd"))));
    for (const QString &again : {target, at(QStringLiteral("link.skd"))}) {
        Put(target, pond);
        const CliRun r =
            Cli({QStringLiteral("calc"), target, again, QStringLiteral("--save")}, config());
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        // The batch names one file twice, by the same path or through the link. Only one
        // calculation may finish, and the second name is reported as the same file as the first.
        EXPECT_EQ(r.out.count(QStringLiteral("計算終了")), 1) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(again + QStringLiteral("  ") + target +
                                   QStringLiteral(" と同じファイルです")))
            << r.out.toStdString();
        // No "file has been changed" warning appears, although the single --save has rewritten the
        // file, as the next check confirms.
        EXPECT_FALSE(r.err.contains(QStringLiteral("変更されています"))) << r.err.toStdString();
        EXPECT_NE(Bytes(target), pond);
    }
    // --json-dir takes the file once too
    QDir().mkpath(at(QStringLiteral("json")));
    // With --json-dir the repeated path still yields one output, named after the case.
    const CliRun r = Cli({QStringLiteral("calc"), target, target, QStringLiteral("--json-dir"),
                          at(QStringLiteral("json"))},
                         config());
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(at(QStringLiteral("json/X.json"))));
}

TEST_F(CaseLocksCli, ACaseWithAHugeTailIsRefusedByItsSizeAtOnce)
{
    const QString target = at(QStringLiteral("tail.skd")), temp = at(QStringLiteral("tmp"));
    QDir().mkpath(temp);
    Put(target, pond);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // 1 << 30 adds 1 GiB of zeros. Left sparse, it costs little disk space but makes the file far
    // larger than the size limit.
    ASSERT_TRUE(f.resize(pond.size() + (qint64(1) << 30))); // 1 GiB of zeros, sparse
    f.close();
    const QString json = at(QStringLiteral("o.json"));
    const QList<QStringList> commands = {
        {QStringLiteral("calc"), target},
        {QStringLiteral("calc"), target, QStringLiteral("--save")},
        {QStringLiteral("convert"), target, json},
        {QStringLiteral("sweep"), target, QStringLiteral("--set"),
         QStringLiteral("池諸元データ.HGrd=10"), QStringLiteral("--csv"),
         at(QStringLiteral("s.csv"))},
        {QStringLiteral("export"), target, QStringLiteral("--csv"), at(QStringLiteral("e.csv"))},
        {QStringLiteral("report"), target, QStringLiteral("--pdf"), at(QStringLiteral("r.pdf"))},
    };
    for (const QStringList &args : commands) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        // The temp directory is handed to each run and must stay empty, so nothing is staged there
        // before the refusal.
        const CliRun r = Cli(args, config(), 60000, temp);
        EXPECT_EQ(r.status, 2);
        // Every command refuses the case by the 32768 KB limit, and the file keeps its full size
        // afterwards.
        EXPECT_TRUE(r.err.contains(QStringLiteral("ケースデータの上限（32768 KB）")))
            << r.err.toStdString();
        EXPECT_EQ(QFileInfo(target).size(), pond.size() + (qint64(1) << 30));
        EXPECT_TRUE(QDir(temp).entryList(QDir::Files).isEmpty());
    }
    // After all commands, no JSON, CSV, PDF or &cs* file was left in the test directory.
    EXPECT_EQ(QDir(dir.path())
                  .entryList({QStringLiteral("*.json"), QStringLiteral("*.csv"),
                              QStringLiteral("*.pdf"), QStringLiteral("&cs*")},
                             QDir::Files),
              QStringList());
}
