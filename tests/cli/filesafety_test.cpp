// What ruziv-cli does on a careful user's worst day: a full disk (every writer leaves the original
// and exits 2), a case open in the program, a named pipe where a file belongs, a table too large
// for any report, and numbers that leave the finite range.
#include "clirun.h"

#include "app/case/caselock.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Examples = QStringLiteral(RUZIV_SOURCE_DIR "/examples/");

QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class FileSafety : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString config() const { return dir.filePath(QStringLiteral("config")); }
    QString at(const QString &name) const { return dir.filePath(name); }
};

// A small file system of its own (a size-limited tmpfs; needs root), left nearly full.
class FullDisk : public FileSafety {
protected:
    QString disk;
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
    void TearDown() override
    {
        if (mounted)
            ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH);
    }
    // Fills the disk, then frees one page: small writes still go, a case file no longer fits.
    void fill()
    {
        const QByteArray name = QFile::encodeName(disk + QStringLiteral("/filler"));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray block(4096, 'f');
        off_t size = 0;
        while (::write(fd, block.constData(), size_t(block.size())) == block.size())
            size += block.size();
        ASSERT_EQ(::ftruncate(fd, size - 4096), 0);
        ::close(fd);
    }
    // Nothing but the given files and the filler is on the disk.
    void expectOnly(const QStringList &names)
    {
        QStringList all = QDir(disk).entryList(QDir::Files | QDir::Hidden);
        all.removeAll(QStringLiteral("filler"));
        all.sort();
        QStringList want = names;
        want.sort();
        EXPECT_EQ(all, want);
    }
    bool mounted = false;
};

} // namespace

TEST_F(FullDisk, EveryWriterLeavesTheOriginalAndExitsTwo)
{
    const QString target = disk + QStringLiteral("/X.skd");
    const QByteArray original = Bytes(Examples + QStringLiteral("pond_two_orifices.skd"));
    Put(target, original);
    const QByteArray old = "the old output";
    const QStringList outputs = {QStringLiteral("out.json"), QStringLiteral("out.csv"),
                                 QStringLiteral("out.xlsx"), QStringLiteral("out.pdf")};
    for (const QString &o : outputs)
        Put(disk + QLatin1Char('/') + o, old);
    fill();
    const QString json = Examples + QStringLiteral("pipe_with_pump.json");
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
    };
    for (const QStringList &args : commands) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const CliRun r = Cli(args, config());
        EXPECT_EQ(r.status, 2) << r.err.toStdString();
        EXPECT_EQ(Bytes(target), original);
        for (const QString &o : outputs)
            EXPECT_EQ(Bytes(disk + QLatin1Char('/') + o), old);
        expectOnly(QStringList{QStringLiteral("X.skd")} + outputs); // no temporary file left
    }
    const CliRun convert = Cli({QStringLiteral("convert"), json, target}, config());
    EXPECT_TRUE(convert.err.contains(QStringLiteral("空き容量"))) << convert.err.toStdString();
}

TEST_F(FullDisk, AFullTemporaryFolderIsNamedWhenOpening)
{
    const QString target = at(QStringLiteral("X.skd"));
    Put(target, Bytes(Examples + QStringLiteral("pond_two_orifices.skd")));
    fill();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
    env.insert(QStringLiteral("TMPDIR"), disk);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(RUZIV_BIN_DIR "/ruziv-cli"), {QStringLiteral("calc"), target});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("一時フォルダ"))) << err.toStdString();
    expectOnly({});
}

TEST_F(FileSafety, ACaseOpenInTheProgramIsNotWritten)
{
    const QString target = at(QStringLiteral("X.skd"));
    const QByteArray original = Bytes(Examples + QStringLiteral("pond_two_orifices.skd"));
    Put(target, original);
    ruziv::CaseLock lock; // this test process stands for the program that has the case open
    ASSERT_TRUE(lock.acquire(target));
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
    lock.release();
    EXPECT_EQ(Cli({QStringLiteral("calc"), target, QStringLiteral("--save")}, config()).status, 0);
}

TEST_F(FileSafety, ANamedPipeIsNeverOpenedAsAFile)
{
    const QString fifo = at(QStringLiteral("up.skd"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString jsonFifo = at(QStringLiteral("pipe.json"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(jsonFifo).constData(), 0600), 0);
    // an upstream pond named by a pipe: refused like a missing file, at once
    QJsonObject c =
        QJsonDocument::fromJson(Bytes(Examples + QStringLiteral("pond_downstream.json"))).object();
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
        const CliRun r = Cli(args, config(), 60000);
        EXPECT_NE(r.status, -1) << "did not finish";
        EXPECT_NE(r.status, 0);
    }
}

TEST_F(FileSafety, ATableBeyondAnyReportIsRefusedWithAMessage)
{
    const QString in = at(QStringLiteral("huge.txt"));
    Put(in, "@table 100000 1000 0 600|600;a|b\n@cell 5 5 x\n@endtable 1\n");
    const CliRun r =
        Cli({QStringLiteral("markup"), in, QStringLiteral("--pdf"), at(QStringLiteral("huge.pdf"))},
            config(), 120000);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("表が大きすぎます"))) << r.err.toStdString();
}

TEST_F(FileSafety, NumbersOutsideTheFiniteRangeEndAsAnOverflow)
{
    QJsonObject c =
        QJsonDocument::fromJson(Bytes(Examples + QStringLiteral("pipe_with_pump.json"))).object();
    QJsonObject pond = c.value(QStringLiteral("池諸元データ")).toObject();
    pond.insert(QStringLiteral("OutPH"), -1e308);
    pond.insert(QStringLiteral("PipeH"), 1e308);
    c.insert(QStringLiteral("池諸元データ"), pond);
    const QString path = at(QStringLiteral("absurd.json"));
    Put(path, QJsonDocument(c).toJson());
    const CliRun r = Cli({QStringLiteral("calc"), path, QStringLiteral("--force"),
                          QStringLiteral("--json"), QStringLiteral("-")},
                         config());
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    const QJsonObject out = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_FALSE(out.value(QStringLiteral("CalcDone")).toBool(true)) << r.out.toStdString();
    EXPECT_EQ(out.value(QStringLiteral("CalcState")).toInt(), -1); // a run-time error
    EXPECT_TRUE(QJsonDocument(out.value(QStringLiteral("messages")).toArray())
                    .toJson()
                    .contains("Overflow"));
}
