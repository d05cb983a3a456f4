// System queries.
#include "system.h"

#include "registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>
#include <QThread>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace kx {

QString GetTempPath()
{
    // Adds the separator, so callers can append a file name directly.
    QString path = QDir::tempPath();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString GetTempFileName(const QString &PrefixString)
{
    // The six X characters are replaced by mkstemps. The suffix length of 4 passed below keeps
    // ".tmp" after them. The default prefix "&KX" gives, say, "/tmp/&KXa1B2c3.tmp".
    const QByteArray pattern =
        QFile::encodeName(GetTempPath() + PrefixString.left(3) + QStringLiteral("XXXXXX.tmp"));
    std::string buf(pattern.constData(), size_t(pattern.size()));
    // mkstemps creates the file to claim a unique name. It is closed and removed straight away, so
    // only the name is returned.
    const int fd = mkstemps(buf.data(), 4);
    if (fd < 0)
        return {};
    ::close(fd);
    ::unlink(buf.c_str());
    return QFile::decodeName(QByteArray(buf.c_str()));
}

QString GetUserName()
{
    // Looks up the effective user in the password database. If there is no entry, it uses $USER.
    if (const passwd *pw = getpwuid(geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString GetComputerName()
{
    return QSysInfo::machineHostName();
}

QString GetDefUserName()
{
    // The empty default makes a missing value fall through to the login name.
    const QString v = kx_GetRegKeyValue(QLatin1String(RegistrationKey),
                                        QStringLiteral("RegisteredOwner"), QString())
                          .toString();
    return v.isEmpty() ? GetUserName() : v;
}

QString GetDefCompany()
{
    return kx_GetRegKeyValue(QLatin1String(RegistrationKey),
                             QStringLiteral("RegisteredOrganization"), QString())
        .toString();
}

void Delay(double WaitTime, bool EventF)
{
    if (WaitTime <= 0)
        return;
    QElapsedTimer clock;
    clock.start();
    // Seconds become milliseconds: 1.5 gives 1500.
    const qint64 end = qint64(WaitTime * 1000.0);
    while (clock.elapsed() < end) {
        if (EventF && QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // While events are processed, the loop takes up to 10 ms of events and then sleeps 5 ms.
        // Without them it sleeps at most 20 ms, or the time left plus 1 ms.
        QThread::msleep(EventF ? 5 : std::min<qint64>(20, end - clock.elapsed() + 1));
    }
}

} // namespace kx
