// Start-up: the per-user instance lock, the command line as one path, the two-second hold, Qt's
// own dialogs in Japanese.
#include "app/shell/startup.h"
#include "app/shell/translations.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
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
        QVERIFY(t.elapsed() >= 100); // the rest of the 300 ms after the noted time
    }

    void qtDialogsSpeakJapanese()
    {
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ja.qm"))
            QSKIP("Qt's Japanese catalogue is not installed (scripts/deps.sh installs it)");
        QCOMPARE(InstallQtTranslations(), QStringList{"qtbase_ja"});
        QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
        QDialogButtonBox buttons(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
        QFileDialog dialog(nullptr, QString(), QDir::tempPath());
        dialog.show();
        auto *lookIn = dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"));
        QVERIFY(lookIn);
        QVERIFY2(!lookIn->text().contains(QLatin1String("Look in")), qPrintable(lookIn->text()));
        dialog.reject();
    }
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
