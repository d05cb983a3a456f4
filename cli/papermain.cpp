// The paper module's entry: a GUI application on the offscreen platform (rendering needs the font
// database; the command line never shows a window, also with a DISPLAY that points nowhere), then
// the paper command named by argv[1].
#include "commands.h"
#include "papermodule.h"

#include "app/case/cleanend.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <sys/stat.h>
#include <unistd.h>

extern "C" __attribute__((visibility("default"))) int RuzivCliPaperMain(int argc, char **argv)
{
    using namespace ruziv::cli;
    // the module's own copy of the case library registers its temporaries: its handlers stand
    ruziv::InstallCleanEnd();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt wants a private runtime folder: one of this run's own in the temporary folder, removed at
    // the end (after a kill, by a later run once its owner has ended)
    QByteArray madeRuntime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime =
            QDir::tempPath() + QLatin1Char('/') + ruziv::OwnedTemporaryName(QStringLiteral("run"));
        const QByteArray name = QFile::encodeName(runtime);
        if (::mkdir(name.constData(), 0700) == 0) {
            madeRuntime = name;
            ruziv::RemoveOnInterrupt(runtime);
        }
        qputenv("XDG_RUNTIME_DIR", name);
    }
    int status = 0;
    {
        QGuiApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("ruziv-cli"));
        status = RunNamed(QCoreApplication::arguments().mid(1),
                          {{"export", RunExport},
                           {"markup", RunMarkup},
                           {"report", RunReport},
                           {"sweep", RunSweepWorkbook}});
    }
    if (!madeRuntime.isEmpty()) {
        ::rmdir(madeRuntime.constData());
        ruziv::KeepOnInterrupt(QFile::decodeName(madeRuntime));
    }
    return status;
}
