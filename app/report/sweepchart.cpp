// The chart of a design sweep composed into a page: axes with nice ticks, the series of one
// variable with the limit lines, or the grid of two variables.
#include "sweepchart.h"

#include "fonts.h"

#include "general/using.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace ruziv::report {

namespace {

// --- layout, in twips
constexpr double MarginLeft = 1000, MarginRight = 1000, MarginTop = 700, MarginBottom = 850;
// All layout values are in twips, the unit of the page ops.
constexpr double TickLength = 70;
constexpr double MarkSize = 100;    // side of a point's marker
// A grid cell narrower than this shows no value; ComposeTwo also needs a height of 250.
constexpr double GridTextMin = 560; // narrowest grid cell that shows its value
constexpr double LegendGap = 220;   // between the legend's entries

const QColor OutflowColour(128, 0, 0);
const QColor LevelColour(0, 0, 255);
const QColor LimitColour(255, 0, 0);
const QColor TopColour(0, 128, 128);
const QColor RefusedColour(150, 150, 150);
const QColor AxisColour(0, 0, 0);
const QColor GridColour(220, 220, 220);

// The family is fixed; size defaults to 9 and weight to regular.
TextStyle Font(double size = 9, bool bold = false)
{
    TextStyle f;
    f.family = QStringLiteral("ＭＳ ゴシック");
    f.size = size;
    f.bold = bold;
    return f;
}

// Half the height of a line: a text placed that much above y stands centred on it.
double Half(const TextStyle &font = Font())
{
    return LineHeight(font) / 2;
}

// Composer records ops on the one page of a SweepChart in call order, so later calls paint over
// earlier ones; the marks it collects feed variantAt.
class Composer {
public:
    explicit Composer(QSizeF size) { chart.page.size = size; }
    SweepChart chart;

    enum class Align { Left, Centre, Right };
    // A text whose box stands at y (top) and is aligned at x.
    double text(double x, double y, const QString &s, Align align = Align::Left,
                const TextStyle &font = Font(), const QColor &colour = Qt::black, int angle = 0)
    {
        TextOp op;
        op.text = s;
        op.font = font;
        op.color = colour;
        op.angle = angle;
        op.width = TextAdvance(font, s);
        op.height = LineHeight(font);
        // For unrotated text the alignment shifts the origin left by none, half or all of the
        // width. For rotated text the shift goes down along y: centred text 1000 wide at (120,
        // 5000) gets origin (120, 5500). The width is returned so legend entries can chain.
        const double shift = align == Align::Left     ? 0
                             : align == Align::Centre ? op.width / 2
                                                      : op.width;
        op.origin = angle == 0 ? QPointF(x - shift, y) : QPointF(x, y + shift);
        chart.page.ops.push_back(op);
        return op.width;
    }
    void line(QPointF a, QPointF b, const QColor &colour, PenStyle style = PenStyle::Solid,
              double width = 0)
    {
        chart.page.ops.push_back(LineOp{a, b, PenSpec{width, style, colour}});
    }
    void rect(const QRectF &r, const QColor &pen, const QColor &fill, double width = 0)
    {
        // An invalid colour means no outline (invisible pen) or no fill (empty brush), so rect(r,
        // QColor(), Qt::white) paints white without a border.
        chart.page.ops.push_back(
            RectOp{r,
                   PenSpec{width, pen.isValid() ? PenStyle::Solid : PenStyle::Invisible,
                           pen.isValid() ? pen : Qt::black},
                   fill.isValid() ? BrushSpec{FillStyle::Solid, fill} : BrushSpec{}});
    }
    void polyline(const QPolygonF &points, const QColor &colour, PenStyle style = PenStyle::Solid,
                  double width = 0)
    {
        // A series with fewer than two points draws no line; its markers are drawn separately.
        if (points.size() > 1)
            chart.page.ops.push_back(PathOp{points, false, PenSpec{width, style, colour}, {}});
    }
    void circle(QPointF c, double d, const QColor &colour, bool filled)
    {
        ArcOp op;
        op.box = QRectF(c.x() - d / 2, c.y() - d / 2, d, d);
        op.filled = filled;
        op.pen = PenSpec{0, PenStyle::Solid, colour};
        // Hollow markers get a white brush rather than none.
        op.brush = BrushSpec{FillStyle::Solid, filled ? colour : Qt::white};
        chart.page.ops.push_back(op);
    }
    void cross(QPointF c, double d, const QColor &colour)
    {
        // Two 15-twip diagonals across a d-by-d square centred on c.
        line(c + QPointF(-d / 2, -d / 2), c + QPointF(d / 2, d / 2), colour, PenStyle::Solid, 15);
        line(c + QPointF(-d / 2, d / 2), c + QPointF(d / 2, -d / 2), colour, PenStyle::Solid, 15);
    }
};

// An axis from lo to hi with ticks at whole multiples of a step of 1, 2 or 5 × 10ⁿ.
struct Axis {
    double lo = 0, hi = 1, step = 0.2;
    double at(double v, double from, double to) const
    {
        // Linear map from lo..hi onto from..to. The y axes pass bottom then top, so larger values
        // go up: with lo 0, hi 10, from 5000 and to 1000, v = 2.5 maps to 4000.
        return from + (v - lo) / (hi - lo) * (to - from);
    }
};

Axis NiceAxis(double lo, double hi, bool fromZero)
{
    // Non-finite bounds fall back to 0..1.
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        lo = 0;
        hi = 1;
    }
    // A zero start pulls a positive lo down to 0 but keeps a negative one.
    if (fromZero)
        lo = std::min(0.0, lo);
    // Equal or reversed bounds are padded by 10 % of |hi|, at least 0.001; a zero start is not
    // padded below zero. For lo = hi = 5 without fromZero this gives 4.5..5.5.
    if (hi - lo < 1e-12) {
        const double pad = std::max(std::abs(hi) * 0.1, 0.001);
        lo -= fromZero && lo == 0 ? 0 : pad;
        hi += pad;
    }
    // The step is the smallest 1, 2, 5 or 10 × 10ⁿ at least a fifth of the range. For 0..37, raw
    // is 7.4 and p is 1, so the step is 10 and the axis runs 0..40.
    const double raw = (hi - lo) / 5;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    double step = p;
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= raw) {
            step = m * p;
            break;
        }
    Axis a;
    a.step = step;
    // The 1e-9 nudges keep a bound already on a multiple of the step from moving a whole step
    // through rounding.
    a.lo = std::floor(lo / step + 1e-9) * step;
    a.hi = std::ceil(hi / step - 1e-9) * step;
    // The axis always spans at least one step.
    if (a.hi <= a.lo)
        a.hi = a.lo + step;
    return a;
}

