// Start-up: the per-user instance lock, the command line as one path, the two-second hold.
#include "app/shell/startup.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTime>

using namespace ruziv::shell;

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void secondInstanceIsDetected()
    {
        const auto first = TakeInstanceLock();
        QVERIFY(first);
        QVERIFY(!TakeInstanceLock());
    }

    void wholeCommandLineIsThePath()
    {
        QCOMPARE(CommandLinePath({"ruziv"}), QString());
        QCOMPARE(CommandLinePath({"ruziv", "/data/1号 調整池.skd"}),
                 QStringLiteral("/data/1号 調整池.skd"));
        QCOMPARE(CommandLinePath({"ruziv", "/data/my", "pond.skd"}),
                 QStringLiteral("/data/my pond.skd"));
    }

    void holdCountsFromTheNotedTime()
    {
        const int noted = QTime::currentTime().msecsSinceStartOfDay() - 150;
        QElapsedTimer t;
        t.start();
        HoldSince(noted, 300);
        QVERIFY(t.elapsed() >= 100 && t.elapsed() < 2000);
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
