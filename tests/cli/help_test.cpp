// ruziv-cli's help, manual pages and bash completion, all made from the command table: --help and
// -h (alone or after a command) print a line for every command and option and exit 0, the usage
// errors keep exit status 2, every command and option has its text in both languages, the manual
// pages name them all, and the completion offers commands, options and sweep's table.column names.
#include "clirun.h"

#include "cli/commands.h"
#include "cli/helptexts.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ruziv::cli;

namespace {

// Reads the whole file as UTF-8. A file that cannot be opened gives an empty string, and the
// manual-page test stops on that with ASSERT_FALSE(man.isEmpty()).
QString Text(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The line of out that starts (after blanks) with what.
QString LineOf(const QString &out, const QString &what)
{
    // Each line is trimmed before the comparison, so indentation in the help does not matter. The
    // first matching line wins and is returned trimmed. With no match the result is an empty
    // string, which callers test with isEmpty.
    for (const QString &line : out.split(QLatin1Char('\n')))
        if (line.trimmed().startsWith(what))
            return line.trimmed();
    return {};
}

} // namespace

// Hidden commands are skipped. Every other command, and each of its options, must have an entry,
// and neither its ja nor its en string may be empty. The ASSERTs stop the test before a null entry
// would be dereferenced.
TEST(CliHelp, EveryCommandAndOptionHasItsTextInBothLanguages)
{
    for (const CommandSpec &c : CommandTable()) {
        if (c.hidden)
            continue;
        const Said *said = CommandSaid(c.name);
        ASSERT_TRUE(said) << c.name;
        // Dereferencing gives the first character, so an empty string, whose first character is
        // the terminator, fails here.
        EXPECT_TRUE(*said->ja && *said->en) << c.name;
        for (const OptionSpec &o : c.options) {
            const Said *os = OptionSaid(c.name, o.name);
            ASSERT_TRUE(os) << c.name << " " << o.name;
            EXPECT_TRUE(*os->ja && *os->en) << c.name << " " << o.name;
        }
    }
}

// Every output is checked against the Japanese texts, with standard error empty and status 0, for
// both spellings of the flag.
TEST(CliHelp, HelpPrintsALinePerCommandAndOptionAndExitsZero)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath(QStringLiteral("cfg"));
    for (const char *flag : {"--help", "-h"}) {
        const CliRun r = Cli({QLatin1String(flag)}, cfg);
        EXPECT_EQ(r.status, 0) << flag;
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("使い方: ruziv-cli COMMAND [ARGS]")));
        for (const CommandSpec &c : CommandTable()) {
            // This is a plain substring check: a hidden command's name must not appear anywhere in
            // the help, not even inside another word.
            if (c.hidden) {
                EXPECT_FALSE(r.out.contains(QLatin1String(c.name))) << c.name;
                continue;
            }
            // Each visible command must appear as its whole usage line, prefixed by the program
            // name, together with its Japanese description.
            EXPECT_TRUE(r.out.contains(QStringLiteral("ruziv-cli ") + UsageLine(c))) << c.name;
            EXPECT_TRUE(r.out.contains(CommandSaid(c.name)->in(Language::Japanese))) << c.name;
        }
        // Only the end of the --version line is compared, so the padding between the option and
        // its text may change.
        EXPECT_TRUE(LineOf(r.out, QStringLiteral("--version"))
                        .endsWith(QStringLiteral("版を表示します。")));
        EXPECT_TRUE(r.out.contains(QStringLiteral("終了状態: 0 成功")));
    }
    // after a command: that command's usage and a line per option, whatever else is given
    for (const CommandSpec &c : CommandTable()) {
        if (c.hidden)
            continue;
        // An input file that does not exist comes before --help. Status 0 and the command's usage
        // therefore show that --help is handled before the arguments are checked.
        const CliRun r = Cli(
            {QLatin1String(c.name), QStringLiteral("no-such.skd"), QStringLiteral("--help")}, cfg);
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("使い方: ruziv-cli ") + UsageLine(c)))
            << c.name;
        // Each option's line is cut at runs of two blanks and the last piece must equal its
        // Japanese text. The description must therefore be set off by at least two blanks and
        // contain no double blank itself.
        for (const OptionSpec &o : c.options)
            EXPECT_EQ(LineOf(r.out, OptionText(o)).section(QStringLiteral("  "), -1).trimmed(),
                      OptionSaid(c.name, o.name)->in(Language::Japanese))
                << c.name << " " << o.name << "\n"
                << r.out.toStdString();
        // Every command's own help also lists the help option in both spellings.
        EXPECT_FALSE(LineOf(r.out, QStringLiteral("-h, --help")).isEmpty());
    }
    // the usage errors stay what they were
    const CliRun alone = Cli({}, cfg);
    EXPECT_EQ(alone.status, 2);
    EXPECT_TRUE(alone.out.isEmpty());
    // A word close to --help is not taken as help: it is an unknown command, exit 2, and the
    // message names the word.
    const CliRun unknown = Cli({QStringLiteral("--helps")}, cfg);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.startsWith(QStringLiteral("不明なコマンドです: --helps\n")));
    // An unknown option after a command is refused the same way, with its own message.
    const CliRun option =
        Cli({QStringLiteral("calc"), QStringLiteral("a.skd"), QStringLiteral("--hlp")}, cfg);
    EXPECT_EQ(option.status, 2);
    EXPECT_TRUE(option.err.startsWith(QStringLiteral("不明なオプションです: --hlp\n")));
    const CliRun version = Cli({QStringLiteral("--version")}, cfg);
    EXPECT_EQ(version.status, 0);
    // RUZIV_VERSION is pasted into the literal, so the output must be exactly this one line.
    EXPECT_EQ(version.out, QStringLiteral("ruziv-cli " RUZIV_VERSION "\n"));
}

