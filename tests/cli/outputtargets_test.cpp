// Where ruziv-cli writes: every writer writes a device or a named pipe directly and leaves it a
// device or a pipe, "-" is standard output for every command, a name is used as given, a read-only
// file is refused by every writer (for the superuser too), a missing folder or a folder in the way
// is named as such, a normal user can throw output away or pipe it, and a report leaves nothing in
// the temporary folder.
#include "clirun.h"
#include "tests/filebytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace {

using ruziv::test::Bytes;
using ruziv::test::Put;

// The path ends in a slash, so example file names are appended directly.
const QString Examples = QStringLiteral(RUZIV_SOURCE_DIR "/examples/");
const QString Pond = Examples + QStringLiteral("pond_two_orifices.skd");
const QString PipeJson = Examples + QStringLiteral("pipe_with_pump.json");

// status stays -1 when the run timed out or did not exit normally. out is kept as raw bytes, so
// workbook and PDF output can be compared byte for byte.
struct RawRun {
    int status = -1;
    QByteArray out;
    QString err;
};

// ruziv-cli with raw standard output, in a working folder, with environment changes (an empty
// value removes the variable).
RawRun RunCli(const QStringList &args, const QString &config, const QString &cwd,
              const QList<std::pair<QString, QString>> &env = {})
{
    // XDG_CONFIG_HOME is set first and the env pairs afterwards, so a pair can also replace or
    // remove it.
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    for (const auto &[name, value] : env)
        value.isEmpty() ? e.remove(name) : e.insert(name, value);
    p.setProcessEnvironment(e);
    p.setWorkingDirectory(cwd);
    p.start(QStringLiteral(RUZIV_BIN_DIR "/ruziv-cli"), args);
    // A run gets five minutes; after a timeout or a crash, whatever was output so far is still
    // returned.
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit)
        return {-1, p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

// One writer of each command, its output named by "OUT".
struct Writer {
    const char *name;
    QStringList args;
    // An empty prefix accepts any output, since every byte array starts with an empty one.
    QByteArray startsWith; // of what it writes
    QStringList with(const QString &out) const
    {
        QStringList a = args;
        // Every occurrence of the letters OUT in any argument is replaced, so no other argument
        // may contain them.
        a.replaceInStrings(QStringLiteral("OUT"), out);
        return a;
    }
};

const std::vector<Writer> &Writers()
{
    // Built once, on the first call; every test walks the same nine writers.
    static const std::vector<Writer> writers = {
        {"calc --json", {QStringLiteral("calc"), Pond, QStringLiteral("--json"), "OUT"}, "{"},
        {"calc --csv", {QStringLiteral("calc"), Pond, QStringLiteral("--csv"), "OUT"}, "time_min"},
        {"sweep --csv",
         {QStringLiteral("sweep"), PipeJson, QStringLiteral("--set"),
          QStringLiteral("池諸元データ.PipeD=1.8,2.0"), QStringLiteral("--csv"), "OUT"},
         "\xEF\xBB\xBF"},
        {"convert", {QStringLiteral("convert"), PipeJson, "OUT"}, ""},
        {"export --csv", {QStringLiteral("export"), Pond, QStringLiteral("--csv"), "OUT"}, ""},
        {"export --xlsx", {QStringLiteral("export"), Pond, QStringLiteral("--xlsx"), "OUT"}, "PK"},
        {"export --swmm", {QStringLiteral("export"), Pond, QStringLiteral("--swmm"), "OUT"}, ";;"},
        {"report --pdf", {QStringLiteral("report"), Pond, QStringLiteral("--pdf"), "OUT"}, "%PDF"},
        {"report --docx", {QStringLiteral("report"), Pond, QStringLiteral("--docx"), "OUT"}, "PK"},
    };
    return writers;
}

class OutputTargets : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString config() const { return dir.filePath(QStringLiteral("config")); }
    QString at(const QString &name) const { return dir.filePath(name); }
    QString out() const { return at(QStringLiteral("out")); }
    // The out folder is made before each test. strays lists everything in it, hidden and system
    // entries too, so a leftover temporary file or a file named "-" shows up.
    void SetUp() override { QDir().mkpath(out()); }
    QStringList strays() const
    {
        return QDir(out()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                     QDir::NoDotAndDotDot);
    }
};

