// The last graph, water level and discharge (貯水位と放流量): the level over the pond's depth
// above, the discharge and the spillway flow or overflow below on one time axis, the reference
// levels, the legend of areas and orifices, and the block of maxima in bold under it.
#include "graphs_p.h"

#include "app/calc/detention.h"

#include "general/etcetera.h"
#include "general/using.h"

#include <cmath>

namespace ruziv::report {

namespace {

constexpr double TotalHeight = 100; // mm
constexpr double LevelPanel = 75;   // mm: the water level, from the top
constexpr double FlowPanel = 14;    // mm: the discharges, above the axis
constexpr double Tiny = 1e-13;
constexpr double BarLength = 12;                         // mm: the largest area bar
constexpr double LegendGap = 2;                          // mm between the plot and the area bars
constexpr double MarkColumn = LegendGap + BarLength + 3; // mm right of the plot: orifice marks
constexpr double RightLegend = MarkColumn + 4;           // mm kept free right of the plot
constexpr double LegendTop = 13.5;                       // mm below the axis
constexpr double KeyLine = 8;                            // mm: the line of a curve in the key

// 1.15 × v rounded up at its leading decimal digit.
double SpillScaleTop(double v)
{
    const double t = 1.15 * v;
    if (t <= 0)
        return 0;
    const double unit = std::pow(10.0, std::floor(std::log10(t)));
    return std::ceil(t / unit - 1e-9) * unit;
}

struct LevelScale {
    double bottom = 0, top = 1; // m
    double y(double level) const
    {
        const double span = top - bottom;
        return LevelPanel - (span > 0 ? (level - bottom) / span * LevelPanel : 0.0);
    }
};

// A reference level's label: its text and the line it stands on (mm).
struct ReferenceLabel {
    double y;
    QString text;
};

// Reference levels at the left: pipe invert, orifice sills, ground sill, each with the prefix.
// The lines are drawn under the curves; their labels are returned to be placed over them.
std::vector<ReferenceLabel> ReferenceLevels(Graph &g, const LevelScale &ls)
{
    ReportContext &x = g.x;
    const QString prefix = HeightPrefix(x.c);
    std::vector<std::pair<double, QString>> refs;
    if (x.r.IsStoragePipe) {
        refs.push_back({x.pond().PipeH, QStringLiteral("(管底高)")});
    } else {
        for (int j = 0; j < x.r.OrificeCount && j < MaxOrifices; ++j)
            refs.push_back({x.pond().Orifices[size_t(j)].HOrf, QStringLiteral("(ｵﾘﾌｨｽ高)")});
        refs.push_back({x.pond().HGrd, QStringLiteral("(ｸﾞﾗﾝﾄﾞ高)")});
    }
    std::vector<ReferenceLabel> labels;
    for (const auto &[level, name] : refs) {
        const double y = ls.y(level);
        if (y < -0.01 || y > LevelPanel + 0.01)
            continue;
        g.d().SetPen(0, 5, 16);
        g.d().PlotTo(0, y, 1);
        g.d().PlotTo(g.width, y, 2);
        labels.push_back({y, prefix + Fmt(level, QStringLiteral("0.000")) + name});
    }
    return labels;
}

// The reference labels on a white ground, never hiding a curve: above their line, at its left end
// or moved right along it to the first place where no curve passes and no label stands near; else
// below the line in the same way; when the curves leave no such place, at the left end above the
// line with the curves that pass there drawn again over the label's ground.
void PlaceReferenceLabels(Graph &g, const std::vector<ReferenceLabel> &labels)
{
    constexpr double Clearance = 0.3; // mm between the line and the text
    const double h = g.x.pm.LinePitchMm * 0.8;
    for (const ReferenceLabel &l : labels) {
        const double w = g.textWidthMm(l.text, 7);
        const double right = g.width - 1 - w;
        std::optional<QRectF> placed = g.ClearSpot(l.y, w, h, 1, right);
        if (!placed && l.y + Clearance + h <= LevelPanel)
            placed = g.ClearSpot(l.y + Clearance + h, w, h, 1, right);
        bool overCurves = false;
        if (!placed) {
            const QRectF box(1, l.y - h, w, h);
            if (!g.LabelPositionFree(box))
                continue;
            placed = box;
            overCurves = true;
        }
        const bool below = placed->top() > l.y;
        g.d().DrawLabel(placed->left(), below ? placed->bottom() : l.y - Clearance, l.text, 0, 7,
                        true);
        if (overCurves)
            g.RedrawCurvesThrough(placed->adjusted(-0.5, -0.2, 0.5, 0.2));
        g.labels.push_back(*placed);
    }
}

// The top of the discharge panel above the allowable discharge: the peak rounded up to a round
// value (1, 1.5, 2, 2.5, 3, 4, 5, 6 or 8 × 10ⁿ).
double RoundScaleTop(double v)
{
    if (!(v > 0) || !std::isfinite(v))
        return 1;
    const double decade = std::pow(10.0, std::floor(std::log10(v)));
    for (double m : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0})
        if (m * decade >= v * (1 - 1e-12))
            return m * decade;
    return 10 * decade;
}

// Area bars at the shape levels and orifice marks at their sills, right of the plot.
void LegendMarks(Graph &g, const LevelScale &ls)
{
    ReportContext &x = g.x;
    const PondSpec &p = x.pond();
    if (x.r.IsStoragePipe)
        return;
    double largest = 0;
    for (const Cell &a : p.Askd)
        largest = std::max(largest, a.value());
    const double left = g.width + LegendGap;
    if (largest > 0) {
        g.d().SetFill(1, true, 11, 82);
        for (int k = 0; k < p.ShapeCount() && k < int(p.Askd.size()); ++k) {
            const double y = ls.y(p.Hskd[size_t(k)].value());
            if (y < -0.01 || y > LevelPanel + 0.01)
                continue;
            const double length = std::max(0.3, BarLength * p.Askd[size_t(k)].value() / largest);
            g.d().DrawBox(left, y - 0.6, left + length, y + 0.6, 11);
        }
        g.d().SetFill(0, true, 0, 0);
    }
    for (int j = 0; j < x.r.OrificeCount && j < MaxOrifices; ++j) {
        const Orifice &o = p.Orifices[size_t(j)];
        const double y = ls.y(o.HOrf);
        if (y < -0.01 || y > LevelPanel + 0.01)
            continue;
        const QString mark =
            o.KjOrf == OrificeKind::Circular ? QStringLiteral("○") : QStringLiteral("□");
        g.d().DrawLabel(g.width + MarkColumn, y, mark, 50, 9, false, 12);
    }
}

void Legend(Graph &g)
{
    ReportContext &x = g.x;
    const bool pipe = x.r.IsStoragePipe;
    double y = g.H + LegendTop;
    g.d().SetPen(0, 0, 0);
    if (!pipe) {
        g.d().SetFill(1, true, 11, 82);
        g.d().DrawBox(0, y - 1.8, 8, y - 0.6, 11);
        g.d().SetFill(0, true, 0, 0);
        g.d().DrawLabel(9, y, QStringLiteral("は各貯水位の面積比を示す。"), 0, 8);
        g.d().DrawLabel(62, y, QStringLiteral("\\C12○□%C"), 0, 8);
        g.d().DrawLabel(68, y, QStringLiteral("はｵﾘﾌｨｽ形状と高さ位置を示す。"), 0, 8);
        y += 4.5;
    }
    // the key: a piece of each curve in its pen, then its name
    auto key = [&](double left, int style, int colour, const QString &name) {
        g.d().SetPen(3, style, colour);
        g.d().PlotTo(left, y - 1.2, 1);
        g.d().PlotTo(left + KeyLine, y - 1.2, 2);
        g.d().DrawLabel(left + KeyLine + 1, y, name, 0, 8);
    };
    key(0, DischargeStyle(x.pm), 12, pipe ? QStringLiteral("放出量") : QStringLiteral("放流量"));
    if (pipe || x.r.SpillwayInUse)
        key(28, SpillStyle(x.pm), 26,
            pipe ? QStringLiteral("溢水量") : QStringLiteral("余水吐出量"));
    g.d().SetPen(0, 0, 0);
}

QStringList MaximaLines(ReportContext &x)
{
    const CalcSummary &s = x.s();
    const PondSpec &p = x.pond();
    const bool pipe = x.r.IsStoragePipe;
    const QString m3 = QStringLiteral(" m\\U3%U/s%H ");
    const QString v = VolumeFormat(s, QStringLiteral("######0.0"), QStringLiteral("#####0.00"),
                                   QStringLiteral("####0.000"));
    QStringList l;
    l << QStringLiteral("\\H最大降雨強度　 \\::") +
             Fmt(s.MaxRain, QStringLiteral("####0.000 mm/hr%H"));
    l << QStringLiteral("\\H最大流入量   \\;: ") + Fmt(s.MaxInflow, QStringLiteral("##0.0000")) +
             m3;
    if (!pipe && x.r.OrificeInUse && s.MaxOutflow > 1e-5)
        l << QStringLiteral("\\H最大放流量   \\;: ") +
                 Fmt(s.MaxOutflow, QStringLiteral("##0.0000")) + m3;
    if (x.r.PumpInUse)
        l << QStringLiteral("\\H\\F2最大\\Z09\\^-03ポンプ\\^003%Z放出量%F \\;:") +
                 Fmt(p.QPmp, QStringLiteral("###0.0000")) + m3;
    if (!pipe && x.r.SpillwayInUse)
        l << (s.MaxSpill > 0 ? QStringLiteral("\\H最大余水吐出量\\;:") +
                                   Fmt(s.MaxSpill, QStringLiteral("###0.0000")) + m3
                             : QStringLiteral("\\H最大余水吐出量\\;:    -     m\\U3%U/s%H "));
    if (pipe) {
        if (s.MaxSpill > 0) {
            const bool over = p.hasDischargePipe() && s.MaxSpill > s.Qoa;
            const QString open =
                over ? (x.pm.ColorPrinting ? QStringLiteral("\\C04") : QStringLiteral("\\I"))
                     : QString();
            const QString close =
                over ? (x.pm.ColorPrinting ? QStringLiteral("%C") : QStringLiteral("%I"))
                     : QString();
            l << QStringLiteral("\\H最大溢水量\\;:") + open +
                     Fmt(s.MaxSpill, QStringLiteral("###0.0000")) + close + m3;
        } else {
            l << QStringLiteral("\\H最大溢水量\\;:    -     m\\U3%U/s%H ");
        }
    }
    l << QStringLiteral("\\H最大貯水位   \\;:") +
             Fmt(s.MaxDepth + s.BaseLevel, QStringLiteral("####0.000 m%H "));
    if (!pipe) {
        l << QStringLiteral("\\H最大貯水面積 \\;:") + Fmt(s.MaxArea, v) +
                 QStringLiteral(" m\\U2%U%H ");
        l << QStringLiteral("\\H最大貯水容量 \\;:") + Fmt(s.MaxVolume, v) +
                 QStringLiteral(" m\\U3%U%H ");
        l << QStringLiteral("\\H滞水時間") +
                 (p.TaisaiCal > 0 ? QStringLiteral("        ") : QStringLiteral("(ｸﾞﾗﾝﾄﾞ)")) +
                 QStringLiteral("  \\:") + DetentionShown(s.DetentionTime, s.Drained) +
                 QStringLiteral("%H ");
        l << QStringLiteral("\\H降雨終了後滞水時間  \\;") +
                 DetentionShown(s.DetentionAfterRain, s.Drained) +
                 QStringLiteral("%H%P");
    } else {
        l << QStringLiteral("\\H最大貯留量 \\;:") + Fmt(s.MaxVolume, v) +
                 QStringLiteral(" m\\U3%U%H%P");
    }
    return l;
}

// The maxima lines with their colons on one tab stop: the first line sets it after its label,
// moved right past the longest label that goes back to it ("\;").
QStringList AlignedColons(Graph &g, QStringList lines)
{
    if (lines.isEmpty())
        return lines;
    const QString set = QStringLiteral("\\:"), back = QStringLiteral("\\;");
    const qsizetype stop = lines.first().indexOf(set);
    if (stop < 0)
        return lines;
    const double first = g.textWidthMm(lines.first().left(stop), 10);
    double widest = first;
    for (qsizetype k = 1; k < lines.size(); ++k) {
        if (lines[k].contains(set))
            break; // a line that sets the stop anew ends the lines that use the first one
        const qsizetype at = lines[k].indexOf(back);
        if (at >= 0)
            widest = std::max(widest, g.textWidthMm(lines[k].left(at), 10));
    }
    const int tenths = int(std::ceil((widest - first) * 10 - 1e-9));
    if (tenths > 0)
        lines.first().insert(
            stop, QStringLiteral("\\_%1").arg(std::min(tenths, 999), 3, 10, QLatin1Char('0')));
    return lines;
}

void PrintMaximaBlock(Graph &g)
{
    ReportContext &x = g.x;
    PrinterModule &pm = x.pm;
    const QStringList lines = AlignedColons(g, MaximaLines(x));
    const double peakX = g.xOf(x.s().MaxDepthStep);
    const double first = g.textWidthMm(lines.first(), 10);
    const double gap = peakX < g.width / 2 ? g.width - first - 4 : 3;
    const double charMm = std::max(0.1, g.textWidthMm(QStringLiteral("0"), 10));
    const int indent = std::max(0, int(std::floor((GraphOriginX + gap) / charMm)));
    pm.PrintMarkup(QStringLiteral("\\P120"), 0, 1);
    for (const QString &line : lines)
        pm.PrintMarkup(line, indent, 111);
    x.st().lineSpacing = pm.DefaultSpacing;
}

} // namespace