QString Tick(double v, double step)
{
    // Decimals follow the step: 0.2 gives 1, 0.05 gives 2, and steps of 1 or more give 0, with at
    // most 6.
    const int decimals = std::clamp(int(std::ceil(-std::log10(step) - 1e-9)), 0, 6);
    // A value within a billionth of a step of zero prints as zero, so a tick reached by repeated
    // addition does not show as a tiny negative.
    return QString::number(std::abs(v) < step * 1e-9 ? 0.0 : v, 'f', decimals);
}

QString Caption(const SweepVariable &v)
{
    return v.unit.isEmpty() ? v.caption
                            : v.caption + QStringLiteral(" (") + v.unit + QLatin1Char(')');
}

std::optional<double> QuantityOf(const SweepRow &row, SweepQuantity q)
{
    // Only rows both checked and calculated have a value; the rest come back empty.
    if (!row.checked || !row.CalcDone)
        return std::nullopt;
    switch (q) {
    case SweepQuantity::Outflow:
        return row.MaxOutflow;
    case SweepQuantity::Level:
        return row.MaxLevel;
    case SweepQuantity::Volume:
        return row.MaxVolume;
    }
    return std::nullopt;
}

QString QuantityText(double v, SweepQuantity q)
{
    // Each quantity has its own Using pattern, and the result is trimmed.
    const char *pattern = q == SweepQuantity::Outflow ? "0.000"
                          : q == SweepQuantity::Level ? "0.00"
                                                      : "0";
    return kx::Using(v, QString::fromLatin1(pattern)).trimmed();
}

// A legend entry: a sample then its caption; returns the x after it.
double LegendEntry(Composer &k, double x, double y, const QString &caption,
                   const std::function<void(QPointF)> &sample)
{
    // The sample is centred 120 right of and 100 below the entry's top, and the caption starts at
    // x + 300. The return value is the x after the caption plus the gap.
    sample(QPointF(x + 120, y + 100));
    return x + 300 + k.text(x + 300, y, caption) + LegendGap;
}

void Frame(Composer &k, const QRectF &plot)
{
    // The frame is filled white and drawn first, so grid lines and series paint over it.
    k.rect(plot, AxisColour, Qt::white);
}

