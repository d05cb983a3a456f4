// The input data list (入力データ一覧): title, catchment (line or area table), concentration time,
// the rainfall formula as a fraction or radical, waveform, additional inflow (line or upstream
// table), the facility picture and the pond or pipe specification. Drives the first pages.
#include "composers_p.h"

#include "printershelt.h"

#include <cmath>

namespace ruziv::report {

namespace {

// InputListHeight starts from this count and adds only what the case prints beyond it. Table
// heights are divided by the line pitch first, so everything it adds is in lines.
constexpr double InputListLines = 13.38; // lines of the list without tables and optional lines

// The value of n in the formula: "0.0000", "0.000" for a fraction over 1, else "KesN/KesN1".
QString ExponentText(const CaseData &c)
{
    const InitialData &d = c.Initial;
    // Without the fraction option, n is printed as a decimal with four places.
    if (!c.Options.InpBunsu)
        return Fmt(d.KesN, QStringLiteral("0.0000"));
    // A denominator of exactly 1 is dropped, so n prints as a three-place decimal rather than as
    // "n/1".
    if (d.KesN1 == 1)
        return Fmt(d.KesN, QStringLiteral("0.000"));
    // Otherwise both parts are joined by a slash with no spaces between them.
    return General(d.KesN) + QStringLiteral("/") + General(d.KesN1);
}

} // namespace

// The intensity formula in mark-up: a fraction a over the denominator of the formula kind.
QString FormulaText(const CaseData &c)
{
    const InitialData &d = c.Initial;
    const QString a = Fmt(d.KesA, QStringLiteral("0.00"));
    // The sign is printed as a full-width character and the magnitude through std::abs, so a KesB
    // of -0.5 comes out as " － 0.500" with no second minus.
    const QString b = QStringLiteral(" ") +
                      (d.KesB < 0 ? QStringLiteral("－") : QStringLiteral("＋")) +
                      QStringLiteral(" ") + Fmt(std::abs(d.KesB), QStringLiteral("0.000"));
    const QString n = ExponentText(c);
    // open starts the fraction with a on top and close ends it with the unit; each formula kind
    // puts its own denominator between the two.
    const QString open = QStringLiteral("ｒ＝\\/") + a + QStringLiteral("~");
    const QString close = QStringLiteral("%/   (mm/hr)");
    switch (d.Kkou) {
    case RainfallFormula::Talbot:
        return open + QStringLiteral("ｔ") + b + close;
    case RainfallFormula::Sherman:
        // Sherman's denominator is t raised to n, using the same superscript marks as "m\U3%U".
        return open + QStringLiteral("\\_020ｔ\\U") + n + QStringLiteral("%U") + close;
    case RainfallFormula::KunoIshiguro:
        // Kuno-Ishiguro's denominator is the radical of t followed by the signed b.
        return open + QStringLiteral("\\^-08\\R1  ｔ%R") + b + close;
    case RainfallFormula::Cleveland:
        // Cleveland's denominator is t raised to n, then the signed b.
        return open + QStringLiteral("ｔ\\U") + n + QStringLiteral("%U") + b + close;
    default:
        // Any other kind, direct input among them, prints 数値入力 in place of a formula.
        return QStringLiteral("数値入力");
    }
}

void PrintAreaTable(ReportContext &x)
{
    PrinterModule &pm = x.pm;
    const InitialData &d = x.ini();
    const double spacing = x.st().lineSpacing;
    pm.PrintMarkup(QStringLiteral("流 域 面 積  \\;： \\P000"), 5, 111);
    // The count is clamped to the range 0 to MaxSubCatchments, so a negative count gives a table
    // with only the header and total rows.
    const int n = std::clamp(d.AreaCount, 0, MaxSubCatchments);
    // Row 0 is the header, rows 1 to n are the areas and row n + 1 is the total; for example, 3
    // areas make 5 rows.
    SurfaceTable &t = pm.SnikPrint0(3, n + 2, QStringLiteral("600|1500|1200"),
                                    QStringLiteral("№|面積 (ha)|流出係数"), 21);
    t.setAlign(1, 0, n + 1, 0, 7);
    t.setAlign(1, 1, n + 1, 2, 8);
    for (int k = 1; k <= n; ++k) {
        t.setText(k, 0, QString::number(k));
        t.setText(k, 1, Fmt(d.Areas[size_t(k - 1)].value(), QStringLiteral("0.000  ")));
        t.setText(k, 2, Fmt(d.FOuts[size_t(k - 1)].value(), QStringLiteral("0.00  ")));
    }
    // The total row shows the summary's TotalArea and RunoffCoef; it does not sum the rows above.
    t.setText(n + 1, 0, QStringLiteral("計"));
    t.setText(n + 1, 1, Fmt(x.s().TotalArea, QStringLiteral("0.000  ")));
    t.setText(n + 1, 2, Fmt(x.s().RunoffCoef, QStringLiteral("0.00  ")));
    pm.FinishTable(1);
    // Puts back the spacing read before the table, so the lines after it keep that spacing.
    x.st().lineSpacing = spacing;
}

void PrintUpstreamTable(ReportContext &x)
{
    PrinterModule &pm = x.pm;
    const InitialData &d = x.ini();
    PrinterSheltClass shelt;
    // The surface state is saved and restored around this table, instead of the line spacing as in
    // the area table.
    shelt.Operate(x.surface(), PrinterSheltClass::Save);
    pm.PrintMarkup(QStringLiteral("外部流入量  \\;： \\P000"), 5, 111);
    // There is no total row here, so the table has n + 1 rows.
    const int n = std::min(d.UpstreamCount(), MaxUpstreamPonds);
    SurfaceTable &t = pm.SnikPrint0(3, n + 1, QStringLiteral("600|3500|1200"),
                                    QStringLiteral("№|上流施設|{\\fs18流入時間{\\fs16 (分)}}"), 21);
    t.setAlign(1, 0, n, 0, 7);
    t.setAlign(1, 1, n, 1, 6);
    t.setAlign(1, 2, n, 2, 8);
    for (int k = 1; k <= n; ++k) {
        const UpstreamPond &u = d.UpstreamPonds[size_t(k - 1)];
        t.setText(k, 0, QString::number(k));
        t.setText(k, 1, u.UpTitle + QStringLiteral(" "));
        t.setText(k, 2, Fmt(u.RTm, QStringLiteral("  ") + TimeFormat(x.c)));
    }
    pm.FinishTable(1);
    shelt.Operate(x.surface(), PrinterSheltClass::Restore);
    // Leaves an empty line after the table, as ListLine does after a single line.
    pm.SkipLines(0);
}

// The block of lines the list needs on one page.
static double InputListHeight(ReportContext &x)
{
    const InitialData &d = x.ini();
    const double pitch = x.pm.LinePitch;
    double f = InputListLines;
    // This is the same test that selects the area table in PrintInputPages. Rows cost 280 each
    // plus 590, less the one line the table replaces; with a pitch of 280, 3 areas add (840 + 590)
    // / 280 − 1 ≈ 4.11 lines.
    if (d.AreaCount >= 2 && !x.opt().OneArea)
        f += (280.0 * d.AreaCount + 590) / pitch - 1;
    // This adds the waveform line and its empty line, which are printed only for a formula kind.
    if (d.Kkou != RainfallFormula::DirectInput)
        f += 2;
    // A constant or series inflow prints one ListLine (2 lines). An upstream table costs 280 per
    // pond plus 310, plus one line.
    if (d.InFlowKD == AdditionalInflow::Constant || d.InFlowKD == AdditionalInflow::Series)
        f += 2;
    else if (d.InFlowKD == AdditionalInflow::Upstream)
        f += (280.0 * d.UpstreamCount() + 310) / pitch + 1;
    return f;
}

// Prints one line of the list (indent 5) and the empty line after it.
static void ListLine(PrinterModule &pm, const QString &text)
{
    pm.PrintMarkup(text, 5, 111);
    pm.SkipLines(0);
}

static void PrintInflowLine(ReportContext &x)
{
    const InitialData &d = x.ini();
    // Any other inflow kind prints nothing, matching InputListHeight, which adds nothing for it.
    if (d.InFlowKD == AdditionalInflow::Constant)
        ListLine(x.pm, QStringLiteral("外部流入量　   \\;： ") +
                           Fmt(d.InFlowQ, QStringLiteral("0.0000")) +
                           QStringLiteral(" m\\U3%U/sec ･･ 常時一定流入 "));
    else if (d.InFlowKD == AdditionalInflow::Series)
        ListLine(x.pm, QStringLiteral("外部流入量　   \\;： 数値入力"));
    else if (d.InFlowKD == AdditionalInflow::Upstream)
        PrintUpstreamTable(x);
}

bool PrintInputPages(ReportContext &x)
{
    PrinterModule &pm = x.pm;
    const InitialData &d = x.ini();
    // The facility sheet comes first unless the case is a storage pipe or NPShgn is set. If it
    // returns false, the whole report ends as cancelled.
    if (!x.c.isStoragePipe() && !x.opt().NPShgn && !PrintFacilitySheet(x))
        return false;
    PrinterSheltClass shelt;
    shelt.Operate(x.surface(), PrinterSheltClass::Save);
    // --- 1.–2. the block and its heading
    pm.ReserveLines(InputListHeight(x));
    PrintHeading(x, QStringLiteral("入力データ一覧"));
    pm.SkipLines(0);
    pm.ReserveLines(0.001);
    // --- 3. the lines
    ListLine(pm, QStringLiteral("件　  　 名  \\:： ") + d.Titl);
    if (d.AreaCount == 1 || x.opt().OneArea) {
        ListLine(pm, QStringLiteral("流 域 面 積  \\;： ") +
                         Fmt(x.s().TotalArea, QStringLiteral("0.000 ha")) +
                         QStringLiteral("    流出係数：") +
                         Fmt(x.s().RunoffCoef, QStringLiteral("0.00")));
    } else {
        PrintAreaTable(x);
        // Adds the empty line after the table that ListLine would add after a single line.
        pm.SkipLines(0);
    }
    ListLine(pm, QStringLiteral("到 達 時 間 \\;： ") + Fmt(d.Qpch, TimeFormat(x.c)) +
                     QStringLiteral(" 分"));
    pm.PrintMarkup(QStringLiteral("降雨強度式   \\;： ") + FormulaText(x.c), 5, 111);
    pm.SkipLines(1);
    // The unit of t follows the TChojkn option: hours when it is set, minutes otherwise.
    ListLine(pm, QStringLiteral("\\;　ここに、ｔ：時間") +
                     (x.opt().TChojkn ? QStringLiteral("(hr)") : QStringLiteral("(min)")));
    if (d.Kkou != RainfallFormula::DirectInput) {
        static const char *const Waves[] = {"前方", "中央", "後方"}; // front, centre, rear
        // Hake is clamped to the range 1 to 3 before indexing, so an out-of-range 5 prints 後方.
        const QString wave = QString::fromUtf8(Waves[std::clamp(CodeValue(d.Hake), 1, 3) - 1]);
        ListLine(pm, QStringLiteral("計画降雨波形   \\;： ") + wave + QStringLiteral("集中型"));
    }
    PrintInflowLine(x);
    // --- 4. the picture; 5. the pond or pipe data
    PrintFacilityPicture(x);
    // A storage pipe gets the pipe specification; every other facility type gets the pond
    // specification.
    if (d.FcType == FacilityType::StoragePipe)
        PrintPipeSpec(x);
    else
        PrintPondSpec(x);
    pm.ReserveLines(0.001);
    shelt.Operate(x.surface(), PrinterSheltClass::Restore);
    pm.ReserveLines(0.001);
    return true;
}

} // namespace ruziv::report
