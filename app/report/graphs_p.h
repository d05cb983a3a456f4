// The common frame of the report graphs: the block and heading, the time axis with its grid,
// value-axis grid lines and labels, vertical axis titles, curves and peak labels that keep clear
// of each other.
#pragma once

#include "composers_p.h"

#include <functional>
#include <optional>
#include <vector>

namespace ruziv::report {

constexpr double GraphOriginX = 20; // mm right of the left margin
constexpr double GraphOriginY = 5;  // mm below the current line
constexpr double LabelGap = 2.8;    // mm: labels closer than this collide

// A peak label placed on the plot: its text box (mm), the point it marks, its leader's elbow and
// the side of the point it stands on.
struct PeakLabel {
    QRectF box;
    QPointF point;
    QPointF elbow;
    QString text;
    int colour = 1;
};

struct Graph {
    explicit Graph(ReportContext &context) : x(context) {}
    ReportContext &x;
    double H = 0;                 // mm: y of the time axis
    double width = 0;             // mm: AxisWidth
    double stepX = 0;             // mm per step (XPch)
    int lastDrawn = 0;            // last step inside the time axis
    double rightRoom = 0;         // mm kept free right of the time axis (legend, scale labels)
    double plotTop = 0;           // mm: the top of the plot, which peak labels stay below
    std::vector<QRectF> labels;   // placed peak and reference labels (mm)
    std::vector<PeakLabel> peaks; // drawn last, over the grid and the curves
    std::vector<std::vector<QPointF>> curves; // the curves drawn (mm), for labels to keep clear of
    std::vector<PenSpec> curvePens;           // the pen of each

    DrawingLayer &d() { return x.draw; }
    double xOf(int step) const { return step * stepX; }
    // Reserves the block, prints the heading and sets the drawing origin.
    // extraLines: what follows the graph in the same block.
    void begin(const QString &title, const QString &index, const QString &key, double height,
               double extraLines = 0);
    // Draws the time axis; its grid lines span from gridTop to the axis. The mm per step are
    // narrowed when the axis and rightRoom would pass the right margin.
    void timeAxis(double gridTop = 0, bool topTicks = false);
    // Horizontal grid lines from y0 up (negative step) or down, count intervals, with labels.
    void valueAxis(double y0, double step, int count, const std::function<QString(int)> &label);
    // The characters of title one below the other at x, evenly over the panel top..bottom.
    void DrawVerticalTitle(double x, double top, double bottom, const QString &title);
    // A curve through (i × XPch, y(i)) for i = first … last, from (x0, y0), as one polyline in
    // the pen set.
    void curve(int first, int last, const std::function<double(int)> &y, QPointF start);
    // A peak label with its leader at the point (mm): right of the point, or left of it when the
    // plot ends first; above it, or below it at the top of the plot; moved clear of the labels
    // placed. Drawn by end() on a white ground.
    void peakLabel(double px, double py, const QString &text, int colour);
    // Whether a label box (mm) keeps LabelGap from every label placed.
    bool LabelPositionFree(const QRectF &box) const;
    // Whether a curve drawn so far passes through the box (mm); only curve k when k ≥ 0.
    bool CrossesCurve(const QRectF &box, int k = -1) const;
    // Draws again, in their pens, the curves that pass through the box (mm): over a label's
    // ground that had to be put on them.
    void RedrawCurvesThrough(const QRectF &box);
    // A label box of w × h mm whose foot lies at y, at x = from or moved along the line towards
    // `to` in steps of 2 mm, to the first place clear of the curves and of the labels placed.
    std::optional<QRectF> ClearSpot(double y, double w, double h, double from, double to) const;
    double textWidthMm(const QString &markup, double size);
    // Draws the peak labels and puts the print position below the graph.
    void end(double below = 10);
};

// The pen styles of the discharge and of the spillway or overflow: solid and dashed in colour,
// dashed and dotted in black and white, so that the curves can be told apart where they cross.
inline int DischargeStyle(const PrinterModule &pm)
{
    return pm.ColorPrinting ? 0 : 1;
}
inline int SpillStyle(const PrinterModule &pm)
{
    return pm.ColorPrinting ? 1 : 5;
}

// "\Z09\^-01" + explanation + "\^001 %Z" + symbol when ExpTxt, else the symbol alone.
QString PeakLabelText(const CaseData &c, const QString &explanation, const QString &symbol);
// The tick/label layout of the time axis: label interval (h) and tick interval (h).
struct TimeTicks {
    int stepsPerHour = 1;
    int labelHours = 1;
    int tickHours = 1;
};
TimeTicks TimeAxisTicks(int Xmax, double Qpch);

} // namespace ruziv::report
