// What ruziv-cli does on a careful user's worst day: a full disk (every writer leaves the original
// and exits 2 naming the cause), a case open in the program, stale, garbled and foreign locks,
// symbolic links, interruptions and kills, a named pipe where a file belongs, a huge file that is
// no case, a table too large for any report, drawing numbers out of range, and numbers that leave
// the finite range.
#include "clirun.h"

#include "app/case/caselock.h"
#include "app/case/cleanend.h"
#include "tests/filebytes.h"
#include "tests/ruzivholder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using ruziv::test::Bytes;
using ruziv::test::Put;
using ruziv::test::RuzivNamedProcess;

// Ends in a slash so example file names can be appended directly.
const QString Examples = QStringLiteral(RUZIV_SOURCE_DIR "/examples/");

// Each test gets a fresh temporary folder, and the program's configuration folder lives inside it.
class FileSafety : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString config() const { return dir.filePath(QStringLiteral("config")); }
    QString at(const QString &name) const { return dir.filePath(name); }
};

// A small file system of its own (a size-limited tmpfs; needs root), left nearly full.
class FullDisk : public FileSafety {
protected:
    // Mount point of the small file system, inside the test's temporary folder.
    QString disk;
    // The mount point is made before the skip check so mount has a folder to use. mounted is set
    // only after a successful mount, so TearDown unmounts only what SetUp mounted.
    void SetUp() override
    {
        disk = at(QStringLiteral("disk"));
        QDir().mkpath(disk);
        if (::geteuid() != 0 ||
            ::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=128k") != 0)
            GTEST_SKIP() << "a small file system cannot be made here (needs root and mount): "
                            "full-disk tests skipped";
        mounted = true;
    }
    // Runs before the fixture's QTemporaryDir is destroyed, so the tmpfs is detached before its
    // mount point is removed. MNT_DETACH lets the unmount succeed even if a file there is still
    // open.
    void TearDown() override
    {
        if (mounted)
            ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH);
    }
    // Fills the disk, then frees one page: small writes still go, a case file no longer fits.
    void fill()
    {
        // The filler is made with POSIX calls so that each failed or short write can be seen
        // directly.
        const QByteArray name = QFile::encodeName(disk + QStringLiteral("/filler"));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray block(4096, 'f');
        off_t size = 0;
        // size counts only blocks written in full. For example, if 30 blocks fit, the loop ends
        // with size 122880.
        while (::write(fd, block.constData(), size_t(block.size())) == block.size())
            size += block.size();
        // Cutting one block off frees exactly one page: 122880 becomes 118784.
        ASSERT_EQ(::ftruncate(fd, size - 4096), 0);
        ::close(fd);
    }
    // Nothing but the given files and the filler is on the disk.
    void expectOnly(const QStringList &names)
    {
        // Hidden is included so dot-named temporary files are caught too. Both lists are sorted so
        // their order does not matter.
        QStringList all = QDir(disk).entryList(QDir::Files | QDir::Hidden);
        all.removeAll(QStringLiteral("filler"));
        all.sort();
        QStringList want = names;
        want.sort();
        EXPECT_EQ(all, want);
    }
    // Stays false when SetUp skipped, so TearDown does nothing.
    bool mounted = false;
};

} // namespace

