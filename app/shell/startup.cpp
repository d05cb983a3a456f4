// Start-up in its order: instance question, noted time, splash unless Shift, main window, font
// list, two-second hold, main window shown, command-line case opened.
#include "startup.h"

#include "inputwindows.h"

#include "aboutwindow.h"
#include "commandline.h"
#include "frmmain.h"
#include "prgmsgbox.h"
#include "reportcommands.h"
#include "screenshotdriver.h"
#include "shelltexts.h"
#include "translations.h"

#include "app/case/cleanend.h"
#include "app/report/ui/printing.h"
#include "general/system.h"
#include "general/ui/msgbox.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QIcon>
#include <QStandardPaths>
#include <QThread>
#include <QTime>

namespace ruziv::shell {

namespace {
// Function-local static, so the list lives for the whole run; BuildFontList fills it and FontList
// only hands out a reference to it.
QStringList &fontListRef()
{
    static QStringList list;
    return list;
}
} // namespace

std::unique_ptr<QLockFile> TakeInstanceLock()
{
    // RuntimeLocation can come back empty, and then the temporary folder holds the lock file
    // instead.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("ruziv.lock")));
    lock->setStaleLockTime(0); // a lock left by a crashed run is taken over
    // A timeout of 0 tries once and returns at once, so a second start gets nullptr immediately.
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

const QStringList &FontList()
{
    return fontListRef();
}

void BuildFontList()
{
    QStringList &list = fontListRef();
    // Cleared first, so a second call rebuilds the list instead of appending duplicates.
    list.clear();
    for (const QString &family : QFontDatabase::families())
        if (!family.startsWith('@') && family != QLatin1String("Kolvex Gothic") &&
            family != QLatin1String("Kolvex Mincho"))
            list << family;
}

QString CommandLinePath(const QStringList &arguments)
{
    // mid(1) drops the program name before the rest is parsed.
    return ParseCommandLine(arguments.mid(1)).path;
}

void HoldSince(int startMs, int holdMs)
{
    for (;;) {
        const int now = QTime::currentTime().msecsSinceStartOfDay();
        // now < startMs means midnight has passed, so the wait ends. Example: startMs 1000 and
        // holdMs 2000 return at the first check where now is 3001 or more.
        if (now < startMs || now - startMs > holdMs)
            return;
        // Events run for up to 20 ms, then a 10 ms sleep, so the splash keeps painting without a
        // busy loop.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

int RunProgram(const QStringList &arguments)
{
    // Ctrl+C, a termination request or a hang-up remove the working copies and the case's lock;
    // what a killed run left is removed now
    InstallCleanEnd();
    RemoveOrphanedTemporaries(kx::GetTempPath());
    InstallQtTranslations();
    kx::InstallMessageBoxHandler();
    QApplication::setWindowIcon(QIcon(ProgramPicture().copy(70, 55, 220, 90)));
    // Kept until RunProgram returns, so the lock is held through exec(). When the user answers
    // yes, this run goes on without holding any lock.
    const auto lock = TakeInstanceLock();
    if (!lock) {
        const int answer = PrgMsgBox(shelltext::AlreadyRunning(),
                                     kx::MB_YESNO | kx::MB_ICONQUESTION, ProgramTitle());
        if (answer != kx::IDYES)
            return 0;
    }
    // Taken after the instance question, so time spent answering it does not count toward the
    // hold.
    const int started = QTime::currentTime().msecsSinceStartOfDay();
    std::unique_ptr<frmSplash> splash;
    if (!(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier)) {
        splash = std::make_unique<frmSplash>();
        splash->show();
        // The splash is painted and events are handled before the slow main-window construction,
        // or it would appear blank.
        splash->repaint();
        QCoreApplication::processEvents();
    }
    frmMain main;
    InstallReportCommands(main);
    reportui::RecordPrinterAtStartUp();
    RegisterInputWindows();
    BuildFontList();
    // Counted from started, so building that already took more than 2 s adds no extra wait.
    HoldSince(started, 2000);
    // Harmless when Shift skipped the splash and the pointer is null.
    splash.reset();
    main.show();
    const QString path = CommandLinePath(arguments);
    if (!path.isEmpty())
        main.AfterFileOpen(path, false);
    // Started after the command-line case is opened, so the driver finds that case open.
    StartScreenshotDriver(main);
    return QApplication::exec();
}

} // namespace ruziv::shell
