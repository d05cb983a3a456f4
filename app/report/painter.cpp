// Painting the drawing operations of a page with QPainter, in twips scaled to the device.
#include "painter.h"

#include "fonts.h"

#include <QPainter>
#include <QPainterPath>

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

QBrush BrushOf(const BrushSpec &spec)
{
    switch (spec.style) {
    case FillStyle::Transparent:
        return QBrush(Qt::NoBrush);
    case FillStyle::DiagonalDown:
        return QBrush(spec.color, Qt::FDiagPattern);
    case FillStyle::DiagonalCross:
        return QBrush(spec.color, Qt::DiagCrossPattern);
    case FillStyle::Horizontal:
        return QBrush(spec.color, Qt::HorPattern);
    case FillStyle::Vertical:
        return QBrush(spec.color, Qt::VerPattern);
    default:
        return QBrush(spec.color);
    }
}

// Font and text colour are set only when they change: a page holds thousands of runs.
struct OpPainter {
    QPainter &p;
    double scale; // device units per twip
    const TextStyle *font = nullptr;

    void operator()(const TextOp &op)
    {
        if (!font || !(*font == op.font)) {
            p.setFont(FontForStyle(op.font));
            font = &op.font;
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
        p.setPen(PenOf(op.pen, scale));
        p.setBrush(BrushOf(op.brush));
        p.drawRect(op.rect);
    }
    void operator()(const PathOp &op) const
    {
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
        p.setPen(PenOf(op.pen, scale));
        const int start = int(std::lround(op.startDeg * 16.0));
        const int span = int(std::lround(op.spanDeg * 16.0));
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

void paintPage(QPainter &painter, const Page &page, double scale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    painter.setBrush(Qt::NoBrush);
    OpPainter opPainter{painter, scale};
    for (const PageOp &op : page.ops)
        std::visit(opPainter, op);
    painter.restore();
}

} // namespace ruziv::report
