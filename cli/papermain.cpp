// The paper module's entry: a GUI application on the offscreen platform (rendering needs the font
// database; the command line never shows a window, also with a DISPLAY that points nowhere), then
// the paper command named by argv[1].
#include "commands.h"
#include "papermodule.h"

#include "app/case/cleanend.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <unistd.h>

extern "C" __attribute__((visibility("default"))) int RuzivCliPaperMain(int argc, char **argv)
{
    using namespace ruziv::cli;
    // the module's own copy of the case library registers its temporaries: its handlers stand
    ruziv::InstallCleanEnd();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::tempPath() + QStringLiteral("/runtime-%1").arg(getuid());
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ruziv-cli"));
    return RunNamed(QCoreApplication::arguments().mid(1), {{"export", RunExport},
                                                           {"markup", RunMarkup},
                                                           {"report", RunReport},
                                                           {"sweep", RunSweepWorkbook}});
}
