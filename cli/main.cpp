// ruziv-cli: the headless front end for batch work, scripts and tests. Parses the command name,
// hands the rest to the command, and returns its exit status.
#include "calccommand.h"
#include "checkcommand.h"
#include "commands.h"
#include "convertcommand.h"
#include "exportcommand.h"
#include "reportcommand.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace ruziv::cli {

void PrintError(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('|'), QLatin1Char('\n'));
    std::fprintf(stderr, "%s\n", t.toUtf8().constData());
}

namespace {

const Command Commands[] = {
    {"calc", "calc CASE [--json OUT] [--save] [--force]", RunCalc, false, false},
    {"check", "check CASE [--json]", RunCheck, false, false},
    {"convert", "convert IN OUT", RunConvert, false, false},
    {"export", "export CASE --csv OUT / --xlsx OUT", RunExport, false, false},
    {"markup", "markup IN.txt --pdf OUT.pdf", RunMarkup, true, true},
    {"report", "report CASE --pdf OUT / --docx OUT [--force]", RunReport, false, true},
};

int Usage()
{
    QString text = QStringLiteral("使い方: ruziv-cli COMMAND [ARGS]\n");
    for (const Command &c : Commands)
        if (!c.hidden)
            text += QStringLiteral("  ruziv-cli %1\n").arg(QString::fromUtf8(c.usage));
    std::fprintf(stderr, "%s", text.toUtf8().constData());
    return ExitUsage;
}

const Command *Find(const char *name)
{
    for (const Command &c : Commands)
        if (qstrcmp(c.name, name) == 0)
            return &c;
    return nullptr;
}

// The application object a command needs. Rendering needs the font database of a GUI
// application; the command line never shows a window, so the offscreen platform always serves
// (also with a DISPLAY that points nowhere).
std::unique_ptr<QCoreApplication> MakeApplication(int &argc, char **argv, bool gui)
{
    if (!gui)
        return std::make_unique<QCoreApplication>(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::tempPath() + QStringLiteral("/runtime-%1").arg(getuid());
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

} // namespace ruziv::cli

int main(int argc, char *argv[])
{
    using namespace ruziv::cli;
    const Command *command = argc > 1 ? Find(argv[1]) : nullptr;
    const auto app = MakeApplication(argc, argv, command && command->needsGui);
    QCoreApplication::setApplicationName(QStringLiteral("ruziv-cli"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty())
        return Usage();
    const QString name = args.takeFirst();
    if (name == QLatin1String("--version")) {
        std::printf("ruziv-cli %s\n", RUZIV_VERSION);
        return ExitOk;
    }
    if (command)
        return command->run(args);
    PrintError(QStringLiteral("不明なコマンドです: ") + name);
    return Usage();
}
