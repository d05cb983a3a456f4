// The settings store and the recent-file list, isolated under a temporary XDG_CONFIG_HOME.
#include "general/registry.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kx;

namespace {

// Key path with backslash separators, as the settings functions take it; most tests write under it
// and read their values back.
const QString Key = QStringLiteral("Software\\Kolvex Products\\Raridirav\\2.0\\Settings");
// The recent-file list has its own key, and its entries are the values File1, File2 and so on,
// which the gap test below writes directly.
const QString RecentKey =
    QStringLiteral("Software\\Kolvex Products\\Raridirav\\2.0\\Recent File List");

// Each test gets a fresh, empty temporary directory as XDG_CONFIG_HOME, so the store file starts
// absent and no test sees values written by another.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Set before any settings call of the test; the first test checks that the store path then
        // lies inside this folder.
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    }
    QTemporaryDir m_dir;
};

// Wraps the out-parameter form of kx_GetRecentFiles so expectations can compare lists directly;
// the returned count is dropped.
QStringList Recent()
{
    QStringList list;
    kx_GetRecentFiles(RecentKey, QStringLiteral("File"), list);
    return list;
}

} // namespace

TEST_F(SettingsStore, LivesInTheUsersConfigurationFolder)
{
    // The path already points into the temporary folder before any write, but the file only
    // appears once a value has been set.
    EXPECT_TRUE(RegistryStoreFile().startsWith(m_dir.path()));
    ASSERT_TRUE(
        kx_SetRegKeyValue(Key, QStringLiteral("DataPath"), QStringLiteral("/home/u/データ")));
    EXPECT_TRUE(QFile::exists(RegistryStoreFile()));
}

TEST_F(SettingsStore, TheEarlierFileIsTakenOverOnceAndKept)
{
    // The store is ruziv/ruziv.conf, and the earlier INI file sits beside it in the same ruziv
    // folder, which has to be created before writing.
    EXPECT_EQ(RegistryStoreFile(), m_dir.filePath(QStringLiteral("ruziv/ruziv.conf")));
    const QString earlier = m_dir.filePath(QStringLiteral("ruziv/HKEY_CURRENT_USER.ini"));
    QDir().mkpath(m_dir.filePath(QStringLiteral("ruziv")));
    // Writes the earlier file in INI form with slashes where Key has backslashes, so DefaultPath
    // lands under the same key; each call opens and closes its own QSettings, so the value is on
    // disk before the next read.
    const auto writeEarlier = [&](const char *folder) {
        QSettings store(earlier, QSettings::IniFormat);
        store.setValue(
            QStringLiteral("Software/Kolvex Products/Raridirav/2.0/Settings/DefaultPath"),
            QString::fromUtf8(folder));
    };
    writeEarlier("/home/u/cases");
    // The first read finds no store yet, so it takes the value over from the earlier file and
    // leaves ruziv.conf behind, as the next check shows.
    EXPECT_EQ(kx_GetRegKeyValue(Key, QStringLiteral("DefaultPath")).toString(),
              QStringLiteral("/home/u/cases"));
    EXPECT_TRUE(QFile::exists(RegistryStoreFile()));
    EXPECT_TRUE(QFile::exists(earlier)); // kept for an older version still in use
    // read once: the earlier file's later changes and ours go separate ways
    ASSERT_TRUE(kx_SetRegKeyValue(Key, QStringLiteral("AutoPreview"), QStringLiteral("True")));
    // A second write to the earlier file after the takeover; the read below must still give
    // /home/u/cases.
    writeEarlier("/elsewhere");
    EXPECT_EQ(kx_GetRegKeyValue(Key, QStringLiteral("DefaultPath")).toString(),
              QStringLiteral("/home/u/cases"));
    EXPECT_EQ(kx_GetRegKeyValue(Key, QStringLiteral("AutoPreview")).toString(),
              QStringLiteral("True"));
}

TEST_F(SettingsStore, ValuesReadBackWithTheirType)
{
    // A missing value without a default gives RegNoDefault(); when a default is passed, that
    // default comes back.
    EXPECT_EQ(kx_GetRegKeyValue(Key, QStringLiteral("Missing")), RegNoDefault());
    EXPECT_EQ(kx_GetRegKeyValue(Key, QStringLiteral("Missing"), 5).toInt(), 5);

    ASSERT_TRUE(kx_SetRegKeyValue(Key, QStringLiteral("Title"), QStringLiteral("調整池 計算")));
    EXPECT_EQ(kx_GetRegKeyValue(Key, QStringLiteral("Title")).toString(),
              QStringLiteral("調整池 計算"));

    // With REG_DWORD the value reads back as a QMetaType::Long number, not as text, and a negative
    // number such as -2 also round-trips.
    ASSERT_TRUE(kx_SetRegKeyValue(Key, QStringLiteral("Count"), 4660, REG_DWORD));
    const QVariant count = kx_GetRegKeyValue(Key, QStringLiteral("Count"));
    EXPECT_EQ(count.typeId(), QMetaType::Long);
    EXPECT_EQ(count.toLongLong(), 4660);

    ASSERT_TRUE(kx_SetRegKeyValue(Key, QStringLiteral("Neg"), -2, REG_DWORD));
    EXPECT_EQ(kx_GetRegKeyValue(Key, QStringLiteral("Neg")).toLongLong(), -2);

    // REG_BINARY with half-width kana text still reads back as the same string.
    ASSERT_TRUE(kx_SetRegKeyValue(Key, QStringLiteral("Bin"), QStringLiteral("ｱｲｳ"), REG_BINARY));
    EXPECT_EQ(kx_GetRegKeyValue(Key, QStringLiteral("Bin")).toString(), QStringLiteral("ｱｲｳ"));

    // text that looks like a stored type stays text
    ASSERT_TRUE(kx_SetRegKeyValue(Key, QStringLiteral("Tricky"), QStringLiteral("dword:00000001")));
    EXPECT_EQ(kx_GetRegKeyValue(Key, QStringLiteral("Tricky")).toString(),
              QStringLiteral("dword:00000001"));

    // names with separators stay one value
    ASSERT_TRUE(kx_SetRegKeyValue(Key, QStringLiteral("a/b\\c"), QStringLiteral("x")));
    EXPECT_EQ(kx_GetRegKeyValue(Key, QStringLiteral("a/b\\c")).toString(), QStringLiteral("x"));
    // The value named a/b\c is not split into subkey a and value b\c, since reading it that way
    // finds nothing.
    EXPECT_EQ(kx_GetRegKeyValue(Key + QStringLiteral("\\a"), QStringLiteral("b\\c")),
              RegNoDefault());
}

