// Writes the manual pages ruziv(1) and ruziv-cli(1) in English and Japanese and the bash
// completion of ruziv-cli at build time, from the command table and the help texts that
// --help prints, so that the three cannot say different things.
//   ruziv-makemanpages VERSION DATE MAN_DIR COMPLETION_FILE
// MAN_DIR gets man1/ruziv.1, man1/ruziv-cli.1, ja/man1/ruziv.1 and ja/man1/ruziv-cli.1.
#include "app/calc/sweepvariables.h"
#include "commands.h"
#include "helptexts.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

using namespace ruziv;
using namespace ruziv::cli;

// Text safe in roff: backslashes, minus signs, and a dot or quote at a line's start.
QString Roff(const QString &text)
{
    // Backslashes become \e first, so the backslashes that the next step adds for minus signs are
    // not escaped again; in the other order "-" would end as "\e-". Example: "a\b-c" becomes
    // "a\eb\-c".
    QString out = text;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    out.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    // Roff reads a line that starts with a dot or a quote as a request. The zero-width \& put in
    // front makes it text, so ".x" becomes "\&.x". The check runs per line, after the splitting,
    // because a request can only begin a line.
    QStringList lines = out.split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.startsWith(QLatin1Char('.')) || l.startsWith(QLatin1Char('\'')))
            l.prepend(QStringLiteral("\\&"));
    return lines.join(QLatin1Char('\n'));
}

// Paragraphs separated by blank lines; a paragraph of lines indented by two blanks is an
// example, kept as typed.
QString RoffParagraphs(const QString &text)
{
    QString out;
    bool first = true;
    // Paragraphs are split at blank lines. Each paragraph after the first is opened with .PP, and
    // the first follows its heading directly. A paragraph starting with two blanks is set unfilled
    // inside an indented block (.RS/.nf … .fi/.RE), so its lines break where typed; its leading
    // two blanks are dropped.
    for (const QString &p : text.split(QStringLiteral("\n\n"))) {
        if (!first)
            out += QStringLiteral(".PP\n");
        first = false;
        if (p.startsWith(QStringLiteral("  ")))
            out += QStringLiteral(".RS\n.nf\n") + Roff(p.mid(2)) + QStringLiteral("\n.fi\n.RE\n");
        else
            out += Roff(p) + QLatin1Char('\n');
    }
    return out;
}

QString Heading(const Said &said, Language l)
{
    // The heading is quoted so that a heading of several words stays one argument of .SH.
    return QStringLiteral(".SH \"") + Roff(said.in(l)) + QStringLiteral("\"\n");
}

// The version's date (YYYY-MM-DD) in the page's head.
QString &PageDate()
{
    // main sets this once from its DATE argument before any page is made. PageHead reads it for
    // every page, so all pages of one run carry the same date.
    static QString date;
    return date;
}

QString PageHead(const ManualPage &page, const QString &version, Language l)
{
    // .TH gets the upper-cased name, section 1, the date, the source "ruziv VERSION" and the
    // manual's title in the page's language.
    QString out = QStringLiteral(".TH %1 1 \"%2\" \"ruziv %3\" \"%4\"\n")
                      .arg(QString::fromLatin1(page.name).toUpper(), PageDate(), version,
                           l == Language::Japanese ? QStringLiteral("ユーザーコマンド")
                                                   : QStringLiteral("User Commands"));
    // Japanese has no blanks to widen between words: its lines are set ragged-right
    if (l == Language::Japanese)
        out += QStringLiteral(".ad l\n");
    // The NAME line has the form "name \- summary". The name goes through Roff too, so "ruziv-cli"
    // is written "ruziv\-cli".
    out += Heading(NameHeading(), l) + Roff(QString::fromLatin1(page.name)) +
           QStringLiteral(" \\- ") + Roff(page.summary.in(l)) + QLatin1Char('\n');
    // The synopsis is set unfilled between .nf and .fi, so each Said of page.synopsis stays on its
    // own line.
    out += Heading(SynopsisHeading(), l) + QStringLiteral(".nf\n");
    for (const Said &line : page.synopsis)
        out += Roff(line.in(l)) + QLatin1Char('\n');
    out += QStringLiteral(".fi\n") + Heading(DescriptionHeading(), l) +
           RoffParagraphs(page.description.in(l));
    return out;
}