TEST(CliHelp, TheManualPagesNameEveryCommandAndOption)
{
    // The English page is checked against the English texts and the Japanese page against the
    // Japanese ones.
    for (const auto &[page, language] : {std::pair{"/man1/ruziv-cli.1", Language::English},
                                         std::pair{"/ja/man1/ruziv-cli.1", Language::Japanese}}) {
        const QString man = Text(QStringLiteral(RUZIV_MAN_DIR) + QLatin1String(page));
        ASSERT_FALSE(man.isEmpty()) << page;
        // The header must carry the release date and then the version, in exactly this form.
        EXPECT_TRUE(man.startsWith(QStringLiteral(".TH RUZIV-CLI 1 \"" RUZIV_RELEASE_DATE
                                                  "\" \"ruziv " RUZIV_VERSION "\"")));
        // roff writes a minus sign as \-
        const auto roff = [](QString s) {
            return s.replace(QLatin1Char('-'), QStringLiteral("\\-"));
        };
        for (const CommandSpec &c : CommandTable()) {
            if (c.hidden)
                continue;
            // Every hyphen in usage lines and texts is escaped before the search, so a page with
            // an unescaped hyphen fails here.
            EXPECT_TRUE(man.contains(roff(UsageLine(c)))) << page << " " << c.name;
            EXPECT_TRUE(man.contains(roff(CommandSaid(c.name)->in(language)))) << c.name;
            for (const OptionSpec &o : c.options)
                EXPECT_TRUE(man.contains(roff(OptionSaid(c.name, o.name)->in(language))))
                    << page << " " << c.name << " " << o.name;
        }
    }
    // The pages of the main program must refer to ruziv-cli with .BR and name every program
    // option, escaped in the same way.
    for (const char *page : {"/man1/ruziv.1", "/ja/man1/ruziv.1"}) {
        const QString man = Text(QStringLiteral(RUZIV_MAN_DIR) + QLatin1String(page));
        EXPECT_TRUE(man.contains(QStringLiteral(".BR ruziv\\-cli (1)"))) << page;
        EXPECT_TRUE(man.startsWith(QStringLiteral(".TH RUZIV 1 \"" RUZIV_RELEASE_DATE "\"")))
            << page;
        for (const CommonOption &o : ProgramOptions())
            EXPECT_TRUE(man.contains(
                QString::fromLatin1(o.names).replace(QLatin1Char('-'), QStringLiteral("\\-"))))
                << page << " " << o.names;
    }
    // man sets all four at 80 columns without a complaint, the Japanese ones too
    if (QFile::exists(QStringLiteral("/usr/bin/man"))) {
        // This part runs only where /usr/bin/man exists; elsewhere it is passed over without a
        // failure or a skip.
        for (const char *page :
             {"/man1/ruziv-cli.1", "/man1/ruziv.1", "/ja/man1/ruziv-cli.1", "/ja/man1/ruziv.1"}) {
            QProcess man;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // A fixed width and UTF-8 locale make the formatting repeatable. --warnings sends
            // formatter warnings to standard error, which must stay empty. -l reads the given file
            // rather than searching the manual path.
            env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
            env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
            man.setProcessEnvironment(env);
            man.start(QStringLiteral("/usr/bin/man"),
                      {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                       QStringLiteral("-l"), QStringLiteral(RUZIV_MAN_DIR) + QLatin1String(page)});
            // A formatting run that takes over a minute ends the test.
            ASSERT_TRUE(man.waitForFinished(60000));
            EXPECT_EQ(man.exitCode(), 0) << page;
            EXPECT_EQ(QString::fromUtf8(man.readAllStandardError()), QString()) << page;
            const QString out = QString::fromUtf8(man.readAllStandardOutput());
            if (QString::fromLatin1(page).endsWith(QLatin1String("ruziv-cli.1"))) {
                // In the formatted page, the \- escapes must come out as plain hyphens in the
                // option's synopsis.
                EXPECT_TRUE(out.contains(QStringLiteral("--json-dir DIR"))) << page;
            }
        }
    }
}