TEST_F(FullDisk, EveryWriterLeavesTheOriginalAndExitsTwo)
{
    const QString target = disk + QStringLiteral("/X.skd");
    // The case is copied onto the small disk before it is filled.
    const QByteArray original = Bytes(Examples + QStringLiteral("pond_two_orifices.skd"));
    Put(target, original);
    const QByteArray old = "the old output";
    const QStringList outputs = {QStringLiteral("out.json"), QStringLiteral("out.csv"),
                                 QStringLiteral("out.xlsx"), QStringLiteral("out.pdf"),
                                 QStringLiteral("out.docx")};
    // Each output already exists with known bytes, so an overwrite that fails midway would show as
    // changed content.
    for (const QString &o : outputs)
        Put(disk + QLatin1Char('/') + o, old);
    // Filled last, so the case and the old outputs fit and only the commands' writes meet the full
    // disk.
    fill();
    const QString json = Examples + QStringLiteral("pipe_with_pump.json");
    // Every command that writes a file, each aimed at the target case or at one of the old
    // outputs.
    const QList<QStringList> commands = {
        {QStringLiteral("convert"), json, target},
        {QStringLiteral("calc"), target, QStringLiteral("--save")},
        {QStringLiteral("calc"), target, QStringLiteral("--json"),
         disk + QStringLiteral("/out.json")},
        {QStringLiteral("export"), target, QStringLiteral("--csv"),
         disk + QStringLiteral("/out.csv")},
        {QStringLiteral("export"), target, QStringLiteral("--xlsx"),
         disk + QStringLiteral("/out.xlsx")},
        {QStringLiteral("report"), target, QStringLiteral("--pdf"),
         disk + QStringLiteral("/out.pdf")},
        {QStringLiteral("report"), target, QStringLiteral("--docx"),
         disk + QStringLiteral("/out.docx")},
        {QStringLiteral("calc"), target, QStringLiteral("--csv"),
         disk + QStringLiteral("/out.csv")},
        {QStringLiteral("sweep"), json, QStringLiteral("--set"),
         QStringLiteral("池諸元データ.PipeD=1.0:2.2:0.02"), QStringLiteral("--csv"),
         disk + QStringLiteral("/out.csv")}, // more rows than the room left
    };
    for (const QStringList &args : commands) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const CliRun r = Cli(args, config());
        EXPECT_EQ(r.status, 2) << r.err.toStdString();
        // the cause in the program's own words, never a library's internal lines
        EXPECT_TRUE(r.err.contains(QStringLiteral("ディスクの空き容量が不足しています")))
            << r.err.toStdString();
        // A library's own diagnostic lines, "[ERROR]" tags or C source positions, must not reach
        // the user.
        EXPECT_FALSE(r.err.contains(QStringLiteral("[ERROR]")) ||
                     r.err.contains(QStringLiteral(".c:")))
            << r.err.toStdString();
        // Checked after every command, since each one runs on the disk the previous one left
        // behind.
        EXPECT_EQ(Bytes(target), original);
        for (const QString &o : outputs)
            EXPECT_EQ(Bytes(disk + QLatin1Char('/') + o), old);
        expectOnly(QStringList{QStringLiteral("X.skd")} + outputs); // no temporary file left
    }
}

// The case sits on the ordinary disk, while TMPDIR points at the full one.
TEST_F(FullDisk, AFullTemporaryFolderIsNamedWhenOpening)
{
    const QString target = at(QStringLiteral("X.skd"));
    Put(target, Bytes(Examples + QStringLiteral("pond_two_orifices.skd")));
    fill();
    // disk is passed as the run's temporary folder.
    const CliRun r = Cli({QStringLiteral("calc"), target}, config(), 120000, disk);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("一時フォルダ"))) << r.err.toStdString();
    // The failed run must leave no file at all on the small disk.
    expectOnly({});
}

