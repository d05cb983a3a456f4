// A report page as a vector picture (SVG) for the word-processor document: every text run as text
// in its font (bold, italic, rotation as on the page), every line, box, path and arc in its pen,
// dash pattern and fill, in twips of the page, so that the page stays sharp at any zoom.
#pragma once

#include "app/report/page.h"

#include <QByteArray>

namespace ruziv {

// The SVG document of one page: A4 (the page's size) with a view box in twips.
QByteArray PageSvg(const report::Page &page);

} // namespace ruziv
