// The CSV export: bytes against a CP932 fixture, progress, and refusals that leave no file.
#include "app/export/csvexport.h"
#include "exportfixture.h"

#include "general/codepage.h"
#include "general/message.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace ruziv;

namespace {

// A file that cannot be opened reads as an empty array, so a missing file fails the byte
// comparisons rather than stopping the test.
QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE in this void helper returns from the helper only, so the calling test goes on even
// when the open fails.
void Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A folder this process cannot write to: a read-only folder, or /sys for root.
QString UnwritableFolder(const QTemporaryDir &dir)
{
    // The folder keeps only read and search for its owner; access() with W_OK then reports whether
    // this process can still write there, as root can, and in that case /sys is returned instead.
    const QString ro = dir.filePath(QStringLiteral("ro"));
    QDir().mkpath(ro);
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::ExeOwner);
    return ::access(QFile::encodeName(ro).constData(), W_OK) == 0 ? QStringLiteral("/sys") : ro;
}

} // namespace

// The bytes must match the CP932 fixture; the header decodes through Shift JIS; five CR LF line
// ends are written; the progress reports rise in quarters to 100; and no message is sent.
TEST(CsvExport, SmallPondMatchesTheFixture)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("結果.csv"));
    test::RecordingSink sink;
    test::ProgressRecorder progress;
    ASSERT_TRUE(ExportCsv(path, test::SmallPond(), test::SmallPondResults(), sink, progress));
    const QByteArray bytes = Read(path);
    EXPECT_EQ(bytes, Read(QStringLiteral(RUZIV_SOURCE_DIR "/tests/export/data/small_pond.csv")));
    EXPECT_TRUE(
        kx::FromShiftJis(bytes).startsWith(QStringLiteral("\"時間(分)\",\"降雨強度(㎜/hr)\"")));
    EXPECT_EQ(bytes.count("\r\n"), 5);
    EXPECT_TRUE(sink.texts.empty());
    EXPECT_EQ(progress.percents, (std::vector<int>{25, 50, 75, 100}));
    // Only files are listed, so a temporary file left beside the target would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("結果.csv")});
}

// A fractional step and five orifices: times with the decimals of tc, orifices ④ and ⑤ after
// the remark, the columns of each line adding up to the total.
TEST(CsvExport, FractionalStepAndFiveOrifices)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("five.csv"));
    test::RecordingSink sink;
    ProgressObserver quiet;
    ASSERT_TRUE(
        ExportCsv(path, test::FiveOrificePond(), test::FiveOrificeResults(48), sink, quiet));
    // Splitting on CR LF leaves an empty last item after the final line end, which the expected
    // count of 50 includes.
    const QStringList lines = kx::FromShiftJis(Read(path)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 50); // header, 48 steps, the empty text after the last CR LF
    EXPECT_EQ(
        lines[0],
        QStringLiteral("\"時間(分)\",\"降雨強度(㎜/hr)\",\"流入量(m3/sec)\",\"ｵﾘﾌｨｽ①(m3/sec)\","
                       "\"ｵﾘﾌｨｽ②(m3/sec)\",\"ｵﾘﾌｨｽ③(m3/sec)\",\"放流量計(m3/sec)\","
                       "\"余水吐量(m3/sec)\",\"貯水位(m)\",\"貯水面積(m2)\",\"貯水容量(m3)\","
                       "\"備　考\",\"ｵﾘﾌｨｽ④(m3/sec)\",\"ｵﾘﾌｨｽ⑤(m3/sec)\""));
    // With a step of 7.5 minutes, steps 1 to 3 show 7.5, 15.0 and 22.5, and step 48 shows 48 × 7.5
    // = 360.0, with the one decimal of tc.
    const QStringList times{QStringLiteral("7.5"), QStringLiteral("15.0"), QStringLiteral("22.5")};
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(lines[i].section(u',', 0, 0), times[i - 1]);
    EXPECT_EQ(lines[48].section(u',', 0, 0), QStringLiteral("360.0"));
    // By the header, fields 3 to 5 are orifices ①–③, 12 and 13 are ④ and ⑤, and 6 is the total;
    // fourteen fields also prove that no quoted cell holds a comma.
    for (int i = 1; i <= 48; ++i) {
        const QStringList f = lines[i].split(u',');
        ASSERT_EQ(f.size(), 14) << i;
        const double parts = f[3].toDouble() + f[4].toDouble() + f[5].toDouble() +
                             f[12].toDouble() + f[13].toDouble();
        EXPECT_NEAR(parts, f[6].toDouble(), 0.00031) << i;
    }
}

