// The routed series as a paged table (洪水調節数値計算結果) in segments of 50 steps with a rule
// every five steps and the remarks of the step, the maxima below it, the pump note, and the order
// of the inflow and outflow lists after it.
#include "composers_p.h"
#include "makereport.h"

#include "printershelt.h"

#include "general/numeric.h"

#include <cmath>

namespace ruziv::report {

namespace {

// Replaces the 280-twip data rows SnikPrint0 sets. It also converts the last segment's rows into
// lines when the table ends.
constexpr double DataRowHeight = 250; // twips
// Values at or below this print as blank cells.
constexpr double Tiny = 1e-13;

QStringList Repeat(const QString &w, int n)
{
    QStringList out;
    for (int k = 0; k < n; ++k)
        out << w;
    return out;
}

SegmentColumns ResultColumns(const ReportContext &x)
{
    // The time column widens by 100 twips per decimal, e.g. 2 decimals give 900.
    const QString t = QString::number(700 + 100 * StepTimeDecimals(x.c));
    const QString m3s = QStringLiteral("(m\\U3%U/sec)|");
    SegmentColumns c;
    QString heads, units;
    QStringList w{t};
    if (!x.r.IsStoragePipe) {
        const bool spill = x.r.SpillwayInUse;
        heads =
            spill ? QStringLiteral(
                        "時間|降雨強度|流入量|放流量|余水吐量|貯水位|貯水面積|貯水容量||備　考|")
                  : QStringLiteral("時間|降雨強度|流入量|放流量|貯水位|貯水面積|貯水容量||備　考|");
        units = QStringLiteral("(分)|(mm/hr)|") + m3s + m3s + (spill ? m3s : QString()) +
                QStringLiteral("(m)|(m\\U2%U)|(m\\U3%U)|||");
        const QString cw = spill ? QStringLiteral("1040") : QStringLiteral("1180");
        w << Repeat(cw, spill ? 5 : 6);
        if (spill)
            w << Repeat(QStringLiteral("1060"), 2);
        // The remarks column sits between two zero-width columns, so it is always the next-to-last
        // width; remarkCol relies on this.
        w << QStringLiteral("0") << cw << QStringLiteral("0");
    } else {
        const bool pump = x.r.PumpInUse;
        heads = QStringLiteral("時間|降雨強度|流入量|") +
                (pump ? QStringLiteral("放出量|") : QString()) +
                QStringLiteral("溢水量|貯水位|貯留量|貯留率||備　考||");
        units = QStringLiteral("(分)|(mm/hr)|") + m3s + (pump ? m3s : QString()) + m3s +
                HeightPrefix(x.c) + QStringLiteral("(m)|(m\\U3%U)|(%%)|||");
        const QString cw = pump ? QStringLiteral("1040") : QStringLiteral("1300");
        w << Repeat(cw, pump ? 4 : 5);
        if (pump)
            w << Repeat(QStringLiteral("1060"), 2);
        // For a storage pipe, the 900-twip column holds the storage ratio, which comes after the
        // level and storage columns.
        w << QStringLiteral("900") << QStringLiteral("0") << cw << QStringLiteral("0");
    }
    c.heads = heads.split(u'|');
    c.units = units.split(u'|');
    c.widths = w;
    c.remarkCol = int(w.size()) - 2;
    return c;
}

// The remark of step i, with a leading blank, or empty.
QString StepRemark(const ReportContext &x, int i)
{
    const CalcSummary &s = x.s();
    const bool sediment = x.pond().TaisaiCal >= Tiny;
    // The first match wins. With sediment, the detention-start step returns empty even if it is
    // also the peak step.
    if (i == s.DetentionStart)
        return sediment ? QString() : QStringLiteral(" ｸﾞﾗﾝﾄﾞ始");
    if (i == s.MaxDepthStep)
        return QStringLiteral(" ﾋﾟｰｸ水位");
    if (i == s.RainSteps)
        return QStringLiteral(" 降雨完了");
    if (i == s.DetentionEnd && !sediment)
        return QStringLiteral(" ｸﾞﾗﾝﾄﾞ終");
    return QString();
}

// Fills the row of step i; true when its discharge holds pump discharge (underlined).
bool FillResultRow(ReportContext &x, SurfaceTable &t, int row, int i, const QString &vol)
{
    const CalcResults &r = x.r;
    const bool colour = x.pm.ColorPrinting;
    const QString q = QStringLiteral("0.0000 ");
    int c = 0;
    // Each put fills the next column in order, so the calls below must follow the column order
    // ResultColumns builds for the same flags.
    auto put = [&](const QString &text) { t.setText(row, c++, text); };
    const QString remark = StepRemark(x, i);
    // The remark is written straight into the next-to-last column, the same column as remarkCol.
    t.setText(row, t.cols - 2, remark);
    if (colour && !remark.isEmpty())
        t.setColor(row, 0, row, t.cols - 1, QColor(0, 0, 255));
    put(StepTime(x.c, i));
    put(i <= x.s().RainSteps ? Fmt(ReportContext::at(r.RainR, i), QStringLiteral("0.000 "))
                             : QString());
    const double in = ReportContext::at(r.QInflow, i);
    put(in > 0 ? Fmt(in, q) : QString());
    bool pumpNote = false;
    if (!r.IsStoragePipe) {
        const double out = ReportContext::at(r.QOut, i);
        // Taken before put advances c, so cell is the discharge cell.
        TableCell *cell = t.cell(row, c);
        put(out > 0 ? Fmt(out, q) : QString());
        if (cell && out > x.ini().QHry) {
            cell->color = x.pm.ColorOf(4);
            // ColorOf(4) gives black when colour printing is off, so bold marks the excess there
            // instead.
            cell->bold = !colour; // the emphasis in black and white
        }
        if (cell && ReportContext::at(r.QPumpOut, i) > 0 && r.PumpInUse && r.OrificeInUse) {
            cell->underline = true;
            pumpNote = true;
        }
        if (r.SpillwayInUse) {
            const double sp = ReportContext::at(r.QSpill, i);
            put(sp > Tiny ? Fmt(sp, q) : QString());
        }
    } else {
        if (r.PumpInUse) {
            const double p = ReportContext::at(r.QPumpOut, i);
            put(p > Tiny ? Fmt(p, q) : QString());
        }
        const double sp = ReportContext::at(r.QSpill, i);
        put(sp > Tiny ? Fmt(sp, q) : QString());
    }
    // Depths are stored from BaseLevel; the printed level adds it back.
    put(Fmt(ReportContext::at(r.WaterDepth, i) + x.s().BaseLevel, QStringLiteral("0.000 ")));
    if (!r.IsStoragePipe)
        put(Fmt(ReportContext::at(r.WaterArea, i), vol));
    const double v = ReportContext::at(r.Storage, i);
    put(v > 0 ? Fmt(v, vol) : QString());
    if (r.IsStoragePipe)
        put(v > 0 ? Fmt(kx::RoundA(ReportContext::at(r.StorageRatio, i), 1), QStringLiteral("0.0 "))
                  : QString());
    return pumpNote;
}

} // namespace

SurfaceTable &BeginSegment(ReportContext &x, const SegmentColumns &cols, int dataRows,
                           double indentCells)
{
    PrinterModule &pm = x.pm;
    const int n = int(cols.widths.size());
    // The data rows are preceded by two rows: the header row and the units row.
    SurfaceTable &t =
        pm.SnikPrint0(n, dataRows + 2, cols.widths.join(u'|'), cols.heads.join(u'|'), indentCells);
    t.rowHeights[0] = 260;
    t.rowHeights[1] = 240;
    for (int r = 2; r < t.rows; ++r)
        t.rowHeights[size_t(r)] = DataRowHeight;
    t.setBackground(1, 0, 1, n - 1, QColor(224, 224, 224));
    // By AddCellOverlay's reading of align (align % 3 across, align / 3 % 3 down), 7 centres both
    // ways, 8 is right and middle, and 6 is left and middle.
    t.setAlign(0, 0, 1, n - 1, 7);
    t.hideRuleAbove(1, 0, n - 1);
    if (cols.remarkCol >= 0)
        t.merge(0, cols.remarkCol, 2, 1);
    t.setAlign(2, 0, t.rows - 1, n - 1, 8);
    if (cols.remarkCol >= 0)
        t.setAlign(2, cols.remarkCol, t.rows - 1, cols.remarkCol, 6);
    // Unit texts carry mark-up, so they are queued as overlays and printed over the table by
    // FinishTable. Empty units, zero-width columns and the merged remarks column get none. This
    // must follow SnikPrint0 and setAlign, because the overlay position reads the table's top-left
    // and the cell's alignment.
    for (int c = 0; c < n && c < cols.units.size(); ++c)
        if (!cols.units[c].isEmpty() && t.colWidths[size_t(c)] > 0 && c != cols.remarkCol)
            pm.AddCellOverlay(1, c, cols.units[c]);
    return t;
}

void RuleEveryFive(SurfaceTable &t, int row, int step)
{
    // The rule is kept only above steps 1, 6, 11 and so on, so the rows are grouped in fives.
    if ((step - 1) % 5 != 0)
        t.hideRuleAbove(row, 0, t.cols - 1);
}

int ProgressAt(int start, int share, int step, int last)
{
    // For example, with start 8, share 36, step 25 and last 50, this gives 8 + floor(18) = 26. A
    // last of 0 leaves it at start.
    return last > 0 ? start + int(std::floor(double(step) / last * share)) : start;
}

void PrintPumpNote(ReportContext &x)
{
    // 30 twips of extra space between the table's frame and the note.
    x.st().y += 30;
    x.pm.PrintMarkup(QStringLiteral("\\U＊%U\\Z09放流量で\\D下線%D付きの数値はポンプ放出量（") +
                         Fmt(x.pond().QPmp, QStringLiteral("0.0000")) +
                         QStringLiteral("m\\U3%U/sec）を含む。%Z"),
                     35, 111);
}

bool PrintResultTable(ReportContext &x)
{
    PrinterModule &pm = x.pm;
    const int last = x.lastStep();
    const bool inflow = InflowListWanted(x), outflow = OutflowListWanted(x);
    const int lists = int(inflow) + int(outflow);
    // The table and up to two lists share 72 progress points after the first 8: with no list the
    // table takes all 72, with one each takes 36, and with two each takes 24.
    const int share = lists == 0 ? 72 : lists == 1 ? 36 : 24;
    PrinterSheltClass shelt;
    // Saved before indentLeft changes, so the restore after the table undoes the indent.
    shelt.Operate(x.surface(), PrinterSheltClass::Save);
    // --- 1. a new page and the heading
    pm.ReserveLines(0);
    x.st().indentLeft = 20;
    PrintHeading(x, QStringLiteral("洪水調節数値計算結果"));
    pm.SkipLines(0.5);
    // --- 2.–4. the segments
    const SegmentColumns cols = ResultColumns(x);
    const QString vol = VolumeFormat(x.s(), QStringLiteral("0.0 "), QStringLiteral("0.00 "),
                                     QStringLiteral("0.000 "));
    SurfaceTable *t = nullptr;
    bool pumpNote = false;
    for (int i = 1; i <= last; ++i) {
        if (x.cancelRequested())
            return false;
        if ((i - 1) % StepsPerSegment == 0) {
            // Marks the page as full, so each later ReserveLines(0) starts the next segment on a
            // new page.
            pm.ReserveLines(-999);
            // The last segment gets only the remaining steps, so no empty rows are laid out.
            t = &BeginSegment(x, cols, std::min(StepsPerSegment, last - i + 1), 3);
        }
        // Data rows start at row 2, below the header and unit rows.
        const int row = 2 + (i - 1) % StepsPerSegment;
        pumpNote = FillResultRow(x, *t, row, i, vol) || pumpNote;
        RuleEveryFive(*t, row, i);
        x.progress(ProgressAt(8, share, i, last));
        // A full segment that is not the last is closed here. The final segment is closed after
        // the loop.
        if (i % StepsPerSegment == 0 && i < last) {
            pm.FinishTable(2);
            if (pumpNote)
                PrintPumpNote(x);
            pumpNote = false;
            pm.ReserveLines(0);
            pm.SkipLines(1);
        }
    }
    // --- 5. the end of the table
    if (t) {
        pm.FinishTable(2);
        if (pumpNote)
            PrintPumpNote(x);
        // Rows of the last segment, e.g. with segments of 50 steps and last 120: 120 - 2 × 50 =
        // 20.
        const int rows = last - (last - 1) / StepsPerSegment * StepsPerSegment;
        // Negative, so the count is set to the table's height in lines instead of added to it. For
        // example, 20 rows at a 250-twip pitch give 21 lines. Tables of at most 50 steps get 1.5
        // lines more.
        pm.ReserveLines(-(DataRowHeight * rows / pm.LinePitch + 1 + (last <= 50 ? 1.5 : 0.0)));
    }
    // The position is kept, so what follows starts below the table; only x goes back to the
    // margin.
    shelt.Operate(x.surface(), PrinterSheltClass::Restore);
    x.st().x = x.st().marginLeft;
    PrintMaxima(x);
    // --- the lists, then the start of the graphs
    int from = 8 + share;
    if (inflow) {
        if (!PrintInflowList(x, from, share))
            return false;
        from += share;
    }
    if (outflow && !PrintOutflowList(x, from, share))
        return false;
    if (x.c.Graph.FedF) {
        pm.ReserveLines(0);
    } else if (std::ceil(double(pm.LineCounter) + 2) <= pm.LinesPerPage - 1) {
        pm.ReserveLines(2);
        pm.SkipLines(2);
    }
    return true;
}

void PrintMaxima(ReportContext &x)
{
    PrinterModule &pm = x.pm;
    const CalcSummary &s = x.s();
    const bool general = !x.r.IsStoragePipe;
    // n counts the lines printed below. Rain, inflow and level are always printed. A general pond
    // adds area and volume, and outflow when positive. A storage pipe adds storage. Spill, pump
    // and the two balance lines are added when they apply.
    int n = 4;
    if (general)
        n = (s.MaxOutflow > Tiny ? 5 : 4) + 1;
    n += int(s.MaxSpill > Tiny) + int(s.MaxPump > Tiny);
    // the water balance stands here when the report has no facility sheet to hold it
    const bool balance = !general || x.opt().NPShgn;
    n += balance ? 2 : 0;
    // 1.2 lines per item, because the spacing is raised to 1.2 below, plus 1 for the empty line.
    // For example, n = 6 reserves 8.2 lines.
    pm.ReserveLines(1.2 * n + 1);
    pm.SkipLines(0);
    // The caller's spacing is saved and put back at the end.
    const double spacing = x.st().lineSpacing;
    x.st().lineSpacing = 1.2 * pm.DefaultSpacing;
    const int indent = x.r.IsStoragePipe && x.pond().hasDischargePipe() ? 22 : 30;
    const QString m3s = QStringLiteral(" m\\U3%U/sec");
    const QString v = VolumeFormat(s, QStringLiteral("######0.0"), QStringLiteral("#####0.00 "),
                                   QStringLiteral("#####0.000"));
    auto line = [&](const QString &t) { pm.PrintMarkup(t, indent, 111); };
    line(QStringLiteral("最大降雨強度　  \\::") + Fmt(s.MaxRain, QStringLiteral("#####0.000 ")) +
         QStringLiteral(" mm/hr"));
    line(QStringLiteral("最大流入量   \\;:") + Fmt(s.MaxInflow, QStringLiteral("#####0.0000")) +
         m3s);
    if (general && s.MaxOutflow > Tiny) {
        // An outflow above QHry is coloured with code 4 and followed by the comparison with Qc.
        const bool above = s.MaxOutflow > x.ini().QHry;
        line(QStringLiteral("最大放流量   \\;:") + (above ? QStringLiteral("\\C04") : QString()) +
             Fmt(s.MaxOutflow, QStringLiteral("#####0.0000")) +
             (above ? QStringLiteral("%C") : QString()) + m3s +
             (above ? QStringLiteral(" ＞ Qc ＝ ") + Fmt(x.ini().QHry, QStringLiteral("0.0000")) +
                          m3s + QStringLiteral(" \\C04out%C")
                    : QString()));
    }
    if (general && s.MaxSpill > Tiny && x.r.SpillwayInUse)
        line(QStringLiteral("最大余水吐出量 \\;:") +
             Fmt(s.MaxSpill, QStringLiteral("#####0.0000")) + m3s);
    if (s.MaxPump > Tiny)
        line(QStringLiteral("\\F2最大ポンプ放出量%F \\;:") +
             Fmt(s.MaxPump, QStringLiteral("#####0.0000")) + m3s);
    if (!general && s.MaxSpill > Tiny) {
        QString t = QStringLiteral("最大溢水量 \\;:") +
                    Fmt(s.MaxSpill, QStringLiteral("#####0.0000")) + m3s;
        if (x.pond().hasDischargePipe()) {
            // Only a storage pipe with a discharge pipe compares its spill with Qoa; equality
            // counts as within it.
            const bool ok = s.MaxSpill <= s.Qoa;
            t += (ok ? QStringLiteral(" ≦ ") : QStringLiteral(" ＞ ")) + QStringLiteral("Qoa ＝ ") +
                 Fmt(s.Qoa, QStringLiteral("0.0000")) + m3s +
                 (ok ? QStringLiteral(" \\D\\C01ok%C%D") : QStringLiteral(" \\D\\C04out%C%D"));
        }
        line(t);
    }
    line(QStringLiteral("最大貯水位   \\;:  ") +
         Fmt(s.MaxDepth + s.BaseLevel, QStringLiteral("###0.000  m")));
    if (general) {
        line(QStringLiteral("最大貯水面積 \\;:") + Fmt(s.MaxArea, v) + QStringLiteral("  m\\U2%U"));
        line(QStringLiteral("最大貯水容量 \\;:") + Fmt(s.MaxVolume, v) +
             QStringLiteral("  m\\U3%U"));
    } else {
        line(QStringLiteral("最大貯留量 \\;:") + Fmt(s.MaxVolume, v) + QStringLiteral("  m\\U3%U"));
    }
    if (balance) {
        line(QStringLiteral("計算終了時貯留量 \\;:") + Fmt(s.EndStorage, v) +
             QStringLiteral("  m\\U3%U"));
        line(QStringLiteral("収支誤差 \\;:") + Fmt(s.ContinuityError, QStringLiteral("#####0.00")) +
             QStringLiteral("  %"));
    }
    x.st().lineSpacing = spacing;
}

} // namespace ruziv::report
