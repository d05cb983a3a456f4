// ruziv-cli: the headless front end for batch work, scripts and tests. Finds the command in the
// command table and runs it. The calculation commands run here on Qt Core and the calculation
// library alone; the commands that compose or write pages run in the paper module, loaded only
// for them, so that a calculation never loads Qt Gui, the PDF or the spreadsheet libraries.
#include "clisink.h"
#include "clitexts.h"
#include "commands.h"
#include "papermodule.h"

#include "app/case/cleanend.h"
#include "app/case/programfiles.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <optional>
#include <string>

namespace ruziv::cli {

namespace {

int RunInPaperModule(int argc, char **argv)
{
    // beside the executable in a build tree, under lib/ruziv when installed
    const std::string path = ruziv::HelperFolder().toStdString() + "/" PAPER_MODULE_FILE;
    void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto entry =
        module ? reinterpret_cast<PaperMainFunction>(dlsym(module, PAPER_MAIN_SYMBOL)) : nullptr;
    if (!entry) {
        PrintError(clitext::CannotLoadModule(QString::fromLocal8Bit(dlerror())));
        return ExitUsage;
    }
    return entry(argc, argv);
}

} // namespace

} // namespace ruziv::cli

int main(int argc, char *argv[])
{
    using namespace ruziv::cli;
    QStringList args;
    for (int k = 1; k < argc; ++k)
        args << QString::fromLocal8Bit(argv[k]);
    if (!args.isEmpty() && args[0] == QLatin1String("--version")) {
        std::printf("ruziv-cli %s\n", RUZIV_VERSION);
        return ExitOk;
    }
    if (!args.isEmpty() && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h")))
        return Help();
    // Ctrl+C, a termination request or a hang-up remove the temporary files before the end
    ruziv::InstallCleanEnd();
    const CommandSpec *spec = args.isEmpty() ? nullptr : FindCommand(args[0]);
    if (spec && AsksForHelp(args.mid(1)))
        return CommandHelp(*spec);
    if (spec && NeedsPaperModule(*spec, args.mid(1)))
        return RunInPaperModule(argc, argv);
    // Calculations and checks need no application object and go without its start-up (the
    // locale files, the event dispatcher); converting runs the old-format reader as a child
    // process, which wants one.
    std::optional<QCoreApplication> app;
    if (spec && std::strcmp(spec->name, "convert") == 0) {
        app.emplace(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("ruziv-cli"));
    }
    return RunNamed(
        args,
        {{"calc", RunCalc}, {"check", RunCheck}, {"convert", RunConvert}, {"sweep", RunSweep}});
}
