// Painting the drawing operations of a page with QPainter, in twips scaled to the device.
#include "painter.h"

#include "fonts.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace ruziv::report {

namespace {

// scale: device units per twip.
QPen PenOf(const PenSpec &spec, double scale)
{
    if (spec.style == PenStyle::Invisible)
        return QPen(Qt::NoPen);
    QPen pen(spec.color, spec.width);
    pen.setCosmetic(spec.width <= 0.0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    const std::vector<double> dashes = DashPatternTwips(spec);
    if (!dashes.empty()) {
        // Qt counts a pattern in pen widths, a cosmetic pen's in device pixels
        const double unit = pen.isCosmetic() ? 1.0 / scale : spec.width;
        QList<qreal> pattern;
        for (double d : dashes)
            pattern << std::max(0.01, d / unit);
        pen.setDashPattern(pattern);
    }
    return pen;
}

bool IsHatch(FillStyle style)
{
    return style == FillStyle::DiagonalDown || style == FillStyle::DiagonalCross ||
           style == FillStyle::Horizontal || style == FillStyle::Vertical;
}

// A hatched fill's brush is none: its lines are drawn by FillHatched.
QBrush BrushOf(const BrushSpec &spec)
{
    if (spec.style == FillStyle::Transparent || IsHatch(spec.style))
        return QBrush(Qt::NoBrush);
    return QBrush(spec.color);
}

// The hatch lines of a brush inside a shape; at least a device pixel wide.
void FillHatched(QPainter &p, const QPainterPath &shape, const BrushSpec &brush, double scale)
{
    if (!IsHatch(brush.style))
        return;
    p.save();
    p.setClipPath(shape, Qt::IntersectClip);
    QPen pen(brush.color, std::max(HatchLineTwips, 1.0 / std::max(scale, 1e-9)));
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const std::vector<QLineF> lines = HatchLines(brush.style, shape.boundingRect());
    p.drawLines(lines.data(), int(lines.size()));
    p.restore();
}

// Font and text colour are set only when they change: a page holds thousands of runs.
struct OpPainter {
    QPainter &p;
    double scale;    // device units per twip
    bool strokeBold; // bold made from a regular face is thickened here (not by the device)
    const TextStyle *font = nullptr;

    void operator()(const TextOp &op)
    {
        if (!font || !(*font == op.font)) {
            p.setFont(FontForStyle(op.font));
            font = &op.font;
        }
        if (strokeBold && SyntheticBold(op.font)) {
            // the outlines widened by a 24th of the em, as a PDF writer makes such bold
            QPainterPath path;
            path.addText(QPointF(0.0, Ascent(op.font)), p.font(), op.text);
            p.save();
            p.translate(op.origin);
            p.rotate(-op.angle / 10.0);
            p.setPen(QPen(op.color, op.font.size * 20.0 / 24.0, Qt::SolidLine, Qt::RoundCap,
                          Qt::RoundJoin));
            p.setBrush(op.color);
            p.drawPath(path);
            p.restore();
            return;
        }
        if (p.pen().color() != op.color || p.pen().style() != Qt::SolidLine ||
            p.pen().widthF() != 0.0)
            p.setPen(QPen(op.color, 0.0));
        if (op.angle == 0) {
            p.drawText(op.origin + QPointF(0.0, Ascent(op.font)), op.text);
            return;
        }
        p.save();
        p.translate(op.origin);
        p.rotate(-op.angle / 10.0);
        p.drawText(QPointF(0.0, Ascent(op.font)), op.text);
        p.restore();
    }
    void operator()(const LineOp &op) const
    {
        p.setPen(PenOf(op.pen, scale));
        p.drawLine(op.from, op.to);
    }
    void operator()(const RectOp &op) const
    {
        if (IsHatch(op.brush.style)) {
            QPainterPath shape;
            shape.addRect(op.rect.normalized());
            FillHatched(p, shape, op.brush, scale);
        }
        p.setPen(PenOf(op.pen, scale));
        p.setBrush(BrushOf(op.brush));
        p.drawRect(op.rect);
    }
    void operator()(const PathOp &op) const
    {
        if (op.closed && IsHatch(op.brush.style)) {
            QPainterPath shape;
            shape.addPolygon(op.points);
            shape.closeSubpath();
            FillHatched(p, shape, op.brush, scale);
        }
        p.setPen(PenOf(op.pen, scale));
        if (op.closed) {
            p.setBrush(BrushOf(op.brush));
            p.drawPolygon(op.points);
        } else {
            p.drawPolyline(op.points);
        }
    }
    void operator()(const ArcOp &op) const
    {
        const int start = int(std::lround(op.startDeg * 16.0));
        const int span = int(std::lround(op.spanDeg * 16.0));
        if (op.filled && IsHatch(op.brush.style)) {
            QPainterPath shape;
            if (std::abs(op.spanDeg) >= 360.0) {
                shape.addEllipse(op.box);
            } else {
                shape.moveTo(op.box.center());
                shape.arcTo(op.box, op.startDeg, op.spanDeg);
                shape.closeSubpath();
            }
            FillHatched(p, shape, op.brush, scale);
        }
        p.setPen(PenOf(op.pen, scale));
        if (op.filled) {
            p.setBrush(BrushOf(op.brush));
            if (std::abs(op.spanDeg) >= 360.0)
                p.drawEllipse(op.box);
            else
                p.drawPie(op.box, start, span);
        } else {
            p.drawArc(op.box, start, span);
        }
    }
    void operator()(const PictureOp &op) const { p.drawImage(op.rect, op.image); }
};

} // namespace

std::vector<double> DashPatternTwips(const PenSpec &pen)
{
    const double u = pen.width > 0 ? pen.width : HairlineDashUnit;
    switch (pen.style) {
    case PenStyle::Dash:
        return {4 * u, 2 * u};
    case PenStyle::DashDot:
        return {4 * u, 2 * u, u, 2 * u};
    case PenStyle::DashDotDot:
        return {4 * u, 2 * u, u, 2 * u, u, 2 * u};
    case PenStyle::Dot:
        return {u, 2 * u};
    default:
        return {};
    }
}

std::vector<QLineF> HatchLines(FillStyle style, const QRectF &given)
{
    std::vector<QLineF> lines;
    const QRectF a = given.normalized();
    if (!IsHatch(style) || a.isEmpty() || !std::isfinite(a.width() + a.height()))
        return lines;
    constexpr double P = HatchPitchTwips;
    // lines y − x = c, or x + y = c (slope −1 on the page), across the area
    auto diagonals = [&](bool down) {
        const double lo = down ? a.top() - a.right() : a.left() + a.top();
        const double hi = down ? a.bottom() - a.left() : a.right() + a.bottom();
        for (double k = std::ceil(lo / P); k * P <= hi; ++k) {
            const double c = k * P;
            if (down)
                lines.emplace_back(a.left(), a.left() + c, a.right(), a.right() + c);
            else
                lines.emplace_back(a.left(), c - a.left(), a.right(), c - a.right());
        }
    };
    switch (style) {
    case FillStyle::DiagonalDown:
        diagonals(true);
        break;
    case FillStyle::DiagonalCross:
        diagonals(true);
        diagonals(false);
        break;
    case FillStyle::Horizontal:
        for (double k = std::ceil(a.top() / P - 0.5); (k + 0.5) * P <= a.bottom(); ++k)
            lines.emplace_back(a.left(), (k + 0.5) * P, a.right(), (k + 0.5) * P);
        break;
    default: // vertical
        for (double k = std::ceil(a.left() / P - 0.5); (k + 0.5) * P <= a.right(); ++k)
            lines.emplace_back((k + 0.5) * P, a.top(), (k + 0.5) * P, a.bottom());
        break;
    }
    return lines;
}

void paintPage(QPainter &painter, const Page &page, double scale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    painter.setBrush(Qt::NoBrush);
    // a PDF device (the PDF writer, the printer) makes the bold of a regular face itself
    const bool pdf = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    OpPainter opPainter{painter, scale, !pdf};
    for (const PageOp &op : page.ops)
        std::visit(opPainter, op);
    painter.restore();
}

} // namespace ruziv::report
