// The one-page summary of a general pond (貯留施設の諸元): a three-column table of the facility's
// place, discharges, detention times, volumes, areas, orifices and spillway, before the input data.
#include "composers_p.h"
#include "fonts.h"

#include "app/calc/stepdiagnosis.h"

#include <cmath>

namespace ruziv::report {

namespace {

// One line of the sheet: label, value and remark fill the three columns in that order; centred
// switches the value column from alignment 6 to 7, and lines sets how tall the row must grow.
struct SheetRow {
    QString label, value, remark;
    bool centred = false;
    int lines = 1; // lines of the value (the orifice row)
};

// The unit carries mark-up (the backslash), so any cell that ends with it goes through PutCell's
// overlay path instead of plain text.
const QString M3s = QStringLiteral("m\\U3%U/sec");
constexpr double RowHeight = 600;  // twips
// With a line height of 240 twips, a row of three orifices needs 3 × 240 + 2 × 120 = 960 twips,
// which is more than 600, so that row grows to 960.
constexpr double RowPadding = 120; // twips above and below the lines of a tall row

// "hhh:mm" as " 時間 " and " 分", or "     -", after eight blanks; " 以上" after it when the
// water had not drained by the end of the calculation.
QString DetentionText(const QString &t, bool drained)
{
    // For "12:30" with drained false this gives eight blanks, then "12 時間 30 分 以上".
    const QString blanks(8, u' ');
    if (t.trimmed() == QLatin1String("-"))
        return blanks + QStringLiteral("     -");
    return blanks + QString(t).replace(u':', QStringLiteral(" 時間 ")) + QStringLiteral(" 分") +
           (drained ? QString() : QStringLiteral(" 以上"));
}

// Dorf and Borf are multiplied by 1000 to print in ㎜. A rectangular orifice shows height × width,
// and any other kind shows Borf as its diameter. With a count of zero the result is an empty
// string.
QString OrificeLines(const PondSpec &p, int count)
{
    QStringList lines;
    for (int j = 0; j < count; ++j) {
        const Orifice &o = p.Orifices[size_t(j)];
        if (o.KjOrf == OrificeKind::Rectangular)
            lines << QStringLiteral("(高) ") + General(o.Dorf * 1000) +
                         QStringLiteral(" ㎜×(幅) ") + General(o.Borf * 1000) +
                         QStringLiteral(" ㎜");
        else
            lines << QStringLiteral("(直径) ") + General(o.Borf * 1000) + QStringLiteral(" ㎜");
    }
    return lines.join(u'\n');
}

// The rows come back in print order. The external inflow, pump and spillway discharge rows appear
// only when their conditions hold, so the row count varies. PrintFacilitySheet sizes the table
// from it.
std::vector<SheetRow> SheetRows(const ReportContext &x)
{
    const CalcSummary &s = x.s();
    const InitialData &d = x.ini();
    const PondSpec &p = x.pond();
    const int shapes = p.ShapeCount();
    std::vector<SheetRow> rows;
    rows.push_back({QStringLiteral("設　　置　　場　　所"), d.Plac, {}, true});
    rows.push_back({QStringLiteral("流　　末　　河　　川"), d.Rivr, {}, true});
    rows.push_back({QStringLiteral("流　　入　　面　　積"),
                    Fmt(s.TotalArea, QStringLiteral("       ####0.000 ha")),
                    {}});
    // The rainfall intensity remark is shown only when Nkoukyd is off and the rainfall formula is
    // not direct input.
    const bool intensity = !x.opt().Nkoukyd && d.Kkou != RainfallFormula::DirectInput;
    rows.push_back({QStringLiteral("最　 大　 流　入　量"),
                    Fmt(s.MaxInflow, QStringLiteral("          #0.0000 ")) + M3s,
                    intensity ? QStringLiteral(" 降雨強度 ") + Fmt(s.I60, QStringLiteral("0")) +
                                    QStringLiteral(" mm/hr")
                              : QString()});
    rows.push_back({QStringLiteral("許　 容　 放  流  量"),
                    Fmt(d.QHry, QStringLiteral("          #0.0000 ")) + M3s,
                    {}});
    SheetRow out{QStringLiteral("最　 大   放  流  量"), {}, {}};
    // A maximum outflow at or below 1e-13 leaves both the value and the specific-discharge remark
    // blank.
    if (s.MaxOutflow > 1e-13) {
        const double a = x.opt().OneArea ? d.Area : s.TotalArea;
        out.value = Fmt(s.MaxOutflow, QStringLiteral("          #0.0000 ")) + M3s;
        // The 1e-50 added to the area keeps a zero area from dividing by zero.
        out.remark = Fmt(s.MaxOutflow / (a + 1e-50), QStringLiteral(" 比流量 0.000 ")) +
                     QStringLiteral("m\\U3%U/sec/ha");
    }
    rows.push_back(out);
    if (d.InFlowKD == AdditionalInflow::Constant)
        rows.push_back({QStringLiteral("外　 部   流  入  量"),
                        Fmt(d.InFlowQ, QStringLiteral("        ###0.0000 ")) + M3s,
                        QStringLiteral(" 常時一定流入")});
    // A TaisaiCal of zero or less marks the detention time as measured from ground level. The
    // following row repeats that remark with 〃.
    const bool noSediment = p.TaisaiCal <= 0;
    rows.push_back({QStringLiteral("滞　　水　　時　　間"), DetentionText(s.DetentionTime, s.Drained),
                    noSediment ? QStringLiteral(" グランドレベル") : QString()});
    rows.push_back({QStringLiteral("降雨終了後の滞水時間"), DetentionText(s.DetentionAfterRain, s.Drained),
                    noSediment ? QStringLiteral("       〃 ") : QString()});
    rows.push_back(
        {QStringLiteral("滞      水       量"),
         Fmt(s.MaxVolume, QStringLiteral("       #####0.000 ")) + QStringLiteral("m\\U3%U"),
         {}});
    // The pond area is taken from the last shape entry; with no shapes it prints 0.
    rows.push_back({QStringLiteral("貯　 留　 池　面　積"),
                    Fmt(shapes > 0 ? p.Askd[size_t(shapes - 1)].value() : 0.0,
                        QStringLiteral("       #####0.000 ")) +
                        QStringLiteral("m\\U2%U"),
                    {}});
    rows.push_back(
        {QStringLiteral("滞　　水　　面　　積"),
         Fmt(s.MaxArea, QStringLiteral("       #####0.000 ")) + QStringLiteral("m\\U2%U"),
         {}});
    rows.push_back({QStringLiteral("最　　大　　水　　深"),
                    Fmt(s.MaxDepth - p.HGrd + s.BaseLevel, QStringLiteral("       #####0.000 ")) +
                        QStringLiteral("m"),
                    {}});
    // When orifices are not in use the row has no text, but std::max keeps it at least one line
    // tall.
    const int orifices = x.r.OrificeInUse ? x.r.OrificeCount : 0;
    rows.push_back({QStringLiteral("オ　 リ　 フ　ィ　ス"),
                    OrificeLines(p, orifices),
                    {},
                    true,
                    std::max(1, orifices)});
    if (p.PmpFg)
        rows.push_back({QStringLiteral("ポ ン プ  放 出  量"),
                        Fmt(p.QPmp, QStringLiteral("           #0.0000 ")) + M3s,
                        {}});
    rows.push_back({QStringLiteral("余 水 吐　越 流  幅"),
                    p.YosuFg ? Fmt(p.YosuB, QStringLiteral("           #0.000 m")) : QString(),
                    {}});
    SheetRow depth{QStringLiteral("最 大　越 流　水 深"), {}, {}};
    // This inverts Q = C·B·h^1.5. For example, Q 3.6, C 1.8 and B 2 give (3.6 / 1.8 / 2)^(2/3) =
    // 1.000 m. The guards keep C and B from being zero divisors.
    if (s.MaxSpill > 0 && p.YosuFg && p.YosuC > 0 && p.YosuB > 0)
        depth.value = Fmt(std::pow(s.MaxSpill / p.YosuC / p.YosuB, 2.0 / 3.0),
                          QStringLiteral("           #0.000 m"));
    rows.push_back(depth);
    rows.push_back({QStringLiteral("余　　　裕　　　 高"), {}, {}});
    // a spillway that never spilled shows "-" under the units digit, as the graph page does
    if (x.r.SpillwayInUse)
        rows.push_back({QStringLiteral("最 大 余 水 吐 出 量"),
                        (s.MaxSpill > 0 ? Fmt(s.MaxSpill, QStringLiteral("       ####0.0000 "))
                                        : QStringLiteral("          -      ")) +
                            M3s,
                        {}});
    rows.push_back({QStringLiteral("遊　　水　　池　　高"),
                    Fmt(shapes > 0 ? p.Hskd[size_t(shapes - 1)].value() : 0.0,
                        QStringLiteral(" 　    #####0.000 m")),
                    {}});
    return rows;
}

// A cell's text, or an overlay when it carries mark-up.
void PutCell(PrinterModule &pm, int row, int col, const QString &text)
{
    // A backslash marks mark-up text, which has to be drawn as an overlay. Plain text is set
    // straight into the table cell.
    if (text.contains(u'\\'))
        pm.AddCellOverlay(row, col, text);
    else
        pm.table().setText(row, col, text);
}

// The notes under the table: the water balance, finer routing and the step-size warning.
void PrintSheetNotes(ReportContext &x)
{
    const CalcSummary &s = x.s();
    QStringList notes;
    notes << QStringLiteral("計算終了時貯留量 ") + Fmt(s.EndStorage, QStringLiteral("0.000")) +
                 QStringLiteral(" m\\U3%U　　収支誤差 ") +
                 Fmt(s.ContinuityError, QStringLiteral("0.00")) +
                 QStringLiteral(" %（流入量 − 放流量 − 余水吐量 − 終了時貯留量）／流入量");
    // Only substep counts above one are worth noting.
    if (s.Substeps > 1)
        notes << QStringLiteral("細分計算 k = ") + QString::number(s.Substeps) +
                     QStringLiteral("（流達時間を ") + QString::number(s.Substeps) +
                     QStringLiteral(" 分割して計算。最大値は分割した各時刻の中の最大）");
    // The warning is wrapped in the \C04 … %C colour mark-up.
    if (const QString warning = StepSizeWarning(s); !warning.isEmpty())
        notes << QStringLiteral("\\C04") + warning + QStringLiteral("%C");
    // This adds a 60-twip gap between the table and the first note.
    x.st().y += 60;
    for (const QString &n : notes)
        x.pm.PrintMarkup(QStringLiteral("\\Z09") + n + QStringLiteral("%Z"), 5, 111);
}

} // namespace

// Returns false as soon as a cancel is requested while rows are filled, leaving the table
// unfinished. Otherwise it returns true after the notes are printed.
bool PrintFacilitySheet(ReportContext &x)
{
    PrinterModule &pm = x.pm;
    // This reserves nearly a whole page, so the table and its notes are placed together.
    pm.ReserveLines(pm.LinesPerPage - 2);
    PrintHeading(x, QStringLiteral("貯留施設の諸元"));
    pm.SkipLines(0.5);
    const std::vector<SheetRow> rows = SheetRows(x);
    // The table has three columns of 2700, 3300 and 2700 twips, plus header row 0, hence
    // rows.size() + 1 rows.
    SurfaceTable &t = pm.SnikPrint0(3, int(rows.size()) + 1, QStringLiteral("2700|3300|2700"),
                                    QStringLiteral("項　　目|名　称　数　量|備　　考"), 5);
    t.rowHeights[0] = RowHeight;
    const double lineHeight = LineHeight(x.st().font);
    for (size_t k = 0; k < rows.size(); ++k) {
        if (x.cancelRequested())
            return false;
        // Table rows are offset by one, past the header row.
        const int r = int(k) + 1;
        const SheetRow &row = rows[k];
        // a row of several lines grows to hold them with padding above and below
        t.rowHeights[size_t(r)] = std::max(RowHeight, row.lines * lineHeight + 2 * RowPadding);
        t.setAlign(r, 0, r, 0, 7);
        t.setAlign(r, 1, r, 1, row.centred ? 7 : 6);
        t.setAlign(r, 2, r, 2, 6);
        t.setText(r, 0, row.label);
        PutCell(pm, r, 1, row.value);
        PutCell(pm, r, 2, row.remark);
    }
    // The table is finished before the notes, so the notes print below it.
    pm.FinishTable(1);
    PrintSheetNotes(x);
    pm.ReserveLines(0);
    return true;
}

} // namespace ruziv::report