namespace {

// Lock contents as these tests write them: process number, host name, then a user line.
QByteArray LockText(qint64 pid, const QString &host)
{
    return QByteArray::number(pid) + '\n' + host.toUtf8() + "\nsomeone\n";
}

// A process number that no process has any more.
qint64 EndedProcess()
{
    // The child exits at once and is reaped below, so once waitpid returns its number no longer
    // belongs to a running process.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace

TEST_F(FileSafety, ACaseOpenInTheProgramIsNotWrittenUntilTheProgramHasEnded)
{
    const QString target = at(QStringLiteral("X.skd"));
    const QByteArray original = Bytes(Examples + QStringLiteral("pond_two_orifices.skd"));
    Put(target, original);
    // a running ruziv program has the case open
    auto program = std::make_unique<RuzivNamedProcess>(dir.path());
    // The lock names a live ruziv program on this machine, so it must be honoured.
    Put(ruziv::CaseLockPath(target), LockText(program->pid(), QSysInfo::machineHostName()));
    for (const QStringList &args :
         {QStringList{QStringLiteral("convert"), Examples + QStringLiteral("pipe_with_pump.json"),
                      target},
          QStringList{QStringLiteral("calc"), target, QStringLiteral("--save")}}) {
        const CliRun r = Cli(args, config());
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(QStringLiteral("他のruzivで開かれています")))
            << r.err.toStdString();
        EXPECT_EQ(Bytes(target), original);
    }
    // Once the holder has ended, the next run treats its lock as stale, saves the case and removes
    // the lock.
    program.reset(); // it ends without removing its lock
    EXPECT_EQ(Cli({QStringLiteral("calc"), target, QStringLiteral("--save")}, config()).status, 0);
    EXPECT_FALSE(QFile::exists(ruziv::CaseLockPath(target)));
}

TEST_F(FileSafety, ANamedPipeIsNeverOpenedAsAFile)
{
    const QString fifo = at(QStringLiteral("up.skd"));
    // Opening a FIFO for reading blocks until a writer appears, so any attempt to read it would
    // hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString jsonFifo = at(QStringLiteral("pipe.json"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(jsonFifo).constData(), 0600), 0);
    // an upstream pond named by a pipe: refused like a missing file, at once
    QJsonObject c =
        QJsonDocument::fromJson(Bytes(Examples + QStringLiteral("pond_downstream.json"))).object();
    // SkdFil names the upstream pond's case file; here it points at the FIFO.
    c.insert(QStringLiteral("外部調整池データ"),
             QJsonArray{QJsonObject{{QStringLiteral("SkdFil"), fifo}, {QStringLiteral("RTm"), 0}}});
    const QString down = at(QStringLiteral("down.json"));
    Put(down, QJsonDocument(c).toJson());
    for (const QStringList &args :
         {QStringList{QStringLiteral("check"), down},
          QStringList{QStringLiteral("calc"), jsonFifo}, // a case in JSON form named by a pipe
          QStringList{QStringLiteral("calc"), down, QStringLiteral("--force")},
          QStringList{QStringLiteral("convert"), fifo, at(QStringLiteral("o.json"))},
          QStringList{QStringLiteral("markup"), fifo, QStringLiteral("--pdf"),
                      at(QStringLiteral("o.pdf"))}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        // The 60-second limit turns a hang on the FIFO into status -1, which the first check
        // catches.
        const CliRun r = Cli(args, config(), 60000);
        EXPECT_NE(r.status, -1) << "did not finish";
        // Any non-zero status is accepted: the point is that each run ends and refuses.
        EXPECT_NE(r.status, 0);
    }
}

TEST_F(FileSafety, ATableBeyondAnyReportIsRefusedWithAMessage)
{
    const QString in = at(QStringLiteral("huge.txt"));
    // Only the table's declared size is out of reach; the one cell and the end line are ordinary.
    Put(in, "@table 100000 1000 0 600|600;a|b\n@cell 5 5 x\n@endtable 1\n");
    const CliRun r =
        Cli({QStringLiteral("markup"), in, QStringLiteral("--pdf"), at(QStringLiteral("huge.pdf"))},
            config(), 120000);
    // The markup run still ends with 0 and only reports the refused table on stderr.
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("表が大きすぎます"))) << r.err.toStdString();
}

