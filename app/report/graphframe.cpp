// The frame shared by the report graphs: block and heading, the time axis (labels every 1, 2, 6,
// 12 or 24 hours, ticks between), value grids and labels, vertical titles, curves, peak labels.
#include "graphs_p.h"

#include "general/etcetera.h"

#include <cmath>

namespace ruziv::report {

namespace {

constexpr double TickMark = 1.0;      // mm
constexpr double HourLabelDrop = 4.5; // mm below the axis
constexpr double AxisTitleDrop = 5.8; // mm below the axis
constexpr double PeakGap = 3.8;       // mm between peak labels (2.8 + 1)

} // namespace

QString PeakLabelText(const CaseData &c, const QString &explanation, const QString &symbol)
{
    if (c.Options.ExpTxt)
        return QStringLiteral("\\Z09\\^-01") + explanation + QStringLiteral("\\^001 %Z") + symbol;
    return symbol;
}

TimeTicks TimeAxisTicks(int Xmax, double Qpch)
{
    TimeTicks t;
    t.stepsPerHour = std::max(1, int(std::nearbyint(60.0 / std::max(Qpch, 1e-9))));
    t.labelHours = Xmax > 96 ? 24 : Xmax > 48 ? 12 : Xmax > 12 ? 6 : Xmax > 6 ? 2 : 1;
    t.tickHours = std::max(1, int(std::nearbyint(t.labelHours / 6.0)));
    return t;
}

void Graph::begin(const QString &title, const QString &index, const QString &key, double height,
                  double extraLines)
{
    PrinterModule &pm = x.pm;
    H = height;
    stepX = x.c.Graph.XPch;
    const double spacing = std::max(1.0, x.st().lineSpacing);
    pm.ReserveLines((H + 10) / pm.LinePitchMm / spacing * 100 + 4.3 + extraLines);
    pm.SkipLines(1);
    pm.AddIndexEntry(index, 1, key);
    pm.PrintMarkup(Heading(title), 0, 111);
    pm.SkipLines(0.5);
    d().SetDrawOrigin(GraphOriginX, GraphOriginY, 1);
    d().SetPen(0, 0, 0);
    d().AxisY = H;
}

void Graph::timeAxis(double top, bool topTicks)
{
    const GraphSettings &g = x.c.Graph;
    const double tc = x.ini().Qpch;
    const TimeTicks t = TimeAxisTicks(g.Xmax, tc);
    const int m = t.stepsPerHour;
    const double perStep = stepX * 60.0 / (m * tc); // mm per tick step B
    const int end = g.Xmax * m;
    const int tick = t.tickHours * m, label = t.labelHours * m;
    for (int B = 0; B <= end; B += tick) {
        const double bx = B * perStep;
        const bool labelled = B % label == 0;
        d().SetPen(0, 0, labelled ? 0 : 16);
        d().PlotTo(bx, top, 1);
        d().PlotTo(bx, H + TickMark, 2);
        if (topTicks) {
            d().PlotTo(bx, top - TickMark, 1);
            d().PlotTo(bx, top, 2);
        }
        if (labelled)
            d().DrawLabel(bx, H + HourLabelDrop, QString::number(B / m), 30, 8);
    }
    width = end * perStep;
    d().SetPen(0, 0, 0);
    if (end % label != 0 || end % tick != 0) {
        d().PlotTo(width, top, 1);
        d().PlotTo(width, H, 2);
    }
    d().PlotTo(0, H, 1);
    d().PlotTo(width, H, 2);
    d().DrawLabel(width / 2, H + AxisTitleDrop, QStringLiteral("時　間　ｔ  \\Z08(hr)%Z"), 60, 10);
    d().AxisWidth = width;
    // steps whose x lies on the axis
    lastDrawn = stepX > 0 ? int(std::floor(width / stepX + 1e-9)) : 0;
    lastDrawn = std::min(lastDrawn, x.lastStep());
}

void Graph::valueAxis(double y0, double step, int count, const std::function<QString(int)> &label)
{
    d().SetPen(0, 0, 0);
    for (int k = 0; k <= count; ++k) {
        const double y = y0 + k * step;
        d().PlotTo(-1, y, 1);
        d().PlotTo(width, y, 2);
        const QString text = label(k);
        if (!text.isEmpty())
            d().DrawLabel(-1, y, text, 70, 8);
    }
}

void Graph::DrawVerticalTitle(double xmm, double top, double bottom, const QString &title)
{
    const int n = int(title.size());
    const double spacing = std::floor(std::abs(bottom - top) / (n + 2));
    double y = top + spacing * 1.5;
    for (QChar ch : title) {
        d().DrawLabel(xmm, y, QString(ch), 50, 10);
        y += spacing;
    }
}

void Graph::curve(int first, int last, const std::function<double(int)> &y, QPointF start)
{
    d().PlotTo(start.x(), start.y(), 1);
    for (int i = first; i <= last; ++i)
        d().PlotTo(xOf(i), y(i), 2);
}

double Graph::textWidthMm(const QString &markup, double size)
{
    SurfaceState &st = x.st();
    const double saved = st.font.size;
    st.font.size = size;
    const double w = x.pm.MeasureMarkup(markup);
    st.font.size = saved;
    return kx::TwipToMm(w);
}

bool Graph::LabelPositionFree(const QRectF &box) const
{
    for (const QRectF &r : labels)
        if (box.adjusted(-LabelGap, -LabelGap, LabelGap, LabelGap).intersects(r))
            return false;
    return true;
}

void Graph::peakLabel(double px, double py, const QString &text, int colour)
{
    const double w = textWidthMm(text, 10);
    const double h = x.pm.LinePitchMm;
    double ly = py - 5.1;
    // move clear of the labels placed, above or below the one in the way
    for (int tries = 0; tries < 12; ++tries) {
        const QRectF box(px + 7, ly - h, w, h);
        const QRectF *hit = nullptr;
        for (const QRectF &r : labels)
            if (r.left() < box.right() && box.left() < r.right() &&
                std::abs(r.bottom() - box.bottom()) < PeakGap)
                hit = &r;
        if (!hit)
            break;
        ly = box.bottom() <= hit->bottom() ? hit->bottom() - PeakGap : hit->bottom() + PeakGap;
    }
    d().SetPen(0, 0, colour);
    d().PlotTo(px, py - 0.1, 1);
    d().PlotTo(px + 6, ly, 2);
    d().PlotTo(px + 6 + w + 2, ly, 2);
    d().DrawLabel(px + 7, ly, text, 0, 10, false, colour);
    labels.push_back(QRectF(px + 7, ly - h, w, h));
}

void Graph::end(double below)
{
    d().MoveToMm(0, H + below);
}

} // namespace ruziv::report
