// The commands of ruziv-cli. Each takes the arguments after its name and returns the exit status:
// 0 success, 1 refused by the checks or not calculated, 2 usage or file errors.
#pragma once

#include <QStringList>

namespace ruziv::cli {

enum ExitStatus : int { ExitOk = 0, ExitRefused = 1, ExitUsage = 2 };

struct Command {
    const char *name;
    const char *usage;
    int (*run)(const QStringList &args);
    bool hidden = false;   // developer commands stay out of the usage text
    bool needsGui = false; // renders pages: runs with a (offscreen) GUI application
};

// The hidden developer command that renders a file of mark-up lines to PDF.
int RunMarkup(const QStringList &args);

// Prints a message to stderr with "|" shown as a line break.
void PrintError(const QString &text);

} // namespace ruziv::cli