// --- one variable: peak outflow (left axis) and peak level (right axis) against it
void ComposeOne(Composer &k, const SweepRunner &runner, qint64 selected, const QRectF &plot)
{
    // Only the first setting is plotted; its values span the x axis.
    const SweepSetting &s = runner.settings()[0];
    const auto [minIt, maxIt] = std::minmax_element(s.values.begin(), s.values.end());
    const Axis x = NiceAxis(*minIt, *maxIt, false);
    // The level bounds start at ±infinity so the first ready row sets them. They stay infinite
    // when no row is ready, which the axis set-up below allows for.
    double qHi = 0, lLo = std::numeric_limits<double>::infinity(), lHi = -lLo;
    bool pipe = false;
    // The scales cover Qc (except for storage-pipe rows), every top, and the peaks of checked and
    // calculated rows, so limit lines stay inside the plot.
    for (qint64 n = 0; n < runner.total(); ++n) {
        if (!runner.ready(n))
            continue;
        const SweepRow &r = runner.row(n);
        pipe = r.storagePipe;
        if (!r.storagePipe)
            qHi = std::max(qHi, r.Qc);
        lHi = std::max(lHi, r.Top);
        lLo = std::min(lLo, r.Top);
        if (r.checked && r.CalcDone) {
            qHi = std::max(qHi, r.MaxOutflow);
            lLo = std::min(lLo, r.MaxLevel);
            lHi = std::max(lHi, r.MaxLevel);
        }
    }
    // The outflow axis starts at zero with 5 % headroom, or runs 0..1 when there is no positive
    // value.
    const Axis q = NiceAxis(0, qHi > 0 ? qHi * 1.05 : 1, true);
    // The level axis gets 4 % of its span on top: 10.0..12.5 becomes 10.0..12.6 before rounding to
    // ticks.
    const double lPad = std::isfinite(lHi) && std::isfinite(lLo) ? (lHi - lLo) * 0.04 : 0;
    const Axis l =
        NiceAxis(std::isfinite(lLo) ? lLo : 0, std::isfinite(lHi) ? lHi + lPad : 1, false);
    const auto X = [&](double v) { return x.at(v, plot.left(), plot.right()); };
    const auto Q = [&](double v) { return q.at(v, plot.bottom(), plot.top()); };
    const auto L = [&](double v) { return l.at(v, plot.bottom(), plot.top()); };
    // --- frame, grid and ticks
    Frame(k, plot);
    // The millionth-of-a-step slack keeps the tick at hi when repeated addition lands just above
    // it.
    for (double v = x.lo; v <= x.hi + x.step * 1e-6; v += x.step) {
        k.line({X(v), plot.top()}, {X(v), plot.bottom()}, GridColour);
        k.line({X(v), plot.bottom()}, {X(v), plot.bottom() + TickLength}, AxisColour);
        k.text(X(v), plot.bottom() + TickLength + 20, Tick(v, x.step), Composer::Align::Centre);
    }
    for (double v = q.lo; v <= q.hi + q.step * 1e-6; v += q.step) {
        k.line({plot.left() - TickLength, Q(v)}, {plot.left(), Q(v)}, OutflowColour);
        // Outflow ticks sit on the left in the outflow colour, right-aligned 40 left of the tick;
        // Half raises each label so it centres on its tick.
        k.text(plot.left() - TickLength - 40, Q(v) - Half(), Tick(v, q.step),
               Composer::Align::Right, Font(), OutflowColour);
    }
    for (double v = l.lo; v <= l.hi + l.step * 1e-6; v += l.step) {
        k.line({plot.right(), L(v)}, {plot.right() + TickLength, L(v)}, LevelColour);
        k.text(plot.right() + TickLength + 40, L(v) - Half(), Tick(v, l.step),
               Composer::Align::Left, Font(), LevelColour);
    }
    k.text(plot.center().x(), plot.bottom() + 380, Caption(*s.variable), Composer::Align::Centre,
           Font(9, true));
    // The vertical titles use angle 900, the left one at x 120 and the right one 330 from the
    // page's right edge.
    k.text(120, plot.center().y(), QStringLiteral("最大放流量 (m³/s)"), Composer::Align::Centre,
           Font(9, true), OutflowColour, 900);
    k.text(k.chart.page.size.width() - 330, plot.center().y(), QStringLiteral("最大貯水位 (m)"),
           Composer::Align::Centre, Font(9, true), LevelColour, 900);
    // --- the variants in the order of their values
    std::vector<qint64> order;
    // The ready variants are sorted by their value, with the stable sort keeping run order for
    // equal values; variant n takes the n-th value of the one setting.
    for (qint64 n = 0; n < runner.total(); ++n)
        if (runner.ready(n))
            order.push_back(n);
    std::stable_sort(order.begin(), order.end(),
                     [&](qint64 a, qint64 b) { return s.values[size_t(a)] < s.values[size_t(b)]; });
    // Qc points skip storage-pipe rows, and outflow and level points skip rows without a result,
    // so those lines pass straight over such variants.
    QPolygonF outflow, level, qc, top;
    bool refused = false; // a variant the checks refused is drawn
    for (qint64 n : order) {
        const SweepRow &r = runner.row(n);
        const double xv = X(s.values[size_t(n)]);
        if (!r.storagePipe)
            qc << QPointF(xv, Q(r.Qc));
        top << QPointF(xv, L(r.Top));
        if (r.checked && r.CalcDone) {
            outflow << QPointF(xv, Q(r.MaxOutflow));
            level << QPointF(xv, L(r.MaxLevel));
        }
    }
    // The dashed limit and top lines go first, so the measured series and markers paint over them.
    k.polyline(qc, LimitColour, PenStyle::Dash, 20);
    k.polyline(top, TopColour, PenStyle::Dash, 20);
    k.polyline(outflow, OutflowColour);
    k.polyline(level, LevelColour);
    for (qint64 n : order) {
        const SweepRow &r = runner.row(n);
        const double xv = X(s.values[size_t(n)]);
        // The selected variant's markers are 1.8 times as large.
        const double size = n == selected ? MarkSize * 1.8 : MarkSize;
        // The hit area runs the full plot height, 2 × MarkSize wide, and is recorded for every
        // ready variant, including those without a result.
        QRectF hit(xv - MarkSize, plot.top(), 2 * MarkSize, plot.height());
        if (r.checked && r.CalcDone) {
            const QPointF po(xv, Q(r.MaxOutflow)), pl(xv, L(r.MaxLevel));
            // Passing variants get filled markers; failing ones get hollow markers with a red
            // cross.
            k.circle(po, size, OutflowColour, r.passes());
            k.rect(QRectF(pl.x() - size / 2, pl.y() - size / 2, size, size), LevelColour,
                   r.passes() ? LevelColour : QColor(Qt::white));
            if (!r.passes()) {
                k.cross(po, size * 1.6, LimitColour);
                k.cross(pl, size * 1.6, LimitColour);
            }
        } else {
            // A variant without a result gets a grey cross just above the plot's bottom.
            k.cross(QPointF(xv, plot.bottom() - MarkSize), size * 1.4, RefusedColour);
            refused = true;
        }
        k.chart.marks.push_back({n, hit});
    }
    // The dotted guide is drawn only for a selected variant that is ready.
    if (selected >= 0 && selected < runner.total() && runner.ready(selected)) {
        const double xv = X(s.values[size_t(selected)]);
        k.line({xv, plot.top()}, {xv, plot.bottom()}, AxisColour, PenStyle::Dot);
    }
    // --- legend above the plot
    double lx = plot.left();
    // The legend row runs 300 above the plot, each entry starting where the previous one ended.
    const double ly = plot.top() - 300;
    lx = LegendEntry(k, lx, ly, QStringLiteral("最大放流量"),
                     [&](QPointF c) { k.circle(c, MarkSize, OutflowColour, true); });
    // The Qc entry is left out when the last ready row is a storage pipe.
    if (!pipe)
        lx = LegendEntry(k, lx, ly, QStringLiteral("許容放流量 Qc"), [&](QPointF c) {
            k.line(c - QPointF(120, 0), c + QPointF(120, 0), LimitColour, PenStyle::Dash, 20);
        });
    lx = LegendEntry(k, lx, ly, QStringLiteral("最大貯水位"), [&](QPointF c) {
        k.rect(QRectF(c.x() - MarkSize / 2, c.y() - MarkSize / 2, MarkSize, MarkSize), LevelColour,
               LevelColour);
    });
    lx = LegendEntry(
        k, lx, ly, pipe ? QStringLiteral("貯留管の天端") : QStringLiteral("調整池の天端"),
        [&](QPointF c) {
            k.line(c - QPointF(120, 0), c + QPointF(120, 0), TopColour, PenStyle::Dash, 20);
        });
    lx = LegendEntry(k, lx, ly, QStringLiteral("不合格（白抜き）"),
                     [&](QPointF c) { k.cross(c, MarkSize * 1.6, LimitColour); });
    // This entry appears only when such a cross was drawn.
    if (refused)
        LegendEntry(k, lx, ly, QStringLiteral("チェックで計算不可"),
                    [&](QPointF c) { k.cross(c, MarkSize * 1.4, RefusedColour); });
}

