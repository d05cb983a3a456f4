// Building the stage table of a general pond and interpolating in it.
#include "stagetable.h"

#include "calcfault.h"

#include "app/case/casedata.h"

namespace ruziv {

namespace {

constexpr double SentinelDepth = 99999;  // m
constexpr double SentinelArea = 999999;  // m²
constexpr double LevelTolerance = 1e-13; // m

double Interpolate(double x0, double y0, double x1, double y1, double x)
{
    return y0 + Quotient(y1 - y0, x1 - x0) * (x - x0);
}

} // namespace

StageTable BuildStageTable(const CaseData &c, double baseLevel)
{
    const PondSpec &p = c.Pond;
    const int shapeRows = p.ShapeCount();
    if (shapeRows < 1)
        RaiseFault(FaultSubscriptOutOfRange);
    StageTable t;
    t.Vtype = c.Options.Vtype;
    // --- shape rows as depths, then the sentinel
    t.StageDepth.assign(1, 0);
    t.StageArea.assign(1, 0);
    for (int k = 0; k < shapeRows; ++k) {
        t.StageDepth.push_back(p.Hskd[size_t(k)].value() - baseLevel);
        t.StageArea.push_back(size_t(k) < p.Askd.size() ? p.Askd[size_t(k)].value() : 0);
    }
    t.StageDepth.push_back(SentinelDepth);
    t.StageArea.push_back(SentinelArea);
    // --- the sediment surface: (s, 0) and (s, a_s) after the last row at or below it
    const bool sediment = SedimentAdopted(c);
    const double level = AdoptedSedimentLevel(c);
    const double s = level - baseLevel;
    if (sediment) {
        int m = 0;
        for (int k = 1; k <= shapeRows; ++k)
            if (p.Hskd[size_t(k - 1)].value() - level < LevelTolerance)
                m = k;
        if (m == 0)
            RaiseFault(FaultSubscriptOutOfRange);
        const double as = Interpolate(t.StageDepth[size_t(m)], t.StageArea[size_t(m)],
                                      t.StageDepth[size_t(m + 1)], t.StageArea[size_t(m + 1)], s);
        t.StageDepth.insert(t.StageDepth.begin() + m + 1, {s, s});
        t.StageArea.insert(t.StageArea.begin() + m + 1, {0.0, as});
    }
    // --- volumes, zero up to the sediment surface
    const int rows = t.rows();
    t.StageVolume.assign(size_t(rows + 1), 0);
    double volume = 0;
    for (int k = 1; k < rows; ++k) {
        if (sediment && t.StageDepth[size_t(k + 1)] - s < LevelTolerance) {
            t.StageArea[size_t(k)] = 0;
            volume = 0;
        } else {
            volume += SectionVolume(t.StageArea[size_t(k)], t.StageArea[size_t(k + 1)],
                                    t.StageDepth[size_t(k + 1)] - t.StageDepth[size_t(k)], t.Vtype);
        }
        t.StageVolume[size_t(k + 1)] = volume;
    }
    // --- the slope of the area in each interval, once for every lookup (an interval of no
    // height is never interpolated in)
    t.StageSlope.assign(size_t(rows + 1), 0);
    for (int k = 1; k < rows; ++k)
        t.StageSlope[size_t(k)] = (t.StageArea[size_t(k + 1)] - t.StageArea[size_t(k)]) /
                                  (t.StageDepth[size_t(k + 1)] - t.StageDepth[size_t(k)]);
    return t;
}

} // namespace ruziv
