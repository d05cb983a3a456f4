// The program's own files: in a build tree everything is in the program folder; the case template
// read and written where the program folder may be written, else the user's copy in the settings
// folder (made from the shipped one), and the refusals when neither can be had.
#include "app/case/casepaths.h"
#include "app/case/programfiles.h"
#include "tests/filebytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ruziv;

namespace {

using ruziv::test::Bytes;

class ProgramFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        m_shipped = m_dir.filePath(QStringLiteral("share/blank.skdd"));
        QDir().mkpath(m_dir.filePath(QStringLiteral("share")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(RUZIV_BIN_DIR "/blank.skdd"), m_shipped));
        // installed files are read-only
        QFile::setPermissions(m_shipped, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    QTemporaryDir m_dir;
    QString m_shipped;
};

} // namespace

TEST_F(ProgramFiles, ABuildTreeKeepsEverythingInTheProgramFolder)
{
    EXPECT_FALSE(IsInstalledLayout());
    EXPECT_EQ(HelperFolder(), QStringLiteral(RUZIV_BIN_DIR));
    EXPECT_EQ(SharedFilesFolder(), QStringLiteral(RUZIV_BIN_DIR));
    EXPECT_EQ(SettingsFolder(), m_dir.filePath(QStringLiteral("config/ruziv")));
    const TemplateFiles f = CaseTemplateFiles();
    EXPECT_EQ(f.shipped, QStringLiteral(RUZIV_BIN_DIR "/blank.skdd"));
    EXPECT_EQ(f.user, m_dir.filePath(QStringLiteral("config/ruziv/blank.skdd")));
    EXPECT_TRUE(f.shippedWritable); // the build tree is the developer's own
}

TEST_F(ProgramFiles, AWritableProgramFolderKeepsItsTemplate)
{
    const TemplateFiles f{m_shipped, m_dir.filePath(QStringLiteral("config/ruziv/blank.skdd")),
                          true};
    QString path;
    EXPECT_EQ(TemplateToWrite(f, path), TemplateTarget::Ready);
    EXPECT_EQ(path, m_shipped);
    EXPECT_EQ(TemplateToRead(f), m_shipped);
    EXPECT_FALSE(QFile::exists(f.user));
}

TEST_F(ProgramFiles, AnInstalledProgramWritesTheUsersCopyAndReadsItFirst)
{
    const TemplateFiles f{m_shipped, m_dir.filePath(QStringLiteral("config/ruziv/blank.skdd")),
                          false};
    EXPECT_EQ(TemplateToRead(f), m_shipped); // no copy yet
    QString path;
    ASSERT_EQ(TemplateToWrite(f, path), TemplateTarget::Ready);
    EXPECT_EQ(path, f.user);
    EXPECT_EQ(Bytes(f.user), Bytes(m_shipped));
    EXPECT_TRUE(QFile::permissions(f.user) & QFile::WriteOwner);
    EXPECT_EQ(TemplateToRead(f), f.user);
    // a second write goes to the same copy and leaves it as it is
    QFile(f.user).open(QIODevice::Append);
    ASSERT_EQ(TemplateToWrite(f, path), TemplateTarget::Ready);
    EXPECT_EQ(path, f.user);
}

TEST_F(ProgramFiles, RefusedWhenThereIsNothingToStartFromOrNowhereToWrite)
{
    const QString none = m_dir.filePath(QStringLiteral("none/blank.skdd"));
    const QString user = m_dir.filePath(QStringLiteral("config/ruziv/blank.skdd"));
    // a file where the settings folder should be
    const QString blocked = m_dir.filePath(QStringLiteral("blocked"));
    QFile(blocked).open(QIODevice::WriteOnly);
    const QString folderInTheWay = m_dir.filePath(QStringLiteral("folder/blank.skdd"));
    QDir().mkpath(folderInTheWay);
    const struct {
        const char *what;
        TemplateFiles files;
        TemplateTarget expected;
    } cases[] = {
        {"no shipped template, no copy", {none, user, false}, TemplateTarget::Missing},
        {"no template in a writable program folder", {none, user, true}, TemplateTarget::Missing},
        {"settings folder blocked by a file",
         {m_shipped, blocked + QStringLiteral("/ruziv/blank.skdd"), false},
         TemplateTarget::CannotWrite},
        {"a folder in the copy's place",
         {m_shipped, folderInTheWay, false},
         TemplateTarget::CannotWrite},
    };
    for (const auto &c : cases) {
        QString path;
        EXPECT_EQ(TemplateToWrite(c.files, path), c.expected) << c.what;
        EXPECT_EQ(TemplateToRead(c.files), c.files.shipped) << c.what;
    }
    EXPECT_FALSE(QFile::exists(user));
}
