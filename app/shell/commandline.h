// The program's command line: --help, -h and --version print and end without a window; any other
// first argument beginning with "-" is refused; "--" or anything else begins the case's path,
// the rest of the line with it (a name may hold blanks).
#pragma once

#include <QString>
#include <QStringList>

namespace ruziv::shell {

struct CommandLine {
    enum Action { Run, Help, Version, Refused };
    Action action = Run;
    QString path;    // Run: the case to open ("" for none)
    QString refused; // Refused: the option not known
};

// The arguments after the program's name (Qt's own options already taken out).
CommandLine ParseCommandLine(const QStringList &arguments);
// An option Qt itself takes (-platform, -style, --style, …): left to the application object.
bool IsQtOption(const QString &argument);

// What --help prints: the usage lines, what the program does, its options.
QString ProgramHelp();
// What --version prints.
QString ProgramVersion();
// The message for an option not known, with the hint to --help.
QString RefusedOptionMessage(const QString &option);

// Prints the help or the version for those actions (to standard output) or the refusal (to
// standard error); the exit status (0, or 2 for a refused option), -1 for Run.
int AnswerWithoutWindow(const CommandLine &line);

} // namespace ruziv::shell
