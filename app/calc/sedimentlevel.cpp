// Running volumes of the shape table and the sediment level by halving.
#include "sedimentlevel.h"

#include "stagetable.h"

#include "general/numeric.h"

#include <cmath>

namespace ruziv {

namespace {
constexpr double NoSediment = 1e-13;     // m³, below this there is no sediment
constexpr double VolumeTolerance = 1e-6; // m³, end of the halving
constexpr int MaxHalvings = 200;         // the interval is halved; this only guards the loop
} // namespace

std::vector<double> ShapeRowVolumes(const std::vector<double> &levels,
                                    const std::vector<double> &areas, SectionVolumeFormula Vtype)
{
    const size_t n = std::min(levels.size(), areas.size());
    std::vector<double> v(n, 0.0);
    for (size_t i = 1; i < n; ++i)
        v[i] = v[i - 1] + SectionVolume(areas[i - 1], areas[i], levels[i] - levels[i - 1], Vtype);
    return v;
}

std::optional<SedimentLevel> ComputeSedimentLevel(const std::vector<double> &levels,
                                                  const std::vector<double> &areas,
                                                  SectionVolumeFormula Vtype, double V)
{
    if (V < NoSediment)
        return std::nullopt;
    const std::vector<double> volume = ShapeRowVolumes(levels, areas, Vtype);
    // --- the first row whose volume exceeds V
    size_t b = 0;
    for (size_t i = 1; i < volume.size(); ++i)
        if (volume[i] - V > NoSediment) {
            b = i;
            break;
        }
    if (b == 0)
        return std::nullopt;
    // --- halving on the level between rows b−1 and b
    const double h1 = levels[b - 1], h2 = levels[b], a1 = areas[b - 1], a2 = areas[b];
    const auto areaAt = [&](double e) {
        return h2 > h1 ? a1 + (a2 - a1) * (e - h1) / (h2 - h1) : a1;
    };
    double lo = h1, hi = h2, e = (lo + hi) / 2;
    for (int i = 0; i < MaxHalvings; ++i) {
        e = (lo + hi) / 2;
        const double v = volume[b - 1] + SectionVolume(a1, areaAt(e), e - h1, Vtype);
        if (std::fabs(v - V) < VolumeTolerance)
            break;
        if (V < v)
            hi = e;
        else
            lo = e;
    }
    const double level = kx::RoundA(e, 3);
    return SedimentLevel{level, areaAt(level)};
}

} // namespace ruziv
