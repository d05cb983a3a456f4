// The proportional fill (比例計算) of the shape table: the areas of the rows between the first and
// last selected rows, interpolated linearly on the level between the two end rows.
#pragma once

#include "app/case/casedata.h"

#include <QString>

#include <vector>

namespace ruziv {

struct FilledArea {
    int row;     // 1-based row of the shape table
    double area; // m²
};

// The filled areas, or the warning (titled checktext::HireiTitle()) with the cell to go to
// (column 1 = level, 2 = area).
struct HireiResult {
    bool ok = false;
    std::vector<FilledArea> areas; // rows strictly between the ends, in order
    QString message;
    int row = 0, column = 0;
};

// Fills the rows strictly between selected rows r1 and r2 (1-based, either order): area(k) =
// area(r1) + (area(r2) − area(r1)) / (level(r2) − level(r1) + 1e-30) × (level(k) − level(r1)).
// Both end areas and every level of the range must be entered, and the levels must not decrease.
HireiResult HireiKeisan(const std::vector<Cell> &levels, const std::vector<Cell> &areas, int r1,
                        int r2);

} // namespace ruziv