TEST_F(SettingsStore, DeletesValuesAndKeysWithoutSubkeys)
{
    ASSERT_TRUE(kx_SetRegKeyValue(Key, QStringLiteral("V"), QStringLiteral("1")));
    // Deleting returns true only while the value exists, so a second delete of V returns false.
    EXPECT_TRUE(kx_DeleteRegKeyValue(Key, QStringLiteral("V")));
    EXPECT_FALSE(kx_DeleteRegKeyValue(Key, QStringLiteral("V")));

    const QString parent = QStringLiteral("Software\\Test");
    ASSERT_TRUE(kx_SetRegKeyValue(parent + QStringLiteral("\\Leaf"), QStringLiteral("V"),
                                  QStringLiteral("1")));
    ASSERT_TRUE(kx_SetRegKeyValue(parent + QStringLiteral("\\Tree\\Sub"), QStringLiteral("V"),
                                  QStringLiteral("1")));
    // kx_DeleteRegKey refuses a key that still has subkeys, deletes a key holding only values
    // together with its values, and returns false for a key that was never there.
    EXPECT_FALSE(kx_DeleteRegKey(parent, QStringLiteral("Tree"))); // has a subkey of its own
    EXPECT_TRUE(kx_DeleteRegKey(parent, QStringLiteral("Leaf")));
    EXPECT_EQ(kx_GetRegKeyValue(parent + QStringLiteral("\\Leaf"), QStringLiteral("V")),
              RegNoDefault());
    EXPECT_FALSE(kx_DeleteRegKey(parent, QStringLiteral("Nothing")));
}

TEST_F(SettingsStore, RecentFilesMoveToTheTop)
{
    // An empty store gives an empty list and a count of 0.
    EXPECT_EQ(Recent(), QStringList());
    QStringList list;
    EXPECT_EQ(kx_GetRecentFiles(RecentKey, QStringLiteral("File"), list), 0);

    // Each new name goes to the top, so adding C, B, A in turn leaves A first.
    for (const char *f : {"C", "B", "A"})
        kx_SetRecentFiles(RecentKey, QStringLiteral("File"), QString::fromLatin1(f), 3);
    EXPECT_EQ(Recent(), (QStringList{"A", "B", "C"}));

    // Adding B again moves it to the top instead of duplicating it: A, B, C becomes B, A, C.
    kx_SetRecentFiles(RecentKey, QStringLiteral("File"), QStringLiteral("B"), 3);
    EXPECT_EQ(Recent(), (QStringList{"B", "A", "C"}));

    // A new name with MaxFile 3 pushes the last entry, C, off the end.
    kx_SetRecentFiles(RecentKey, QStringLiteral("File"), QStringLiteral("D"), 3);
    EXPECT_EQ(Recent(), (QStringList{"D", "B", "A"}));

    // without MaxFile the list keeps its present length
    kx_SetRecentFiles(RecentKey, QStringLiteral("File"), QStringLiteral("E"));
    EXPECT_EQ(Recent(), (QStringList{"E", "D", "B"}));

    // names are compared exactly: other letter case is another entry
    kx_SetRecentFiles(RecentKey, QStringLiteral("File"), QStringLiteral("e"), 6);
    // MaxFile 6 lets the list grow past three, so e joins at the top and B is kept.
    EXPECT_EQ(Recent(), (QStringList{"e", "E", "D", "B"}));
}

TEST_F(SettingsStore, AGapEndsTheRecentList)
{
    // Values are written directly rather than through kx_SetRecentFiles, so File2 can be stored
    // empty.
    kx_SetRegKeyValue(RecentKey, QStringLiteral("File1"), QStringLiteral("/a.skd"));
    kx_SetRegKeyValue(RecentKey, QStringLiteral("File2"), QString());
    kx_SetRegKeyValue(RecentKey, QStringLiteral("File3"), QStringLiteral("/c.skd"));
    // Reading stops at the empty File2, so File3 is never reached.
    EXPECT_EQ(Recent(), QStringList{QStringLiteral("/a.skd")});
}
