// The one function that turns the page model into ink: the preview, the printer, the PDF writer
// and page pictures all open their device and call paintPage for each page.
#pragma once

#include "page.h"

class QPainter;

namespace ruziv::report {

// Paints page onto painter; scale = device units per twip (1/1440 inch).
void paintPage(QPainter &painter, const Page &page, double scale);

// The dashes and gaps of a pen in twips, alternating from a dash; empty for a solid line. A line
// of width 0 (the thinnest) is patterned as one of HairlineDashUnit twips, whatever the device.
inline constexpr double HairlineDashUnit = 12.0;
std::vector<double> DashPatternTwips(const PenSpec &pen);

} // namespace ruziv::report
