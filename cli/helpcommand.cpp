// ruziv-cli --help and COMMAND --help: the usage with one line per command and option saying what
// it does, to standard output.
#include "commands.h"

#include "clisink.h"
#include "clitexts.h"
#include "helptexts.h"

namespace ruziv::cli {

namespace {

using Rows = QList<std::pair<QString, QString>>; // an option and what it does

// "  --json OUT    text" lines, the texts in one column.
QString Aligned(const Rows &rows, const QString &indent)
{
    // The width is that of the longest option text. Every option is padded to width + 2, so all
    // descriptions start two spaces after it. For example, with "--json OUT" (10) and "--force"
    // (7), both are padded to 12.
    qsizetype width = 0;
    for (const auto &[option, said] : rows)
        width = std::max(width, option.size());
    QString text;
    for (const auto &[option, said] : rows)
        text += indent + option.leftJustified(width + 2) + said + QLatin1Char('\n');
    return text;
}

// One row per option, in the table's order. An option with no text in helptexts still gets its
// row, with an empty description.
Rows OptionRows(const CommandSpec &spec)
{
    Rows rows;
    for (const OptionSpec &o : spec.options) {
        const Said *said = OptionSaid(spec.name, o.name);
        rows.append({OptionText(o), said ? said->in(Language::Japanese) : QString()});
    }
    return rows;
}

// The options of ruziv-cli itself; after a command only the help.
Rows CommonOptionRows(bool afterCommand)
{
    // The program's own options. afterCommand keeps only the first one, which is why CommonOptions
    // must list "-h, --help" first.
    Rows rows;
    for (const CommonOption &o : CommonOptions()) {
        rows.append({QString::fromLatin1(o.names), o.said.in(Language::Japanese)});
        if (afterCommand)
            break;
    }
    return rows;
}

QString ExitStatusLine()
{
    // Takes the first section of the ruziv-cli manual, which CliManual keeps as EXIT STATUS.
    // Reordering those sections would change this line.
    const ManualSection &exit = CliManual().sections.front();
    return exit.heading.in(Language::Japanese) + QStringLiteral(": ") +
           exit.body.in(Language::Japanese) + QLatin1Char('\n');
}

} // namespace

// Any position counts: "calc a.skd --json x --help" asks for help as well.
bool AsksForHelp(const QStringList &args)
{
    for (const QString &a : args)
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return true;
    return false;
}

int Help()
{
    // The layout is the heading, the commands heading, then per visible command its usage line, an
    // optional description and its aligned options, each indented six spaces.
    QString text = clitext::UsageHeading() + QStringLiteral("\n\n") +
                   CommandsHeading().in(Language::Japanese) + QStringLiteral(":\n");
    for (const CommandSpec &c : CommandTable()) {
        if (c.hidden)
            continue;
        const Said *said = CommandSaid(c.name);
        text += QStringLiteral("  ruziv-cli %1\n").arg(UsageLine(c));
        // Commands with no description in helptexts (markup has none) get no description line.
        if (said)
            text += QStringLiteral("      ") + said->in(Language::Japanese) + QLatin1Char('\n');
        text += Aligned(OptionRows(c), QStringLiteral("      "));
    }
    // After the commands come every common option, indented two spaces, then the exit-status line.
    text += QLatin1Char('\n') + CommonOptionsHeading().in(Language::Japanese) +
            QStringLiteral(":\n") + Aligned(CommonOptionRows(false), QStringLiteral("  ")) +
            QLatin1Char('\n') + ExitStatusLine();
    // Help goes to stdout and returns ExitOk because it was asked for, unlike Usage's stderr and
    // ExitUsage.
    PrintText(stdout, text);
    return ExitOk;
}

int CommandHelp(const CommandSpec &spec)
{
    // Starts with "使い方: ruziv-cli " and the command's usage line, then its description when there
    // is one.
    QString text =
        clitext::UsagePrefix() + QStringLiteral("ruziv-cli ") + UsageLine(spec) + QLatin1Char('\n');
    if (const Said *said = CommandSaid(spec.name))
        text += said->in(Language::Japanese) + QLatin1Char('\n');
    // The command's options and the help option are joined before Aligned, so both sit in one
    // column.
    text += QLatin1Char('\n') +
            Aligned(OptionRows(spec) + CommonOptionRows(true), QStringLiteral("  ")) +
            QLatin1Char('\n') + ExitStatusLine();
    PrintText(stdout, text);
    return ExitOk;
}

} // namespace ruziv::cli
