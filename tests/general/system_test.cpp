// Temporary names, user names and the wait.
#include "general/registry.h"
#include "general/system.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kx;

TEST(GetTempFileName, GivesAnUnusedNameWithTheFirstThreePrefixCharacters)
{
    // Only the first three characters of the prefix are used, so "&cs-working" gives "&cs"; with
    // no prefix the name starts with "&KX".
    const QString a = GetTempFileName();
    const QString b = GetTempFileName(QStringLiteral("&cs-working"));
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith(QStringLiteral("&KX")));
    EXPECT_TRUE(QFileInfo(b).fileName().startsWith(QStringLiteral("&cs")));
    EXPECT_FALSE(QFileInfo(b).fileName().startsWith(QStringLiteral("&cs-")));
    EXPECT_TRUE(a.startsWith(GetTempPath()));
    // Only a name is made: neither file exists after the call, and two calls give different names.
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_NE(GetTempFileName(), GetTempFileName());
}

TEST(RegisteredNames, ComeFromTheSettingsStoreOrTheLogin)
{
    // In a fresh config folder no owner or organisation is stored, so the user name falls back to
    // the login name and the company to an empty string.
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    EXPECT_FALSE(GetUserName().isEmpty());
    EXPECT_EQ(GetDefUserName(), GetUserName());
    EXPECT_EQ(GetDefCompany(), QString());
    kx_SetRegKeyValue(QLatin1String(RegistrationKey), QStringLiteral("RegisteredOwner"),
                      QStringLiteral("山田 太郎"));
    kx_SetRegKeyValue(QLatin1String(RegistrationKey), QStringLiteral("RegisteredOrganization"),
                      QStringLiteral("緑ヶ丘設計"));
    // Once values are stored under RegistrationKey, they replace the login fallback.
    EXPECT_EQ(GetDefUserName(), QStringLiteral("山田 太郎"));
    EXPECT_EQ(GetDefCompany(), QStringLiteral("緑ヶ丘設計"));
}

TEST(Delay, WaitsAtLeastTheTime)
{
    Delay(0); // returns (a hang is the test runner's time-out)
    QElapsedTimer t;
    t.start();
    // The time is in seconds: 0.2 must take at least 200 ms.
    Delay(0.2, true);
    EXPECT_GE(t.elapsed(), 200);
}
