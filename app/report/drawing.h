// The drawing layer of the graph pages: lines, paths, boxes, circles, arcs, arrows, symbols and
// mark-up labels placed in millimetres relative to a drawing origin on the page (y grows downward).
// Pen widths are in units of 0.10583 mm (6 twips); colours are the report's colour codes.
#pragma once

#include "printermodule.h"
#include "printershelt.h"

#include <vector>

namespace ruziv::report {

class DrawingLayer {
public:
    explicit DrawingLayer(PrinterModule &engine) : pm_(engine) {}

    // Saves the surface state and puts the origin dx, dy mm from the left margin (mode 1 or 3) or
    // the print position, and from the top margin (mode 2 or 3) or the print position.
    void SetDrawOrigin(double dx, double dy, int mode);
    // |mode| 1 moves the pen, 2 draws a line to the point; negative: relative to the pen.
    void PlotTo(double x, double y, int mode);
    // mode units: 1 polyline, 2 filled polygon; tens 1 absolute points, 0 cumulative offsets.
    // A first point of -999 is the pen position. A polyline of colour -1 keeps the pen's colour.
    void DrawPath(const std::vector<double> &xs, const std::vector<double> &ys, int n, int mode,
                  int colour);
    void DrawBox(double x1, double y1, double x2, double y2, int colour);
    void DrawCircle(double x, double y, double r); // a filled dot in the pen colour
    // An arc from start to end degrees (counter-clockwise from three o'clock); -999 for x or y
    // takes that coordinate of the pen position; filled draws a pie with the fill.
    void DrawArc(double x, double y, double r, double start, double end, bool filled);
    // style: 1, 2 dashed; 3 dash-dot; 4 dash-dot-dot; 5, 6 dotted; 7 invisible; -999 unchanged;
    // others solid. A width below 2 units is the thinnest line.
    void SetPen(double width, int style, int colour);
    // pattern: 0 none, -7 downward diagonal, -6 diagonal cross, -5 horizontal, -4 vertical, other
    // solid. Without a border the pen is invisible.
    void SetFill(int pattern, bool border, int borderColour, int fillColour);
    // A mark-up text at a point. code mod 10: angle 0°, 90°, 45°; tens digit: the point of the
    // text's box at (x, y): 0 left-bottom, 1 left-middle, 2 left-top, 3 centre-bottom,
    // 4 right-bottom, 5 centre-middle, 6 centre-top, 7 right-middle, 8 right-top.
    // size in points (0 = 10), colour -1 keeps the text colour; box clears the ground first.
    void DrawLabel(double x, double y, const QString &text, int code, double size = 0,
                   bool box = false, int colour = -1, bool bold = false);
    // A filled arrow head with its tip at (x, y) pointing at angle degrees, size mm long, with a
    // shaft of length mm behind it.
    void DrawArrowHead(double x, double y, double size, double length, double angle, int colour);
    // A line from (x1, y1) to (x2, y2); heads: 1 at the end, 2 at the start, 3 both; dots puts a
    // dot on the ends that have no head.
    void DrawArrow(double x1, double y1, double x2, double y2, int heads, bool dots, double size,
                   int colour);
    // A stroke symbol at (x, y): points in mm with pen codes 1 move, 2 draw, 3 draw solid, turned
    // by angle degrees.
    void DrawSymbol(double x, double y, const std::vector<double> &xs,
                    const std::vector<double> &ys, const std::vector<int> &pens, double angle,
                    int colour);
    // Restores the state saved by SetDrawOrigin; unless both are -999 puts the print position at
    // (left margin + x, origin y + y) mm.
    void MoveToMm(double x, double y);

    QPointF DrawOrigin;              // twips on the page
    double PenX = 0, PenY = 0;       // mm from the origin
    double AxisY = 0, AxisWidth = 0; // mm

private:
    QPointF toPage(double x, double y) const;
    PrintSurface &surface() { return pm_.surface(); }

    PrinterModule &pm_;
    PrinterSheltClass shelt_;
};

} // namespace ruziv::report