void PrintLevelDischargeGraph(ReportContext &x)
{
    const CalcSummary &s = x.s();
    const PondSpec &p = x.pond();
    const bool pipe = x.r.IsStoragePipe;
    LevelScale ls;
    ls.bottom = s.BaseLevel;
    if (pipe)
        ls.top = s.BaseLevel + StoragePipeFullDepth(p);
    else
        ls.top = p.ShapeCount() > 0 ? p.Hskd[size_t(p.ShapeCount() - 1)].value() : s.BaseLevel + 1;
    if (ls.top <= ls.bottom)
        ls.top = ls.bottom + 1;
    Graph g(x);
    g.rightRoom = RightLegend;
    const QStringList maxima = MaximaLines(x);
    const double legend = (LegendTop + (pipe ? 4 : 8.5)) / x.pm.LinePitchMm;
    g.begin(QStringLiteral("貯水位と放流量"), QStringLiteral("貯水位と放流量グラフ"),
            QStringLiteral("貯水位と放流量"), TotalHeight, legend + 1.2 * maxima.size());
    g.timeAxis();
    // --- the panels' frames and scales
    g.d().SetPen(0, 0, 0);
    for (double y : {0.0, LevelPanel, TotalHeight - FlowPanel}) {
        g.d().PlotTo(-1, y, 1);
        g.d().PlotTo(g.width, y, 2);
    }
    g.d().PlotTo(0, 0, 1);
    g.d().PlotTo(0, LevelPanel, 2);
    g.d().PlotTo(0, TotalHeight - FlowPanel, 1);
    g.d().PlotTo(0, TotalHeight, 2);
    const std::vector<ReferenceLabel> references = ReferenceLevels(g, ls);
    g.d().DrawLabel(-1, 0, Fmt(ls.top, QStringLiteral("0.000")), 70, 8);
    g.d().DrawLabel(-1, LevelPanel, Fmt(ls.bottom, QStringLiteral("0.000")), 70, 8);
    g.d().DrawLabel(-1, -1.68, HeightPrefix(x.c) + QStringLiteral("(m)"), 40, 8);
    g.DrawVerticalTitle(-14, 0, LevelPanel, QStringLiteral("貯水位"));
    // the discharge panel reaches the allowable discharge (the pump rate of a storage pipe) or,
    // when the peak is higher, the peak rounded up to a round value; 1 when neither is set
    const double qc = pipe ? p.QPmp : x.ini().QHry;
    double qTop = s.MaxOutflow > qc ? RoundScaleTop(s.MaxOutflow) : qc;
    if (!(qTop > Tiny))
        qTop = 1;
    auto yFlow = [&](double q) { return TotalHeight - q / qTop * FlowPanel; };
    g.d().DrawLabel(-1, TotalHeight - FlowPanel, Fmt(qTop, QStringLiteral("0.000")), 70, 7);
    g.d().DrawLabel(-1, TotalHeight, QStringLiteral("0"), 70, 7);
    g.d().DrawLabel(-1, TotalHeight - FlowPanel - 1.68, QStringLiteral("(m\\U3%U/s)"), 40, 7);
    if (qc > Tiny) {
        // the allowable discharge (the pump rate) named on its line, whatever the peak: an outflow
        // above it shows against the line; at or below it the line is the panel's top
        g.d().SetPen(0, 3, 4);
        g.d().PlotTo(0, yFlow(qc), 1);
        g.d().PlotTo(g.width, yFlow(qc), 2);
        g.d().DrawLabel(1, yFlow(qc) - 0.3,
                        (pipe ? QStringLiteral("Qpmp=") : QStringLiteral("Qc=")) +
                            Fmt(qc, QStringLiteral("0.0000")) + QStringLiteral("m\\U3%U/s"),
                        0, 7, true, 4);
        g.d().SetPen(0, 0, 0);
    }
    LegendMarks(g, ls);
    // --- the curves
    const int last = g.lastDrawn;
    auto yLevel = [&](int i) { return ls.y(ReportContext::at(x.r.WaterDepth, i) + s.BaseLevel); };
    g.d().SetPen(3, 0, 1);
    g.curve(1, last, yLevel, QPointF(0, ls.y(s.BaseLevel + x.startDepth())));
    auto yOut = [&](int i) { return yFlow(ReportContext::at(x.r.QOut, i)); };
    g.d().SetPen(3, DischargeStyle(x.pm), 12);
    g.curve(1, last, yOut, QPointF(0, TotalHeight));
    if (s.MaxSpill > Tiny && (x.r.SpillwayInUse || pipe)) {
        const double sTop = std::max(SpillScaleTop(s.MaxSpill), x.ini().QHry);
        auto ySpill = [&](int i) {
            return TotalHeight - ReportContext::at(x.r.QSpill, i) / sTop * FlowPanel;
        };
        g.d().SetPen(3, SpillStyle(x.pm), 26);
        g.curve(1, last, ySpill, QPointF(0, TotalHeight));
        g.d().DrawLabel(g.width + 1, TotalHeight - FlowPanel, Fmt(sTop, QStringLiteral("0.000")),
                        10, 7, false, 26);
    }
    PlaceReferenceLabels(g, references);
    if (s.MaxDepthStep >= 1 && s.MaxDepthStep <= last)
        g.peakLabel(g.xOf(s.MaxDepthStep), yLevel(s.MaxDepthStep),
                    PeakLabelText(x.c, QStringLiteral("水位"), QStringLiteral("H=")) +
                        Fmt(s.MaxDepth + s.BaseLevel, QStringLiteral("0.000")) +
                        QStringLiteral("m"),
                    1);
    Legend(g);
    g.end(LegendTop + (pipe ? 4 : 8.5));
    PrintMaximaBlock(g);
}

} // namespace ruziv::report
