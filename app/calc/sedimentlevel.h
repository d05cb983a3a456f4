// The running volumes of the shape table as the shape window shows them, and the sediment level
// (計算堆砂位) that a sediment volume fills up to, found by halving between two table rows.
#pragma once

#include "app/case/casedata.h"

#include <optional>
#include <vector>

namespace ruziv {

// Cumulative volume (m³) at each shape row: row 1 holds 0, row i+1 the sum of the layers between
// the rows up to it (levels in m, areas in m², layers by the volume formula Vtype).
std::vector<double> ShapeRowVolumes(const std::vector<double> &levels,
                                    const std::vector<double> &areas, SectionVolumeFormula Vtype);

// The level (m, rounded to 3 decimals) and the water area there (m², interpolated) up to which
// the sediment volume V (m³) fills the table.
struct SedimentLevel {
    double level = 0;
    double area = 0;
};
// None when V < 1e-13 m³ or no row's volume exceeds V. Between the first such row b and row b−1
// the level is halved until the volume there is within 1e-6 m³ of V.
std::optional<SedimentLevel> ComputeSedimentLevel(const std::vector<double> &levels,
                                                  const std::vector<double> &areas,
                                                  SectionVolumeFormula Vtype, double V);

} // namespace ruziv