// A colour of the grid: green shades for passing variants, red for failing, darker for larger.
QColor GridFill(bool passes, double t)
{
    // t is clamped to 0..1. Hue is 120 for passing and 0 for failing; saturation rises 50→200 and
    // value falls 245→175, so t = 0.5 gives 125 and 210.
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromHsv(passes ? 120 : 0, int(std::lround(50 + 150 * t)),
                           int(std::lround(245 - 70 * t)));
}

// --- two variables: the grid of one quantity
void ComposeTwo(Composer &k, const SweepRunner &runner, SweepQuantity quantity, qint64 selected,
                const QRectF &plot)
{
    // The first setting gives the columns and the second the rows.
    const SweepSetting &sx = runner.settings()[0], &sy = runner.settings()[1];
    const qint64 nx = qint64(sx.values.size()), ny = qint64(sy.values.size());
    // columns and rows in ascending order of their values
    const auto ranks = [](const std::vector<double> &v) {
        // rank[i] is the place of value i in ascending order: {3, 1, 2} gives idx {1, 2, 0} and
        // rank {2, 0, 1}.
        std::vector<size_t> idx(v.size()), rank(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            idx[i] = i;
        std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
        for (size_t i = 0; i < idx.size(); ++i)
            rank[idx[i]] = i;
        return rank;
    };
    const std::vector<size_t> rx = ranks(sx.values), ry = ranks(sy.values);
    // The shading range covers every ready row that has a value.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (qint64 n = 0; n < runner.total(); ++n)
        if (runner.ready(n))
            if (const auto v = QuantityOf(runner.row(n), quantity)) {
                lo = std::min(lo, *v);
                hi = std::max(hi, *v);
            }
    const double cw = plot.width() / double(nx), ch = plot.height() / double(ny);
    Frame(k, plot);
    for (qint64 n = 0; n < runner.total(); ++n) {
        // Variants run with the second setting fastest: with ny = 3, n = 7 is column 2, row 1.
        // Cells are placed by rank, with rank 0 at the bottom.
        const size_t ix = size_t(n / ny), iy = size_t(n % ny);
        const QRectF cell(plot.left() + double(rx[ix]) * cw,
                          plot.bottom() - double(ry[iy] + 1) * ch, cw, ch);
        // An unready variant leaves its cell blank and gets no mark.
        if (!runner.ready(n))
            continue;
        const SweepRow &r = runner.row(n);
        const auto v = QuantityOf(r, quantity);
        // The shade follows the value's place in lo..hi, with 0.5 when all values are equal; a
        // cell without a value is grey.
        const QColor fill =
            v ? GridFill(r.passes(), hi > lo ? (*v - lo) / (hi - lo) : 0.5) : RefusedColour;
        // The white cell outline is drawn only when both sides exceed 120 twips.
        k.rect(cell, cw > 120 && ch > 120 ? QColor(Qt::white) : QColor(), fill);
        // A value needs GridTextMin width and 250 height; the dash placeholder needs only 300
        // width.
        if (v && cw >= GridTextMin && ch >= 250)
            k.text(cell.center().x(), cell.center().y() - Half(Font(8)), QuantityText(*v, quantity),
                   Composer::Align::Centre, Font(8));
        else if (!v && cw >= 300 && ch >= 250)
            k.text(cell.center().x(), cell.center().y() - Half(Font(8)), QStringLiteral("－"),
                   Composer::Align::Centre, Font(8));
        k.chart.marks.push_back({n, cell});
    }
    // The selected cell gets a 40-twip outline without fill, even when that variant is not ready.
    if (selected >= 0 && selected < runner.total()) {
        const size_t ix = size_t(selected / ny), iy = size_t(selected % ny);
        k.rect(QRectF(plot.left() + double(rx[ix]) * cw, plot.bottom() - double(ry[iy] + 1) * ch,
                      cw, ch),
               AxisColour, QColor(), 40);
    }
    // --- labels of the columns and rows, thinned to fit
    const auto labels = [&](const std::vector<double> &values, const std::vector<size_t> &rank,
                            double cellSize, double room, auto place) {
        // Only every k-th rank is labelled so labels keep at least room apart: a cell width of 300
        // with room 700 gives k = 3, labelling ranks 0, 3 and 6.
        const qint64 every = std::max<qint64>(1, qint64(std::ceil(room / cellSize)));
        for (size_t i = 0; i < values.size(); ++i)
            if (qint64(rank[i]) % every == 0)
                place(double(rank[i]),
                      QString::number(values[i], 'g', QLocale::FloatingPointShortest));
    };
    labels(sx.values, rx, cw, 700, [&](double r, const QString &t) {
        k.text(plot.left() + (r + 0.5) * cw, plot.bottom() + 60, t, Composer::Align::Centre);
    });
    labels(sy.values, ry, ch, 260, [&](double r, const QString &t) {
        k.text(plot.left() - 60, plot.bottom() - (r + 0.5) * ch - Half(), t,
               Composer::Align::Right);
    });
    k.text(plot.center().x(), plot.bottom() + 380, Caption(*sx.variable), Composer::Align::Centre,
           Font(9, true));
    k.text(120, plot.center().y(), Caption(*sy.variable), Composer::Align::Centre, Font(9, true),
           Qt::black, 900);
    // --- legend above the plot
    double lx = plot.left();
    const double ly = plot.top() - 300;
    lx += k.text(lx, ly, SweepQuantityCaption(quantity) + QStringLiteral("：濃いほど大きい"),
                 Composer::Align::Left, Font(9, true)) +
          LegendGap;
    // The colour is captured by value because the parameter c is gone once swatch returns.
    const auto swatch = [&](const QColor &c) {
        return
            [&k, c](QPointF p) { k.rect(QRectF(p.x() - 90, p.y() - 90, 180, 180), AxisColour, c); };
    };
    lx = LegendEntry(k, lx, ly, QStringLiteral("合格"), swatch(GridFill(true, 0.5)));
    lx = LegendEntry(k, lx, ly, QStringLiteral("不合格"), swatch(GridFill(false, 0.5)));
    LegendEntry(k, lx, ly, QStringLiteral("チェックで計算不可"), swatch(RefusedColour));
}

} // namespace

