// ruziv-cli: the headless front end for batch work, scripts and tests. Finds the command in the
// command table and runs it. The calculation commands run here on Qt Core and the calculation
// library alone; the commands that compose or write pages run in the paper module, loaded only
// for them, so that a calculation never loads Qt Gui, the PDF or the spreadsheet libraries.
#include "clisink.h"
#include "clitexts.h"
#include "commands.h"
#include "papermodule.h"

#include "app/case/cleanend.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace ruziv::cli {

namespace {

// The folder of the running executable, where the paper module lies beside it.
std::string ExecutableFolder()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return ".";
    std::string path(buffer, size_t(n));
    return path.substr(0, path.rfind('/'));
}

int RunInPaperModule(int argc, char **argv)
{
    const std::string path = ExecutableFolder() + "/" PAPER_MODULE_FILE;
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
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("ruziv-cli %s\n", RUZIV_VERSION);
        return ExitOk;
    }
    // Ctrl+C, a termination request or a hang-up remove the temporary files before the end
    ruziv::InstallCleanEnd();
    const CommandSpec *spec = argc > 1 ? FindCommand(QString::fromLocal8Bit(argv[1])) : nullptr;
    if (spec && spec->paper)
        return RunInPaperModule(argc, argv);
    // Calculations and checks need no application object and go without its start-up (the
    // locale files, the event dispatcher); converting runs the old-format reader as a child
    // process, which wants one.
    std::optional<QCoreApplication> app;
    if (spec && std::strcmp(spec->name, "convert") == 0) {
        app.emplace(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("ruziv-cli"));
    }
    QStringList args;
    for (int k = 1; k < argc; ++k)
        args << QString::fromLocal8Bit(argv[k]);
    return RunNamed(
        args,
        {{"calc", RunCalc}, {"check", RunCheck}, {"convert", RunConvert}, {"sweep", RunSweep}});
}
