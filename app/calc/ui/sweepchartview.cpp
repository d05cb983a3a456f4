// The sweep chart on screen: the page centred and scaled to fit, clicks mapped back to twips.
#include "sweepchartview.h"

#include "app/report/painter.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace ruziv::calcui {

// Sets a 360 × 220 floor so the scaled page never shrinks to nothing; the pointing-hand cursor
// marks the whole area as clickable.
SweepChartView::SweepChartView(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(360, 220);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
}

void SweepChartView::compose(const SweepRunner *runner, report::SweepQuantity quantity,
                             qint64 selected)
{
    // Kept apart from m_chart so that painting and clicks can skip an empty chart without looking
    // at its page.
    m_empty = !runner;
    m_chart =
        runner ? report::ComposeSweepChart(*runner, quantity, selected) : report::SweepChart{};
    update();
}

double SweepChartView::scale() const
{
    const QSizeF page = m_chart.page.size;
    // Fits the whole page while keeping its aspect ratio: a 1000 × 500 twip page in a 400 × 400
    // widget gives min(0.4, 0.8) = 0.4.
    return std::min(width() / page.width(), height() / page.height());
}

QPointF SweepChartView::origin() const
{
    const QSizeF page = m_chart.page.size * scale();
    // Centres the scaled page; with the numbers above it is 400 × 200, so the origin is (0, 100).
    return QPointF((width() - page.width()) / 2, (height() - page.height()) / 2);
}

QPointF SweepChartView::toWidget(const QPointF &twips) const
{
    return origin() + twips * scale();
}

void SweepChartView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (m_empty)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(origin());
    // Twips are scaled by paintPage itself, so only the centring offset is applied to the painter
    // here.
    report::paintPage(p, m_chart.page, scale());
}

void SweepChartView::mousePressEvent(QMouseEvent *event)
{
    if (m_empty || event->button() != Qt::LeftButton)
        return;
    // The inverse of toWidget, so a click maps to the same page point that the painter drew there.
    const QPointF twips = (event->position() - origin()) / scale();
    const qint64 n = m_chart.variantAt(twips);
    // A negative variant means no variant lies under the pointer, so nothing is emitted.
    if (n >= 0)
        emit variantClicked(n);
}

} // namespace ruziv::calcui
