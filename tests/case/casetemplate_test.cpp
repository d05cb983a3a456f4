// The defaults of new cases written into the case template: where they went (the program's
// template or the user's copy), why they were refused, what the template keeps of its own, and
// its permissions as found.
#include "app/case/casefile.h"
#include "app/case/casetemplate.h"
#include "app/case/messages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ruziv;

namespace {

constexpr QFile::Permissions ModeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

class CaseTemplate : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_shipped = m_dir.filePath(QStringLiteral("program/blank.skdd"));
        m_user = m_dir.filePath(QStringLiteral("config/ruziv/blank.skdd"));
        QDir().mkpath(m_dir.filePath(QStringLiteral("program")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(RUZIV_BIN_DIR "/blank.skdd"), m_shipped));
        m_options.ExpTxt = true; // not a page setting
        m_options.PRBtmMgn = 17; // a page setting
    }
    CaseOptions Stored(const QString &path)
    {
        CaseData c;
        EXPECT_TRUE(LoadCase(path, c, path).ok) << path.toStdString();
        return c.Options;
    }
    QTemporaryDir m_dir;
    QString m_shipped, m_user;
    CaseOptions m_options;
};

} // namespace

TEST_F(CaseTemplate, WrittenWhereItMayBeAndRefusedWhereItCannot)
{
    const QString blocked = m_dir.filePath(QStringLiteral("blocked"));
    QFile(blocked).open(QIODevice::WriteOnly); // a file where the settings folder should be
    struct Case {
        const char *what;
        TemplateFiles files;
        TemplateWrite result;
        QString path, message;
    } cases[] = {
        {"the program's template, in a folder of the user's own",
         {m_shipped, m_user, true},
         TemplateWrite::Written,
         m_shipped,
         QString()},
        {"installed: the user's copy, made from the program's",
         {m_shipped, m_user, false},
         TemplateWrite::WrittenUserCopy,
         m_user,
         QString()},
        {"no template to start from",
         {m_dir.filePath(QStringLiteral("none.skdd")), m_user, true},
         TemplateWrite::Broken,
         m_dir.filePath(QStringLiteral("none.skdd")),
         QStringLiteral("環境が壊れています。実行できません。")},
        {"the settings folder cannot be made",
         {m_shipped, blocked + QStringLiteral("/ruziv/blank.skdd"), false},
         TemplateWrite::NotWritable,
         blocked + QStringLiteral("/ruziv/blank.skdd"),
         casetext::TemplateNotWritable(blocked + QStringLiteral("/ruziv"))},
    };
    for (const Case &c : cases) {
        const TemplateOutcome out =
            WriteCaseTemplate(c.files, m_options, TemplateScope::AllOptions);
        EXPECT_EQ(out.result, c.result) << c.what;
        EXPECT_EQ(out.path, c.path) << c.what;
        EXPECT_EQ(out.written(), c.message.isEmpty()) << c.what;
        EXPECT_EQ(TemplateRefusal(out), c.message) << c.what;
        if (out.written()) {
            EXPECT_TRUE(Stored(out.path).ExpTxt) << c.what;
        }
    }
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("none.skdd"))));
}

// The page setup writes its settings only; the template keeps its other options. Its mode bits
// are as found afterwards, read-only or not.
TEST_F(CaseTemplate, PageSettingsOnlyAndPermissionsAsFound)
{
    for (const QFile::Permissions found :
         {QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther,
          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup}) {
        ASSERT_TRUE(QFile::setPermissions(m_shipped, found));
        const TemplateOutcome out =
            WriteCaseTemplate({m_shipped, m_user, true}, m_options, TemplateScope::PageSettings);
        EXPECT_EQ(out.result, TemplateWrite::Written);
        EXPECT_EQ(QFile::permissions(m_shipped) & ModeBits, found);
        const CaseOptions stored = Stored(m_shipped);
        EXPECT_EQ(stored.PRBtmMgn, 17);
        EXPECT_FALSE(stored.ExpTxt);
    }
}
