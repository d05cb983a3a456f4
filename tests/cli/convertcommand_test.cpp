// ruziv-cli convert from the command line: case file ⇄ JSON form without loss, and refusals.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "clirun.h"

namespace {

// Reads a whole file as a JSON object; a file that cannot be opened, or text that is not a JSON
// object, gives an empty object.
QJsonObject Json(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object()
                                       : QJsonObject();
}

} // namespace

// Case file to JSON, back to a case file, then to JSON again. The two JSON forms are compared, not
// the bytes of the case files.
TEST(ConvertCommand, CaseFileAndJsonRoundTrip)
{
    // The fixture lives outside the source tree, so the test skips rather than fails when it is
    // absent.
    const QString fixture = QStringLiteral(RUZIV_SHARED_DIR "/fixtures/jet/pond_current.skd");
    if (!QFile::exists(fixture))
        GTEST_SKIP() << "fixtures not present beside the repository";
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("cfg"));
    const QString a = dir.filePath(QStringLiteral("a.json"));
    const QString b = dir.filePath(QStringLiteral("b.skd"));
    const QString c = dir.filePath(QStringLiteral("c.json"));
    // Each step reads what the previous one wrote, so ASSERT stops at the first failed conversion
    // instead of comparing empty objects.
    ASSERT_EQ(Cli({QStringLiteral("convert"), fixture, a}, cfg).status, 0);
    ASSERT_EQ(Cli({QStringLiteral("convert"), a, b}, cfg).status, 0);
    ASSERT_EQ(Cli({QStringLiteral("convert"), b, c}, cfg).status, 0);
    const QJsonObject first = Json(a);
    // a.json and c.json match only if the trip through b.skd lost nothing, results included.
    EXPECT_EQ(first, Json(c));
    EXPECT_EQ(first[QStringLiteral("計算結果")].toArray().size(),
              72); // the result table travels too
    // the two-line memo keeps its CR LF
    EXPECT_TRUE(
        first[QStringLiteral("制御データ")].toObject()[QStringLiteral("Note")].toString().contains(
            QStringLiteral("\r\n")));
}

TEST(ConvertCommand, RefusesWhatIsNotACase)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("cfg"));
    const QString junk = dir.filePath(QStringLiteral("junk.json"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Malformed JSON under a .json name, so the parse itself must fail.
    f.write("{ not json");
    f.close();
    CliRun r = Cli({QStringLiteral("convert"), junk, dir.filePath(QStringLiteral("x.skd"))}, cfg);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("はruzivデータとして読み込めません。")));
    // A refused conversion creates no output file at all.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.skd"))));

    r = Cli({QStringLiteral("convert"), dir.filePath(QStringLiteral("missing.skd")),
             dir.filePath(QStringLiteral("x.json"))},
            cfg);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("を開くことができません。")));

    // A source with no target is a usage error, the same status 2 as the refusals above.
    EXPECT_EQ(Cli({QStringLiteral("convert"), junk}, cfg).status, 2);
}
