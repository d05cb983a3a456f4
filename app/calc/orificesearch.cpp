// The orifice size search: fixed-point iteration on the size at the design flood level, and the
// cut-down of the size to a proposal.
#include "orificesearch.h"

#include "checktexts.h"

#include "app/case/nmbrng.h"
#include "general/numeric.h"

#include <algorithm>
#include <cmath>

namespace ruziv {

namespace {

constexpr double NoDischarge = 1e-13;    // m³/s
constexpr double MinHead = 1e-30;        // m
constexpr double SizeTolerance = 0.0001; // m, between two successive sizes
constexpr double TwoG = 19.6;            // m/s², 2g
constexpr int MaxIterations = 10000;     // the iteration contracts; this only guards the loop
constexpr int FieldWidth = 46;           // range row of the orifice width

} // namespace

double CutDownSize(double s)
{
    if (!(s > 0) || !std::isfinite(s))
        return s;
    const int e = std::max(int(std::floor(std::log10(s))) - 1, -3);
    const double digits = std::floor(kx::CnvDbl(float(s / std::pow(10.0, e))));
    // Dividing by the power of ten keeps the proposal an exact decimal (45 / 1000, not 45 × 0.001).
    return e < 0 ? digits / std::pow(10.0, -e) : digits * std::pow(10.0, e);
}

OrificeSearchResult OrificeSizeSearch(const OrificeSearchInput &in)
{
    OrificeSearchResult r;
    // --- allowable discharge and design flood level
    if (in.QHry <= NoDischarge) {
        r.message = checktext::NoAllowableDischarge();
        return r;
    }
    const bool topOfShape = !in.spillway;
    if (topOfShape && in.Hskd.empty()) {
        r.message = checktext::NoDesignFloodLevel();
        return r;
    }
    const double hwl = in.spillway ? in.spillwayCrest : in.Hskd.back().value();
    if (in.sill >= hwl) {
        r.message =
            topOfShape ? checktext::TopLevelNotAboveSill() : checktext::SpillwayNotAboveSill();
        return r;
    }
    // --- fixed-point iteration on the size
    double s = 0, previous = 0;
    for (int i = 0; i < MaxIterations; ++i) {
        const double h = std::max(hwl - in.sill - s / 2, MinHead);
        const double area = in.QHry / (in.coefficient * std::sqrt(TwoG * h));
        previous = s;
        s = in.kind == OrificeKind::Circular ? std::sqrt(4 * area / kx::PI()) : std::sqrt(area);
        if (std::fabs(s - previous) < SizeTolerance || !std::isfinite(s))
            break;
    }
    // --- the proposal within the width's range
    s = CutDownSize(s);
    const FieldRange &width = NmbRng()[FieldWidth];
    if (!(s <= width.Max))
        r.message = checktext::SizeTooLarge();
    else if (s < width.Min)
        r.message = checktext::SizeTooSmall();
    else {
        r.ok = true;
        r.size = s;
    }
    return r;
}

} // namespace ruziv