TEST_F(FileSafety, NumbersOutsideTheFiniteRangeEndAsAnOverflow)
{
    QJsonObject c =
        QJsonDocument::fromJson(Bytes(Examples + QStringLiteral("pipe_with_pump.json"))).object();
    QJsonObject pond = c.value(QStringLiteral("池諸元データ")).toObject();
    // Two finite extremes of opposite sign, so arithmetic between them leaves the finite double
    // range.
    pond.insert(QStringLiteral("OutPH"), -1e308);
    pond.insert(QStringLiteral("PipeH"), 1e308);
    c.insert(QStringLiteral("池諸元データ"), pond);
    const QString path = at(QStringLiteral("absurd.json"));
    Put(path, QJsonDocument(c).toJson());
    // --force runs the calculation despite the input, and "-" sends the JSON to standard output.
    const CliRun r = Cli({QStringLiteral("calc"), path, QStringLiteral("--force"),
                          QStringLiteral("--json"), QStringLiteral("-")},
                         config());
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    const QJsonObject out = QJsonDocument::fromJson(r.out.toUtf8()).object();
    // The default true makes a missing CalcDone key fail the check.
    EXPECT_FALSE(out.value(QStringLiteral("CalcDone")).toBool(true)) << r.out.toStdString();
    EXPECT_EQ(out.value(QStringLiteral("CalcState")).toInt(), -1); // a run-time error
    // The messages array is serialised so the word can be searched across all its entries.
    EXPECT_TRUE(QJsonDocument(out.value(QStringLiteral("messages")).toArray())
                    .toJson()
                    .contains("Overflow"));
}

TEST_F(FileSafety, StaleGarbledAndForeignLocksGiveWayOthersAreNamedAndCanBeBroken)
{
    const QString target = at(QStringLiteral("X.skd"));
    const QByteArray original = Bytes(Examples + QStringLiteral("pond_two_orifices.skd"));
    const QString lock = ruziv::CaseLockPath(target);
    const QString here = QSysInfo::machineHostName();
    // Its process number is live but does not belong to ruziv, so a lock naming it must not block.
    QProcess foreign; // a live process that is not a ruziv program
    foreign.start(QStandardPaths::findExecutable(QStringLiteral("sleep")), {QStringLiteral("60")});
    ASSERT_TRUE(foreign.waitForStarted());
    // Every one of these locks must give way: the save succeeds and the lock is removed.
    const struct {
        const char *name;
        QByteArray text;
    } stale[] = {
        {"empty", QByteArray()},
        {"garbled", QByteArray("\x01\x02\xff garbage")},
        {"process 0", LockText(0, here)},
        {"ended process", LockText(EndedProcess(), here)},
        {"live process of another program", LockText(foreign.processId(), here)},
    };
    for (const auto &l : stale) {
        SCOPED_TRACE(l.name);
        // The target and the lock are restored each time, because the previous save changed the
        // case and removed the lock.
        Put(target, original);
        Put(lock, l.text);
        const CliRun r = Cli({QStringLiteral("calc"), target, QStringLiteral("--save")}, config());
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_NE(Bytes(target), original); // saved with its results
        EXPECT_FALSE(QFile::exists(lock));
    }
    foreign.kill();
    foreign.waitForFinished();

    // A live ruziv program whose process number the first standing lock carries.
    RuzivNamedProcess holder(dir.path());
    // Locks that must stop a write: a live ruziv program here, and a host that cannot be checked
    // from this machine.
    const struct {
        const char *name;
        QByteArray text;
        const char *says;
    } standing[] = {
        {"a running ruziv program", LockText(holder.pid(), here), "他のruzivで開かれています"},
        {"another computer", LockText(4242, QStringLiteral("other-computer")), "確かめられません"},
    };
    for (const auto &l : standing) {
        SCOPED_TRACE(l.name);
        for (const QStringList &args :
             {QStringList{QStringLiteral("calc"), target, QStringLiteral("--save")},
              QStringList{QStringLiteral("convert"),
                          Examples + QStringLiteral("pipe_with_pump.json"), target}}) {
            // Both are restored for each command, since the --break-lock run below rewrites the
            // target and removes the lock.
            Put(target, original);
            Put(lock, l.text);
            const CliRun r = Cli(args, config());
            EXPECT_EQ(r.status, 2);
            // The refusal must name the cause, the lock file's path and the option that overrides
            // it.
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(l.says)) && r.err.contains(lock) &&
                        r.err.contains(QStringLiteral("--break-lock")))
                << r.err.toStdString();
            EXPECT_EQ(Bytes(target), original);
            // the user's explicit choice breaks it
            const CliRun broken = Cli(args + QStringList{QStringLiteral("--break-lock")}, config());
            EXPECT_EQ(broken.status, 0) << broken.err.toStdString();
            EXPECT_NE(Bytes(target), original);
            EXPECT_FALSE(QFile::exists(lock));
        }
    }
}

