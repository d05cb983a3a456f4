// Stored upstream file names: resolved against the default data folder, or beside the case.
#include "app/case/casepaths.h"
#include "app/case/settings.h"
#include "general/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ruziv;

namespace {

class CasePaths : public ::testing::Test {
protected:
    // XDG_CONFIG_HOME is pointed inside the temporary folder before any setting is written.
    // DefaultPath is stored with spaces on both sides, and the first check below expects
    // DefaultDataFolder to return it trimmed.
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        m_data = m_dir.filePath(QStringLiteral("データ"));
        QDir().mkpath(m_data + QStringLiteral("/上流"));
        kx::kx_SetRegKeyValue(settings::SettingsKey(), QStringLiteral("DefaultPath"),
                              QStringLiteral("  ") + m_data + QStringLiteral(" "));
    }
    // m_dir is declared before m_data and created with the fixture, before SetUp runs, so SetUp
    // can already build paths in it.
    QTemporaryDir m_dir;
    QString m_data;
};

} // namespace

TEST_F(CasePaths, RelativeNamesLieInTheDefaultDataFolder)
{
    EXPECT_EQ(DefaultDataFolder(), m_data);
    EXPECT_EQ(ResolveCasePath(QString()), QString());
    EXPECT_EQ(ResolveCasePath(QStringLiteral("第1池.skd")), m_data + QStringLiteral("/第1池.skd"));
    // Backslashes are taken as folder separators.
    EXPECT_EQ(ResolveCasePath(QStringLiteral("上流\\第1池.skd")),
              m_data + QStringLiteral("/上流/第1池.skd"));
    // Absolute names are returned unchanged in every style shown: a leading slash, a drive letter
    // or two leading backslashes.
    EXPECT_EQ(ResolveCasePath(QStringLiteral("/srv/a.skd")), QStringLiteral("/srv/a.skd"));
    EXPECT_EQ(ResolveCasePath(QStringLiteral("C:\\old\\a.skd")), QStringLiteral("C:\\old\\a.skd"));
    EXPECT_EQ(ResolveCasePath(QStringLiteral("\\\\server\\a.skd")),
              QStringLiteral("\\\\server\\a.skd"));

    EXPECT_EQ(RelativeCasePath(m_data + QStringLiteral("/上流/第1池.skd")),
              QStringLiteral("上流/第1池.skd"));
    EXPECT_EQ(RelativeCasePath(QStringLiteral("/elsewhere/a.skd")),
              QStringLiteral("/elsewhere/a.skd"));
    // m_data + "x" shares m_data as a text prefix but names another folder, so the path stays
    // absolute; the prefix only counts when it ends at a folder boundary.
    EXPECT_EQ(RelativeCasePath(m_data + QStringLiteral("x/a.skd")),
              m_data + QStringLiteral("x/a.skd")); // a sibling folder
}

