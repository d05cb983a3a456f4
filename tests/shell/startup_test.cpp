// Start-up: the per-user instance lock, the command line as one path, --help/--version/unknown
// options answered by the program without a window, the two-second hold, Qt's own dialogs in
// Japanese.
#include "app/shell/aboutwindow.h"
#include "app/shell/commandline.h"
#include "app/shell/startup.h"
#include "app/shell/translations.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTime>

using namespace ruziv::shell;

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    // first is kept alive across the second attempt, so the second call finds the lock taken.
    void secondInstanceIsDetected()
    {
        const auto first = TakeInstanceLock();
        QVERIFY(first);
        QVERIFY(!TakeInstanceLock());
    }

    // Arguments after the program name are joined with single spaces: "/data/my" and "pond.skd"
    // become "/data/my pond.skd", and no arguments give an empty path.
    void wholeCommandLineIsThePath()
    {
        QCOMPARE(CommandLinePath({"ruziv"}), QString());
        QCOMPARE(CommandLinePath({"ruziv", "/data/1号 調整池.skd"}),
                 QStringLiteral("/data/1号 調整池.skd"));
        QCOMPARE(CommandLinePath({"ruziv", "/data/my", "pond.skd"}),
                 QStringLiteral("/data/my pond.skd"));
    }

    // Only the first argument is looked at as an option. "--" ends the options, so "-odd name.skd"
    // after it is a path. A lone "-" is a path, help wins over a path that follows it, and an
    // unknown option is refused.
    void optionsComeFirstAndTheRestIsThePath()
    {
        struct Row {
            QStringList args;
            CommandLine::Action action;
            QString path;
        } rows[] = {
            {{}, CommandLine::Run, {}},
            {{"--help"}, CommandLine::Help, {}},
            {{"-h", "a.skd"}, CommandLine::Help, {}},
            {{"--version"}, CommandLine::Version, {}},
            {{"--", "-odd name.skd"}, CommandLine::Run, "-odd name.skd"},
            {{"my", "--help"}, CommandLine::Run, "my --help"}, // only the first argument counts
            {{"-"}, CommandLine::Run, "-"},
            {{"--verbose"}, CommandLine::Refused, {}},
            {{"-x", "a.skd"}, CommandLine::Refused, {}},
        };
        for (const Row &r : rows) {
            const CommandLine line = ParseCommandLine(r.args);
            QCOMPARE(line.action, r.action);
            QCOMPARE(line.path, r.path);
        }
        // The refused option's own text is kept so that it can be named in the error.
        QCOMPARE(ParseCommandLine({"-x"}).refused, QStringLiteral("-x"));
        // Qt's options are recognised with one or two dashes and with an attached =value; a bare
        // word or three dashes does not count as one.
        for (const char *qt : {"-platform", "--style", "-stylesheet=a.qss", "-reverse"})
            QVERIFY2(IsQtOption(QString::fromLatin1(qt)), qt);
        for (const char *ours : {"-x", "--help", "platform", "---style"})
            QVERIFY2(!IsQtOption(QString::fromLatin1(ours)), ours);
        // CommandLinePath also drops a leading "--" before joining the rest.
        QCOMPARE(CommandLinePath({"ruziv", "--", "--a"}), QStringLiteral("--a"));
    }

    // The program itself: help, version and an unknown option without any display (no platform
    // plugin could start); after Qt's own options, an unknown one still refused with status 2.
    void theProgramAnswersWithoutAWindow()
    {
        const QString program = QStringLiteral(RUZIV_BIN_DIR "/ruziv");
        if (!QFile::exists(program))
            QSKIP("the program is not built");
        struct Row {
            QStringList args;
            bool display;
            int status;
            const char *out, *err;
        } rows[] = {
            {{"--help"}, false, 0, "ruziv [事例]", nullptr},
            {{"-h"}, false, 0, "--version", nullptr},
            {{"--version"}, false, 0, "ruziv " RUZIV_VERSION "\n", nullptr},
            {{"--bogus"}, false, 2, nullptr, "オプション --bogus はありません"},
            {{"-platform", "offscreen", "-z"}, true, 2, nullptr, "オプション -z はありません"},
        };
        for (const Row &r : rows) {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Every display variable is removed so that no platform plugin could connect; only the
            // row marked display gets the offscreen platform. That row checks that -platform
            // offscreen is taken as Qt's option and -z is still refused.
            for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
                env.remove(QString::fromLatin1(name));
            if (r.display)
                env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            // Leak detection is turned off so that a sanitizer leak report cannot change the exit
            // code that is compared.
            env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
            p.setProcessEnvironment(env);
            p.start(program, r.args);
            QVERIFY(p.waitForFinished(60000));
            const QString out = QString::fromUtf8(p.readAllStandardOutput());
            const QString err = QString::fromUtf8(p.readAllStandardError());
            // A normal exit is checked before the code so that a crash reports stderr instead of a
            // meaningless exit code.
            QVERIFY2(p.exitStatus() == QProcess::NormalExit, qPrintable(err));
            QCOMPARE(p.exitCode(), r.status);
            // Rows with no expected output require stdout to be empty; stderr is only checked when
            // a row names a text.
            if (r.out)
                QVERIFY2(out.contains(QString::fromUtf8(r.out)), qPrintable(out));
            else
                QVERIFY2(out.isEmpty(), qPrintable(out));
            if (r.err)
                QVERIFY2(err.contains(QString::fromUtf8(r.err)), qPrintable(err));
        }
    }

    void theAboutWindowNamesThisPlatform()
    {
        frmAbout about(nullptr);
        QStringList texts;
        for (const QLabel *l : about.findChildren<QLabel *>())
            texts << l->text();
        // The platform line must appear in exactly one label, behind two spaces, and no label may
        // name Windows.
        QVERIFY2(texts.contains(VersionLine()), qPrintable(texts.join('|')));
        QVERIFY(PlatformLine().startsWith(QStringLiteral("for Linux (Qt 6.")));
        QVERIFY2(texts.filter(QStringLiteral("  ") + PlatformLine()).size() == 1,
                 qPrintable(texts.join('|')));
        QVERIFY(texts.filter(QStringLiteral("Windows")).isEmpty());
    }

    void holdCountsFromTheNotedTime()
    {
        // The noted time is 150 ms in the past, so a 300 ms hold leaves about 150 ms to wait;
        // requiring at least 100 ms leaves 50 ms for timer slack.
        const int noted = QTime::currentTime().msecsSinceStartOfDay() - 150;
        QElapsedTimer t;
        t.start();
        HoldSince(noted, 300);
        QVERIFY(t.elapsed() >= 100); // the rest of the 300 ms after the noted time
    }

    void qtDialogsSpeakJapanese()
    {
        // Without Qt's Japanese catalogue the check is skipped instead of failing.
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ja.qm"))
            QSKIP("Qt's Japanese catalogue is not installed (scripts/deps.sh installs it)");
        QCOMPARE(InstallQtTranslations(), QStringList{"qtbase_ja"});
        // Qt's own file dialog, which has the lookInLabel, is only used when native dialogs are
        // off, so the attribute is checked before the label is looked up.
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
