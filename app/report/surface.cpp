// Paging, text runs and figures of the print surface.
#include "surface.h"

#include "fonts.h"

#include <cmath>

namespace ruziv::report {

void PrintSurface::startDoc()
{
    doc_ = ReportDocument{};
    started_ = true;
    newPage();
}

// Before startDoc, or after endDoc or takeDocument, this does nothing, so no page can be added
// outside a document.
void PrintSurface::newPage()
{
    if (!started_)
        return;
    // The page in progress is finished, with its border, before the next one is appended; the
    // first page has nothing to close.
    if (!doc_.pages.empty())
        closePage();
    Page page;
    page.size = paper;
    doc_.pages.push_back(std::move(page));
    // The print position goes to the top-left margin corner without indentLeft, which only endLine
    // adds.
    state.x = state.marginLeft;
    state.y = state.marginTop;
    lineTallest_ = 0.0;
    // The flag stops a page begun from inside the handler from raising the event again, and while
    // it is set emitRun never breaks the page.
    if (onPageBegin && !inPageEvent_) {
        inPageEvent_ = true;
        onPageBegin();
        inPageEvent_ = false;
    }
}

void PrintSurface::endDoc()
{
    if (!started_)
        return;
    // The document stays in doc_ after endDoc, so document() and takeDocument still return it.
    if (!doc_.pages.empty())
        closePage();
    started_ = false;
}

ReportDocument PrintSurface::takeDocument()
{
    // The document is moved out and an empty one left behind; with started_ cleared, later text
    // and figures are dropped until startDoc.
    ReportDocument doc = std::move(doc_);
    doc_ = ReportDocument{};
    started_ = false;
    return doc;
}

// The border is drawn with the pen in force when the page is finished.
void PrintSurface::closePage()
{
    const QRectF area(
        QPointF(state.marginLeft, state.marginTop),
        QPointF(paper.width() - state.marginRight, paper.height() - state.marginBottom));
    // The border keeps the current pen's width and colour but is always solid, even when that pen
    // is dashed.
    PenSpec pen = state.pen;
    pen.style = PenStyle::Solid;
    Page &page = doc_.pages.back();
    if (border == PageBorder::Box) {
        page.ops.push_back(RectOp{area, pen, BrushSpec{}});
    } else if (border == PageBorder::TopAndBottom) {
        page.ops.push_back(LineOp{area.topLeft(), area.topRight(), pen});
        page.ops.push_back(LineOp{area.bottomLeft(), area.bottomRight(), pen});
    }
}

namespace {

// The lines of a text broken at CR LF, CR or LF.
QStringList LinesOf(const QString &text)
{
    // Text without a break is returned as its single line.
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return {text};
    // CR LF is joined first so it counts as one break: "a\r\nb" gives "a" and "b". A trailing
    // break gives a trailing empty line, so "a\n" counts as two lines in textHeight.
    return QString(text)
        .replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(u'\r', u'\n')
        .split(u'\n');
}

} // namespace

double PrintSurface::textWidth(const QString &text) const
{
    double widest = 0.0;
    for (const QString &line : LinesOf(text))
        widest = std::max(widest, TextAdvance(state.font, line));
    return widest;
}

double PrintSurface::textHeight(const QString &text) const
{
    // Line spacing is not applied here: three lines are three times the font's line height.
    return double(LinesOf(text).size()) * LineHeight(state.font);
}

void PrintSurface::printText(const QString &text)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        emitRun(text.mid(start, i - start));
        endLine();
        // CR LF is consumed as one break, while "a\r\r" ends two lines.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // The tail after the last break is printed without ending the line, so the next text continues
    // after it.
    emitRun(text.mid(start));
}

