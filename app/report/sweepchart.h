// The chart of a design sweep as a page of the report's page model, so that the window, the
// workbook's picture and any print draw it with the one painter: with one variable, the peak
// outflow and the peak level against it with Qc and the pond's top as lines and failing variants
// marked; with two, a grid of the chosen quantity with pass and fail.
#pragma once

#include "page.h"

#include "app/calc/sweep.h"

#include <vector>

namespace ruziv::report {

// The quantity of the two-variable grid.
enum class SweepQuantity { Outflow, Level, Volume };

// Where a variant is drawn (twips on the page), for a click to find it.
struct SweepChartMark {
    qint64 variant = 0;
    QRectF rect;
};

struct SweepChart {
    Page page;
    std::vector<SweepChartMark> marks;

    // The variant drawn at a point of the page (the nearest mark within tolerance twips), or -1.
    qint64 variantAt(const QPointF &at, double tolerance = 120) const;
};

constexpr double SweepChartWidth = 9000;  // twips (159 mm)
constexpr double SweepChartHeight = 5400; // twips (95 mm)

// The chart of the variants ready so far; selected (or -1) is highlighted. Without variables, or
// with more than two, the page holds only a note.
SweepChart ComposeSweepChart(const SweepRunner &runner, SweepQuantity quantity, qint64 selected,
                             QSizeF size = {SweepChartWidth, SweepChartHeight});

// The caption of a grid quantity ("最大放流量 (m³/s)").
QString SweepQuantityCaption(SweepQuantity quantity);

} // namespace ruziv::report