QString PageTail(const ManualPage &page, const char *other, Language l)
{
    QString out;
    for (const ManualSection &s : page.sections)
        out += Heading(s.heading, l) + RoffParagraphs(s.body.in(l));
    // .BR sets its first argument bold and its second roman with nothing between them, so the line
    // reads "ruziv-cli(1)". CliPage names "ruziv" here and ProgramPage names "ruziv-cli", so each
    // page points to the other.
    return out + Heading(SeeAlsoHeading(), l) +
           QStringLiteral(".BR %1 (1)\n").arg(Roff(QLatin1String(other)));
}

QString CliPage(const QString &version, Language l)
{
    const ManualPage &page = CliManual();
    QString out = PageHead(page, version, l) + Heading(CommandsHeading(), l);
    // Commands marked hidden are left out here, as in the completion, so a hidden command appears
    // in neither. Each command is a tagged paragraph (.TP) with its usage line in bold. When the
    // text table has nothing for a command, only its usage line stands.
    for (const CommandSpec &c : CommandTable()) {
        if (c.hidden)
            continue;
        out += QStringLiteral(".TP\n.B \"") + Roff(UsageLine(c)) + QStringLiteral("\"\n");
        if (const Said *said = CommandSaid(c.name))
            out += Roff(said->in(l)) + QLatin1Char('\n');
        // A command without options gets no .RS/.RE pair. For the others, each option is a tagged
        // paragraph nested and indented under the command.
        if (c.options.empty())
            continue;
        out += QStringLiteral(".RS\n");
        for (const OptionSpec &o : c.options) {
            out += QStringLiteral(".TP\n.B \"") + Roff(OptionText(o)) + QStringLiteral("\"\n");
            if (const Said *said = OptionSaid(c.name, o.name))
                out += Roff(said->in(l)) + QLatin1Char('\n');
        }
        out += QStringLiteral(".RE\n");
    }
    // The common options follow the commands under their own heading. Names such as "-h, --help"
    // are written as one bold tag.
    out += Heading(CommonOptionsHeading(), l);
    for (const CommonOption &o : CommonOptions())
        out += QStringLiteral(".TP\n.B \"") + Roff(QString::fromLatin1(o.names)) +
               QStringLiteral("\"\n") + Roff(o.said.in(l)) + QLatin1Char('\n');
    return out + PageTail(page, "ruziv", l);
}

QString ProgramPage(const QString &version, Language l)
{
    // This page has an options list in place of the commands: the options of ruziv, not those of
    // ruziv-cli.
    QString out = PageHead(ProgramManual(), version, l) + Heading(OptionsHeading(), l);
    for (const CommonOption &o : ProgramOptions())
        out += QStringLiteral(".TP\n.B \"") + Roff(QString::fromLatin1(o.names)) +
               QStringLiteral("\"\n") + Roff(o.said.in(l)) + QLatin1Char('\n');
    return out + PageTail(ProgramManual(), "ruziv-cli", l);
}

// The completion of an option's value, by the kind its value name says.
QString ValueCompletion(const char *value)
{
    // The completion is chosen by the value's name. "DIR" exactly gives directories, and a name
    // starting with OUT or IN gives files. A name starting with TABLE.COLUMN gives the sweep
    // variables from $columns with no blank after them, so the value can be typed after the "=".
    // Anything else gives ":", the shell's no-op, so the case arm stays valid and offers nothing.
    const QString v = QString::fromLatin1(value);
    if (v == QLatin1String("DIR"))
        return QStringLiteral("_filedir -d");
    if (v.startsWith(QLatin1String("OUT")) || v.startsWith(QLatin1String("IN")))
        return QStringLiteral("_filedir");
    if (v.startsWith(QLatin1String("TABLE.COLUMN")))
        return QStringLiteral(
            "COMPREPLY=($(compgen -W \"$columns\" -- \"$cur\")); compopt -o nospace");
    return QStringLiteral(":"); // a number or a text: nothing to offer
}

// The variables of a sweep (the case's hydraulic and design inputs): what sweep's --set accepts.
QString SweepColumns()
{
    QStringList words;
    // Each name is followed by "=", so completing a sweep variable stops where its value begins.
    // The _init_completion -n = in Completion keeps "=" inside the current word.
    for (const SweepVariable &v : SweepVariables())
        words << v.name() + QLatin1Char('=');
    return words.join(QLatin1Char(' '));
}