TEST(CsvExport, ReplacesAnEarlierExport)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.csv"));
    // The earlier file has mode 0600, and the export must leave that mode on the file that
    // replaces it.
    Write(path, "old");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    test::RecordingSink sink;
    ProgressObserver quiet;
    ASSERT_TRUE(ExportCsv(path, test::SmallPond(), test::SmallPondResults(), sink, quiet));
    EXPECT_TRUE(Read(path).startsWith("\"")); // the new content
    // The mask 0xf0ff keeps the owner, group and other bits and drops the QFile::ReadUser…ExeUser
    // bits, which Qt derives from the current user; the result must be exactly owner read and
    // write.
    EXPECT_EQ(QFile::permissions(path) & 0xf0ff,
              QFile::ReadOwner | QFile::WriteOwner); // owner, group, others
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST(CsvExport, UnwritableTargetsGiveTheMessageAndNoFile)
{
    QTemporaryDir dir;
    // Each row pairs a target with the numbered reason expected after the '|' in the message.
    const struct {
        QString path;
        const char *number;
    } rows[] = {
        {dir.path(), "75 : パス名が無効です。"}, // a folder
        {dir.filePath(QStringLiteral("missing/a.csv")),
         "76 : パスが見つかりません。"}, // no such folder
        {UnwritableFolder(dir) + QStringLiteral("/a.csv"),
         "70 : 書き込みできません。"}, // read-only folder
    };
    for (const auto &row : rows) {
        test::RecordingSink sink;
        ProgressObserver quiet;
        EXPECT_FALSE(ExportCsv(row.path, test::SmallPond(), test::SmallPondResults(), sink, quiet))
            << row.number;
        // Each refusal sends exactly one message: the general heading, '|', then the reason, with
        // OK/Cancel and the hand icon.
        ASSERT_EQ(sink.texts.size(), 1u);
        EXPECT_EQ(sink.texts[0], QStringLiteral("エクスポート中にエラーが発生しました。|") +
                                     QString::fromUtf8(row.number));
        EXPECT_EQ(sink.styles[0], kx::MB_OKCANCEL | kx::MB_ICONHAND);
        EXPECT_EQ(sink.titles[0], QStringLiteral("ruziv"));
        // For the folder row the path exists but is not a file, so isFile() rather than exists()
        // is checked.
        EXPECT_FALSE(QFileInfo(row.path).isFile());
    }
}

TEST(CsvExport, AReadOnlyFileIsNotReplaced)
{
    // Root ignores the mode bits, so the refusal cannot be seen there.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.csv"));
    Write(path, "kept");
    QFile::setPermissions(path, QFile::ReadOwner);
    test::RecordingSink sink;
    ProgressObserver quiet;
    EXPECT_FALSE(ExportCsv(path, test::SmallPond(), test::SmallPondResults(), sink, quiet));
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_TRUE(sink.texts[0].endsWith(QStringLiteral("70 : 書き込みできません。")));
    // The refused export must leave the earlier content unchanged.
    EXPECT_EQ(Read(path), QByteArray("kept"));
}

TEST(CsvExport, AFullDiskKeepsTheEarlierFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.csv"));
    Write(path, "the earlier export");
    // A long case, and the disk "fills up" after 4 KiB.
    CalcResults r = test::EmptyResults(2000);
    // The soft file size limit makes writes past 4096 bytes fail; SIGXFSZ is ignored because its
    // default action ends the process.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    test::RecordingSink sink;
    ProgressObserver quiet;
    const bool written = ExportCsv(path, test::SmallPond(), r, sink, quiet);
    // The limit and handler are restored before any assertion, since a failing ASSERT would return
    // early and leave later tests limited.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_TRUE(
        sink.texts[0].endsWith(QStringLiteral("61 : ディスクの空き容量が不足しています。")));
    // The earlier file survives whole, and no partial file is left in the folder.
    EXPECT_EQ(Read(path), QByteArray("the earlier export"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.csv")});
}
