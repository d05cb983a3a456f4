// The live graph of the calculation window: the pond profile or pipe section with its levels and
// orifices, the time axis fitted to the period, the outflow / spill / level curves drawn step by
// step, and the summary of maxima beside the plot. Drawn in a 640 × 380 coordinate space onto a
// picture that the widget shows scaled.
#pragma once

#include "app/case/calcresults.h"
#include "app/case/casedata.h"
#include "app/messagesink.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

class QPainter;

namespace ruziv::calcui {

// A time axis: its span, the step of its ticks and of its labelled hours (hours).
struct TimeAxis {
    double span = 60, tick = 1, label = 6;
};
// The axis for a period of `hours`: the shortest span from a list of round ones that holds it.
TimeAxis FitTimeAxis(double hours);

class CalcDrawing : public QWidget, public ProgressObserver {
    Q_OBJECT
public:
    static constexpr int Width = 640, Height = 380; // drawing units

    CalcDrawing(const CaseData &c, QWidget *parent = nullptr);

    void DrawSnikGraphFrame(const CalcResults &r) override;
    void DrawWaterLine(int step, double outflow, double spill, double depth) override;
    void PrintResult(const CalcResults &r) override;

    // The drawing as it stands, at `scale` pixels per unit.
    QImage picture(double scale = 2.0) const;
    // The text lines of the summary as drawn (caption, value, unit), for tests and copying.
    const QStringList &summaryLines() const { return m_summary; }
    // The labels drawn at the left of the level axis (text and top y), bottom first.
    const QList<QPair<QString, double>> &levelLabels() const { return m_labels; }
    // The time axis drawn (planned, then fitted to the period calculated).
    TimeAxis timeAxis() const { return m_axis; }
    // The plot's right end and the summary's left edge (drawing units): the summary never
    // stands over the plot.
    static double plotRight();
    static double summaryLeft();

signals:
    void contextMenuWanted(const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    QSize sizeHint() const override { return {Width, Height}; }

private:
    void beginPainter(QPainter &p) const;
    void drawPondProfile(QPainter &p, const CalcResults &r);
    void drawPipeSection(QPainter &p);
    void drawOrifices(QPainter &p);
    void drawGroundSill(QPainter &p, const CalcResults &r);
    void drawUpperBand(QPainter &p);
    void drawTimeAxis(QPainter &p);
    void fitTimeAxis(double hours);
    bool collides(double y, double within) const;
    double levelY(double level) const { return 350 - depthScale * (level - baseLevel); }
    void summaryLine(QPainter &p, double &y, const QString &caption, const QString &value,
                     const QString &unit, bool red = false);

    const CaseData &c;
    QImage m_image;
    double m_scale = 2.0; // pixels of the picture per drawing unit
    QStringList m_summary;
    QList<QPair<QString, double>> m_labels;

    // Kept between the steps.
    double timeScale = 0, outScale = 0, spillScale = 0, depthScale = 0, baseLevel = 0;
    TimeAxis m_axis;
    bool spillDrawn = false, outflowDrawn = false;
    QPointF prevOut, prevSpill, prevLevel;
    double prevSpillValue = 0;
    QList<double> labelYs; // y of the level labels at the left of the axis
};

// The largest total inflow of the design storm, rounded up at its leading digit (m³/s).
double RoundUpLeadingDigit(double q);

} // namespace ruziv::calcui