QString Completion()
{
    // Common option names are split at ", ", so "-h, --help" offers both "-h" and "--help" as the
    // first word.
    QStringList commands, common;
    for (const CommandSpec &c : CommandTable())
        if (!c.hidden)
            commands << QString::fromLatin1(c.name);
    for (const CommonOption &o : CommonOptions())
        common << QString::fromLatin1(o.names).split(QStringLiteral(", "));
    // The first word completes among the visible commands and the common options. From the second
    // word on, the case on ${words[1]} picks the command's arm. The .arg fills %1 with the sweep
    // variables, %2 with the commands and %3 with the common options.
    QString out =
        QStringLiteral(
            "# bash completion of ruziv-cli: commands, their options, files, and the\n"
            "# variables (table.column) of sweep --set. Made from ruziv-cli's command table.\n"
            "_ruziv_cli()\n{\n"
            "    local cur prev words cword\n"
            "    _init_completion -n = || return\n"
            "    local columns=\"%1\"\n"
            "    if ((cword == 1)); then\n"
            "        COMPREPLY=($(compgen -W \"%2 %3\" -- \"$cur\"))\n"
            "        return\n"
            "    fi\n"
            "    case ${words[1]} in\n")
            .arg(SweepColumns(), commands.join(QLatin1Char(' ')), common.join(QLatin1Char(' ')));
    for (const CommandSpec &c : CommandTable()) {
        if (c.hidden)
            continue;
        // --help is offered for every command, ahead of the command's own options.
        QStringList options{QStringLiteral("--help")};
        QString values;
        for (const OptionSpec &o : c.options) {
            options << QString::fromLatin1(o.name);
            // An option that takes a value gets an arm in a case on $prev, so the word after, say,
            // "--pdf" completes by the ValueCompletion of its value name. Options without a value
            // get no arm.
            if (o.value)
                values += QStringLiteral("                %1) %2; return ;;\n")
                              .arg(QLatin1String(o.name), ValueCompletion(o.value));
        }
        // Commands whose operands start with CASE complete only files ending in .skd or .json; the
        // others complete any file.
        const bool cases = QString::fromLatin1(c.operands).startsWith(QLatin1String("CASE"));
        out += QStringLiteral("        %1)\n").arg(QLatin1String(c.name));
        if (!values.isEmpty())
            out += QStringLiteral("            case $prev in\n") + values +
                   QStringLiteral("            esac\n");
        // A word starting with "-" completes among the options; any other word falls through to
        // the file completion chosen above.
        out +=
            QStringLiteral("            if [[ $cur == -* ]]; then\n"
                           "                COMPREPLY=($(compgen -W \"%1\" -- \"$cur\"))\n"
                           "                return\n"
                           "            fi\n"
                           "            %2\n"
                           "            ;;\n")
                .arg(options.join(QLatin1Char(' ')),
                     cases ? QStringLiteral("_filedir '@(skd|json)'") : QStringLiteral("_filedir"));
    }
    // The "&&" registers the function only when its definition succeeded.
    return out + QStringLiteral("    esac\n} &&\n    complete -F _ruziv_cli ruziv-cli\n");
}

bool Write(const QString &path, const QString &text)
{
    // The folders are made first, so man1/ and ja/man1/ need not exist beforehand. The text is
    // written as UTF-8 because of the Japanese pages. The result is false when opening, writing or
    // flushing fails.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0 &&
           f.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    // Exactly four arguments are needed; otherwise the usage goes to standard error and the exit
    // status is 2.
    if (argc != 5) {
        std::fprintf(stderr, "usage: ruziv-makemanpages VERSION DATE MAN_DIR COMPLETION_FILE\n");
        return 2;
    }
    const QString version = QString::fromLocal8Bit(argv[1]);
    // PageDate is set before the pages are made, because PageHead reads it.
    PageDate() = QString::fromLocal8Bit(argv[2]);
    const QDir man(QString::fromLocal8Bit(argv[3]));
    bool ok = true;
    // English pages go to man1/ and Japanese pages to ja/man1/ under MAN_DIR. Because of the "&&",
    // the first failed write stops every later one, the completion included.
    for (const auto &[folder, l] :
         {std::pair{"man1/", Language::English}, std::pair{"ja/man1/", Language::Japanese}}) {
        const QString f = QLatin1String(folder);
        ok = ok && Write(man.filePath(f + QStringLiteral("ruziv-cli.1")), CliPage(version, l)) &&
             Write(man.filePath(f + QStringLiteral("ruziv.1")), ProgramPage(version, l));
    }
    ok = ok && Write(QString::fromLocal8Bit(argv[4]), Completion());
    if (!ok)
        std::fprintf(stderr, "ruziv-makemanpages: cannot write the pages\n");
    // The exit status is 1 after any failed write and 0 when all five files are written.
    return ok ? 0 : 1;
}
