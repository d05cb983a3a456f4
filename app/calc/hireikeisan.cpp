// The proportional fill of the shape table between two selected rows.
#include "hireikeisan.h"

#include "checktexts.h"

#include <algorithm>

namespace ruziv {

namespace {

constexpr double ZeroSpan = 1e-30; // m, keeps equal end levels from dividing by zero

// The cell of a 1-based row, empty beyond the table.
Cell At(const std::vector<Cell> &cells, int row)
{
    return row >= 1 && size_t(row) <= cells.size() ? cells[size_t(row - 1)] : Cell{};
}

HireiResult Refuse(const QString &message, int row, int column)
{
    HireiResult r;
    r.message = message;
    r.row = row;
    r.column = column;
    return r;
}

} // namespace

HireiResult HireiKeisan(const std::vector<Cell> &levels, const std::vector<Cell> &areas, int r1,
                        int r2)
{
    const int first = std::min(r1, r2), last = std::max(r1, r2);
    // --- both end areas entered
    for (int end : {first, last})
        if (!At(areas, end).isNumber())
            return Refuse(checktext::HireiNoEndArea(QString::number(end)), end, 2);
    // --- every level entered and not decreasing
    for (int k = first; k <= last; ++k) {
        const Cell level = At(levels, k);
        if (!level.isNumber())
            return Refuse(checktext::HireiNoLevel(QString::number(k)), k, 1);
        if (k > first && level.value() < At(levels, k - 1).value())
            return Refuse(checktext::HireiLevelDecreasing(QString::number(k)), k, 1);
    }
    // --- linear interpolation on the level
    const double h1 = At(levels, first).value(), a1 = At(areas, first).value();
    const double slope =
        (At(areas, last).value() - a1) / (At(levels, last).value() - h1 + ZeroSpan);
    HireiResult r;
    r.ok = true;
    for (int k = first + 1; k < last; ++k)
        r.areas.push_back({k, a1 + slope * (At(levels, k).value() - h1)});
    return r;
}

} // namespace ruziv
