// The page decorations drawn when each page begins: the page number, the case title and the
// user's text, each at one of six places above or below the printable area.
#include "printermodule.h"

#include "fonts.h"

#include "general/etcetera.h"
#include "general/using.h"

namespace ruziv::report {

namespace {

constexpr double HeaderGap = 200.0; // twips between a header's bottom and the top margin, plus 2 mm

} // namespace

QString PrinterModule::PageNumberText(int page) const
{
    return kx::FormatNumber(double(page + StartPageNumber - 1), PageNumberFormat);
}

void PrinterModule::drawDecorations()
{
    PrintSurface &sf = surface();
    const SurfaceState saved = sf.state;
    sf.state.lineSpacing = 100;
    for (int k = 0; k < 3; ++k) {
        const PageDecoration &d = decorations[size_t(k)];
        if (d.position < 1 || d.position > 6)
            continue;
        const QString text = k == 0   ? PageNumberText(sf.currentPage())
                             : k == 1 ? CaseTitle
                                      : d.text;
        if (k == 2 && text.trimmed().isEmpty())
            continue;
        sf.state.font = TextStyle{d.fontName, d.size, d.bold, d.italic};
        sf.state.textColor = Qt::black;
        const double e = k == 0 ? 0.5 : 0.0;
        const double y = d.position <= 3
                             ? sf.state.marginTop - HeaderGap - kx::MmToTwip(2) - sf.textHeight()
                             : sf.paper.height() - sf.state.marginBottom + kx::MmToTwip(2 + e);
        const HAlign h = (d.position - 1) % 3 == 0   ? HAlign::Left
                         : (d.position - 1) % 3 == 1 ? HAlign::Centre
                                                     : HAlign::Right;
        sf.printBetweenMargins(text, h, y);
    }
    sf.state = saved;
}

} // namespace ruziv::report
