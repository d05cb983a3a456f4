// The table of ruziv-cli's commands: name, operands and options of each.
#include "commands.h"

#include "clisink.h"
#include "clitexts.h"

namespace ruziv::cli {

// Built once, on the first call, as a function-local static and returned by reference, so the
// pointers FindCommand hands out stay valid for the rest of the run. The order of the entries is
// the order of Usage and Help.
const std::vector<CommandSpec> &CommandTable()
{
    // The two numbers after the operand text pair up with it: 2 and 2 for convert's "IN OUT", 1
    // and 1 for a single "CASE", 1 and -1 for "CASE...". Only export, report and markup give the
    // two trailing flags. --set is the only option with a fourth value, true; its help text says
    // it may be given several times.
    static const std::vector<CommandSpec> table = {
        {"calc",
         "CASE...",
         1,
         -1,
         {{"--json", "OUT"},
          {"--json-dir", "DIR"},
          {"--csv", "OUT"},
          {"--save"},
          {"--force"},
          {"--break-lock"}}},
        {"check", "CASE...", 1, -1, {{"--json"}}},
        {"convert", "IN OUT", 2, 2, {{"--break-lock"}}},
        {"sweep",
         "CASE",
         1,
         1,
         {{"--set", "TABLE.COLUMN=VALUES", Need::Required, true},
          {"--csv", "OUT", Need::OneOf},
          {"--xlsx", "OUT", Need::OneOf},
          {"--jobs", "N"}}},
        {"export",
         "CASE",
         1,
         1,
         {{"--csv", "OUT", Need::OneOf},
          {"--xlsx", "OUT", Need::OneOf},
          {"--swmm", "OUT.inp", Need::OneOf},
          {"--swmm-id", "NAME"},
          {"--force"}},
         false,
         true},
        {"report",
         "CASE",
         1,
         1,
         {{"--pdf", "OUT", Need::OneOf}, {"--docx", "OUT", Need::OneOf}, {"--force"}},
         false,
         true},
        {"markup",
         "IN.txt",
         1,
         1,
         {{"--pdf", "OUT.pdf", Need::Required},
          {"--title", "TEXT"},
          {"--mono"},
          {"--format", "FORMAT"},
          {"--start", "N"}},
         true,
         true},
    };
    return table;
}

const CommandSpec *FindCommand(const QString &name)
{
    // A linear, case-sensitive search of the short table. "calc" finds the first entry, while
    // "Calc" or "" returns nullptr. The pointer refers into the static table, not to a copy.
    for (const CommandSpec &c : CommandTable())
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

bool NeedsPaperModule(const CommandSpec &spec, const QStringList &args)
{
    // Works on the raw strings before parsing, so sweep counts only when the exact word "--xlsx"
    // is one of them. Any command with the paper flag always needs the module, whatever its
    // arguments.
    return spec.paper ||
           (qstrcmp(spec.name, "sweep") == 0 && args.contains(QStringLiteral("--xlsx")));
}

int Usage()
{
    // Hidden commands are left out of this short usage. Help skips them the same way.
    QString text = clitext::UsageHeading() + QLatin1Char('\n');
    for (const CommandSpec &c : CommandTable())
        if (!c.hidden)
            text += QStringLiteral("  ruziv-cli %1\n").arg(UsageLine(c));
    // Usage goes to stderr and returns ExitUsage, so an argument error can end with "return
    // Usage();".
    PrintText(stderr, text);
    return ExitUsage;
}

int Dispatch(const CommandSpec &spec, const QStringList &args, CommandRun run)
{
    // When parsing fails, run is never called and the status is ExitUsage. The same spec goes to
    // run, so a body can read its own table entry.
    const std::optional<Arguments> parsed = ParseArguments(spec, args);
    return parsed ? run(spec, *parsed) : ExitUsage;
}

int RunNamed(const QStringList &args, std::initializer_list<CommandEntry> entries)
{
    // With no arguments at all, only the usage is printed, without an unknown-command message.
    if (args.isEmpty())
        return Usage();
    // A name must be both in the table and among entries. A command in the table but not passed in
    // entries (such as a paper command when only the core ones are given) falls through to the
    // unknown-command message, just like a misspelt name. args.mid(1) drops the command name
    // before parsing.
    if (const CommandSpec *spec = FindCommand(args[0]))
        for (const CommandEntry &e : entries)
            if (qstrcmp(e.name, spec->name) == 0)
                return Dispatch(*spec, args.mid(1), e.run);
    PrintError(clitext::UnknownCommand(args[0]));
    return Usage();
}

} // namespace ruziv::cli
