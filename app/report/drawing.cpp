// The drawing layer in millimetres over the print surface.
#include "drawing.h"

#include "general/etcetera.h"

#include <climits>
#include <cmath>

namespace ruziv::report {

namespace {

// SetPen multiplies a width by this value; a width of 3 gives 18 twips.
constexpr double PenUnit = 6.0;  // twips
// A sentinel compared by exact equality. DrawPath and DrawArc read it as "at the pen", and SetPen
// compares its integer value as "keep the style".
constexpr double NoPoint = -999; // "the pen position" / "unchanged"

// Turns (x, y) by deg degrees. At 90°, (1, 0) becomes (0, −1), which is up on the page because y
// grows downward.
QPointF Rotated(double x, double y, double deg)
{
    const double a = deg * M_PI / 180.0;
    // y grows downward: a counter-clockwise turn on the page
    return QPointF(x * std::cos(a) + y * std::sin(a), -x * std::sin(a) + y * std::cos(a));
}

} // namespace

// Converts millimetres relative to the drawing origin into page twips.
QPointF DrawingLayer::toPage(double x, double y) const
{
    return DrawOrigin + QPointF(kx::MmToTwip(x), kx::MmToTwip(y));
}

// Mode 1 takes the left margin for x, mode 2 the top margin for y, and mode 3 both; any other mode
// uses the current print position. The state saved here is restored by MoveToMm. The bottom margin
// is cleared meanwhile, and the pen returns to the origin.
void DrawingLayer::SetDrawOrigin(double dx, double dy, int mode)
{
    SurfaceState &st = surface().state;
    shelt_.Operate(surface(), PrinterSheltClass::Save);
    const double x = (mode == 1 || mode == 3) ? st.marginLeft : st.x;
    const double y = (mode == 2 || mode == 3) ? st.marginTop : st.y;
    DrawOrigin = QPointF(x + kx::MmToTwip(dx), y + kx::MmToTwip(dy));
    st.marginBottom = 0;
    PenX = PenY = 0;
}

// Mode ±1 moves the pen and ±2 draws a line to the point. A negative mode makes the point relative
// to the pen. Any other mode is ignored and the pen stays where it was.
void DrawingLayer::PlotTo(double x, double y, int mode)
{
    const int m = std::abs(mode);
    if (m != 1 && m != 2)
        return;
    if (mode < 0) {
        x += PenX;
        y += PenY;
    }
    if (m == 2)
        surface().drawLine(toPage(PenX, PenY), toPage(x, y));
    PenX = x;
    PenY = y;
}

// The tens digit 1 makes every point absolute. Otherwise the first point is absolute and each
// later one is a step from the previous point. The units digit 2 draws a filled polygon: mode 12
// is an absolute polygon, and mode 1 a relative polyline. n is clipped to the shorter vector.
void DrawingLayer::DrawPath(const std::vector<double> &xs, const std::vector<double> &ys, int n,
                            int mode, int colour)
{
    n = std::min<int>(n, int(std::min(xs.size(), ys.size())));
    if (n < 1)
        return;
    const bool absolute = (mode / 10) % 10 == 1;
    const bool polygon = mode % 10 == 2;
    QPolygonF points;
    double x = 0, y = 0;
    for (int k = 0; k < n; ++k) {
        if (k == 0 && (xs[0] == NoPoint || ys[0] == NoPoint)) {
            x = PenX;
            y = PenY;
        } else if (absolute || k == 0) {
            x = xs[size_t(k)];
            y = ys[size_t(k)];
        } else {
            x += xs[size_t(k)];
            y += ys[size_t(k)];
        }
        points << toPage(x, y);
    }
    SurfaceState &st = surface().state;
    const SurfaceState saved = st;
    if (polygon) {
        // A transparent brush would leave the polygon unfilled, so it becomes solid; hatch styles
        // are kept.
        if (st.brush.style == FillStyle::Transparent)
            st.brush.style = FillStyle::Solid;
        st.brush.color = pm_.ColorOf(colour);
        surface().drawPolygon(points);
        // After a polygon the pen stands at its first vertex, after a polyline at its last point.
        const QPointF first = points.first() - DrawOrigin;
        PenX = kx::TwipToMm(first.x());
        PenY = kx::TwipToMm(first.y());
    } else {
        // Colour −1 keeps the current pen colour. Pen and brush are put back afterwards either
        // way.
        if (colour != -1)
            st.pen.color = pm_.ColorOf(colour);
        surface().drawPolyline(points);
        PenX = x;
        PenY = y;
    }
    st.pen = saved.pen;
    st.brush = saved.brush;
}

void DrawingLayer::DrawBox(double x1, double y1, double x2, double y2, int colour)
{
    SurfaceState &st = surface().state;
    const PenSpec pen = st.pen;
    // An invisible pen keeps its colour, so the box is not outlined.
    if (st.pen.style != PenStyle::Invisible)
        st.pen.color = pm_.ColorOf(colour);
    surface().drawRect(QRectF(toPage(x1, y1), toPage(x2, y2)));
    st.pen = pen;
}

void DrawingLayer::DrawCircle(double x, double y, double r)
{
    SurfaceState &st = surface().state;
    const BrushSpec brush = st.brush;
    // The disc is filled with the pen's colour; the previous brush is restored after drawing.
    st.brush = BrushSpec{FillStyle::Solid, st.pen.color};
    const double rt = kx::MmToTwip(r);
    surface().drawArc(QRectF(toPage(x, y) - QPointF(rt, rt), QSizeF(2 * rt, 2 * rt)), 0, 360, true);
    st.brush = brush;
}

void DrawingLayer::DrawArc(double x, double y, double r, double start, double end, bool filled)
{
    if (x == NoPoint)
        x = PenX;
    if (y == NoPoint)
        y = PenY;
    const double rt = kx::MmToTwip(r);
    // An end at or before the start wraps round: start 300 and end 60 give a span of 120. Equal
    // angles give a full circle.
    double span = end - start;
    if (span <= 0)
        span += 360;
    surface().drawArc(QRectF(toPage(x, y) - QPointF(rt, rt), QSizeF(2 * rt, 2 * rt)), start, span,
                      filled);
}

void DrawingLayer::SetPen(double width, int style, int colour)
{
    PenSpec &pen = surface().state.pen;
    // Widths below 2 give width 0. The style is left unchanged when it is NoPoint, but the colour
    // is always set.
    pen.width = width < 2 ? 0.0 : width * PenUnit;
    if (style != int(NoPoint)) {
        switch (style) {
        case 1:
        case 2:
            pen.style = PenStyle::Dash;
            break;
        case 3:
            pen.style = PenStyle::DashDot;
            break;
        case 4:
            pen.style = PenStyle::DashDotDot;
            break;
        case 5:
        case 6:
            pen.style = PenStyle::Dot;
            break;
        case 7:
            pen.style = PenStyle::Invisible;
            break;
        default:
            pen.style = PenStyle::Solid;
            break;
        }
    }
    pen.color = pm_.ColorOf(colour);
}

// Pattern 0 is transparent, −4 to −7 are hatches, and any other value is solid. With a border, an
// invisible pen is made solid so the outline shows.
void DrawingLayer::SetFill(int pattern, bool border, int borderColour, int fillColour)
{
    SurfaceState &st = surface().state;
    switch (pattern) {
    case 0:
        st.brush.style = FillStyle::Transparent;
        break;
    case -7:
        st.brush.style = FillStyle::DiagonalDown;
        break;
    case -6:
        st.brush.style = FillStyle::DiagonalCross;
        break;
    case -5:
        st.brush.style = FillStyle::Horizontal;
        break;
    case -4:
        st.brush.style = FillStyle::Vertical;
        break;
    default:
        st.brush.style = FillStyle::Solid;
        break;
    }
    st.brush.color = pm_.ColorOf(fillColour);
    if (border) {
        if (st.pen.style == PenStyle::Invisible)
            st.pen.style = PenStyle::Solid;
        st.pen.color = pm_.ColorOf(borderColour);
    } else {
        st.pen.style = PenStyle::Invisible;
    }
}

void DrawingLayer::DrawLabel(double x, double y, const QString &text, int code, double size,
                             bool box, int colour, bool bold)
{
    SurfaceState &st = surface().state;
    const SurfaceState saved = st;
    // Angles are in tenths of a degree. The units digit of code picks 0°, 90° or 45° (3 to 9 give
    // 0°), and the tens digit picks the anchor, 0 to 8. Code 31 turns the text by 90° and anchors
    // it at the bottom middle (fx 0.5, fy 1). INT_MIN uses both defaults.
    const int angles[3] = {0, 900, 450};
    const int turn = code == INT_MIN ? 0 : std::abs(code) % 10;
    const double deg = (turn <= 2 ? angles[turn] : 0) / 10.0;
    // Sizes above 500 are capped; zero or negative sizes give 10.
    st.font.size = size > 0 ? std::min(size, 500.0) : 10.0;
    st.font.bold = bold;
    if (colour != -1)
        st.textColor = pm_.ColorOf(colour);
    const double w = pm_.MeasureMarkup(text);
    const double h = surface().textHeight();
    // the anchor as fractions of the box: across (0 left … 1 right) and down (0 top … 1 bottom)
    static const double fx[9] = {0, 0, 0, 0.5, 1, 0.5, 0.5, 1, 1};
    static const double fy[9] = {1, 0.5, 0, 1, 1, 0.5, 0, 0.5, 0};
    int anchor = code == INT_MIN ? 0 : (std::abs(code) / 10) % 10;
    if (anchor > 8)
        anchor = 0; // not a point of the box: left-bottom
    const QPointF at = toPage(x, y);
    // The anchor offset is turned with the text, so the chosen point of the rotated box lands on
    // (x, y).
    const QPointF topLeft = at - Rotated(fx[anchor] * w, fy[anchor] * h, deg);
    if (box) {
        // A white ground, padded by 0.3 of the text height across and 0.2 down, is added before
        // the text so the text sits on top of it.
        const double mx = 0.3 * h, my = 0.2 * h;
        QPolygonF ground;
        for (QPointF corner : {QPointF(-mx, -my), QPointF(w + mx, -my), QPointF(w + mx, h + my),
                               QPointF(-mx, h + my)})
            ground << topLeft + Rotated(corner.x(), corner.y(), deg);
        surface().addOp(PathOp{ground, true, PenSpec{0, PenStyle::Invisible, Qt::white},
                               BrushSpec{FillStyle::Solid, Qt::white}});
    }
    st.align = TextAlign{};
    st.textAngle = int(std::lround(deg * 10));
    st.x = topLeft.x();
    st.y = topLeft.y();
    // Flushing before and after keeps earlier pending text out of this position and angle, and
    // sends this label out before the state is restored.
    pm_.FlushText();
    pm_.PrintMarkup(text, 0, 1);
    pm_.FlushText();
    st = saved;
}

void DrawingLayer::DrawArrowHead(double x, double y, double size, double length, double angle,
                                 int colour)
{
    // The tip is at (x, y) in mm. The two barbs lie size back and 0.35 × size to each side, turned
    // by angle. A length greater than size also draws a shaft back from the tip.
    const QPointF tip(x, y);
    QPolygonF head;
    head << toPage(x, y);
    for (QPointF p : {QPointF(-size, size * 0.35), QPointF(-size, -size * 0.35)}) {
        const QPointF r = tip + Rotated(p.x(), p.y(), angle);
        head << toPage(r.x(), r.y());
    }
    SurfaceState &st = surface().state;
    const SurfaceState saved = st;
    st.pen.color = pm_.ColorOf(colour);
    if (length > size) {
        const QPointF tail = tip + Rotated(-length, 0, angle);
        surface().drawLine(toPage(x, y), toPage(tail.x(), tail.y()));
    }
    st.brush = BrushSpec{FillStyle::Solid, st.pen.color};
    surface().drawPolygon(head);
    st.pen = saved.pen;
    st.brush = saved.brush;
}

void DrawingLayer::DrawArrow(double x1, double y1, double x2, double y2, int heads, bool dots,
                             double size, int colour)
{
    SurfaceState &st = surface().state;
    const PenSpec pen = st.pen;
    st.pen.color = pm_.ColorOf(colour);
    surface().drawLine(toPage(x1, y1), toPage(x2, y2));
    // y is negated because page y grows downward, matching the counter-clockwise turn of Rotated.
    const double angle = std::atan2(-(y2 - y1), x2 - x1) * 180.0 / M_PI;
    // Bit 1 puts a head at the end point and bit 2 at the start point. With dots, each end without
    // a head gets a disc of radius size / 4.
    if (heads & 1)
        DrawArrowHead(x2, y2, size, 0, angle, colour);
    if (heads & 2)
        DrawArrowHead(x1, y1, size, 0, angle + 180, colour);
    if (dots && !(heads & 1))
        DrawCircle(x2, y2, size / 4);
    if (dots && !(heads & 2))
        DrawCircle(x1, y1, size / 4);
    st.pen = pen;
}

// Each offset is turned about (x, y), and the pen starts at (x, y). Pen code 2 draws a line in the
// current style, 3 draws a solid line, and any other code only moves. The shortest of the three
// vectors sets the count.
void DrawingLayer::DrawSymbol(double x, double y, const std::vector<double> &xs,
                              const std::vector<double> &ys, const std::vector<int> &pens,
                              double angle, int colour)
{
    SurfaceState &st = surface().state;
    const PenSpec saved = st.pen;
    st.pen.color = pm_.ColorOf(colour);
    const size_t n = std::min({xs.size(), ys.size(), pens.size()});
    QPointF pen(x, y);
    for (size_t k = 0; k < n; ++k) {
        const QPointF p = QPointF(x, y) + Rotated(xs[k], ys[k], angle);
        if (pens[k] == 2 || pens[k] == 3) {
            PenSpec line = st.pen;
            if (pens[k] == 3)
                line.style = PenStyle::Solid;
            surface().addOp(LineOp{toPage(pen.x(), pen.y()), toPage(p.x(), p.y()), line});
        }
        pen = p;
    }
    st.pen = saved;
}

// Restores the state saved by SetDrawOrigin, including the bottom margin. With both coordinates
// NoPoint, nothing else happens. Otherwise x is measured from the left margin and y from the
// drawing origin.
void DrawingLayer::MoveToMm(double x, double y)
{
    shelt_.Operate(surface(), PrinterSheltClass::Restore, true);
    if (x == NoPoint && y == NoPoint)
        return;
    SurfaceState &st = surface().state;
    st.x = st.marginLeft + kx::MmToTwip(x);
    st.y = DrawOrigin.y() + kx::MmToTwip(y);
}

} // namespace ruziv::report