TEST_F(FileSafety, WritingThroughASymbolicLinkUpdatesTheFileItPointsTo)
{
    QDir().mkpath(at(QStringLiteral("real")));
    const QString real = at(QStringLiteral("real/X.skd"));
    const QByteArray original = Bytes(Examples + QStringLiteral("pond_two_orifices.skd"));
    Put(real, original);
    const QString link = at(QStringLiteral("link.skd"));
    // The relative target is resolved against the link's own folder, the test folder.
    ASSERT_TRUE(QFile::link(QStringLiteral("real/X.skd"), link)); // relative, as users make them
    const QStringList outputs = {QStringLiteral("out.csv"),    QStringLiteral("sweep.csv"),
                                 QStringLiteral("export.csv"), QStringLiteral("out.json"),
                                 QStringLiteral("out.pdf"),    QStringLiteral("out.xlsx")};
    // Each output name in the test folder is a link to a file in real/ holding three bytes.
    for (const QString &o : outputs) {
        Put(at(QStringLiteral("real/") + o), "old");
        ASSERT_TRUE(QFile::link(QStringLiteral("real/") + o, at(o)));
    }
    const QString json = Examples + QStringLiteral("pipe_with_pump.json");
    const QList<QStringList> commands = {
        {QStringLiteral("calc"), link, QStringLiteral("--save"), QStringLiteral("--csv"),
         at(QStringLiteral("out.csv")), QStringLiteral("--json"), at(QStringLiteral("out.json"))},
        {QStringLiteral("sweep"), json, QStringLiteral("--set"),
         QStringLiteral("池諸元データ.PipeD=1.8,2.0"), QStringLiteral("--csv"),
         at(QStringLiteral("sweep.csv"))},
        {QStringLiteral("export"), link, QStringLiteral("--csv"), at(QStringLiteral("export.csv"))},
        {QStringLiteral("export"), link, QStringLiteral("--xlsx"), at(QStringLiteral("out.xlsx"))},
        {QStringLiteral("report"), link, QStringLiteral("--pdf"), at(QStringLiteral("out.pdf"))},
    };
    // Every command writes through a link: the case itself, or one of the outputs.
    for (const QStringList &args : commands) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const CliRun r = Cli(args, config());
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
    }
    // A write that replaced the link with a plain file would fail these isSymLink checks.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_NE(Bytes(real), original); // the case the link points to holds its results
    for (const QString &o : outputs) {
        EXPECT_TRUE(QFileInfo(at(o)).isSymLink()) << o.toStdString();
        // More than 100 bytes shows that real output replaced the three-byte placeholder.
        EXPECT_GT(Bytes(at(QStringLiteral("real/") + o)).size(), 100) << o.toStdString();
    }
    // converting onto the link writes a case into the file it points to
    ASSERT_EQ(Cli({QStringLiteral("convert"), json, link}, config()).status, 0);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The file behind the link must read as a case after the convert.
    EXPECT_EQ(Cli({QStringLiteral("check"), real}, config()).status, 0);
    // no temporary file beside the link or the target
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("&cs*")}, QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(at(QStringLiteral("real")))
                    .entryList({QStringLiteral("&cs*")}, QDir::Files)
                    .isEmpty());
}

