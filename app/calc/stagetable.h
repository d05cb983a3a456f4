// The stage–area–volume table of a general pond (shape rows measured from the base level, the
// sediment surface inserted, a sentinel row on top) and the lookup of area and volume at a depth.
#pragma once

#include "calcfault.h"

#include "app/case/casedata.h"

#include <vector>

namespace ruziv {

// Volume (m³) between two horizontal sections of areas a1, a2 (m²) a height (m) apart: by
// Vtype a prism (a1 + a2)·h/2, otherwise a truncated pyramid (a1 + a2 + √(a1·a2))·h/3.
inline double SectionVolume(double a1, double a2, double height, SectionVolumeFormula Vtype)
{
    if (Vtype == SectionVolumeFormula::Prism)
        return (a1 + a2) * height / 2;
    return (a1 + a2 + SquareRoot(a1 * a2)) * height / 3;
}

// Rows 1..rows() (index 0 unused). The last row is the sentinel (99999 m, 999999 m²).
struct StageTable {
    std::vector<double> StageDepth;  // m above BaseLevel
    std::vector<double> StageArea;   // m²
    std::vector<double> StageVolume; // m³ from the bottom (zero below the sediment surface)
    std::vector<double> StageSlope;  // m²/m, area gained per metre from row k to row k + 1
    SectionVolumeFormula Vtype = SectionVolumeFormula::TruncatedPyramid;

    int rows() const { return int(StageDepth.size()) - 1; }
    double lastShapeDepth() const { return StageDepth[size_t(rows() - 1)]; } // m
    double capacity() const { return StageVolume[size_t(rows() - 1)]; }      // m³
};

// Builds the table of a general pond whose depths start at baseLevel (m). Raises subscript out of
// range when the pond has no shape rows or the adopted sediment level lies below the first row.
StageTable BuildStageTable(const CaseData &c, double baseLevel);

// Area (m²) and volume (m³) at depth d (m): interpolated in the first interval k with
// StageDepth[k+1] ≥ d and StageDepth[k+1] > StageDepth[k] (intervals of no height are skipped).
struct StagePoint {
    double area = 0;
    double volume = 0;
};
inline StagePoint StageLookup(const StageTable &t, double d)
{
    const double *depth = t.StageDepth.data(), *area = t.StageArea.data();
    const int rows = t.rows();
    int W = rows - 1; // beyond the sentinel: extend its interval
    for (int k = 1; k < rows; ++k)
        if (depth[k + 1] >= d && depth[k + 1] > depth[k]) {
            W = k;
            break;
        }
    StagePoint pt;
    pt.area = area[W] + t.StageSlope[size_t(W)] * (d - depth[W]);
    pt.volume = t.StageVolume[size_t(W)] + SectionVolume(area[W], pt.area, d - depth[W], t.Vtype);
    return pt;
}

} // namespace ruziv
