// The texts of ruziv-cli's help and of the manual pages ruziv(1) and ruziv-cli(1).
#include "helptexts.h"

#include <cstring>

namespace ruziv::cli {

// ja and en are UTF-8 C strings. Language::Japanese picks ja, and any other language gets the
// English text.
QString Said::in(Language language) const
{
    return QString::fromUtf8(language == Language::Japanese ? ja : en);
}

namespace {

// A help text keyed by command name and option name, as they stand in CommandTable.
struct Entry {
    const char *command;
    // Exactly one entry per command should have a null option; CommandSaid returns the first one
    // it meets.
    const char *option; // nullptr: the command itself
    Said said;
};

// Looked up by exact string comparison, so each command and option string must match the table's
// names (for example "--json-dir", not "--json-dir DIR"). A name that differs just leaves that
// line of help empty. markup has no entries at all, so its help shows bare option texts.
const Entry Entries[] = {
    {"calc",
     nullptr,
     {"事例をチェックして計算し、最大値と滞水時間を表示します（事例が複数なら一事例一行）。",
      "Checks and calculates each case and prints its maxima and detention times (one line per "
      "case when several are given)."}},
    {"calc",
     "--json",
     {"計算結果（状態、最大値、各時刻の系列、グラフの目盛り、メッセージ）を JSON で OUT "
      "に書き出します（- は標準出力。事例が一つのとき）。",
      "Writes the outcome (state, maxima, step series, graph scales, messages) as JSON to OUT "
      "(- for standard output; one case only)."}},
    {"calc",
     "--json-dir",
     {"事例ごとの計算結果を DIR/事例名.json に書き出します（DIR がなければ作ります。その親の"
      "フォルダはあること）。",
      "Writes the outcome of each case to DIR/CASE.json (DIR is made when it does not exist; "
      "its parent must)."}},
    {"calc",
     "--csv",
     {"各時刻の系列（時刻、流入量、放流量、各オリフィス、余水吐、水深、水位、水面積、貯留量）を "
      "CSV で書き出します（事例が一つのとき）。",
      "Writes the step series (time, inflow, outflow, each orifice, spillway, depth, level, "
      "area, volume) as CSV (one case only)."}},
    {"calc",
     "--save",
     {"計算結果を事例ファイルに保存します。ほかの事例が上流の調整池として参照する事例は先に計算して"
      "保存します。",
      "Saves the results into the case file; a case named as an upstream pond by another given "
      "case is calculated and saved first."}},
    {"calc",
     "--break-lock",
     {"--save のとき、事例ファイルの横に残ったロックファイルを取り除いてから保存します（その事例を"
      "どのプログラムも開いていないことを確かめた上で使います）。",
      "With --save, removes the lock file left beside a case file before saving (use it only "
      "when no program has that case open)."}},
    {"calc",
     "--force",
     {"計算前のチェックを省きます（画面の Shift+Ctrl と同じ）。",
      "Skips the checks before the calculation (as Shift+Ctrl does in the program)."}},
    {"check",
     nullptr,
     {"計算前のチェックだけを行い、最初の誤りの項目・行・列とメッセージを表示します。",
      "Runs the checks before a calculation only and prints the first failure: field, row, "
      "column and message."}},
    {"check", "--json", {"誤りを JSON で表示します。", "Prints the failures as JSON."}},
    {"convert",
     nullptr,
     {"事例ファイル (.skd、旧 Windows 版のものも) と JSON 形式 (.json) を相互に変換します。",
      "Converts between a case file (.skd, also one of the earlier Windows version) and the "
      "JSON form (.json)."}},
    {"convert",
     "--break-lock",
     {"書き出す事例ファイルの横に残ったロックファイルを取り除いてから書き出します（その事例を"
      "どのプログラムも開いていないことを確かめた上で使います）。",
      "Removes the lock file left beside the case file to be written before writing it (use it "
      "only when no program has that case open)."}},
    {"sweep",
     nullptr,
     {"諸元を変えた案をすべての組み合わせで計算し、一案一行の CSV または Excel ブックにします"
      "（事例ファイルは書き換えません）。プログラムの「設計案の比較」と同じ計算です。",
      "Calculates every combination of changed values on copies in memory and writes one row "
      "per variant to a CSV file or a workbook (the case file is not changed). The same "
      "calculation as the program's design-variants window."}},
    {"sweep",
     "--set",
     {"変える入力値と値: 表.列=値,値,… または 表.列=開始:終了:刻み。変えられるのは事例の"
      "水理・設計の入力値（オリフィスの敷高・寸法・係数、余水吐、ポンプ、排出管、貯留管、"
      "集水面積・流出係数、許容放流量、降雨強度式の定数、一定の外部流入量、"
      "池形状データ.AskdScale = 貯水面積の倍率）です。二つ以上指定できます。",
      "The input to vary and its values: TABLE.COLUMN=A,B,... or TABLE.COLUMN=FROM:TO:STEP. "
      "The variables are the case's hydraulic and design inputs (orifice sills, sizes and "
      "coefficients, spillway, pump, discharge pipe, storage pipe, catchment area and runoff "
      "coefficient, allowable discharge, rainfall constants, a constant inflow, and "
      "池形状データ.AskdScale, a factor on the pond's areas); may be given several times."}},
    {"sweep",
     "--csv",
     {"結果の CSV（UTF-8、BOM 付き）を書き出すファイル。",
      "The CSV file of the results (UTF-8 with a byte-order mark)."}},
    {"sweep",
     "--xlsx",
     {"結果の表とグラフを Excel ブック (.xlsx) で書き出すファイル。",
      "The workbook (.xlsx) of the results with their chart."}},
    {"sweep",
     "--jobs",
     {"並行して計算する数（既定はすべての CPU コア）。",
      "How many variants are calculated at once (default: every CPU core)."}},
    {"export",
     nullptr,
     {"事例を計算し、計算結果を書き出します。", "Calculates the case and exports the results."}},
    {"export",
     "--csv",
     {"計算結果を CSV（シフト JIS）で書き出します。", "Writes the results as CSV (Shift JIS)."}},
    {"export",
     "--xlsx",
     {"計算結果とグラフを Excel ブック (.xlsx) で書き出します。",
      "Writes the results and the graphs as a workbook (.xlsx)."}},
    {"export",
     "--swmm",
     {"事例を EPA SWMM の入力ファイル (.inp) として書き出します。",
      "Writes the case as an EPA SWMM input file (.inp)."}},
    {"export",
     "--swmm-id",
     {"SWMM "
      "入力ファイルの名前（ノード、リンクなど）の頭に付ける名前です。省略すると事例ファイルの名前か"
      "ら作ります。",
      "The prefix of every name in the SWMM input file (nodes, links, ...); by default made from "
      "the case file's name."}},
    {"export",
     "--force",
     {"計算前のチェックを省きます。", "Skips the checks before the calculation."}},
    {"report",
     nullptr,
     {"事例を計算し、計算書を作ります。", "Calculates the case and composes the report."}},
    {"report",
     "--pdf",
     {"計算書を PDF（しおり付き）で書き出します。", "Writes the report as PDF (with bookmarks)."}},
    {"report",
     "--docx",
     {"計算書を Word 文書 (.docx) で書き出します。",
      "Writes the report as a Word document (.docx)."}},
    {"report",
     "--force",
     {"計算前のチェックを省きます。", "Skips the checks before the calculation."}},
};

} // namespace

// Scans only the entries with a null option. It returns nullptr when a command has no description,
// for example "markup".
const Said *CommandSaid(const char *command)
{
    for (const Entry &e : Entries)
        if (!e.option && std::strcmp(e.command, command) == 0)
            return &e.said;
    return nullptr;
}

// Both names must match. ("calc", "--force") and ("export", "--force") find their own texts, while
// ("markup", "--title") gives nullptr. The option check comes first, so strcmp never sees a null
// option.
const Said *OptionSaid(const char *command, const char *option)
{
    for (const Entry &e : Entries)
        if (e.option && std::strcmp(e.command, command) == 0 && std::strcmp(e.option, option) == 0)
            return &e.said;
    return nullptr;
}

// The order matters: CommonOptionRows(true) keeps only the first entry, so "-h, --help" must stay
// first for a command's help to show it.
const std::vector<CommonOption> &CommonOptions()
{
    static const std::vector<CommonOption> options = {
        {"-h, --help",
         {"この使い方を表示します（コマンドの後ではそのコマンドの使い方）。",
          "Prints this usage (after a command, that command's usage)."}},
        {"--version", {"版を表示します。", "Prints the version."}},
    };
    return options;
}

// The options of the ruziv program itself, not of ruziv-cli. It adds "--", which marks everything
// after it as the case file's name.
const std::vector<CommonOption> &ProgramOptions()
{
    static const std::vector<CommonOption> options = {
        {"-h, --help",
         {"この使い方を表示して終わります（画面は開きません）。",
          "Prints this usage and ends (no window is opened)."}},
        {"--version", {"版を表示して終わります。", "Prints the version and ends."}},
        {"--",
         {"これより後はすべて事例ファイルの名前です（- で始まる名前のとき）。",
          "Everything after it is the case file's name (for a name beginning with -)."}},
    };
    return options;
}

// Each heading is returned by value. Its strings are literals with static storage, so the returned
// Said stays valid after the call.
Said NameHeading()
{
    return {"名前", "NAME"};
}

Said SynopsisHeading()
{
    return {"書式", "SYNOPSIS"};
}

Said DescriptionHeading()
{
    return {"説明", "DESCRIPTION"};
}

Said CommandsHeading()
{
    return {"コマンド", "COMMANDS"};
}

// Shares the English "OPTIONS" with OptionsHeading but differs in Japanese (共通のオプション against
// オプション).
Said CommonOptionsHeading()
{
    return {"共通のオプション", "OPTIONS"};
}

Said OptionsHeading()
{
    return {"オプション", "OPTIONS"};
}

Said SeeAlsoHeading()
{
    return {"関連項目", "SEE ALSO"};
}

// The fields in order are the page name, a one-line summary, the synopsis lines, the description,
// then the sections. The sections must start with EXIT STATUS because ExitStatusLine reads
// front(). The sweep example makes 15 variants: 0.25:0.45:0.05 gives 0.25, 0.30, 0.35, 0.40 and
// 0.45 (5 values), times the 3 widths 3, 4 and 5.
const ManualPage &CliManual()
{
    static const ManualPage page = {
        "ruziv-cli",
        {"調整池・貯留管の洪水調節計算（コマンドライン）",
         "flood routing of detention ponds and storage pipes from the command line"},
        {{"ruziv-cli COMMAND [ARGS]", "ruziv-cli COMMAND [ARGS]"},
         {"ruziv-cli COMMAND --help", "ruziv-cli COMMAND --help"},
         {"ruziv-cli --help | --version", "ruziv-cli --help | --version"}},
        {"ruziv-cli は ruziv(1) の計算、チェック、計算書、エクスポートを画面なしで行います。事例は"
         "事例ファイル (.skd) でも JSON 形式 (.json) "
         "でも指定できます。メッセージはすべて標準エラーに"
         "出し、問い合わせには既定の答えを使います。",
         "ruziv-cli does the calculation, the checks, the report and the exports of ruziv(1) "
         "without a display. A case is given as a case file (.skd) or in its JSON form (.json). "
         "Every message goes to standard error; questions take their default answers. Its own "
         "texts are Japanese."},
        {
            {{"終了状態", "EXIT STATUS"},
             {"0 成功、1 チェックで拒否された、または計算が終わらなかった、2 "
              "使い方やファイルの誤り。"
              "事例を複数指定したときは最も悪い事例の値です。",
              "0 success; 1 refused by the checks or not calculated to the end; 2 usage or file "
              "errors. With several cases, the worst of them."}},
            {{"書き出し先", "OUTPUT FILES"},
             {"書き出すファイルは指定した名前のまま使います（拡張子を足しません）。- "
              "は標準出力です（convert では入力と反対の形式）。通常のファイルは横に一時ファイルを"
              "書いてから一度に置き換え、/dev/null などのデバイスや名前付きパイプにはそのまま"
              "書き込みます（置き換えません）。読み取り専用のファイル、フォルダ、ブロックデバイス"
              "には書き込みません。事例を保存する間は事例のロックを取ります。",
              "An output file is used under the name given (no extension is added); - is "
              "standard output (for convert, in the other form than the input's). A regular "
              "file is written beside itself and replaced in one step; a device such as "
              "/dev/null or a named pipe is written directly, never replaced. A read-only file, "
              "a folder or a block device is never written. A case being saved is locked for "
              "the time of the save."}},
            {{"例", "EXAMPLES"},
             {"付属の例の事例を作業用のフォルダにコピーする（下流の池は上流の池を同じフォルダで"
              "参照します）:\n\n"
              "  cp /usr/share/doc/ruziv/examples/*.skd .\n\n"
              "例の事例を計算して系列を CSV に書き出す:\n\n"
              "  ruziv-cli calc pond_two_orifices.skd --csv pond.csv\n\n"
              "下流と上流の調整池を一度に計算して保存する（上流が先）:\n\n"
              "  ruziv-cli calc pond_downstream.skd pond_two_orifices.skd --save --json-dir "
              "results\n\n"
              "オリフィスの高さと余水吐の幅を変えた 15 案:\n\n"
              "  ruziv-cli sweep pond_two_orifices.skd --set 池諸元データ.Dorf=0.25:0.45:0.05 "
              "--set 池諸元データ.YosuB=3,4,5 --csv variants.csv\n\n"
              "計算書を PDF にする:\n\n"
              "  ruziv-cli report pond_two_orifices.skd --pdf pond.pdf",
              "Copy the example cases that come with the package into a working folder (the "
              "downstream pond names the upstream one beside it):\n\n"
              "  cp /usr/share/doc/ruziv/examples/*.skd .\n\n"
              "Calculate a case and write its step series as CSV:\n\n"
              "  ruziv-cli calc pond_two_orifices.skd --csv pond.csv\n\n"
              "Calculate and save a downstream and an upstream pond at once (upstream first):\n\n"
              "  ruziv-cli calc pond_downstream.skd pond_two_orifices.skd --save --json-dir "
              "results\n\n"
              "Fifteen variants of the orifice's height and the spillway's width:\n\n"
              "  ruziv-cli sweep pond_two_orifices.skd --set 池諸元データ.Dorf=0.25:0.45:0.05 "
              "--set 池諸元データ.YosuB=3,4,5 --csv variants.csv\n\n"
              "The report as PDF:\n\n"
              "  ruziv-cli report pond_two_orifices.skd --pdf pond.pdf"}},
            {{"ファイル", "FILES"},
             {"~/.config/ruziv/ruziv.conf — 設定（XDG_CONFIG_HOME があればその下の ruziv/）。\n\n"
              "/usr/share/ruziv/blank.skdd — 事例ファイルの雛形。\n\n"
              "/usr/share/doc/ruziv/examples/ — 例の事例（事例ファイルと JSON 形式）。",
              "~/.config/ruziv/ruziv.conf — the settings (ruziv/ under XDG_CONFIG_HOME when it is "
              "set).\n\n"
              "/usr/share/ruziv/blank.skdd — the template of case files.\n\n"
              "/usr/share/doc/ruziv/examples/ — example cases (case files and their JSON "
              "form)."}},
        },
    };
    return page;
}

// Only a FILES section, so front() here would be FILES. Only CliManual's first section is read as
// the exit-status line.
const ManualPage &ProgramManual()
{
    static const ManualPage page = {
        "ruziv",
        {"調整池・貯留管の洪水調節計算", "flood routing of detention ponds and storage pipes"},
        {{"ruziv [事例]", "ruziv [CASE]"},
         {"ruziv --help | --version", "ruziv --help | --version"}},
        {"ruziv は雨水調整池や地下の貯留管の洪水調節計算を行います。集水域、計画降雨、外部からの"
         "流入、放流施設（オリフィス、余水吐、ポンプ）と池の水位・面積の表を入力すると、降雨を施設"
         "で"
         "調節した結果を計算し、最大値と滞水時間を表示し、計算書を印刷または PDF、docx、xlsx、CSV "
         "に出力します。画面、メッセージ、計算書は日本語です。\n\n"
         "事例ファイル (.skd、旧 Windows 版のものも) を引数に指定すると、それを開いて起動します。"
         "引数はすべて合わせて一つのファイル名です。使い方はヘルプメニューのマニュアルにあります。",
         "ruziv checks the hydraulics of a rainwater detention pond or a buried storage pipe. The "
         "engineer enters the catchment, the design storm, extra inflows, the outlets (orifices, "
         "spillway, pump) and the pond's stage-area table; the program routes the storm through "
         "the facility, shows the maxima and detention times, and prints the calculation report "
         "or exports it as PDF, docx, xlsx or CSV. Its windows, messages and report are Japanese."
         "\n\n"
         "Given a case file (.skd, also one of the earlier Windows version), the program opens "
         "it at start-up; all the arguments together are one file name. The manual is in the "
         "Help menu."},
        {
            {{"ファイル", "FILES"},
             {"~/.config/ruziv/ruziv.conf — 設定と最近使ったファイル（XDG_CONFIG_HOME "
              "があればその下の "
              "ruziv/）。\n\n"
              "~/.config/ruziv/blank.skdd — "
              "「現在の設定を既定値とする」とページ設定で書いた利用者の"
              "雛形。新しい事例はこれから作ります。\n\n"
              "/usr/share/ruziv/blank.skdd — 付属の雛形（利用者の雛形がないとき）。\n\n"
              "/usr/share/doc/ruziv/examples/ — 例の事例。開いて計算できます。",
              "~/.config/ruziv/ruziv.conf — the settings and the recent files (ruziv/ under "
              "XDG_CONFIG_HOME "
              "when it is set).\n\n"
              "~/.config/ruziv/blank.skdd — the user's template, written by \"現在の設定を既定値"
              "とする\" (make these the defaults) and by the page setup; new cases start from "
              "it.\n\n"
              "/usr/share/ruziv/blank.skdd — the template that comes with the program (used "
              "while the user has none).\n\n"
              "/usr/share/doc/ruziv/examples/ — example cases to open and calculate."}},
        },
    };
    return page;
}

} // namespace ruziv::cli
