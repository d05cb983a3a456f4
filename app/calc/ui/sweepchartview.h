// SweepChartView: the design sweep's chart (composed by the report's sweep chart into a page and
// drawn by the one painter, scaled to the widget); a click picks the variant under the pointer.
#pragma once

#include "app/report/sweepchart.h"

#include <QWidget>

namespace ruziv::calcui {

class SweepChartView : public QWidget {
    Q_OBJECT
public:
    explicit SweepChartView(QWidget *parent = nullptr);

    // Composes the chart of the runner's finished variants anew (nullptr: empty).
    void compose(const SweepRunner *runner, report::SweepQuantity quantity, qint64 selected);
    const report::SweepChart &chart() const { return m_chart; }
    // The widget point of a page point (twips), as drawn now.
    QPointF toWidget(const QPointF &twips) const;

signals:
    void variantClicked(qint64 variant);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    double scale() const;
    QPointF origin() const;

    report::SweepChart m_chart;
    bool m_empty = true;
};

} // namespace ruziv::calcui
