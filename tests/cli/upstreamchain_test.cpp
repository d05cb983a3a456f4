// A chain of ponds from the command line: the upstream case is calculated and saved with its
// result table, and the downstream case takes its outflow, lagged by the inflow time.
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

QJsonObject Json(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object()
                                       : QJsonObject();
}

} // namespace

TEST(UpstreamChain, DownstreamInflowIsTheLaggedUpstreamOutflow)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("cfg"));
    const auto file = [&](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    const QString examples = QStringLiteral(RUZIV_SOURCE_DIR "/examples/");
    ASSERT_EQ(Cli({QStringLiteral("convert"), examples + QStringLiteral("pond_two_orifices.json"),
                   file("pond_two_orifices.skd")},
                  cfg)
                  .status,
              0);
    ASSERT_EQ(Cli({QStringLiteral("convert"), examples + QStringLiteral("pond_downstream.json"),
                   file("pond_downstream.skd")},
                  cfg)
                  .status,
              0);

    // Not calculated yet: the checks refuse the downstream case.
    EXPECT_EQ(Cli({QStringLiteral("calc"), file("pond_downstream.skd")}, cfg).status, 1);

    ASSERT_EQ(Cli({QStringLiteral("calc"), file("pond_two_orifices.skd"), QStringLiteral("--save"),
                   QStringLiteral("--json"), file("up.json")},
                  cfg)
                  .status,
              0);
    ASSERT_EQ(Cli({QStringLiteral("calc"), file("pond_downstream.skd"), QStringLiteral("--json"),
                   file("down.json")},
                  cfg)
                  .status,
              0);

    const QJsonArray qout =
        Json(file("up.json"))[QStringLiteral("steps")].toObject()[QStringLiteral("QOut")].toArray();
    const QJsonArray qup = Json(file("down.json"))[QStringLiteral("steps")]
                               .toObject()[QStringLiteral("QUpstream")]
                               .toArray();
    ASSERT_GT(qout.size(), 50);
    ASSERT_GT(qup.size(), 50);
    // inflow time 20 min with tc 10 min: two steps of lag
    EXPECT_EQ(qup[0].toArray()[0].toDouble(), 0.0);
    EXPECT_EQ(qup[1].toArray()[0].toDouble(), 0.0);
    for (int i = 2; i < std::min(qup.size(), qout.size() + 2); ++i)
        EXPECT_EQ(qup[i].toArray()[0].toDouble(), qout[i - 2].toDouble()) << "step " << i + 1;

    // the saved case keeps its result table, and convert carries it out
    ASSERT_EQ(
        Cli({QStringLiteral("convert"), file("pond_two_orifices.skd"), file("saved.json")}, cfg)
            .status,
        0);
    EXPECT_EQ(Json(file("saved.json"))[QStringLiteral("計算結果")].toArray().size(), qout.size());
}
