// The paper module's entry: a GUI application on the offscreen platform (rendering needs the font
// database; the command line never shows a window, also with a DISPLAY that points nowhere), then
// the paper command named by argv[1].
#include "clisink.h"
#include "clitexts.h"
#include "commands.h"
#include "papermodule.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <unistd.h>

extern "C" __attribute__((visibility("default"))) int RuzivCliPaperMain(int argc, char **argv)
{
    using namespace ruziv::cli;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::tempPath() + QStringLiteral("/runtime-%1").arg(getuid());
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ruziv-cli"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const QString name = args.takeFirst();
    const CommandSpec *spec = FindCommand(name);
    const struct {
        const char *name;
        CommandRun run;
    } commands[] = {{"export", RunExport}, {"markup", RunMarkup}, {"report", RunReport}};
    if (spec)
        for (const auto &c : commands)
            if (qstrcmp(c.name, spec->name) == 0)
                return Dispatch(*spec, args, c.run);
    PrintError(ruziv::clitext::UnknownCommand(name));
    return Usage();
}