// lstat does not follow links, so a device replaced by a link to one does not pass.
bool IsCharacterDevice(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

bool IsFifo(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

} // namespace

TEST_F(OutputTargets, ADeviceIsWrittenAndStaysADevice)
{
    const QString null = out() + QStringLiteral("/null");
    // The || stops at the first true condition, so mknod is tried only as the superuser; without
    // root, or if mknod fails, the test is skipped.
    if (::geteuid() != 0 ||
        ::mknod(QFile::encodeName(null).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "a device node of our own needs root";
    for (const Writer &w : Writers()) {
        SCOPED_TRACE(w.name);
        // After each writer the node must still be a character device and the only entry in the
        // folder. A temporary file beside it or a rename over it would fail.
        const RawRun r = RunCli(w.with(null), config(), dir.path());
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(IsCharacterDevice(null)) << "replaced by a regular file";
        EXPECT_EQ(strays(), QStringList{QStringLiteral("null")});
    }
}

TEST_F(OutputTargets, ANamedPipesReaderGetsTheWholeOutputAndThePipeStays)
{
    const QString fifo = out() + QStringLiteral("/pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const Writer &w : Writers()) {
        SCOPED_TRACE(w.name);
        QByteArray read;
        // Opening the pipe for reading blocks until a writer opens it; the thread then reads to
        // end of file.
        std::thread reader([&] { read = Bytes(fifo); });
        const RawRun r = RunCli(w.with(fifo), config(), dir.path());
        // a reader still waiting for a writer is let go
        const int unblock = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (unblock >= 0)
            ::close(unblock);
        // The join comes before the checks, so read holds everything the reader got.
        reader.join();
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_GT(read.size(), 100);
        EXPECT_TRUE(read.startsWith(w.startsWith)) << read.left(20).toStdString();
        EXPECT_TRUE(IsFifo(fifo));
        EXPECT_EQ(strays(), QStringList{QStringLiteral("pipe")});
    }
}

TEST_F(OutputTargets, DashIsStandardOutputForEveryWriterAndNamesAreUsedAsGiven)
{
    for (const Writer &w : Writers()) {
        SCOPED_TRACE(w.name);
        // The working folder is out, so a file created under the name "-" would land there and
        // show up in strays.
        const RawRun r = RunCli(w.with(QStringLiteral("-")), config(), out());
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_GT(r.out.size(), 100);
        EXPECT_TRUE(r.out.startsWith(w.startsWith)) << r.out.left(20).toStdString();
        EXPECT_EQ(strays(), QStringList()); // no file "-", nothing else
    }
    // convert to "-" writes the other form: JSON of a case file, a case file of JSON
    const RawRun json =
        RunCli({QStringLiteral("convert"), Pond, QStringLiteral("-")}, config(), out());
    EXPECT_TRUE(json.out.startsWith("{")) << json.err.toStdString();
    const RawRun skd =
        RunCli({QStringLiteral("convert"), PipeJson, QStringLiteral("-")}, config(), out());
    // The case file written to standard output is saved and must pass check with status 0.
    Put(at(QStringLiteral("back.skd")), skd.out);
    EXPECT_EQ(
        RunCli({QStringLiteral("check"), at(QStringLiteral("back.skd"))}, config(), out()).status,
        0);
    // a report under a name without its extension is written under that name
    for (const char *option : {"--pdf", "--docx"}) {
        // option + 2 skips the two dashes: "--pdf" gives report-pdf, with no extension added.
        const QString name = out() + QStringLiteral("/report-") + QLatin1String(option + 2);
        EXPECT_EQ(RunCli({QStringLiteral("report"), Pond, QLatin1String(option), name}, config(),
                         dir.path())
                      .status,
                  0);
        EXPECT_GT(Bytes(name).size(), 1000) << option;
    }
    // entryList sorts by name by default, so docx comes before pdf.
    EXPECT_EQ(strays(), (QStringList{QStringLiteral("report-docx"), QStringLiteral("report-pdf")}));
}

TEST_F(OutputTargets, AReadOnlyFileIsRefusedByEveryWriterWithOneCause)
{
    // Both files are mode 0444, yet a superuser can still write them. A pass under root therefore
    // means the program refuses on its own and does not rely on the system.
    const QString target = out() + QStringLiteral("/kept");
    const QString kase = out() + QStringLiteral("/kept.skd");
    const QByteArray original = Bytes(Pond);
    std::vector<std::pair<const char *, QStringList>> runs;
    for (const Writer &w : Writers())
        runs.emplace_back(w.name, w.with(target));
    // Two more runs write onto the case file itself: saving results into it, and converting JSON
    // onto it.
    runs.emplace_back("calc --save",
                      QStringList{QStringLiteral("calc"), kase, QStringLiteral("--save")});
    runs.emplace_back("convert onto a case",
                      QStringList{QStringLiteral("convert"), PipeJson, kase});
    for (const auto &[name, args] : runs) {
        SCOPED_TRACE(name);
        // The files are rewritten and protected again before each run, then removed after it, so
        // every run starts from the same contents.
        Put(target, "protected");
        Put(kase, original);
        for (const QString &f : {target, kase})
            ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 0444), 0);
        const RawRun r = RunCli(args, config(), dir.path());
        EXPECT_EQ(r.status, 2);
        // the exports say it as the program's run-time error 70
        const bool exported =
            args[0] == QLatin1String("export") || args[0] == QLatin1String("report");
        EXPECT_TRUE(r.err.contains(exported ? QStringLiteral("書き込みできません")
                                            : QStringLiteral("読み取り専用のファイルです")))
            << r.err.toStdString();
        // Neither file may change, and no temporary or stray file may be left beside them.
        EXPECT_EQ(Bytes(target), "protected");
        EXPECT_EQ(Bytes(kase), original);
        EXPECT_EQ(strays(), (QStringList{QStringLiteral("kept"), QStringLiteral("kept.skd")}));
        for (const QString &f : {target, kase})
            QFile::remove(f);
    }
}

TEST_F(OutputTargets, AMissingFolderAndAFolderInTheWayAreNamed)
{
    // folder.json is a non-empty folder, so it cannot be replaced by a file. dangling.xlsx is a
    // link into a folder that does not exist.
    QDir().mkpath(out() + QStringLiteral("/folder.json/inside"));
    ASSERT_TRUE(QFile::link(out() + QStringLiteral("/none/book.xlsx"),
                            out() + QStringLiteral("/dangling.xlsx")));
    const struct {
        const char *name;
        QStringList args;
        const char *says;
    } rows[] = {
        {"into a missing folder",
         {QStringLiteral("calc"), Pond, QStringLiteral("--json"),
          out() + QStringLiteral("/none/out.json")},
         "書き込み先のフォルダがありません"},
        {"onto a folder",
         {QStringLiteral("calc"), Pond, QStringLiteral("--json"),
          out() + QStringLiteral("/folder.json")},
         "同じ名前のフォルダがあります"},
        {"a case into a missing folder",
         {QStringLiteral("convert"), PipeJson, out() + QStringLiteral("/none/x.skd")},
         "書き込み先のフォルダがありません"},
        {"a workbook through a dangling link into a missing folder",
         {QStringLiteral("export"), Pond, QStringLiteral("--xlsx"),
          out() + QStringLiteral("/dangling.xlsx")},
         "パスが見つかりません"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const RawRun r = RunCli(row.args, config(), dir.path());
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(row.says))) << r.err.toStdString();
        // There was no earlier file, so the message must not speak of one, and it must not fall
        // back to a generic I/O error.
        EXPECT_FALSE(r.err.contains(QStringLiteral("元のファイル"))) << "there was none";
        EXPECT_FALSE(r.err.contains(QStringLiteral("I/O"))) << r.err.toStdString();
    }
}

