// The check of the rainfall: directly entered intensities against the storm's own step count,
// or the constants of the intensity formula and the additional inflow (constant, upstream ponds,
// entered series).
#include "checks.h"
#include "checks_p.h"
#include "checktexts.h"
#include "storm.h"

#include <cmath>

namespace ruziv {

using namespace checks;

namespace {

constexpr int FieldIntensities = 18;
constexpr int FieldInflowSeries = 23;
constexpr double MaxIntensity = 1000;     // mm/hr
constexpr double MaxSeriesInflow = 100;   // m³/s, an entry of the inflow series
constexpr double MaxCountableSteps = 1e7; // beyond this no storm can be built

// The rainfall steps of the storm (T × 60 / tc rounded up as the storm rounds it), or -1 when tc
// gives no storm at all.
int StormSteps(const InitialData &d)
{
    const double q = d.QTim * 60.0 / d.Qpch;
    if (!(d.Qpch > 0) || !std::isfinite(q) || q > MaxCountableSteps)
        return -1;
    return RoundUpSteps(q);
}

CheckResult DirectIntensities(const InitialData &d)
{
    if (d.AmeCount() <= 0)
        return Fail(FieldIntensities, checktext::NoIntensities(), 1, 2);
    // The storm reads one intensity per rainfall step: compare with its own count, on the
    // concentration time as entered (7.5 min over 3 h makes 24 steps).
    if (d.AmeCount() != StormSteps(d))
        return Fail(FieldIntensities, checktext::IntensityCountChanged(), 1, 2);
    for (int i = 1; i <= d.AmeCount(); ++i) {
        const double v = d.Ame[size_t(i - 1)];
        if (v == BlankSeriesEntry || std::isnan(v))
            return Fail(FieldIntensities, checktext::NotEntered(), i, 2);
        if (v < 0)
            return Fail(FieldIntensities, checktext::IntensityNegative(), i, 2);
        if (v > MaxIntensity)
            return Fail(FieldIntensities, checktext::IntensityAbove(), i, 2);
    }
    return {};
}

// The additional inflow: the constant in its range, the upstream ponds (found, calculated, the
// same tc) or the entered series.
CheckResult AdditionalInflowChecks(const CaseData &c, const CheckContext &context)
{
    const InitialData &d = c.Initial;
    if (d.InFlowKD == AdditionalInflow::Constant)
        if (auto f = Range(c, 20, d.InFlowQ))
            return *f;
    if (d.InFlowKD == AdditionalInflow::Upstream)
        return CheckUpstreamPonds(c, context);
    if (d.InFlowKD == AdditionalInflow::Series)
        return CheckInflowSeries(c);
    return {};
}

} // namespace

CheckResult CheckRainfall(const CaseData &c, const CheckContext &context)
{
    const InitialData &d = c.Initial;
    using enum RainfallFormula;
    // with entered intensities too the inflow is checked: an upstream pond of another tc or
    // without results would make a plainly wrong result
    if (d.Kkou == DirectInput) {
        if (CheckResult r = DirectIntensities(d); r.field != 0)
            return r;
        return AdditionalInflowChecks(c, context);
    }
    // --- the constants that the formula uses
    const bool usesB = d.Kkou == Talbot || d.Kkou == KunoIshiguro || d.Kkou == Cleveland;
    const bool usesN = d.Kkou == Sherman || d.Kkou == Cleveland;
    std::vector<std::pair<int, double>> ranges{{13, d.KesA}};
    if (usesB)
        ranges.push_back({14, d.KesB});
    if (usesN)
        ranges.push_back({15, d.KesN});
    if (usesN && c.Options.InpBunsu)
        ranges.push_back({16, d.KesN1});
    for (const auto &[field, value] : ranges)
        if (auto f = Range(c, field, value))
            return *f;
    return AdditionalInflowChecks(c, context);
}

CheckResult CheckInflowSeries(const CaseData &c)
{
    const InitialData &d = c.Initial;
    if (d.QinCount() <= 0)
        return Fail(FieldInflowSeries, checktext::NoInflowSeries(), 1, 2);
    for (int i = 1; i <= d.QinCount(); ++i) {
        const double v = d.Qin[size_t(i - 1)];
        if (v == BlankSeriesEntry || std::isnan(v))
            return Fail(FieldInflowSeries, checktext::NotEntered(), i, 2);
        if (v < 0)
            return Fail(FieldInflowSeries, checktext::InflowNegative(), i, 2);
        if (v > MaxSeriesInflow)
            return Fail(FieldInflowSeries, checktext::InflowAbove(), i, 2);
    }
    return {};
}

} // namespace ruziv