QString SweepQuantityCaption(SweepQuantity quantity)
{
    switch (quantity) {
    case SweepQuantity::Outflow:
        return QStringLiteral("最大放流量 (m³/s)");
    case SweepQuantity::Level:
        return QStringLiteral("最大貯水位 (m)");
    case SweepQuantity::Volume:
        return QStringLiteral("最大貯水容量 (m³)");
    }
    // A value outside the three cases gets an empty caption.
    return {};
}

qint64 SweepChart::variantAt(const QPointF &at, double tolerance) const
{
    // A mark containing the point returns at once, the first in marks order. Otherwise the nearest
    // mark closer than tolerance wins, and −1 means none.
    qint64 best = -1;
    double bestDistance = tolerance;
    for (const SweepChartMark &m : marks) {
        if (m.rect.contains(at))
            return m.variant;
        // dx and dy are zero within the mark's span, so the distance is to the nearest edge: 30 to
        // the side and 40 below gives 50.
        const double dx = std::max({m.rect.left() - at.x(), 0.0, at.x() - m.rect.right()});
        const double dy = std::max({m.rect.top() - at.y(), 0.0, at.y() - m.rect.bottom()});
        if (std::hypot(dx, dy) < bestDistance) {
            bestDistance = std::hypot(dx, dy);
            best = m.variant;
        }
    }
    return best;
}

SweepChart ComposeSweepChart(const SweepRunner &runner, SweepQuantity quantity, qint64 selected,
                             QSizeF size)
{
    Composer k(size);
    // A borderless white rectangle covers the whole page before anything else.
    k.rect(QRectF(QPointF(0, 0), size), QColor(), Qt::white);
    const QRectF plot(MarginLeft, MarginTop, size.width() - MarginLeft - MarginRight,
                      size.height() - MarginTop - MarginBottom);
    // One or two settings pick the chart; any other count gets a centred notice instead.
    const size_t count = runner.settings().size();
    if (count == 1)
        ComposeOne(k, runner, selected, plot);
    else if (count == 2)
        ComposeTwo(k, runner, quantity, selected, plot);
    else
        k.text(size.width() / 2, size.height() / 2,
               QStringLiteral("グラフは変数が一つか二つのときに描きます。"),
               Composer::Align::Centre, Font(10));
    return k.chart;
}

} // namespace ruziv::report
