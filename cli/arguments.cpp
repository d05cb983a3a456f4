// The argument parser of ruziv-cli.
#include "arguments.h"

#include "clisink.h"
#include "clitexts.h"
#include "commands.h"

namespace ruziv::cli {

// The key is the option exactly as typed, such as "--json". A switch counts as present because the
// parser stores an empty value for it.
bool Arguments::has(const char *option) const
{
    return options.count(QString::fromLatin1(option)) > 0;
}

// Takes the last of the collected values, so "--json a --json b" on a repeatable option gives "b".
// Gives "" both for an absent option and for a switch.
QString Arguments::value(const char *option) const
{
    const QStringList v = values(option);
    return v.isEmpty() ? QString() : v.last();
}

// The values in the order they were given, or an empty list when the option was not given.
QStringList Arguments::values(const char *option) const
{
    const auto it = options.find(QString::fromLatin1(option));
    return it == options.end() ? QStringList() : it->second;
}

namespace {

// "--csv OUT / --xlsx OUT": the options of which one must be given.
QString OneOfText(const CommandSpec &spec)
{
    // The result is empty when the command has no OneOf option. UsageLine and ParseArguments rely
    // on that to skip the group.
    QStringList parts;
    for (const OptionSpec &o : spec.options)
        if (o.need == Need::OneOf)
            parts << OptionText(o);
    return parts.join(QStringLiteral(" / "));
}

const OptionSpec *FindOption(const CommandSpec &spec, const QString &name)
{
    // Only an exact match counts: there are no abbreviations and no "--name=value" form, so
    // "--json=out.json" is reported as unknown.
    for (const OptionSpec &o : spec.options)
        if (name == QLatin1String(o.name))
            return &o;
    return nullptr;
}

} // namespace

QString OptionText(const OptionSpec &o)
{
    return o.value ? QStringLiteral("%1 %2").arg(QLatin1String(o.name), QLatin1String(o.value))
                   : QString::fromLatin1(o.name);
}

QString UsageLine(const CommandSpec &spec)
{
    // The order is the name, the operands, the OneOf group, then the Required and Optional options
    // in table order. OneOf options appear only inside the group.
    QStringList parts{QString::fromLatin1(spec.name), QString::fromLatin1(spec.operands)};
    if (const QString required = OneOfText(spec); !required.isEmpty())
        parts << required;
    for (const OptionSpec &o : spec.options) {
        const QString more = o.repeatable ? QStringLiteral("...") : QString();
        if (o.need == Need::Required)
            parts << OptionText(o) + more;
        else if (o.need == Need::Optional)
            parts << QStringLiteral("[%1]%2").arg(OptionText(o), more);
    }
    return parts.join(QLatin1Char(' '));
}

int UsageError(const CommandSpec &spec, const QString &message)
{
    PrintError(message);
    PrintError(clitext::UsagePrefix() + QStringLiteral("ruziv-cli ") + UsageLine(spec));
    return ExitUsage;
}

std::optional<Arguments> ParseArguments(const CommandSpec &spec, const QStringList &args)
{
    Arguments out;
    const QString operands = QString::fromLatin1(spec.operands);
    for (qsizetype k = 0; k < args.size(); ++k) {
        const QString &a = args[k];
        // Any word not starting with "--" is an operand, including "-" and single-dash words. A
        // bare "--" goes to FindOption and is unknown unless the table lists it.
        if (!a.startsWith(QLatin1String("--")) || a == QLatin1String("-")) {
            out.operands << a;
            continue;
        }
        const OptionSpec *o = FindOption(spec, a);
        if (!o) {
            UsageError(spec, clitext::UnknownOption(a));
            return std::nullopt;
        }
        // This is tested before the current occurrence is stored, so a non-repeatable option fails
        // on its second occurrence.
        if (out.has(o->name) && !o->repeatable) {
            UsageError(spec, clitext::OptionTwice(a));
            return std::nullopt;
        }
        QString value;
        if (o->value) {
            if (k + 1 >= args.size()) {
                UsageError(spec, clitext::OptionNeedsValue(a, QLatin1String(o->value)));
                return std::nullopt;
            }
            // The next word is taken verbatim even if it starts with "--". For example, "--json
            // --force" stores "--force" as the path and leaves the switch unset.
            value = args[++k];
        }
        // A switch stores "" so that has() sees it.
        out.options[a] << value;
    }
    // Operand counts are checked only after every word has been read, so an unknown option is
    // reported first. The "no case" text is used for commands whose operands begin with "CASE".
    if (out.operands.size() < spec.minOperands) {
        UsageError(spec, operands.startsWith(QLatin1String("CASE"))
                             ? clitext::NoCase()
                             : clitext::TooFewOperands(operands));
        return std::nullopt;
    }
    // A maxOperands of -1 lifts the upper limit.
    if (spec.maxOperands >= 0 && out.operands.size() > spec.maxOperands) {
        UsageError(spec, clitext::TooManyOperands(operands));
        return std::nullopt;
    }
    // Only the first missing Required option, in table order, is reported.
    for (const OptionSpec &o : spec.options)
        if (o.need == Need::Required && !out.has(o.name)) {
            UsageError(spec, clitext::OptionRequired(OptionText(o)));
            return std::nullopt;
        }
    // Any one of the OneOf options is enough. More than one is accepted.
    if (const QString required = OneOfText(spec); !required.isEmpty()) {
        bool any = false;
        for (const OptionSpec &o : spec.options)
            any = any || (o.need == Need::OneOf && out.has(o.name));
        if (!any) {
            UsageError(spec, clitext::OneOfRequired(required));
            return std::nullopt;
        }
    }
    return out;
}

} // namespace ruziv::cli
