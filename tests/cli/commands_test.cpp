// The command table of ruziv-cli end to end: the overview and every command's usage error show the
// same usage line, unknown names are refused, and the calculation commands never load the paper
// library (nor Qt Gui) while the paper commands do; SQLCipher only when a case file is touched.
#include "clirun.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Pond = QStringLiteral(RUZIV_SOURCE_DIR "/examples/pond_two_orifices.json");

// The shared objects the dynamic loader brought in while ruziv-cli ran with these arguments.
QString LoadedObjects(const QStringList &args, const QString &config)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(RUZIV_BIN_DIR "/ruziv-cli"), args);
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << args.join(QLatin1Char(' ')).toStdString();
    QString files;
    for (const QString &line : QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("file=")))
            files += line + QLatin1Char('\n');
    return files;
}

} // namespace

TEST(CliCommands, EveryUsageErrorShowsTheLineOfTheOverview)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("cfg"));
    const CliRun overview = Cli({}, cfg);
    EXPECT_EQ(overview.status, 2);
    const QStringList lines = overview.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("使い方: ruziv-cli COMMAND [ARGS]"));
    for (const QString &line : lines.mid(1)) {
        const QString usage = line.trimmed();
        const QString name = usage.section(QLatin1Char(' '), 1, 1);
        const CliRun r = Cli({name, QStringLiteral("--bogus")}, cfg);
        EXPECT_EQ(r.status, 2) << name.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("不明なオプションです: --bogus")));
        EXPECT_TRUE(r.err.contains(QStringLiteral("使い方: ") + usage))
            << r.err.toStdString() << " / " << usage.toStdString();
    }
    EXPECT_TRUE(overview.err.contains(QStringLiteral(
        "ruziv-cli export CASE --csv OUT / --xlsx OUT / --swmm OUT.inp [--swmm-id NAME] "
        "[--force]")));
    EXPECT_FALSE(overview.err.contains(QStringLiteral("markup"))); // a developer command

    const CliRun unknown = Cli({QStringLiteral("calculate"), Pond}, cfg);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.startsWith(QStringLiteral("不明なコマンドです: calculate\n")));
    EXPECT_EQ(Cli({QStringLiteral("calc"), Pond, QStringLiteral("--json")}, cfg).status, 2);
    EXPECT_EQ(
        Cli({QStringLiteral("calc"), Pond, QStringLiteral("--force"), QStringLiteral("--force")},
            cfg)
            .status,
        2);
}

TEST(CliCommands, TheCalculationNeverLoadsThePaperLibrary)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("cfg"));
    const QString out = dir.filePath(QStringLiteral("out"));
    for (const QStringList &args :
         {QStringList{QStringLiteral("calc"), Pond, QStringLiteral("--json"), out + ".json"},
          QStringList{QStringLiteral("check"), Pond},
          QStringList{QStringLiteral("convert"), Pond, out + QStringLiteral(".skd")},
          QStringList{QStringLiteral("sweep"), Pond, QStringLiteral("--set"),
                      QStringLiteral("池諸元データ.Dorf=0.3,0.35"), QStringLiteral("--csv"),
                      out + QStringLiteral(".csv")}}) {
        const QString loaded = LoadedObjects(args, cfg);
        ASSERT_TRUE(loaded.contains(QLatin1String("libQt6Core"))) << loaded.toStdString();
        for (const char *library : {"libruzivpaper", "libruziv-cli-paper", "libQt6Gui", "libqpdf",
                                    "libxlsxwriter", "libzip", "libfontconfig"})
            EXPECT_FALSE(loaded.contains(QLatin1String(library)))
                << args[0].toStdString() << " loads " << library;
        // the case file's database is loaded only when a case file is read or written
        EXPECT_EQ(loaded.contains(QLatin1String("libsqlcipher")), args[0] == "convert")
            << args[0].toStdString();
    }
    const QString report = LoadedObjects(
        {QStringLiteral("export"), Pond, QStringLiteral("--csv"), out + QStringLiteral(".e.csv")},
        cfg);
    EXPECT_TRUE(report.contains(QLatin1String("libruzivpaper.so")));
    EXPECT_TRUE(report.contains(QLatin1String("libQt6Gui")));
}
