// Automatic graph scales and the rounding of one axis.
#include "graphscales.h"

#include "calcfault.h"

#include "general/using.h"

#include <algorithm>
#include <cmath>

namespace ruziv {

namespace {

constexpr double PageWidth = 160;      // mm usable for the time axis
constexpr double LabelCharWidth = 2.8; // mm per character of the spill scale label
constexpr double LabelScale = 0.6;
constexpr double LabelGap = 2;      // mm
constexpr double HoursPerBlock = 6; // the time axis shows whole multiples of 6 h
constexpr double TinyValue = 1e-13;
constexpr double MaxShownHours = 1e9; // keeps the hours an int for absurd time steps

// The value raised to a whole multiple of its leading power of ten; 0 for a non-positive value.
double LeadingDigitCeiling(double v)
{
    if (v <= 0)
        return 0;
    const double p = std::pow(10.0, std::floor(std::log10(v)));
    return p * std::ceil(v / p);
}

// Drawn length per interval for the inflow and rainfall axes.
double HydrographLength(const NiceScaleResult &s)
{
    return std::floor(Quotient(50, s.maximum / s.interval + 1) / 2) * 2;
}

} // namespace

NiceScaleResult NiceScale(int mode, double v)
{
    const double minimum = mode == 0 ? 5 : 3;
    if (v <= TinyValue)
        v = 2;
    double p = std::pow(10.0, std::floor(std::log10(v - TinyValue)));
    double c = std::ceil(v / p);
    if (c < minimum && v <= p / 2 * minimum) {
        p /= 2;
        c = minimum;
    }
    if (mode == 1) {
        if (v > (c - 1) * p)
            c += 1;
        if (c > 6) {
            p *= 2;
            c = std::ceil(c / 2);
        }
        return {p, c, c * p};
    }
    if (c > 5)
        p *= 2;
    return {p, 5, 5 * p};
}

GraphSettings AutoGraphScales(const CaseData &c, const CalcResults &r)
{
    const CalcSummary &s = r.Summary;
    const double tc = c.Initial.Qpch;
    GraphSettings g = c.Graph;
    // --- time axis: width left beside the spill scale label
    double width = PageWidth;
    if (r.SpillwayInUse) {
        const double top = LeadingDigitCeiling(std::max(s.MaxInflow, s.MaxSpill));
        const double chars = kx::Using(top, QStringLiteral("0.000")).length();
        width -= LabelCharWidth * chars * LabelScale + LabelGap;
    }
    const double stepsPerHour = std::nearbyint(Quotient(60, tc));
    const double hours = std::ceil(s.LastStep * tc / 360) * HoursPerBlock;
    const double shownSteps = hours * stepsPerHour;
    g.XPch = std::floor(Quotient(width, shownSteps) * 20) / 20;
    g.Xmax = int(std::min(Quotient(shownSteps, stepsPerHour), MaxShownHours));
    // --- inflow and rainfall axes
    const NiceScaleResult q = NiceScale(0, s.MaxInflow);
    g.QMax = q.maximum;
    g.Qpch = q.interval;
    g.QLng = HydrographLength(q);
    const NiceScaleResult rain = NiceScale(0, s.MaxRain / stepsPerHour);
    g.RMax = rain.maximum;
    g.RPch = rain.interval;
    g.RLng = HydrographLength(rain);
    // --- storage axis
    const NiceScaleResult v = NiceScale(1, s.MaxVolume);
    g.VMax = v.maximum;
    g.VPch = v.interval;
    g.VLng = std::floor(Quotient(100, v.maximum / v.interval) / 2) * 2;
    // --- level axis: its maximum raised to a multiple of the interval, keeping its sign
    const NiceScaleResult h = NiceScale(1, s.MaxDepth);
    const double top = s.BaseLevel + h.maximum;
    const double sign = top < 0 ? -1 : 1;
    g.Hmax = sign * std::ceil(std::fabs(top) / h.interval) * h.interval;
    g.HPch = h.interval;
    g.HLng =
        std::floor(Quotient(100, std::ceil((g.Hmax - s.BaseLevel) / h.interval * 10) / 10) / 2) * 2;
    g.XOPT = 20;
    g.YOPT = 5;
    return g;
}

} // namespace ruziv
