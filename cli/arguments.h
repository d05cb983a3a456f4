// The argument parser of ruziv-cli: every command is described once in the command table (its
// operands and options), and the parser, the error messages and the usage text all read that.
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace ruziv::cli {

// Whether an option must be given: Optional ("[--force]"), Required ("--csv OUT") or OneOf (at
// least one of the command's OneOf options: "--pdf OUT / --docx OUT").
enum class Need { Optional, Required, OneOf };

struct OptionSpec {
    const char *name;            // "--json"
    const char *value = nullptr; // "OUT"; nullptr for a switch
    Need need = Need::Optional;
    bool repeatable = false; // may be given more than once (values collected in order)
};

struct CommandSpec {
    const char *name;
    const char *operands; // "CASE...", "IN OUT"
    int minOperands = 1;
    int maxOperands = 1; // -1: any number
    std::vector<OptionSpec> options;
    bool hidden = false; // developer commands stay out of the usage text
    bool paper = false;  // composes or writes pages: runs in the paper module
};

// What the parser found: the operands in order and each option's values ("" for a switch).
struct Arguments {
    QStringList operands;
    std::map<QString, QStringList> options;

    bool has(const char *option) const;
    QString value(const char *option) const; // the (last) value, or ""
    QStringList values(const char *option) const;
};

// "--json OUT", an option with its value.
QString OptionText(const OptionSpec &o);
// "calc CASE... [--json OUT] [--save]", the one usage line of a command.
QString UsageLine(const CommandSpec &spec);

// Parses the arguments after the command name. On an error prints the message and the usage line
// and returns nothing.
std::optional<Arguments> ParseArguments(const CommandSpec &spec, const QStringList &args);

// Prints a usage error of a command (the message, then its usage line); returns ExitUsage.
int UsageError(const CommandSpec &spec, const QString &message);

} // namespace ruziv::cli
