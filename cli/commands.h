// The commands of ruziv-cli: the exit statuses and the one table that describes every command
// (its operands and options; the usage text and the parser read it).
#pragma once

#include "arguments.h"

#include <QStringList>

#include <initializer_list>
#include <vector>

namespace ruziv {
class SweepRunner;
}

namespace ruziv::cli {

// 0 success, 1 refused by the checks or not calculated, 2 usage or file errors. The worst of
// several cases is the largest.
enum ExitStatus : int { ExitOk = 0, ExitRefused = 1, ExitUsage = 2 };

// Every command, in the order of the usage text.
const std::vector<CommandSpec> &CommandTable();
// The command of that name, or nullptr.
const CommandSpec *FindCommand(const QString &name);
// The usage text of every visible command (to stderr); returns ExitUsage.
int Usage();
// Whether the arguments after a command ask for its help ("--help" or "-h").
bool AsksForHelp(const QStringList &args);
// The usage with one line per command and option saying what it does (to stdout); ExitOk.
int Help();
// The usage of one command with a line per option (to stdout); ExitOk.
int CommandHelp(const CommandSpec &spec);

// A command's body: the parsed arguments in, the exit status out.
using CommandRun = int (*)(const CommandSpec &spec, const Arguments &args);

// The core commands (ruziv-cli itself: Qt Core and the calculation library only).
int RunCalc(const CommandSpec &spec, const Arguments &args);
int RunCheck(const CommandSpec &spec, const Arguments &args);
int RunConvert(const CommandSpec &spec, const Arguments &args);
int RunSweep(const CommandSpec &spec, const Arguments &args);
// sweep itself: its workbook (--xlsx) is written by the paper module, which passes its writer
// (false after the message naming the cause).
using SweepWorkbookWriter = bool (*)(const SweepRunner &runner, const QString &path);
int RunSweepWith(const CommandSpec &spec, const Arguments &args, SweepWorkbookWriter workbook);
// Whether the command's arguments ask for the paper module (its own flag, or sweep --xlsx).
bool NeedsPaperModule(const CommandSpec &spec, const QStringList &args);

// The paper commands (the module libruziv-cli-paper, loaded only for them).
int RunExport(const CommandSpec &spec, const Arguments &args);
int RunMarkup(const CommandSpec &spec, const Arguments &args);
int RunReport(const CommandSpec &spec, const Arguments &args);
int RunSweepWorkbook(const CommandSpec &spec, const Arguments &args); // sweep with --xlsx

// Parses the arguments after the command name for the command and runs it.
int Dispatch(const CommandSpec &spec, const QStringList &args, CommandRun run);

struct CommandEntry {
    const char *name;
    CommandRun run;
};
// Runs the command named by the first of args (the program's arguments after its own name) when
// it is one of entries; otherwise the usage, after the unknown-name message when there is a name.
int RunNamed(const QStringList &args, std::initializer_list<CommandEntry> entries);

} // namespace ruziv::cli