namespace {

// Runs ruziv-cli with its own temporary folder and stops it with sig after delayMs (0: never);
// true when the signal ended it.
bool RunAndInterrupt(const QStringList &args, const QString &config, const QString &temp, int sig,
                     int delayMs)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("TMPDIR"), temp);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(RUZIV_BIN_DIR "/ruziv-cli"), args);
    // If the program never started, it was not ended by a signal, so this counts as false.
    if (!p.waitForStarted())
        return false;
    // The signal is sent only if the run is still going after delayMs. A run that finishes sooner
    // is left alone and reports false.
    if (delayMs > 0 && !p.waitForFinished(delayMs))
        ::kill(pid_t(p.processId()), sig);
    // Waits for the program to finish, whether or not a signal was sent.
    p.waitForFinished(300000);
    // QProcess reports CrashExit when a signal ended the program.
    return p.exitStatus() == QProcess::CrashExit;
}

// Temporary names and lock files, including hidden and system entries, that a run might leave in a
// folder.
QStringList Leftovers(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("&cs*"), QStringLiteral("*.ruziv-lock")},
                                  QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

TEST_F(FileSafety, CtrlCTerminationAndHangUpLeaveNothingBehind)
{
    const QString cases = at(QStringLiteral("cases")), temp = at(QStringLiteral("tmp"));
    QDir().mkpath(cases);
    QDir().mkpath(temp);
    const QString target = cases + QStringLiteral("/X.skd");
    const QByteArray original = Bytes(Examples + QStringLiteral("pond_two_orifices.skd"));
    const QList<QStringList> commands = {
        {QStringLiteral("calc"), target, QStringLiteral("--save")},
        {QStringLiteral("convert"), Examples + QStringLiteral("pipe_with_pump.json"), target},
        {QStringLiteral("report"), target, QStringLiteral("--pdf"),
         cases + QStringLiteral("/o.pdf")},
        {QStringLiteral("export"), target, QStringLiteral("--xlsx"),
         cases + QStringLiteral("/o.xlsx")},
    };
    // Signals are cycled through run++ % 3: the first run gets SIGINT, the second SIGTERM, the
    // third SIGHUP, the fourth SIGINT again.
    const int stops[] = {SIGINT, SIGTERM, SIGHUP};
    const int delays[] = {150, 400, 900, 1800}; // ms: from start-up to the last write
    int interrupted = 0, run = 0;
    for (const QStringList &args : commands)
        for (const int delay : delays) {
            SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString() + " after " +
                         std::to_string(delay) + " ms");
            // Each run starts from the original case, whatever the previous stopped run left.
            Put(target, original);
            // The bool adds 0 or 1, counting the runs that a signal actually ended.
            interrupted += RunAndInterrupt(args, config(), temp, stops[run++ % 3], delay);
            EXPECT_EQ(Leftovers(cases), QStringList());
            EXPECT_EQ(Leftovers(temp), QStringList());
            // the case is the old one or the new one, whole
            EXPECT_NE(Cli({QStringLiteral("check"), target}, config()).status, 2);
        }
    // Without at least one run ended by a signal, the checks above would prove nothing about
    // interruptions.
    EXPECT_GT(interrupted, 0) << "no run was stopped by its signal";
}

