// Drawing the option pictures: a hydrograph step with its flow area, or a solid with its formula.
#include "optionpictures.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace ruziv::shell {

OptionPicture::OptionPicture(Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    // The pointing cursor marks the picture as clickable; it reports clicks through clicked.
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(120, 70);
}

QSize OptionPicture::sizeHint() const
{
    // Design sizes: a solid needs 270 wide for the formula text drawn from x 115, and a flow step
    // needs 150. paintEvent scales both to the widget.
    return {m_kind == Kind::Frustum || m_kind == Kind::Prism ? 270 : 150, 90};
}

void OptionPicture::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that is dragged outside before release emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

namespace {

// A flow step between t−1 and t: the flow line and the area counted for the step.
void DrawFlowStep(QPainter &p, bool mean)
{
    p.setPen(QPen(Qt::black, 0.8));
    p.drawLine(QPointF(10, 80), QPointF(140, 80)); // time axis
    p.drawLine(QPointF(10, 80), QPointF(10, 8));   // flow axis
    // y grows downward, so cur at y 25 is the higher flow, at time t.
    const QPointF prev(50, 50), cur(100, 25);
    QPainterPath area;
    area.moveTo(50, 80);
    // The mean form fills the trapezoid under the line from prev to cur. Otherwise it fills the
    // rectangle from x 50 to 100 at the current flow's height.
    if (mean) {
        area.lineTo(prev);
        area.lineTo(cur);
    } else {
        area.lineTo(50, cur.y());
        area.lineTo(cur);
    }
    area.lineTo(100, 80);
    area.closeSubpath();
    p.fillPath(area, QColor(150, 190, 235));
    p.drawPath(area);
    p.setPen(QPen(Qt::darkBlue, 1.4));
    p.drawPolyline(QList<QPointF>{{15, 72}, prev, cur, {135, 15}});
    p.setPen(Qt::black);
    QFont f = p.font();
    f.setPointSizeF(7);
    p.setFont(f);
    p.drawText(QRectF(35, 81, 30, 10), Qt::AlignCenter, QStringLiteral("t-1"));
    p.drawText(QRectF(85, 81, 30, 10), Qt::AlignCenter, QStringLiteral("t"));
    p.drawText(QRectF(12, 0, 40, 10), Qt::AlignLeft, QStringLiteral("Q"));
}

// A solid of height h between the areas A1 (bottom) and A2 (top), and its volume formula.
void DrawSolid(QPainter &p, bool frustum)
{
    p.setPen(QPen(Qt::black, 0.8));
    // A frustum's top half width of 20 is narrower than its bottom of 38; a prism uses 38 for
    // both.
    const double top = frustum ? 20 : 12, bottom = 38; // half widths
    const double cx = 50, yTop = 20, yBottom = 75, depth = 8;
    // Each face is a parallelogram whose back edge is shifted right and up by depth for
    // perspective.
    auto face = [&](double y, double half) {
        p.drawPolygon(QList<QPointF>{{cx - half, y},
                                     {cx - half + depth, y - depth},
                                     {cx + half + depth, y - depth},
                                     {cx + half, y}});
    };
    p.setBrush(QColor(225, 235, 250));
    face(yBottom, bottom);
    face(yTop, frustum ? top : bottom);
    p.setBrush(Qt::NoBrush);
    const double upper = frustum ? top : bottom;
    // Only the two front side edges and the back right edge are drawn; the back left edge is left
    // out.
    p.drawLine(QPointF(cx - upper, yTop), QPointF(cx - bottom, yBottom));
    p.drawLine(QPointF(cx + upper, yTop), QPointF(cx + bottom, yBottom));
    p.drawLine(QPointF(cx + upper + depth, yTop - depth),
               QPointF(cx + bottom + depth, yBottom - depth));
    QFont f = p.font();
    f.setPointSizeF(7);
    p.setFont(f);
    p.drawText(QPointF(cx - 6, yTop - 10), QStringLiteral("A2"));
    p.drawText(QPointF(cx - 6, yBottom + 10), QStringLiteral("A1"));
    p.drawText(QPointF(cx + bottom + depth + 3, 50), QStringLiteral("h"));
    f.setPointSizeF(8);
    p.setFont(f);
    p.drawText(QRectF(115, 30, 153, 40), Qt::AlignLeft | Qt::AlignVCenter,
               frustum ? QStringLiteral("V = (A1+A2+√(A1·A2))·h/3")
                       : QStringLiteral("V = (A1+A2)·h/2"));
}

} // namespace

void OptionPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    const QSizeF design = sizeHint();
    // A uniform scale by the smaller ratio keeps proportions. For example, a flow step at 135×90
    // scales by min(0.9, 1.0) = 0.9, and a solid at its minimum of 120×70 scales by min(0.44,
    // 0.78) ≈ 0.44.
    const double s = std::min(width() / design.width(), height() / design.height());
    p.scale(s, s);
    switch (m_kind) {
    case Kind::CentralDifference:
        DrawFlowStep(p, true);
        break;
    case Kind::CurrentOnly:
        DrawFlowStep(p, false);
        break;
    case Kind::Frustum:
        DrawSolid(p, true);
        break;
    case Kind::Prism:
        DrawSolid(p, false);
        break;
    }
}

} // namespace ruziv::shell
