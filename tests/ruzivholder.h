// For the lock tests: a running process named as a ruziv program ("ruziv-holder", a link to
// sleep), to stand for a program that holds a case's lock.
#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace ruziv::test {

class RuzivNamedProcess {
public:
    explicit RuzivNamedProcess(const QString &folder)
    {
        const QString link = folder + QStringLiteral("/ruziv-holder");
        QFile::link(QStandardPaths::findExecutable(QStringLiteral("sleep")), link);
        p.start(link, {QStringLiteral("60")});
        p.waitForStarted();
    }
    ~RuzivNamedProcess()
    {
        p.kill();
        p.waitForFinished();
    }
    qint64 pid() const { return p.processId(); }

private:
    QProcess p;
};

} // namespace ruziv::test
