// Path splitting, shortened names for menus, folder checks and file times.
#include "general/disk.h"
#include "general/message.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kx;

// GoogleTest cases for the path helpers: splitting a path into folder, name and extension;
// AbbreviateFileName1 shortening a path against a compare folder and a length limit for menus;
// EffectiveFolder and ReadyDisk reporting failures through the function given to
// SetMessageHandler; and reading and setting file times. The folder test installs a recording
// handler and removes it again at its end by passing an empty function.
TEST(SplitPath, SplitsFolderNameAndExtension)
{
    EXPECT_EQ(SplitPathName(QStringLiteral("/a/b.skd")), QStringLiteral("/a/"));
    EXPECT_EQ(SplitPathName(QStringLiteral("/a/b.skd"), true), QStringLiteral("/a"));
    EXPECT_EQ(SplitPathName(QStringLiteral("b.skd")), QString());
    EXPECT_EQ(SplitFileName(QStringLiteral("/a/b.c.skd")), QStringLiteral("b.c.skd"));
    EXPECT_EQ(SplitFileName(QStringLiteral("/a/b.c.skd"), false), QStringLiteral("b.c"));
    EXPECT_EQ(SplitFileName(QStringLiteral("b.skd")), QStringLiteral("b.skd"));
    EXPECT_EQ(SplitExtensionName(QStringLiteral("/a/b.skd")), QStringLiteral(".skd"));
    EXPECT_EQ(SplitExtensionName(QStringLiteral("/dir.x/file")), QStringLiteral(".x/file"));
    EXPECT_EQ(SplitExtensionName(QStringLiteral("/dir/file")), QString());
}

// One row of the AbbreviateFileName1 table: the path, the folder to compare against (null for
// none), the length limit, whether the extension is kept, and the text expected.
struct AbbrevCase {
    const char *file;
    const char *compareDir;
    int maxLength;
    bool extension;
    const char *expected;
};

class AbbreviateTable : public ::testing::TestWithParam<AbbrevCase> {};

TEST_P(AbbreviateTable, ShortensForTheRecentMenu)
{
    const AbbrevCase c = GetParam();
    // A null compareDir becomes an invalid QVariant, so the call gets no folder to compare with.
    const QVariant dir = c.compareDir ? QVariant(QString::fromUtf8(c.compareDir)) : QVariant();
    EXPECT_EQ(
        AbbreviateFileName1(QString::fromUtf8(c.file), dir, c.maxLength, c.extension).toStdString(),
        std::string(c.expected));
}

// Inside the compare folder only the name is left, and a trailing slash on that folder changes
// nothing; parent folders become "../" steps, a sibling folder appears as "other/pond", and folder
// case is ignored. With no compare folder, a path over 35 characters loses its middle to "...",
// giving exactly 35 here (15 + 3 + 17); when the name alone nearly fills the limit the folders
// collapse to "/.../", a name beyond the limit stands alone, and -1 keeps the path whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, AbbreviateTable,
    ::testing::Values(
        AbbrevCase{"/home/u/data/pond.skd", "/home/u/data", 35, false, "pond"},
        AbbrevCase{"/home/u/data/pond.skd", "/home/u/data/", 35, true, "pond.skd"},
        AbbrevCase{"/home/u/pond.skd", "/home/u/data", 35, false, "../pond"},
        AbbrevCase{"/home/pond.skd", "/home/u/data", 35, false, "../../pond"},
        AbbrevCase{"/home/u/data/sub/pond.skd", "/home/u/data", 35, false, "sub/pond"},
        AbbrevCase{"/home/u/other/pond.skd", "/home/u/data", 35, false, "other/pond"},
        AbbrevCase{"/home/U/DATA/pond.skd", "/home/u/data", 35, false, "pond"}, // case ignored
        AbbrevCase{"/tmp/shots/pond.skd", "/home/u/data", 35, false,
                   "/tmp/shots/pond"}, // only the root shared
        AbbrevCase{"/srv/projects/2026/river-basin/phase-two/ponds/pond.skd", nullptr, 35, false,
                   "/srv/projects/2...se-two/ponds/pond"},
        AbbrevCase{"/srv/projects/a-long-file-name-of-case.skd", nullptr, 35, false,
                   "/.../a-long-file-name-of-case"},
        AbbrevCase{"/srv/projects/an-extremely-long-file-name-of-a-case.skd", nullptr, 35, false,
                   "an-extremely-long-file-name-of-a-case"},
        AbbrevCase{"/srv/pond.skd", nullptr, -1, true, "/srv/pond.skd"}));

// The recording handler stores each title and prompt joined by ':' and answers 1. EffectiveFolder
// stays silent on a missing folder unless it is given a second argument such as 48, and then it
// reports exactly once.
TEST(EffectiveFolder, TellsAboutFoldersThatCannotBeListed)
{
    QTemporaryDir dir;
    EXPECT_TRUE(EffectiveFolder(dir.path()));
    QStringList messages;
    SetMessageHandler([&](const QString &prompt, int, const QString &title) {
        messages << title + QLatin1Char(':') + prompt;
        return 1;
    });
    const QString missing = dir.path() + QStringLiteral("/missing");
    EXPECT_FALSE(EffectiveFolder(missing));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(EffectiveFolder(missing, 48));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("ﾌｫﾙﾀﾞ ｱｸｾｽ ｴﾗｰ: ﾌｫﾙﾀﾞ ") + missing +
                               QStringLiteral(" にｱｸｾｽできません。"));

    messages.clear();
    // With true, ReadyDisk reports a missing folder through the same handler.
    EXPECT_FALSE(ReadyDisk(missing, true));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("ディスクエラー: ドライブ") + missing +
                               QStringLiteral("は無効なドライブです。"));
    // Checking a writable folder leaves no "&Check&.Tmp" file behind.
    EXPECT_TRUE(ReadyDisk(dir.path(), true, true));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("&Check&.Tmp"))));
    // The recording lambda holds a reference to messages, a local that ends with this test, so the
    // handler is removed before it could be called again.
    SetMessageHandler({});
}

// GetFileTime gives 0 both for a missing file and for a kind it does not know, such as 7.
TEST(FileTimes, ReadAndSetTheWriteTime)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("case.skd"));
    EXPECT_EQ(GetFileTime(file, FTM_LastWeite).toInt(), 0); // missing file
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    EXPECT_EQ(GetFileTime(file, 7).toInt(), 0); // unknown kind
    const QDateTime when(QDate(2009, 6, 15), QTime(14, 32, 10));
    ASSERT_TRUE(SetFileTime(file, FTM_LastWeite, when, when));
    // The date kind counts whole days from the QDate base given here, and the time kind is the
    // fraction of a day: 14:32:10 is 52330 seconds, and 52330 / 86400 is about 0.6057.
    EXPECT_EQ(GetFileTime(file, FTM_LastWeiteDate).toLongLong(),
              QDate(1899, 12, 30).daysTo(QDate(2009, 6, 15)));
    EXPECT_NEAR(GetFileTime(file, FTM_LastWeiteTime).toDouble(),
                (14 * 3600 + 32 * 60 + 10) / 86400.0, 1e-6);
    EXPECT_FALSE(SetFileTime(file, FTM_Creation, when)); // the birth time cannot be set here
}