// The completion function run with stand-ins for bash-completion's helpers.
QStringList Complete(const QStringList &words)
{
    // _init_completion fills words, cword, cur and prev from COMP_WORDS. _filedir replies FILES
    // followed by its argument, so a test can see which filter was asked for, and compopt does
    // nothing. The script sources the file in $1, exiting 3 if that fails. It takes the remaining
    // arguments as COMP_WORDS with the cursor on the last one, runs _ruziv_cli and prints one
    // reply per line.
    const QString script =
        QStringLiteral("_init_completion() { words=(\"${COMP_WORDS[@]}\"); cword=$COMP_CWORD;"
                       " cur=${COMP_WORDS[COMP_CWORD]}; prev=${COMP_WORDS[COMP_CWORD-1]}; }\n"
                       "_filedir() { COMPREPLY=(FILES$1); }\ncompopt() { :; }\n"
                       "source \"$1\" || exit 3\n"
                       "shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                       "_ruziv_cli; printf '%s\\n' \"${COMPREPLY[@]}\"\n");
    QProcess bash;
    // After -c and the script, "bash" becomes $0 and the completion file becomes $1, so the words
    // start at $2.
    bash.start(QStringLiteral("bash"),
               QStringList{QStringLiteral("-c"), script, QStringLiteral("bash"),
                           QStringLiteral(RUZIV_COMPLETION_FILE)} +
                   words);
    // EXPECT instead of ASSERT, because this helper returns a value. After a failure it still
    // returns whatever was printed.
    EXPECT_TRUE(bash.waitForFinished(30000));
    EXPECT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
    // Empty parts are dropped, so an empty reply gives an empty list.
    return QString::fromUtf8(bash.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(CliHelp, TheCompletionOffersCommandsOptionsFilesAndColumns)
{
    // "s" must complete to sweep and nothing else.
    EXPECT_EQ(Complete({QStringLiteral("ruziv-cli"), QStringLiteral("s")}),
              (QStringList{QStringLiteral("sweep")}));
    EXPECT_TRUE(
        Complete({QStringLiteral("ruziv-cli"), QString()}).contains(QStringLiteral("--help")));
    EXPECT_EQ(Complete({QStringLiteral("ruziv-cli"), QStringLiteral("calc"),
                        QStringLiteral("a.skd"), QStringLiteral("--js")}),
              (QStringList{QStringLiteral("--json"), QStringLiteral("--json-dir")}));
    // A command's first argument asks _filedir for case or JSON files.
    EXPECT_EQ(Complete({QStringLiteral("ruziv-cli"), QStringLiteral("calc"), QString()}),
              (QStringList{QStringLiteral("FILES@(skd|json)")}));
    // After --json-dir, _filedir is asked for folders with -d.
    EXPECT_EQ(Complete({QStringLiteral("ruziv-cli"), QStringLiteral("calc"),
                        QStringLiteral("a.skd"), QStringLiteral("--json-dir"), QString()}),
              (QStringList{QStringLiteral("FILES-d")}));
    // A partial table.column after --set completes to the full name with "=" appended, ready for a
    // value.
    const QStringList columns =
        Complete({QStringLiteral("ruziv-cli"), QStringLiteral("sweep"), QStringLiteral("a.skd"),
                  QStringLiteral("--set"), QStringLiteral("池諸元データ.Do")});
    EXPECT_TRUE(columns.contains(QStringLiteral("池諸元データ.Dorf=")))
        << columns.join(QLatin1Char(' ')).toStdString();
    // only the case's hydraulic and design inputs: no version, margin or font size
    for (const char *other :
         {"制御データ.V", "オプション設定.PR", "オプション設定.PNF", "池諸元データ.Kj"})
        EXPECT_TRUE(
            Complete({QStringLiteral("ruziv-cli"), QStringLiteral("sweep"), QStringLiteral("a.skd"),
                      QStringLiteral("--set"), QString::fromUtf8(other)})
                .isEmpty())
            << other;
    // A table name ending in a dot lists that table's columns.
    EXPECT_TRUE(
        Complete({QStringLiteral("ruziv-cli"), QStringLiteral("sweep"), QStringLiteral("a.skd"),
                  QStringLiteral("--set"), QStringLiteral("池形状データ.")})
            .contains(QStringLiteral("池形状データ.AskdScale=")));
    // --jobs takes a number, so nothing is offered after it.
    EXPECT_TRUE(Complete({QStringLiteral("ruziv-cli"), QStringLiteral("sweep"),
                          QStringLiteral("a.skd"), QStringLiteral("--jobs"), QString()})
                    .isEmpty());
}
