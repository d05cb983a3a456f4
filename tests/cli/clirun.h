// Runs the built ruziv-cli for the end-to-end tests, with a configuration folder of the test's own.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

struct CliRun {
    int status = -1; // the exit status; -1 when the program crashed or did not finish
    QString out, err;
};

// With temp, the run's temporary folder is that one.
inline CliRun Cli(const QStringList &args, const QString &config, int timeoutMs = 300000,
                  const QString &temp = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    if (!temp.isEmpty())
        env.insert(QStringLiteral("TMPDIR"), temp);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(RUZIV_BIN_DIR "/ruziv-cli"), args);
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit)
        return {-1, QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