TEST_F(OutputTargets, ANormalUserCanThrowOutputAwayOrPipeIt)
{
    const QString runuser = QStandardPaths::findExecutable(QStringLiteral("runuser"));
    const QString cli = QStringLiteral(RUZIV_BIN_DIR "/ruziv-cli");
    // The test is skipped unless it runs as root with runuser found, and the user nobody can
    // execute the program, which test -x checks.
    if (::geteuid() != 0 || runuser.isEmpty() ||
        QProcess::execute(runuser,
                          {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
                           QStringLiteral("test"), QStringLiteral("-x"), cli}) != 0)
        GTEST_SKIP() << "needs root, runuser and a build the user nobody can run";
    // a folder of nobody's own for the settings and the temporary files
    const QString home = at(QStringLiteral("nobody"));
    QDir().mkpath(home);
    // 0755 on the test folder lets nobody reach its home; 0777 on home lets nobody write settings
    // and temporary files there; the case is 0644 so nobody can read it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0777), 0);
    const QString pond = home + QStringLiteral("/pond.skd");
    Put(pond, Bytes(Pond));
    ::chmod(QFile::encodeName(pond).constData(), 0644);
    // Runs a shell command as nobody, with settings and temporary files both in home, and returns
    // the exit code and standard output.
    const auto asNobody = [&](const QString &command) {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
        e.insert(QStringLiteral("TMPDIR"), home);
        p.setProcessEnvironment(e);
        p.start(runuser, {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
                          QStringLiteral("sh"), QStringLiteral("-c"), command});
        p.waitForFinished(300000);
        return std::make_pair(p.exitCode(), p.readAllStandardOutput());
    };
    // JSON goes to /dev/null while standard output is thrown away as well; only the exit status
    // matters.
    const auto [toNull, nothing] = asNobody(cli + QStringLiteral(" calc ") + pond +
                                            QStringLiteral(" --json /dev/null >/dev/null"));
    EXPECT_EQ(toNull, 0);
    // CSV goes to /dev/stdout, which here is a pipe into cat, and must reach cat's output.
    const auto [piped, lines] = asNobody(cli + QStringLiteral(" calc ") + pond +
                                         QStringLiteral(" --csv /dev/stdout | cat"));
    EXPECT_EQ(piped, 0);
    EXPECT_TRUE(lines.contains("time_min")) << lines.left(200).toStdString();
    // The runs as nobody must have left /dev/null a character device.
    EXPECT_TRUE(IsCharacterDevice(QStringLiteral("/dev/null")));
}

TEST_F(OutputTargets, AReportLeavesNothingInTheTemporaryFolder)
{
    const QString temp = at(QStringLiteral("tmp"));
    QDir().mkpath(temp);
    // XDG_RUNTIME_DIR is removed and TMPDIR points into the test folder, so temporary files land
    // in temp; after the report it must be empty.
    const RawRun r = RunCli(
        {QStringLiteral("report"), Pond, QStringLiteral("--pdf"), out() + QStringLiteral("/r.pdf")},
        config(), dir.path(),
        {{QStringLiteral("XDG_RUNTIME_DIR"), QString()}, {QStringLiteral("TMPDIR"), temp}});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}
