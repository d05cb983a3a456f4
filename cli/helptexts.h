// What ruziv and ruziv-cli do, said once in Japanese and in English: every command and option of
// the command table, the common options, the exit statuses, the files and examples. The --help
// text, the manual pages ruziv(1) and ruziv-cli(1) and the bash completion are all made from it,
// so that they cannot drift from the parser.
#pragma once

#include <QString>

#include <vector>

namespace ruziv::cli {

enum class Language { Japanese, English };

// One text in both languages.
struct Said {
    const char *ja;
    const char *en;
    QString in(Language language) const;
};

// What the command does, or nullptr when the text table has nothing for it.
const Said *CommandSaid(const char *command);
// What the command's option does, or nullptr.
const Said *OptionSaid(const char *command, const char *option);

// An option of ruziv-cli itself, given alone or after a command (--help, --version).
struct CommonOption {
    const char *names; // "-h, --help"
    Said said;
};
const std::vector<CommonOption> &CommonOptions();
// The options of the program ruziv (taken only as its first argument; the rest is the case).
const std::vector<CommonOption> &ProgramOptions();

// The headed parts of a manual page that the table of commands does not say.
struct ManualSection {
    Said heading;
    Said body; // paragraphs separated by "\n\n"; a line "  text" is an example kept as typed
};

// One line of what the program is (the manual's NAME line), the synopsis, and the sections.
struct ManualPage {
    const char *name; // "ruziv-cli"
    Said summary;
    std::vector<Said> synopsis; // a line each
    Said description;
    std::vector<ManualSection> sections;
};
const ManualPage &CliManual();
const ManualPage &ProgramManual();

// Headings of the manual pages and of the lists in the help text.
Said NameHeading();
Said SynopsisHeading();
Said DescriptionHeading();
Said CommandsHeading();
Said CommonOptionsHeading();
Said OptionsHeading();
Said SeeAlsoHeading();

} // namespace ruziv::cli
