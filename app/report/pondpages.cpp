// The specification lines of a general pond (ground sill, sediment, orifices as a line or a table,
// spillway, pump) with its stage table (調整池形状), and of a storage pipe with the elevations
// written in the case's height reference.
#include "composers_p.h"

#include "printershelt.h"

#include "app/calc/stagetable.h"

#include "general/etcetera.h"

namespace ruziv::report {

namespace {

// --- general pond

void PrintOrificeTable(ReportContext &x)
{
    // The surface state is saved before the table and restored after it.
    PrinterModule &pm = x.pm;
    PrinterSheltClass shelt;
    shelt.Operate(x.surface(), PrinterSheltClass::Save);
    pm.PrintMarkup(QStringLiteral("【オリフィス諸元】\\P000"), 5, 111);
    // Clamped so that the row loop never reads past Orifices; one more row holds the header, so 3
    // orifices make 4 rows.
    const int n = std::clamp(x.r.OrificeCount, 0, MaxOrifices);
    SurfaceTable &t = pm.SnikPrint0(4, n + 1, QStringLiteral("600|1300|1300|1300"),
                                    QStringLiteral("№|敷高 (m)|幅B/径φ(m)|高さ D(m)"), 24);
    t.setAlign(1, 0, n, 0, 7);
    t.setAlign(1, 1, n, 3, 8);
    const QString f = QStringLiteral("0.000  ");
    for (int k = 1; k <= n; ++k) {
        const Orifice &o = x.pond().Orifices[size_t(k - 1)];
        t.setText(k, 0, QString::number(k));
        t.setText(k, 1, Fmt(o.HOrf, f));
        t.setText(k, 2, Fmt(o.Borf, f));
        // A circular orifice has no height. Its diameter sits in the width column, and the dash is
        // padded to the length of the number format so the column stays aligned.
        t.setText(k, 3,
                  o.KjOrf == OrificeKind::Circular ? QStringLiteral("-      ") : Fmt(o.Dorf, f));
    }
    pm.FinishTable(1);
    shelt.Operate(x.surface(), PrinterSheltClass::Restore);
    pm.SkipLines(0.5);
}

// Prints nothing when the first orifice is absent. Two or more orifices are printed as the table;
// otherwise one line gives the dimensions for the orifice's kind.
void PrintOrificeLines(ReportContext &x)
{
    const Orifice &o = x.pond().Orifices[0];
    if (o.KjOrf == OrificeKind::Absent)
        return;
    if (x.r.OrificeCount >= 2) {
        PrintOrificeTable(x);
    } else {
        QString line = QStringLiteral("【オリフィス諸元】\\;1 敷高 　 Hc\\;：") +
                       Fmt(o.HOrf, QStringLiteral("##0.000  m"));
        if (o.KjOrf == OrificeKind::Rectangular)
            line += QStringLiteral("     幅 B： ") + Fmt(o.Borf, QStringLiteral("0.000")) +
                    QStringLiteral(" m    高さ D： ") + Fmt(o.Dorf, QStringLiteral("0.000")) +
                    QStringLiteral(" m");
        else
            line += QStringLiteral("    直径φ： ") + Fmt(o.Borf, QStringLiteral("0.000 m"));
        x.pm.PrintMarkup(line, 5, 111);
    }
    x.pm.SkipLines(0.5);
}

// Lines reserved before the block so that it is not split across pages; each term mirrors an
// optional part that PrintPondSpec prints.
double PondSpecLines(ReportContext &x)
{
    const PondSpec &p = x.pond();
    double a = 2;
    if (x.r.OrificeInUse)
        a += x.r.OrificeCount < 2 ? 3.5 : 2 + (280.0 * x.r.OrificeCount + 310) / x.pm.LinePitch + 1;
    if (x.r.SpillwayInUse)
        a += 2.7;
    if (p.PmpFg)
        a += 1.5 + (p.PmpHs > 0 && p.PmpHe > 0 ? 2.4 : 0.0);
    return a;
}

// --- stage table

struct StageRow {
    // section is the volume between this row and the one above; total is the running sum.
    double level = 0, area = 0, section = 0, total = 0;
};

// The shape rows with the sediment level inserted between two levels, and their volumes.
std::vector<StageRow> StageRows(const CaseData &c)
{
    const PondSpec &p = c.Pond;
    std::vector<StageRow> rows;
    // Only as many rows as both ShapeCount and Askd allow.
    for (int k = 0; k < p.ShapeCount() && k < int(p.Askd.size()); ++k)
        rows.push_back({p.Hskd[size_t(k)].value(), p.Askd[size_t(k)].value()});
    const bool sediment = p.TaisaiCal > 0;
    const double s = AdoptedSedimentLevel(c);
    if (sediment && !rows.empty()) {
        bool coincides = false;
        // With ascending levels, after ends as the number of leading rows at or below s. A row
        // within 1e-13 of s sets coincides, and then no row is inserted.
        size_t after = 0; // rows at or below s
        for (size_t k = 0; k < rows.size(); ++k) {
            coincides = coincides || std::abs(rows[k].level - s) <= 1e-13;
            if (rows[k].level <= s)
                after = k + 1;
        }
        if (!coincides) {
            // The inserted area is interpolated between its neighbours: 10.0 m at 100 m² and 11.0
            // m at 200 m² give 140 m² at s = 10.4. Below the first row it takes the first area,
            // above the last row the last area, and a zero span takes the lower area.
            double area = rows.front().area;
            if (after >= rows.size()) {
                area = rows.back().area;
            } else if (after > 0) {
                const StageRow &lo = rows[after - 1], &hi = rows[after];
                const double span = hi.level - lo.level;
                area = span > 0 ? lo.area + (hi.area - lo.area) * (s - lo.level) / span : lo.area;
            }
            rows.insert(rows.begin() + std::ptrdiff_t(after), StageRow{s, area});
        }
    }
    double total = 0;
    for (size_t k = 1; k < rows.size(); ++k) {
        // Sections at or below the sediment level hold no volume, so the running total counts only
        // storage above the sediment; the first row always keeps zeros.
        if (!(sediment && rows[k].level <= s))
            rows[k].section = SectionVolume(rows[k - 1].area, rows[k].area,
                                            rows[k].level - rows[k - 1].level, c.Options.Vtype);
        total += rows[k].section;
        rows[k].total = total;
    }
    return rows;
}

// --- storage pipe

struct ElevationLayout {
    // prefix is written before the number; pad adds extra '#' digits to the other formats so their
    // columns match the elevation field.
    QString prefix, pad;
    int width = 9;
};

// Any unlisted reference gets no prefix, no padding and a field of 9.
ElevationLayout ReferenceOf(const CaseData &c)
{
    switch (c.Options.HKijun) {
    case HeightReference::TP:
        return {QStringLiteral("T.P."), QStringLiteral("###"), 12};
    case HeightReference::OP:
        return {QStringLiteral("O.P."), QStringLiteral("###"), 12};
    case HeightReference::GroundSurface:
        return {QStringLiteral("GL "), QStringLiteral("##"), 11};
    case HeightReference::UserText: {
        const QString m = c.Options.HkMoj;
        // One '#' for each character after the first, and a field of the length plus 8. A
        // three-character text gets "##" and 11, the same as "GL ".
        return {m, QString(std::max<qsizetype>(0, m.size() - 1), u'#'), int(m.size()) + 8};
    }
    default:
        return {};
    }
}

// Pads on the left with ten spaces, then keeps the rightmost width characters, so the value is
// right-aligned. "T.P.12.345" is 10 characters and gets 2 spaces in a field of 12; a longer text
// loses characters from its left, prefix first.
QString Elevation(const ElevationLayout &h, double v)
{
    return (QString(10, u' ') + h.prefix + Fmt(v, QStringLiteral("0.000"))).right(h.width) +
           QStringLiteral(" m");
}

} // namespace

// Reserves the estimate first, then prints the parts in order with half a line after each, and
// ends with the stage table, which reserves its own space.
void PrintPondSpec(ReportContext &x)
{
    PrinterModule &pm = x.pm;
    const PondSpec &p = x.pond();
    pm.ReserveLines(PondSpecLines(x));
    pm.PrintMarkup(QStringLiteral("【グ　ラ　ン　ド】\\:1 敷高 　 Hg\\:：") +
                       Fmt(p.HGrd, QStringLiteral("##0.000  m")),
                   5, 111);
    pm.SkipLines(0.5);
    if (p.TaisaiCal > 0) {
        pm.PrintMarkup(QStringLiteral("【堆　　　　　砂】\\;1 堆砂量  Vs\\;：") +
                           Fmt(p.TaisaRyo, QStringLiteral("##0.0")) +
                           QStringLiteral("    m\\U3%U    堆砂位  Hs ： ") +
                           Fmt(AdoptedSedimentLevel(x.c), QStringLiteral("0.000")) +
                           QStringLiteral(" m"),
                       5, 111);
        pm.SkipLines(0.5);
    }
    PrintOrificeLines(x);
    if (x.r.SpillwayInUse) {
        pm.PrintMarkup(QStringLiteral("\\P120【余　　水　　吐】\\;1 敷高   HWL\\;：") +
                           Fmt(p.YosuHL, QStringLiteral("##0.000  m")) +
                           QStringLiteral("\\n\\;1 越流幅  B\\;：") +
                           Fmt(p.YosuB, QStringLiteral("##0.000")) + QStringLiteral("  m\\P999"),
                       5, 111);
        pm.SkipLines(0.5);
    }
    if (p.PmpFg) {
        const bool levels = p.PmpHs > 0 && p.PmpHe > 0;
        // Multi-line markup is opened with \P120 and closed with \P999, as with the spillway; the
        // one-line pump gets neither.
        QString line = (levels ? QStringLiteral("\\P120") : QString()) +
                       QStringLiteral("【ポ　　ン　　プ】\\;1 放出量  Qp\\;：") +
                       Fmt(p.QPmp, QStringLiteral("##0.0000")) + QStringLiteral(" m\\U3%U/sec");
        if (levels)
            line += QStringLiteral("\\n\\;1 起動水位  \\;：") +
                    Fmt(p.PmpHs, QStringLiteral("##0.000  m")) +
                    QStringLiteral("\\n\\;1 停止水位　\\;：") +
                    Fmt(p.PmpHe, QStringLiteral("##0.000  m")) + QStringLiteral("\\P999");
        pm.PrintMarkup(line, 5, 111);
        pm.SkipLines(0.5);
    }
    pm.SkipLines(0.5);
    PrintShapeTable(x);
}

void PrintShapeTable(ReportContext &x)
{
    PrinterModule &pm = x.pm;
    const std::vector<StageRow> rows = StageRows(x.c);
    const int n = int(rows.size());
    // Rows grow shorter as the table grows: 310 under 21 rows with fewer than 13 shape points, 280
    // for other tables under 21 rows, and 250 otherwise.
    const double h = n < 21 && x.pond().ShapeCount() < 13 ? 310 : n < 21 ? 280 : 250;
    // 730 is the three heading rows (260 + 250 + 220), plus n data rows.
    pm.ReserveLines((730 + n * h) / pm.LinePitch);
    // There are n + 3 rows: the title, the column heads and the units, then one row per stage; the
    // sixth column has zero width.
    SurfaceTable &t = pm.SnikPrint0(6, n + 3, QStringLiteral("600|1500|1500|1500|1500|0"),
                                    QStringLiteral("調　　整　　池　　形　　状"), 7);
    const double heights[3] = {260, 250, 220};
    for (int r = 0; r < 3; ++r)
        t.rowHeights[size_t(r)] = heights[r];
    for (int r = 3; r < n + 3; ++r)
        t.rowHeights[size_t(r)] = h;
    t.merge(0, 0, 1, 5);
    t.merge(1, 0, 2, 1);
    const QStringList heads =
        QStringLiteral("№|貯水位|貯水面積|貯水容量|累加貯水容量|").split(u'|');
    for (int c = 0; c < 6; ++c)
        t.setText(1, c, heads.value(c));
    t.setBackground(1, 0, 2, 5, QColor(224, 224, 224));
    t.setAlign(0, 0, 2, 5, 7);
    t.hideRuleAbove(2, 1, 5);
    t.setAlign(3, 0, n + 2, 0, 7);
    t.setAlign(3, 1, n + 2, 4, 8);
    const QStringList units = QStringLiteral("|(m)|(m\\U2%U)|(m\\U3%U)|(m\\U3%U)|").split(u'|');
    // The units are overlays on row 2, columns 1 to 4, not cell text.
    for (int c = 1; c < 5; ++c)
        pm.AddCellOverlay(2, c, units.value(c));
    // Both volume columns use whichever of the three formats VolumeFormat picks.
    const QString v = VolumeFormat(x.s(), QStringLiteral("0.0  "), QStringLiteral("0.00  "),
                                   QStringLiteral("0.000  "));
    for (int k = 0; k < n; ++k) {
        const int r = k + 3;
        t.setText(r, 0, Fmt(k + 1, QStringLiteral("#0")));
        t.setText(r, 1, Fmt(rows[size_t(k)].level, QStringLiteral("0.000  ")));
        t.setText(r, 2, Fmt(rows[size_t(k)].area, QStringLiteral("0.000  ")));
        t.setText(r, 3, Fmt(rows[size_t(k)].section, v));
        t.setText(r, 4, Fmt(rows[size_t(k)].total, v));
    }
    pm.FinishTable(3);
}

void PrintPipeSpec(ReportContext &x)
{
    PrinterModule &pm = x.pm;
    const PondSpec &p = x.pond();
    const ElevationLayout h = ReferenceOf(x.c);
    const bool outPipe = p.hasDischargePipe();
    // The ground elevation is printed only with a discharge pipe, and only when heights are not
    // already measured from the ground.
    const bool ground = outPipe && x.opt().HKijun != HeightReference::GroundSurface;
    const bool pumpLevels = p.PmpFg && p.PmpQs > 0 && p.PmpQe > 0;
    pm.ReserveLines(6.45 + (ground ? 2.7 : 0.0) + (outPipe ? 1.7 : 0.0) +
                    (p.PmpFg ? 1.5 + (pumpLevels ? 2.4 : 0.0) : 0.0));
    auto line = [&](const QString &text, double after) {
        pm.PrintMarkup(text, 5, 111);
        pm.SkipLines(after);
    };
    if (ground)
        line(QStringLiteral("【地　　表　　高】　　\\:1 　　　  　GL\\:：") + Elevation(h, p.GL),
             0.5);
    // The block's first line takes \: and later lines take \;, as in PrintPondSpec; the pipe line
    // comes first when no ground line precedes it.
    const QString stop = ground ? QStringLiteral("\\;") : QStringLiteral("\\:");
    // h.pad widens each number format by the same number of digits that the reference adds to the
    // elevation field.
    line(QStringLiteral("【貯　　留　　管】　　") + stop + QStringLiteral("1 　管径  　D ") + stop +
             QStringLiteral("：") + Fmt(p.PipeD, h.pad + QStringLiteral("####0.000 m")),
         0.2);
    line(QStringLiteral("\\;1　 延長  　L \\;：") +
             Fmt(p.PipeL, h.pad + QStringLiteral("####0.000 m")),
         0.2);
    line(QStringLiteral("\\;1 管底高  　Hb\\;：") + Elevation(h, p.PipeH), 0.2);
    line(QStringLiteral("\\;1 　勾配  　i \\;：") +
             Fmt(p.PipeI, h.pad + QStringLiteral("######0.0 ‰")),
         0.2);
    line(QStringLiteral("\\;1\\_-67 満管貯留量   V\\Lmax%L\\;：") +
             Fmt(x.s().Capacity, h.pad + QStringLiteral("######0.0")) + QStringLiteral(" m\\U3%U"),
         0.7);
    if (outPipe) {
        line(QStringLiteral("【排　　水　　管】\\;1 　管径　　D \\;：") +
                 Fmt(p.OutPD, h.pad + QStringLiteral("###0.0000")) + QStringLiteral(" m"),
             0.2);
        line(QStringLiteral("\\;1 管底高  　Ho\\;：") + Elevation(h, p.OutPH), 0.7);
    }
    if (p.PmpFg) {
        line(QStringLiteral("【ポ　　ン　　プ】\\;1 放出量　　Qp\\;：") +
                 Fmt(p.QPmp, h.pad + QStringLiteral("###0.0000")) + QStringLiteral(" m\\U3%U/sec"),
             pumpLevels ? 0.2 : 0.5);
        if (pumpLevels) {
            line(QStringLiteral("\\;1 起動貯留率  \\;：") +
                     Fmt(p.PmpQs, h.pad + QStringLiteral("########0 ")) + QStringLiteral("%%"),
                 0.2);
            line(QStringLiteral("\\;1 停止貯留率  \\;：") +
                     Fmt(p.PmpQe, h.pad + QStringLiteral("########0 ")) + QStringLiteral("%%"),
                 0.5);
        }
    }
    // The allowable discharge follows only when there is a discharge pipe.
    if (outPipe)
        PrintAllowableDischarge(x);
}

} // namespace ruziv::report
