// The program's command line and its answers printed without a window. The texts are those of
// the manual page ruziv(1), kept with ruziv-cli's in cli/helptexts.
#include "commandline.h"

#include "cli/helptexts.h"

#include <cstdio>

namespace ruziv::shell {

using cli::Language;

CommandLine ParseCommandLine(const QStringList &arguments)
{
    // Only the first argument picks the action; an empty list keeps the line as constructed.
    CommandLine line;
    if (arguments.isEmpty())
        return line;
    const QString &first = arguments.front();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        line.action = CommandLine::Help;
    } else if (first == QLatin1String("--version")) {
        line.action = CommandLine::Version;
    } else if (first == QLatin1String("--")) {
        // Everything after "--" is the path, even text that starts with a dash: "--", "-x",
        // "a.skdd" gives "-x a.skdd".
        line.path = arguments.mid(1).join(QLatin1Char(' ')).trimmed();
    } else if (first.size() > 1 && first.startsWith(QLatin1Char('-'))) {
        line.action = CommandLine::Refused;
        line.refused = first;
    } else {
        // Arguments are joined with single spaces, so a path the shell split at its spaces is put
        // back together.
        line.path = arguments.join(QLatin1Char(' ')).trimmed();
    }
    return line;
}

bool IsQtOption(const QString &argument)
{
    static const QStringList options = {
        QStringLiteral("platform"),      QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"), QStringLiteral("plugin"),
        QStringLiteral("qmljsdebugger"), QStringLiteral("qwindowgeometry"),
        QStringLiteral("qwindowicon"),   QStringLiteral("qwindowtitle"),
        QStringLiteral("reverse"),       QStringLiteral("session"),
        QStringLiteral("style"),         QStringLiteral("stylesheet"),
        QStringLiteral("widgetcount"),   QStringLiteral("display"),
        QStringLiteral("geometry"),      QStringLiteral("name"),
        QStringLiteral("title"),         QStringLiteral("visual"),
        QStringLiteral("ncols"),         QStringLiteral("cmap"),
        QStringLiteral("nograb"),        QStringLiteral("dograb"),
        QStringLiteral("sync"),          QStringLiteral("dialogs"),
    };
    // One or two leading dashes are accepted: "--style=fusion" loses one dash, still starts with a
    // single one, and its name before '=' is "style", which is listed; "---x" keeps two dashes and
    // returns false.
    QString name = argument;
    if (name.startsWith(QLatin1String("--")))
        name.remove(0, 1);
    if (!name.startsWith(QLatin1Char('-')) || name.startsWith(QLatin1String("--")))
        return false;
    name = name.mid(1).section(QLatin1Char('='), 0, 0);
    return options.contains(name);
}

QString ProgramHelp()
{
    const cli::ManualPage &page = cli::ProgramManual();
    QString text = cli::SynopsisHeading().in(Language::Japanese) + QStringLiteral(":\n");
    for (const cli::Said &line : page.synopsis)
        text += QStringLiteral("  ") + line.in(Language::Japanese) + QLatin1Char('\n');
    text += QLatin1Char('\n') + page.description.in(Language::Japanese) + QStringLiteral("\n\n") +
            cli::OptionsHeading().in(Language::Japanese) + QStringLiteral(":\n");
    // The longest option names set the column: with names of 10 and 14 characters, every
    // description starts 16 characters after the two-space indent.
    qsizetype width = 0;
    for (const cli::CommonOption &o : cli::ProgramOptions())
        width = std::max(width, qsizetype(qstrlen(o.names)));
    for (const cli::CommonOption &o : cli::ProgramOptions())
        text += QStringLiteral("  ") + QString::fromLatin1(o.names).leftJustified(width + 2) +
                o.said.in(Language::Japanese) + QLatin1Char('\n');
    return text;
}

QString ProgramVersion()
{
    // RUZIV_VERSION must expand to a string literal for this concatenation.
    return QStringLiteral("ruziv " RUZIV_VERSION "\n");
}

QString RefusedOptionMessage(const QString &option)
{
    return QStringLiteral("ruziv: オプション %1 はありません。使い方は ruziv --help "
                          "で表示します。\n")
        .arg(option);
}

int AnswerWithoutWindow(const CommandLine &line)
{
    const auto print = [](std::FILE *stream, const QString &text) {
        // The text goes out as UTF-8 bytes and is flushed at once, so nothing waits in the
        // stream's buffer.
        const QByteArray bytes = text.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
        std::fflush(stream);
    };
    switch (line.action) {
    case CommandLine::Help:
        print(stdout, ProgramHelp());
        return 0;
    case CommandLine::Version:
        print(stdout, ProgramVersion());
        return 0;
    case CommandLine::Refused:
        print(stderr, RefusedOptionMessage(line.refused));
        // 2 marks an unknown option, and 0 a printed answer.
        return 2;
    case CommandLine::Run:
        break;
    }
    // -1, which no printed answer returns, tells the caller that the line asks for the window
    // (Run).
    return -1;
}

} // namespace ruziv::shell
