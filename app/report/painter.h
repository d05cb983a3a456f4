// The one function that turns the page model into ink: the preview, the printer, the PDF writer
// and page pictures all open their device and call paintPage for each page.
#pragma once

#include "page.h"

#include <QLineF>

#include <vector>

class QPainter;

namespace ruziv::report {

// Paints page onto painter; scale = device units per twip (1/1440 inch).
void paintPage(QPainter &painter, const Page &page, double scale);

// The dashes and gaps of a pen in twips, alternating from a dash; empty for a solid line. A line
// of width 0 (the thinnest) is patterned as one of HairlineDashUnit twips, whatever the device.
inline constexpr double HairlineDashUnit = 12.0;
std::vector<double> DashPatternTwips(const PenSpec &pen);

// Hatched fills are drawn as lines, the same on every device (preview, printer, PDF, pictures)
// and in the SVG pages: HatchPitchTwips apart along the axes (a diagonal hatch's lines lie
// pitch / √2 apart across), anchored to the page's corner, HatchLineTwips wide.
inline constexpr double HatchPitchTwips = 100.0; // 1.76 mm
inline constexpr double HatchLineTwips = 6.0;    // 0.1 mm

// The hatch lines of a fill style that cross an area of the page (twips): the diagonal "\" lines
// y − x = k·pitch, the "/" lines x + y = k·pitch, horizontal lines y = (k + ½)·pitch, vertical
// lines x = (k + ½)·pitch; empty for a fill without hatch.
std::vector<QLineF> HatchLines(FillStyle style, const QRectF &area);

} // namespace ruziv::report