TEST_F(FileSafety, WhatAKillLeftIsRemovedByTheNextRunOnceItsOwnerHasEnded)
{
    const QString cases = at(QStringLiteral("cases")), temp = at(QStringLiteral("tmp"));
    QDir().mkpath(cases);
    QDir().mkpath(temp);
    const QString target = cases + QStringLiteral("/X.skd");
    Put(target, Bytes(Examples + QStringLiteral("pond_two_orifices.skd")));
    // names owned by a process that has ended (made in a child), and by this live process
    int fds[2];
    // The pipe carries the child's names back, because the names must be made in the process that
    // owns them.
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // Both names are generated in the child, so they belong to a process that has ended once
        // it is reaped.
        const QByteArray names = (ruziv::OwnedTemporaryName(QStringLiteral("skd")) + '\n' +
                                  ruziv::OwnedTemporaryName(QStringLiteral("tmp")))
                                     .toUtf8();
        (void)!::write(fds[1], names.constData(), size_t(names.size()));
        ::_exit(0);
    }
    ::close(fds[1]);
    char buffer[512] = {};
    // One byte is kept free so the zero-initialised buffer always ends in a terminator for
    // fromUtf8.
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer - 1);
    ::close(fds[0]);
    ::waitpid(child, nullptr, 0);
    ASSERT_GT(n, 0);
    // dead[0] is the skd name and dead[1] the tmp name, in the order the child wrote them.
    const QStringList dead = QString::fromUtf8(buffer).split(QLatin1Char('\n'));
    // Owned by this test process, which is still running, so it must survive.
    const QString live = ruziv::OwnedTemporaryName(QStringLiteral("tmp"));
    Put(cases + QLatin1Char('/') + dead[0], "left by a kill");
    Put(temp + QLatin1Char('/') + dead[1], "a working copy left by a kill");
    // The working copy's journal sits beside it under the copy's name plus -journal.
    Put(temp + QLatin1Char('/') + dead[1] + QStringLiteral("-journal"), "its journal");
    Put(temp + QLatin1Char('/') + live, "still in use");
    // The name matches the pattern but is not in the owned form, so the runs leave it alone.
    Put(temp + QStringLiteral("/&csabcdef.tmp"), "not ours to judge");
    // and real kills at random moments
    QRandomGenerator rng(2812);
    for (int k = 0; k < 4; ++k)
        RunAndInterrupt({QStringLiteral("calc"), target, QStringLiteral("--save")}, config(), temp,
                        SIGKILL, int(rng.bounded(100, 1500)));
    // With no delay no signal is sent, so this run must finish normally and clean up what its
    // predecessors left.
    ASSERT_EQ(RunAndInterrupt({QStringLiteral("calc"), target, QStringLiteral("--save")}, config(),
                              temp, 0, 0),
              false);
    EXPECT_EQ(Leftovers(cases), QStringList());
    // Only the live process's file and the name not in the owned form may remain.
    QStringList expected{live, QStringLiteral("&csabcdef.tmp")};
    expected.sort();
    QStringList left = Leftovers(temp);
    left.sort();
    EXPECT_EQ(left, expected);
}

TEST_F(FileSafety, AHugeFileThatIsNoCaseIsRefusedWithoutACopy)
{
    const QString huge = at(QStringLiteral("zeros.skd")), temp = at(QStringLiteral("tmp"));
    QDir().mkpath(temp);
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // resize extends the empty file with zeros to 256 MiB without writing them one by one.
    ASSERT_TRUE(f.resize(qint64(256) << 20)); // 256 MiB of zeros
    f.close();
    const CliRun r = Cli({QStringLiteral("calc"), huge}, config(), 120000, temp);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("読み込めません"))) << r.err.toStdString();
    // The temporary folder stays empty, so the file was rejected without being copied into it.
    EXPECT_TRUE(QDir(temp).entryList(QDir::Files).isEmpty());
}

TEST_F(FileSafety, DrawingNumbersOutOfRangeAreRefusedAtTheirLine)
{
    const QString in = at(QStringLiteral("draw.txt"));
    Put(in, "@origin 0 0 3\n"
            "@label 10 10 95 10 0 -1 0 anchor 9\n"
            "@label 10 10 -2147483648 10 0 -1 0 lowest int\n"
            "@plot 1e300 5 2\n"
            "@box 0 0 3e9 4 1\n"
            "@path 12 -1 0,0 1e12,5\n"
            "@label 10 10 52 10 0 -1 0 drawn\n"
            "@moveto -999 -999\n");
    const CliRun r =
        Cli({QStringLiteral("markup"), in, QStringLiteral("--pdf"), at(QStringLiteral("draw.pdf"))},
            config());
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // Each rejected line is named with its file and line number.
    for (int line : {2, 3, 4, 5, 6})
        EXPECT_TRUE(r.err.contains(QStringLiteral("draw.txt:%1: ").arg(line)))
            << line << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("draw.txt:7:")));
    // The PDF is still written with the lines that were accepted.
    EXPECT_GT(Bytes(at(QStringLiteral("draw.pdf"))).size(), 0);
}
