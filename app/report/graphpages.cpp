// Three of the report graphs: the inflow hydrograph with the rainfall hanging from the top and the
// discharges (流入ハイドログラフ…), the stored volume (貯 留 量) and the water level (貯 水 位).
#include "graphs_p.h"

#include "general/numeric.h"

#include <cmath>

namespace ruziv::report {

namespace {

constexpr double Tiny = 1e-13;
constexpr double TitleX = -14; // mm: the vertical axis titles
const QString M3s = QStringLiteral("m\\U3%U/s");

// The steps over which the overflow curve runs: from the step before its first positive value to
// its last positive value; {0, -1} when it has none.
std::pair<int, int> SpillRun(const ReportContext &x, int last)
{
    int first = 0, end = -1;
    for (int i = 1; i <= last; ++i) {
        if (ReportContext::at(x.r.QSpill, i) > 0) {
            if (first == 0)
                first = i;
            end = i;
        }
    }
    return {std::max(0, first - 1), end};
}

void DischargeCurve(Graph &g, double H, double scale)
{
    ReportContext &x = g.x;
    const CalcResults &r = x.r;
    const int last = g.lastDrawn;
    auto y = [&](int i) { return H - ReportContext::at(r.QOut, i) * scale; };
    const double pumpStart = x.pond().PmpHs;
    const bool fromFirst = r.PumpInUse && (pumpStart == 0 || pumpStart <= x.s().BaseLevel);
    g.d().SetPen(3, DischargeStyle(x.pm), 12);
    if (fromFirst)
        g.curve(2, last, y, QPointF(g.xOf(1), y(1)));
    else
        g.curve(1, last, y, QPointF(0, H));
    if (r.PumpInUse && last > 0 && ReportContext::at(r.QOut, last) > 0)
        g.d().PlotTo(g.xOf(last), H, 2);
}

// The scales of the hydrograph: discharge intervals n with a gap of g above them, r rainfall
// intervals hanging from the top; mm per m³/s and mm per mm of rainfall depth of one step.
struct HydrographScales {
    int n = 0, gap = 0, r = 0, rainLabels = 0;
    double H = 0, q = 0, rain = 0;
};

HydrographScales ScalesOf(const ReportContext &x)
{
    const GraphSettings &gs = x.c.Graph;
    HydrographScales h;
    h.n = gs.Qpch > 0 ? int(std::floor(gs.QMax / gs.Qpch + 1e-5)) : 0;
    h.gap = gs.QLng > 0 ? int(std::ceil(5.6 / gs.QLng)) : 0;
    h.rainLabels = gs.RPch > 0 ? int(std::floor(gs.RMax / gs.RPch + 1e-5)) : 0;
    h.r = gs.RPch > 0 && gs.RLng > 0 ? h.rainLabels + int(std::ceil(2.8 / gs.RLng)) : 0;
    h.H = (h.n + h.gap) * gs.QLng + h.r * gs.RLng;
    h.q = gs.Qpch > 0 ? gs.QLng / gs.Qpch : 0;
    // the rainfall panel shows the depth of one step (mm per tc)
    h.rain = gs.RPch > 0 ? x.ini().Qpch / 60 * gs.RLng / gs.RPch : 0;
    return h;
}

// The rainfall panel from the top, the discharge panel from the axis; the gap lines below the
// rainfall maximum and above the discharge maximum carry the units.
void HydrographAxes(Graph &g, const HydrographScales &h)
{
    const GraphSettings &gs = g.x.c.Graph;
    g.valueAxis(0, gs.RLng, h.r - 1, [&](int k) {
        return k == 0              ? QStringLiteral("0")
               : k <= h.rainLabels ? Fmt(k * gs.RPch, QStringLiteral("0.0"))
                                   : QString();
    });
    g.d().DrawLabel(-1, h.rainLabels * gs.RLng + 1.6, QStringLiteral("(mm)"), 80, 8);
    g.DrawVerticalTitle(TitleX, 0, h.r * gs.RLng, QStringLiteral("雨量Ｒ"));
    g.valueAxis(h.H, -gs.QLng, h.n + h.gap, [&](int k) {
        return k == 0     ? QStringLiteral("0")
               : k <= h.n ? Fmt(k * gs.Qpch, QStringLiteral("0.000"))
                          : QString();
    });
    g.d().DrawLabel(-1, h.H - h.n * gs.QLng - 1.68, QStringLiteral("(m\\U3%U/s)"), 40, 7);
    g.DrawVerticalTitle(TitleX, h.r * gs.RLng, h.H, QStringLiteral("流出入量Ｑ"));
}

// The spillway discharge (general pond) or the overflow (storage pipe) with its peak.
void SpillCurve(Graph &g, const HydrographScales &h)
{
    ReportContext &x = g.x;
    const bool pipe = x.r.IsStoragePipe;
    const int last = g.lastDrawn;
    const auto [from, to] = SpillRun(x, last);
    auto y = [&](int i) { return h.H - ReportContext::at(x.r.QSpill, i) * h.q; };
    g.d().SetPen(3, SpillStyle(x.pm), 26);
    if (to >= 1)
        g.curve(from + 1, to, y, QPointF(g.xOf(from), y(from)));
    int peak = 0;
    for (int i = 1; i <= last; ++i)
        if (peak == 0 || ReportContext::at(x.r.QSpill, i) > ReportContext::at(x.r.QSpill, peak))
            peak = i;
    g.d().SetPen(0, 0, 26);
    if (peak >= 1)
        g.peakLabel(g.xOf(peak), y(peak),
                    PeakLabelText(x.c, pipe ? QStringLiteral("排出量") : QStringLiteral("吐出量"),
                                  pipe ? QStringLiteral("Qo=") : QStringLiteral("Qo\\_-03'=")) +
                        Fmt(x.s().MaxSpill, QStringLiteral("0.0000")) + M3s,
                    26);
}

// The rainfall as a staircase of one step per tc, hanging from the top, with its peak.
void RainfallCurve(Graph &g, const HydrographScales &h)
{
    ReportContext &x = g.x;
    const CalcSummary &s = x.s();
    const int last = std::min(g.lastDrawn, s.RainSteps);
    g.d().SetPen(3, 0, 1);
    g.d().PlotTo(0, 0, 1);
    for (int i = 1; i <= last; ++i) {
        const double y = ReportContext::at(x.r.RainR, i) * h.rain;
        g.d().PlotTo(g.xOf(i - 1), y, 2);
        g.d().PlotTo(g.xOf(i), y, 2);
    }
    g.d().PlotTo(g.xOf(std::max(0, last)), 0, 2);
    if (s.MaxRainStep < 1 || s.MaxRainStep > g.lastDrawn)
        return;
    const double tc = x.ini().Qpch;
    g.peakLabel(g.xOf(s.MaxRainStep) - g.stepX / 2, s.MaxRain * h.rain,
                PeakLabelText(x.c, QStringLiteral("雨量"), QStringLiteral("R=")) +
                    Fmt(kx::RoundA(tc / 60 * s.MaxRain, 3), QStringLiteral("0.000")) +
                    QStringLiteral("㎜/") + General(tc) + QStringLiteral("\\Z08\\^-03分\\^003%Z"),
                1);
}

} // namespace

void PrintHydrograph(ReportContext &x)
{
    const CalcSummary &s = x.s();
    const bool pipe = x.r.IsStoragePipe;
    const QString title = pipe ? QStringLiteral("流入ハイドログラフ")
                          : x.r.SpillwayInUse
                              ? QStringLiteral("流入ハイドログラフ、放流量、余水吐出量")
                              : QStringLiteral("流入ハイドログラフと放流量");
    const HydrographScales h = ScalesOf(x);
    Graph g(x);
    g.begin(title, title, title, h.H);
    g.timeAxis();
    HydrographAxes(g, h);
    const int last = g.lastDrawn;
    // --- the discharges, the inflow, the rainfall, each with its peak
    if (x.r.OrificeInUse || x.r.PumpInUse) {
        DischargeCurve(g, h.H, h.q);
        if (s.MaxOutflowStep >= 1 && s.MaxOutflowStep <= last)
            g.peakLabel(g.xOf(s.MaxOutflowStep), h.H - s.MaxOutflow * h.q,
                        PeakLabelText(x.c,
                                      pipe ? QStringLiteral("放出量") : QStringLiteral("放流量"),
                                      pipe ? QStringLiteral("Qp=") : QStringLiteral("Qo=")) +
                            Fmt(kx::RoundA(s.MaxOutflow, 4), QStringLiteral("0.0000")) + M3s,
                        12);
    }
    if (s.MaxSpill > Tiny && (x.r.SpillwayInUse || pipe))
        SpillCurve(g, h);
    auto yIn = [&](int i) { return h.H - ReportContext::at(x.r.QInflow, i) * h.q; };
    g.d().SetPen(3, 0, 1);
    g.curve(1, last, yIn, QPointF(0, h.H));
    if (s.MaxInflowStep >= 1 && s.MaxInflowStep <= last)
        g.peakLabel(g.xOf(s.MaxInflowStep), yIn(s.MaxInflowStep),
                    PeakLabelText(x.c, QStringLiteral("流入量"), QStringLiteral("Qi=")) +
                        Fmt(s.MaxInflow, QStringLiteral("0.0000")) + M3s,
                    1);
    RainfallCurve(g, h);
    g.end();
}

void PrintStorageGraph(ReportContext &x)
{
    const GraphSettings &gs = x.c.Graph;
    const CalcSummary &s = x.s();
    const int n = gs.VPch > 0 ? int(std::floor(gs.VMax / gs.VPch + 1e-5)) : 0;
    const double H = n * gs.VLng;
    Graph g(x);
    g.begin(QStringLiteral("貯 留 量"), QStringLiteral("貯留量グラフ"), QStringLiteral("貯 留 量"),
            H);
    g.timeAxis();
    g.valueAxis(H, -gs.VLng, n,
                [&](int k) { return Fmt(kx::RoundA(k * gs.VPch, 0), QStringLiteral("0")); });
    g.d().DrawLabel(-1, H - n * gs.VLng - 1.68, QStringLiteral("(m\\U3%U)"), 40, 8);
    g.DrawVerticalTitle(TitleX, 0, H, QStringLiteral("貯留量Ｖ"));
    const double v = gs.VPch > 0 ? gs.VLng / gs.VPch : 0;
    auto y = [&](int i) { return H - ReportContext::at(x.r.Storage, i) * v; };
    g.d().SetPen(3, 0, 1);
    g.curve(1, g.lastDrawn, y, QPointF(0, H));
    const QString f = gs.VMax > 10000  ? QStringLiteral("0.0")
                      : gs.VMax > 1000 ? QStringLiteral("0.00")
                                       : QStringLiteral("0.000");
    if (s.MaxVolumeStep >= 1 && s.MaxVolumeStep <= g.lastDrawn)
        g.peakLabel(g.xOf(s.MaxVolumeStep), y(s.MaxVolumeStep),
                    PeakLabelText(x.c, QStringLiteral("貯留量"), QStringLiteral("Vp=")) +
                        Fmt(s.MaxVolume, f) + QStringLiteral("m\\U3%U"),
                    1);
    g.end();
}

void PrintLevelGraph(ReportContext &x)
{
    const GraphSettings &gs = x.c.Graph;
    const CalcSummary &s = x.s();
    const double base = s.BaseLevel;
    const double k = gs.HPch > 0 ? gs.HLng / gs.HPch : 0;
    const double H = std::max(0.0, (gs.Hmax - base) * k);
    auto yOf = [&](double level) { return H - (level - base) * k; };
    Graph g(x);
    g.begin(QStringLiteral("貯 水 位"), QStringLiteral("貯水位グラフ"), QStringLiteral("貯 水 位"),
            H);
    g.timeAxis();
    // --- level grid: from the top down, each label at least LabelGap below the one above
    std::vector<double> levels;
    if (gs.HPch > 0)
        for (double L = std::floor(base / gs.HPch) * gs.HPch + gs.HPch; L <= gs.Hmax + 1e-9;
             L += gs.HPch)
            if (L > base + 1e-9)
                levels.push_back(L);
    double previous = -1e9;
    QString sedimentLabel;
    double sedimentY = 0;
    g.d().SetPen(0, 0, 0);
    auto labelLine = [&](double level, const QString &text) {
        const double y = yOf(level);
        g.d().PlotTo(-1, y, 1);
        g.d().PlotTo(g.width, y, 2);
        const double ly = std::max(y, previous + LabelGap);
        g.d().DrawLabel(-1, ly, text, 70, 8);
        previous = ly;
    };
    for (auto it = levels.rbegin(); it != levels.rend(); ++it)
        labelLine(*it,
                  std::abs(*it) < 1e-12 ? QStringLiteral("0") : Fmt(*it, QStringLiteral("0.000")));
    labelLine(base, Fmt(base, QStringLiteral("0.000")));
    // the sediment level: dashed, thicker than the grid, named at its right end on a white ground
    if (x.pond().TaisaiCal > 0) {
        const double level = AdoptedSedimentLevel(x.c);
        const double ys = yOf(level);
        g.d().SetPen(2, 1, 81);
        g.d().PlotTo(0, ys, 1);
        g.d().PlotTo(g.width, ys, 2);
        g.d().SetPen(0, 0, 0);
        sedimentLabel = QStringLiteral("堆砂位 ") + HeightPrefix(x.c) +
                        Fmt(level, QStringLiteral("0.000")) + QStringLiteral("m");
        sedimentY = ys;
    }
    g.d().DrawLabel(-1, (levels.empty() ? H : yOf(levels.back())) - 1.68,
                    HeightPrefix(x.c) + QStringLiteral("(m)"), 40, 8);
    g.DrawVerticalTitle(TitleX, 0, H, QStringLiteral("貯水位Ｈ"));
    auto y = [&](int i) { return H - ReportContext::at(x.r.WaterDepth, i) * k; };
    g.d().SetPen(3, 0, 1);
    g.curve(1, g.lastDrawn, y, QPointF(0, H - x.startDepth() * k));
    if (!sedimentLabel.isEmpty()) {
        // at the right end of its line, or moved left to where the level curve leaves it free
        const double w = g.textWidthMm(sedimentLabel, 7), h = x.pm.LinePitchMm * 0.8;
        const QRectF box = g.ClearSpot(sedimentY, w, h, g.width - 1 - w, 1)
                               .value_or(QRectF(g.width - 1 - w, sedimentY - h, w, h));
        g.d().DrawLabel(box.left(), sedimentY - 0.3, sedimentLabel, 0, 7, true, 81);
        g.labels.push_back(box);
    }
    if (s.MaxDepthStep >= 1 && s.MaxDepthStep <= g.lastDrawn)
        g.peakLabel(g.xOf(s.MaxDepthStep), y(s.MaxDepthStep),
                    PeakLabelText(x.c, QStringLiteral("水位"), QStringLiteral("H=")) +
                        Fmt(s.MaxDepth + base, QStringLiteral("0.000")) + QStringLiteral("m"),
                    1);
    g.end();
}

} // namespace ruziv::report
