// The pond drawing of the shape window: scales, outline, level lines with their labels, sediment.
#include "ponddrawing.h"

#include "general/ui/window.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace ruziv::shell {

namespace {
constexpr double LabelGap = 10;          // twips between a line and its label
constexpr double SedimentLabelGap = 140; // twips: the computed label only this far from the adopted
const QColor OutlinePen(0, 0, 255), OutlineFill(160, 192, 192), SillColour(0, 128, 0),
    GroundColour(160, 0, 0), SpillColour(255, 0, 255), SedimentColour(128, 64, 0);
const QString Circled[3] = {QStringLiteral("①"), QStringLiteral("②"), QStringLiteral("③")};
} // namespace

std::optional<PondScale> ScaleOf(const PondPicture &p, double width, double height, double x0)
{
    const size_t n = std::min(p.levels.size(), p.areas.size());
    if (n < 2)
        return std::nullopt;
    PondScale s{width, height, x0};
    s.largestArea = *std::max_element(p.areas.begin(), p.areas.begin() + long(n));
    s.lowest = *std::min_element(p.levels.begin(), p.levels.begin() + long(n));
    s.highest = *std::max_element(p.levels.begin(), p.levels.begin() + long(n));
    if (!(s.largestArea > 0) || !(s.highest > 0))
        return std::nullopt;
    // --- the level range takes in the ground (upwards), the spillway and orifice ①'s outlet
    if (p.groundLevel > 0)
        s.highest = std::max(s.highest, p.groundLevel);
    std::vector<double> both = p.outlet1;
    if (p.spillway)
        both.push_back(p.spillwayCrest);
    for (double e : both) {
        s.lowest = std::min(s.lowest, e);
        s.highest = std::max(s.highest, e);
    }
    return s;
}

PondDrawing::PondDrawing(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void PondDrawing::setPicture(const PondPicture &picture)
{
    m_picture = picture;
    update();
}

void PondDrawing::clear()
{
    setPicture({});
}

void PondDrawing::paintEvent(QPaintEvent *)
{
    const double tx = kx::TwipsPerPixelX(this), ty = kx::TwipsPerPixelY(this);
    const double W = width() * tx, H = height() * ty;
    const std::optional<PondScale> scale = ScaleOf(m_picture, W, H, 2 * tx);
    if (!scale)
        return;
    const PondScale &s = *scale;
    const PondPicture &p = m_picture;
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    g.scale(1 / tx, 1 / ty); // draw in twips
    QFont labels = font();   // a small font of 10 pixels, given in twips
    labels.setPixelSize(qRound(10 * ty));
    g.setFont(labels);
    // --- the pond outline
    const size_t n = std::min(p.levels.size(), p.areas.size());
    QPolygonF outline;
    outline << QPointF(s.x0, s.y(p.levels[0]));
    for (size_t i = 0; i < n; ++i)
        outline << QPointF(s.x(p.areas[i]), s.y(p.levels[i]));
    outline << QPointF(s.x0, s.y(p.levels[n - 1]));
    g.setPen(QPen(OutlinePen, 0));
    g.setBrush(OutlineFill);
    g.drawPolygon(outline);
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(Qt::black, 0));
    g.drawLine(QPointF(0, H - 200), QPointF(W, H - 200));
    // --- level lines; their labels at the right end, on white, drawn after all lines so that no
    // line runs through a label, and moved left where two levels lie too close for both
    struct Label {
        double y;
        QColor colour;
        QString text;
    };
    std::vector<Label> levelLabels;
    const auto levelLine = [&](double level, const QColor &colour, Qt::PenStyle style,
                               const QString &label) {
        const double y = s.y(level);
        g.setPen(QPen(colour, 0, style));
        g.drawLine(QPointF(0, y), QPointF(W, y));
        levelLabels.push_back({y, colour, label});
    };
    for (const PondPicture::Sill &sill : p.sills)
        levelLine(sill.level, SillColour, Qt::DashDotLine,
                  p.sills.size() > 1 ? QStringLiteral("オリフィス ") + Circled[sill.number - 1]
                                     : QStringLiteral("オリフィス"));
    if (p.groundLevel > 0)
        levelLine(p.groundLevel, GroundColour, Qt::SolidLine, QStringLiteral("グランド"));
    if (p.spillway && p.spillwayCrest > 0)
        levelLine(p.spillwayCrest, SpillColour, Qt::SolidLine, QStringLiteral("余水吐"));
    const QFontMetricsF metrics(g.font());
    std::vector<QRectF> placed;
    for (const Label &l : levelLabels) {
        const double w = metrics.horizontalAdvance(l.text) + 2 * tx;
        QRectF box(W - w - tx, l.y - LabelGap - metrics.ascent(), w + tx, metrics.height());
        for (bool moved = true; moved;) {
            moved = false;
            for (const QRectF &other : placed)
                if (box.intersects(other)) {
                    box.moveRight(other.left() - 4 * tx);
                    moved = true;
                }
        }
        placed.push_back(box);
        g.fillRect(box, Qt::white);
        g.setPen(QPen(l.colour, 0));
        g.drawText(QPointF(box.left() + tx, l.y - LabelGap), l.text);
    }
    // --- sediment: the adopted level across, the computed one up to the outline
    if (!p.computedSediment)
        return;
    g.setPen(QPen(SedimentColour, 0, Qt::SolidLine));
    const double yc = s.y(*p.computedSediment);
    const double ya = s.y(p.adoptedSediment);
    if (p.adoptedSediment > 0) {
        g.drawLine(QPointF(0, ya), QPointF(W, ya));
        g.drawText(QPointF(s.x0 + 2 * tx, ya - LabelGap), QStringLiteral("採用堆砂位 "));
    }
    g.setPen(QPen(SedimentColour, 0, Qt::DotLine));
    g.drawLine(QPointF(s.x0, yc), QPointF(s.x(p.computedSedimentArea), yc));
    if (!(p.adoptedSediment > 0) || std::abs(yc - ya) > SedimentLabelGap)
        g.drawText(QPointF(s.x0 + 2 * tx, yc - LabelGap), QStringLiteral("計算堆砂位 "));
}

} // namespace ruziv::shell