TEST_F(CasePaths, AFileBesideTheCaseIsFoundWhenTheDataFolderHasNone)
{
    const QString project = m_dir.filePath(QStringLiteral("project"));
    QDir().mkpath(project);
    QFile f(project + QStringLiteral("/up.skd"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(ResolveCasePath(QStringLiteral("up.skd"), project),
              project + QStringLiteral("/up.skd"));
    // the default data folder wins when it has the file too
    QFile g(m_data + QStringLiteral("/up.skd"));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.close();
    // The name is the same as before, but now that the data folder holds the file too, that copy
    // is chosen over the one beside the case.
    EXPECT_EQ(ResolveCasePath(QStringLiteral("up.skd"), project),
              m_data + QStringLiteral("/up.skd"));
}

TEST_F(CasePaths, AnEmptySettingMeansTheProgramFolder)
{
    kx::kx_SetRegKeyValue(settings::SettingsKey(), QStringLiteral("DefaultPath"), QString());
    // With an empty setting, the data folder falls back to ProgramFolder, and an absolute path
    // outside it stays absolute.
    EXPECT_EQ(DefaultDataFolder(), ProgramFolder());
    EXPECT_EQ(RelativeCasePath(QStringLiteral("/a/b.skd")), QStringLiteral("/a/b.skd"));
}

TEST_F(CasePaths, AChosenUpstreamCaseIsStoredRelativeToTheCaseWhenBesideOrBelowIt)
{
    const QString project = m_dir.filePath(QStringLiteral("project"));
    // A file in the case folder or below it is stored relative to that folder.
    EXPECT_EQ(UpstreamCasePath(project + QStringLiteral("/up.skd"), project),
              QStringLiteral("up.skd"));
    EXPECT_EQ(UpstreamCasePath(project + QStringLiteral("/上流/up.skd"), project),
              QStringLiteral("上流/up.skd"));
    // elsewhere: relative to the data folder when inside it, else absolute
    EXPECT_EQ(UpstreamCasePath(m_data + QStringLiteral("/上流/第1池.skd"), project),
              QStringLiteral("上流/第1池.skd"));
    EXPECT_EQ(UpstreamCasePath(QStringLiteral("/srv/a.skd"), project),
              QStringLiteral("/srv/a.skd"));
    // A folder beside the project, inside the same temporary folder, is neither below the case nor
    // in the data folder, so the full path is kept.
    EXPECT_EQ(UpstreamCasePath(m_dir.filePath(QStringLiteral("other/a.skd")), project),
              m_dir.filePath(QStringLiteral("other/a.skd")));
    // an untitled case has no folder
    EXPECT_EQ(UpstreamCasePath(QStringLiteral("/srv/a.skd"), QString()),
              QStringLiteral("/srv/a.skd"));
}

TEST_F(CasePaths, DialogsStartInTheLastFolderBesideTheCaseInTheDataFolderOrInDocuments)
{
    const QString last = m_dir.filePath(QStringLiteral("last"));
    const QString project = m_dir.filePath(QStringLiteral("project"));
    const QString gone = m_dir.filePath(QStringLiteral("gone"));
    QDir().mkpath(last);
    QDir().mkpath(project);
    const QString documents = DocumentsFolder();
    struct Row {
        // Each row gives the DefaultPath setting, the last folder used, the case folder and the
        // start folder expected. The rows show the order: an existing last folder, else the case
        // folder, else an existing data folder, else the documents folder; gone names a folder
        // that is never made.
        QString setting, last, caseFolder, expected;
    } rows[] = {
        {m_data, last, project, last},
        {m_data, gone, project, project},
        {m_data, QString(), QString(), m_data},
        {gone, QString(), QString(), documents},
        // an empty setting: never the program folder, whether it may be written (root, a build
        // tree or a prefix of the user's own) or not (run as a user, as this test is too)
        {QString(), QString(), QString(), documents},
    };
    for (const Row &r : rows) {
        kx::kx_SetRegKeyValue(settings::SettingsKey(), QStringLiteral("DefaultPath"), r.setting);
        EXPECT_EQ(DialogStartFolder(r.last, r.caseFolder), r.expected)
            << r.setting.toStdString() << " " << r.last.toStdString();
    }
    EXPECT_NE(DocumentsFolder(), ProgramFolder());
    // a data folder the user may only read is still where the dialogs start
    kx::kx_SetRegKeyValue(settings::SettingsKey(), QStringLiteral("DefaultPath"), m_data);
    // Even with write permission taken away, the data folder stays the start folder. Write
    // permission is given back afterwards so that the temporary folder and its contents can be
    // removed.
    QFile::setPermissions(m_data, QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(DialogStartFolder(), m_data);
    QFile::setPermissions(m_data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(CasePaths, TheDocumentsFolderOrHome)
{
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", m_dir.path().toUtf8());
    // EXPECT does not return early, so HOME is put back at the end whatever the checks find.
    EXPECT_EQ(DocumentsFolder(), m_dir.path()); // no Documents folder yet
    QDir().mkpath(m_dir.filePath(QStringLiteral("Documents")));
    EXPECT_EQ(DocumentsFolder(), m_dir.filePath(QStringLiteral("Documents")));
    qputenv("HOME", home);
}
