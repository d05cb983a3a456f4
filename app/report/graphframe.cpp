// The frame shared by the report graphs: block and heading, the time axis (labels every 1, 2, 6,
// 12 or 24 hours, ticks between), value grids and labels, vertical titles, curves, peak labels.
#include "graphs_p.h"

#include "fonts.h"

#include "general/etcetera.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace ruziv::report {

namespace {

constexpr double TickMark = 1.0;      // mm
constexpr double HourLabelDrop = 4.5; // mm below the axis
constexpr double AxisTitleDrop = 5.8; // mm below the axis
constexpr double PeakGap = 3.8;       // mm between peak labels (2.8 + 1) at the least
constexpr double LastHourRoom = 3;    // mm: half the last hour label and a gap, right of the axis
constexpr double LeaderRun = 6;       // mm across from the peak to the label's underline
constexpr double LeaderRise = 5.1;    // mm up (or down) from the peak to the underline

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

void Graph::timeAxis(double gridTop, bool topTicks)
{
    const GraphSettings &g = x.c.Graph;
    const double tc = x.ini().Qpch;
    const TimeTicks t = TimeAxisTicks(g.Xmax, tc);
    const int m = t.stepsPerHour;
    // the graph fits the page it is printed on: narrower steps when the axis would pass the
    // right margin
    const PrintSurface &sf = x.surface();
    const double room = kx::TwipToMm(sf.paper.width() - sf.state.marginRight - d().DrawOrigin.x()) -
                        rightRoom - LastHourRoom;
    const double wanted = g.Xmax * m * stepX * 60.0 / (m * tc);
    if (wanted > room && room > 0 && std::isfinite(wanted))
        stepX *= room / wanted;
    const double perStep = stepX * 60.0 / (m * tc); // mm per tick step B
    const int end = g.Xmax * m;
    const int tick = t.tickHours * m, label = t.labelHours * m;
    for (int B = 0; B <= end; B += tick) {
        const double bx = B * perStep;
        const bool labelled = B % label == 0;
        d().SetPen(0, 0, labelled ? 0 : 16);
        d().PlotTo(bx, gridTop, 1);
        d().PlotTo(bx, H + TickMark, 2);
        if (topTicks) {
            d().PlotTo(bx, gridTop - TickMark, 1);
            d().PlotTo(bx, gridTop, 2);
        }
        if (labelled)
            d().DrawLabel(bx, H + HourLabelDrop, QString::number(B / m), 30, 8);
    }
    width = end * perStep;
    d().SetPen(0, 0, 0);
    if (end % label != 0 || end % tick != 0) {
        d().PlotTo(width, gridTop, 1);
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
    // one polyline, so that a dashed or dotted pen keeps its pattern along the curve
    std::vector<double> xs{start.x()}, ys{start.y()};
    for (int i = first; i <= last; ++i) {
        xs.push_back(xOf(i));
        ys.push_back(y(i));
    }
    d().DrawPath(xs, ys, int(xs.size()), 11, -1);
    curvePens.push_back(x.st().pen);
    std::vector<QPointF> &drawn = curves.emplace_back();
    drawn.reserve(xs.size());
    for (size_t k = 0; k < xs.size(); ++k)
        drawn.emplace_back(xs[k], ys[k]);
}

bool Graph::CrossesCurve(const QRectF &box, int only) const
{
    const QLineF edges[] = {{box.topLeft(), box.topRight()},
                            {box.topRight(), box.bottomRight()},
                            {box.bottomRight(), box.bottomLeft()},
                            {box.bottomLeft(), box.topLeft()}};
    for (size_t c = 0; c < curves.size(); ++c) {
        if (only >= 0 && c != size_t(only))
            continue;
        const std::vector<QPointF> &line = curves[c];
        for (size_t k = 0; k < line.size(); ++k) {
            if (box.contains(line[k]))
                return true;
            if (k == 0 || std::max(line[k - 1].x(), line[k].x()) < box.left() ||
                std::min(line[k - 1].x(), line[k].x()) > box.right())
                continue;
            const QLineF segment(line[k - 1], line[k]);
            for (const QLineF &e : edges)
                if (segment.intersects(e, nullptr) == QLineF::BoundedIntersection)
                    return true;
        }
    }
    return false;
}

void Graph::RedrawCurvesThrough(const QRectF &box)
{
    SurfaceState &st = x.st();
    const PenSpec saved = st.pen;
    for (size_t c = 0; c < curves.size() && c < curvePens.size(); ++c) {
        if (!CrossesCurve(box, int(c)))
            continue;
        std::vector<double> xs, ys;
        for (const QPointF &p : curves[c]) {
            xs.push_back(p.x());
            ys.push_back(p.y());
        }
        st.pen = curvePens[c];
        d().DrawPath(xs, ys, int(xs.size()), 11, -1);
    }
    st.pen = saved;
}

std::optional<QRectF> Graph::ClearSpot(double y, double w, double h, double from, double to) const
{
    constexpr double Step = 2; // mm
    const double direction = to >= from ? 1 : -1;
    for (double left = from; direction * (to - left) >= -1e-9; left += direction * Step) {
        const QRectF box(left, y - h, w, h);
        // the white ground reaches a little past the text
        if (LabelPositionFree(box) && !CrossesCurve(box.adjusted(-0.5, -0.2, 0.5, 0.2)))
            return box;
    }
    return std::nullopt;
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
    TextStyle style = x.st().font;
    style.size = 10;
    const double h = kx::TwipToMm(LineHeight(style));
    // the label with its white ground keeps this far from the next (ground 0.2 h above and below)
    const double pitch = std::max(PeakGap, 1.4 * h + 0.6);
    const bool right = px + LeaderRun + 1 + w + 1 <= width || px - LeaderRun - 1 - w < 0;
    const double left = right ? px + LeaderRun + 1 : px - LeaderRun - 1 - w;
    const double highest = plotTop + 1.2 * h, lowest = H - 0.2 * h;
    double ly = py - LeaderRise; // the underline, at the foot of the text
    if (ly < highest)
        ly = std::min(lowest, py + LeaderRise + h);
    auto clash = [&](double y) -> const QRectF * {
        for (const QRectF &r : labels)
            if (r.left() < left + w && left < r.right() && std::abs(r.bottom() - y) < pitch)
                return &r;
        return nullptr;
    };
    // move clear of the labels placed, above or below the one in the way, inside the plot
    for (int tries = 0; tries < 24; ++tries) {
        const QRectF *hit = clash(ly);
        if (!hit)
            break;
        const double above = hit->bottom() - pitch, below = hit->bottom() + pitch;
        const bool up = (ly <= hit->bottom() && above >= highest) || below > lowest;
        ly = up ? above : below;
    }
    ly = std::clamp(ly, highest, std::max(highest, lowest));
    const QRectF box(left, ly - h, w, h);
    labels.push_back(box);
    const double elbow = right ? px + LeaderRun : px - LeaderRun;
    peaks.push_back(PeakLabel{box, QPointF(px, py), QPointF(elbow, ly), text, colour});
}

void Graph::end(double below)
{
    for (const PeakLabel &p : peaks) {
        d().DrawLabel(p.box.left(), p.box.bottom(), p.text, 0, 10, true, p.colour);
        const bool right = p.elbow.x() >= p.point.x();
        d().SetPen(0, 0, p.colour);
        d().PlotTo(p.point.x(), p.point.y() - 0.1, 1);
        d().PlotTo(p.elbow.x(), p.elbow.y(), 2);
        d().PlotTo(right ? p.box.right() + 1 : p.box.left() - 1, p.elbow.y(), 2);
    }
    peaks.clear();
    d().MoveToMm(0, H + below);
}

} // namespace ruziv::report