void PrintSurface::emitRun(const QString &given)
{
    // Empty runs neither print nor raise the line's tallest height.
    if (given.isEmpty() || !started_)
        return;
    const QString run = WithStandIns(state.font, given);
    const double w = TextAdvance(state.font, run);
    const double h = LineHeight(state.font);
    // A line that would cross the bottom margin goes to the top of a new page.
    if (!inPageEvent_ && state.textAngle == 0 && state.align.v == VAlign::Top &&
        state.y + h > paper.height() - state.marginBottom + 0.5 &&
        state.y > state.marginTop + 0.5) {
        // Only unrotated, top-aligned text outside the page event breaks, and never when y is
        // already at the top margin, so a line taller than the printable height is printed instead
        // of breaking again and again. The 0.5 twip slack absorbs rounding; x is carried over, so
        // the run keeps its column on the new page.
        const double x = state.x;
        newPage();
        state.x = x;
    }
    double dx = 0.0, dy = 0.0; // from the anchor to the top-left, in the text's direction
    if (state.align.h == HAlign::Centre)
        dx = -w / 2.0;
    else if (state.align.h == HAlign::Right)
        dx = -w;
    if (state.align.v == VAlign::Baseline)
        dy = -Ascent(state.font);
    else if (state.align.v == VAlign::Bottom)
        dy = -h;
    // textAngle is in tenths of a degree, so 900 is 90°. The offset to the top-left is rotated
    // with the text: a right-aligned run with w = 1000 at 900 gets origin (x, y + 1000).
    const double a = state.textAngle / 10.0 * M_PI / 180.0;
    const QPointF origin(state.x + dx * std::cos(a) + dy * std::sin(a),
                         state.y - dx * std::sin(a) + dy * std::cos(a));
    doc_.pages.back().ops.push_back(
        TextOp{origin, run, state.font, state.textColor, state.textAngle, w, h});
    // x advances by the unrotated width even for rotated, centred or right-aligned runs.
    state.x += w;
    lineTallest_ = std::max(lineTallest_, h);
}

void PrintSurface::endLine()
{
    // The step is at least the current font's line height, so an empty line still moves down. With
    // a tallest run of 300 and spacing 150, y moves 450.
    const double h = std::max(lineTallest_, LineHeight(state.font));
    state.y += h * state.lineSpacing / 100.0;
    state.x = state.marginLeft + state.indentLeft;
    lineTallest_ = 0.0;
}

void PrintSurface::printBetweenMargins(const QString &text, HAlign h, double y)
{
    const double w = TextAdvance(state.font, text);
    const double left = state.marginLeft;
    const double right = paper.width() - state.marginRight;
    double x = left;
    // With left 1440, right 10466 and w 2000, centring gives x = (1440 + 10466 − 2000) / 2 = 4953.
    if (h == HAlign::Centre)
        x = (left + right - w) / 2.0;
    else if (h == HAlign::Right)
        x = right - w;
    // The caller's position, alignment and angle come back unchanged. Left/top alignment puts the
    // run's box top-left at (x, y).
    const SurfaceState saved = state;
    state.x = x;
    state.y = y;
    state.align = TextAlign{};
    state.textAngle = 0;
    emitRun(text);
    state = saved;
}

void PrintSurface::drawLine(QPointF from, QPointF to)
{
    addOp(LineOp{from, to, state.pen});
}

void PrintSurface::drawRect(const QRectF &rect)
{
    // Normalizing makes a rectangle given by reversed corners draw the same box.
    addOp(RectOp{rect.normalized(), state.pen, state.brush});
}

void PrintSurface::drawPolyline(const QPolygonF &points)
{
    addOp(PathOp{points, false, state.pen, state.brush});
}

void PrintSurface::drawPolygon(const QPolygonF &points)
{
    // Polyline and polygon differ only in the closed flag, and both carry the current brush.
    addOp(PathOp{points, true, state.pen, state.brush});
}

void PrintSurface::drawArc(const QRectF &box, double startDeg, double spanDeg, bool filled)
{
    addOp(ArcOp{box.normalized(), startDeg, spanDeg, filled, state.pen, state.brush});
}

void PrintSurface::addOp(PageOp op)
{
    // Figures drawn before startDoc, or after endDoc or takeDocument, are dropped.
    if (started_ && !doc_.pages.empty())
        doc_.pages.back().ops.push_back(std::move(op));
}

} // namespace ruziv::report
