// The live graph of the calculation window: frame (profile, levels, orifices, axes), the three
// curves step by step, and the summary block with its patterns, units and red flags.
#include "calcdrawing.h"

#include "app/calc/summarylines.h"
#include "app/report/fonts.h"
#include "general/using.h"

#include <QContextMenuEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace ruziv::calcui {

namespace {
const QColor LightCyan(224, 255, 255), Red(255, 0, 0), PaleRed(255, 192, 192), DarkRed(160, 0, 0),
    Green(0, 144, 0), GreyGreen(160, 192, 160), Brown(128, 64, 0), OutflowColour(128, 0, 0),
    SpillColour(0, 128, 128), LevelColour(0, 0, 255), SummaryInk(32, 32, 32);
// Layout in drawing units: the outflow band rises 50 units above ZeroY and the level band 200
// units above BottomY; the scales below map their full values to these heights.
constexpr double AxisX = 80, ZeroY = 110, BottomY = 350;
// The summary stands right of the plot: the time axis ends short of it.
constexpr double SummaryX = 380, PlotEnd = SummaryX - 12;
constexpr double FrameFont = 10.5; // drawing units (size 13 of the drawing control)
constexpr double SummaryFont = 12.5;
const QString M3 = QStringLiteral("m³");

// The drawing's gothic at a size in drawing units (four pixels each on the ×¼ painter), with the
// user-character font behind it when installed.
report::TextStyle gothicStyle(double size)
{
    return report::TextStyle{QStringLiteral("ＭＳ ゴシック"), size / 5};
}

QFont gothic(double size)
{
    return report::FontForStyle(gothicStyle(size));
}

// Text with its top-left corner at (x, y); the painter is scaled ×¼ for font precision. A
// user-defined character that no font draws shows as "〓".
void textAt(QPainter &p, double x, double y, const QString &s, double size = FrameFont)
{
    // Saves and restores so the ×¼ scale and the font never leak into later drawing; coordinates
    // are multiplied by 4 to undo the scale, and the ascent is added so y marks the top of the
    // text rather than its baseline.
    p.save();
    p.scale(0.25, 0.25);
    p.setFont(gothic(size));
    const QFontMetricsF fm(p.font());
    p.drawText(QPointF(x * 4, y * 4 + fm.ascent()), report::WithStandIns(gothicStyle(size), s));
    p.restore();
}

double textWidth(QPainter &, const QString &s, double size = FrameFont)
{
    // Divides by 4 to turn the advance back into drawing units; the painter argument is unused.
    return report::TextAdvance(gothicStyle(size), s) / 4;
}

void rightText(QPainter &p, double right, double y, const QString &s, double size = FrameFont)
{
    // Places the text so its right edge ends at right, as the level labels left of the axis need.
    textAt(p, right - textWidth(p, s, size), y, s, size);
}

void line(QPainter &p, const QColor &colour, double x1, double y1, double x2, double y2,
          Qt::PenStyle style = Qt::SolidLine)
{
    // The pen width is in drawing units, since every painter passes through beginPainter first.
    p.setPen(QPen(colour, 0.6, style));
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}
} // namespace

double RoundUpLeadingDigit(double q)
{
    // Zero or negative flows give 0, which also keeps log10 away from a non-positive argument.
    if (q <= 0)
        return 0;
    const double unit = std::pow(10.0, std::floor(std::log10(q)));
    // Rounds up to the next multiple of the leading power of ten: 0.034 has unit 0.01 and gives
    // 0.04; 300 stays 300 because the 1e-9 keeps an exact multiple from stepping up.
    return std::ceil(q / unit - 1e-9) * unit;
}

CalcDrawing::CalcDrawing(const CaseData &cd, QWidget *parent) : QWidget(parent), c(cd)
{
    setMinimumSize(Width, Height);
    // The image holds the drawing at m_scale pixels per unit; all curves accumulate in it and
    // paintEvent only copies it.
    m_image = QImage(int(Width * m_scale), int(Height * m_scale), QImage::Format_RGB32);
    m_image.fill(LightCyan);
}

void CalcDrawing::beginPainter(QPainter &p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Every drawing onto m_image goes through here, so coordinates everywhere are drawing units.
    p.scale(m_scale, m_scale);
}

// Clears the image and the label lists, derives every scale, and resets the previous points, so it
// must run before the first DrawWaterLine of a calculation.
void CalcDrawing::DrawSnikGraphFrame(const CalcResults &r)
{
    m_image.fill(LightCyan);
    m_summary.clear();
    m_labels.clear();
    labelYs.clear();
    const bool general = !r.IsStoragePipe;
    // --- scales: the time axis spans the steps planned (refitted to those calculated at the end)
    fitTimeAxis(r.TotalSteps * c.Initial.Qpch / 60);
    // Qc (the pump's discharge for a storage pipe) reaches the top of the 50-unit band; the 1e-30
    // keeps a zero value from dividing by zero.
    outScale = 50 / ((general ? c.Initial.QHry : c.Pond.QPmp) + 1e-30);
    spillDrawn = r.SpillwayInUse || r.IsStoragePipe;
    double maxInflow = 0;
    for (int i = 1; i <= r.QInflow.size(); ++i)
        maxInflow = std::max(maxInflow, r.QInflow[i]);
    for (int i = 1; i <= r.QRain.size(); ++i)
        maxInflow = std::max(maxInflow, r.QRain[i]);
    // The rational formula with area in ha and intensity in mm/h gives m³/s: 0.5 × 10 ha × 60 mm/h
    // / 360 is about 0.83.
    if (maxInflow == 0) // the inflow is routed step by step: estimate it from the storm
        for (int i = 1; i <= r.RainR.size(); ++i)
            maxInflow = std::max(maxInflow,
                                 r.Summary.RunoffCoef * r.Summary.TotalArea * r.RainR[i] / 360.0);
    // The larger of the rounded peak inflow and Qc reaches the band top: a peak of 0.83 rounds to
    // 0.9, so with Qc 0.5 the scale is 50 / 0.9.
    spillScale = 50 / (std::max(RoundUpLeadingDigit(maxInflow), c.Initial.QHry) + 1e-30);
    baseLevel = r.BaseLevel;
    if (general) {
        // The pond's top level from the area table maps to 200 units above the base; with no
        // levels the span is zero and the 1e-30 guards the division.
        const double top = c.Pond.Hskd.empty() ? baseLevel : c.Pond.Hskd.back().value();
        depthScale = 200 / (top - baseLevel + 1e-30);
    } else {
        depthScale = 200 / (StoragePipeFullDepth(c.Pond) + 1e-30);
    }
    // The outflow curve is drawn only with a first orifice present or a pump.
    outflowDrawn = c.Pond.Orifices[0].KjOrf != OrificeKind::Absent || c.Pond.PmpFg;
    prevOut = QPointF(AxisX, ZeroY);
    prevSpill = QPointF(AxisX, ZeroY);
    prevLevel = QPointF(AxisX, BottomY);
    prevSpillValue = 0;
    const bool pumpFromStart =
        c.Pond.PmpFg &&
        (general ? (c.Pond.PmpHs == 0 || c.Pond.PmpHs <= baseLevel) : c.Pond.PmpQs == 0);
    // A pump that starts at or below the base level (or at a start ratio of 0) already discharges
    // at step one; a null point makes DrawWaterLine skip the segment up from zero.
    if (pumpFromStart)
        prevOut = QPointF(); // the curve starts at the first step's height

    QPainter p(&m_image);
    beginPainter(p);
    // The profile comes first so every later line lies over its fill, and it records the level
    // labels that the orifice and ground-sill captions then avoid.
    if (general) {
        drawPondProfile(p, r);
        drawOrifices(p);
        drawGroundSill(p, r);
    } else {
        drawPipeSection(p);
    }
    drawUpperBand(p);
    drawTimeAxis(p);
    p.end();
    update();
}

bool CalcDrawing::collides(double y, double within) const
{
    // True when any recorded label top lies within `within` units of y.
    return std::any_of(labelYs.begin(), labelYs.end(),
                       [&](double ly) { return std::abs(ly - y) <= within; });
}

void CalcDrawing::drawPondProfile(QPainter &p, const CalcResults &r)
{
    (void)r;
    const auto &H = c.Pond.Hskd;
    const auto &A = c.Pond.Askd;
    double largest = 0;
    for (const Cell &a : A)
        largest = std::max(largest, a.value());
    QPolygonF profile;
    // The outline starts at the axis on the lowest level, goes out at each level to a width
    // proportional to its area, and returns at the top level.
    profile << QPointF(AxisX, levelY(H.empty() ? baseLevel : H[0].value()));
    for (size_t k = 0; k < H.size(); ++k) {
        const double a = k < A.size() ? A[k].value() : 0;
        // The largest area reaches PlotEnd; a zero area still shows a 3-unit sliver.
        const double extent = std::max(3.0, largest > 0 ? (PlotEnd - AxisX) * a / largest : 3.0);
        profile << QPointF(AxisX + extent, levelY(H[k].value()));
    }
    if (!H.empty())
        profile << QPointF(AxisX, levelY(H.back().value()));
    p.setPen(QPen(GreyGreen.darker(130), 0.6));
    p.setBrush(GreyGreen.lighter(125)); // light enough for the summary drawn over it
    p.drawPolygon(profile);
    p.setBrush(Qt::NoBrush);
    // --- level ticks, lines and labels (a label within 1 unit of the previous one is left out;
    //     one closer than 10 units is moved up to 10 units above it)
    double previous = 1e9;
    // previous starts far off the drawing, so the first label is always written; y grows downward,
    // so higher levels have smaller y.
    for (size_t k = 0; k < H.size(); ++k) {
        const double y = levelY(H[k].value());
        line(p, Red, AxisX - 4, y, AxisX, y);
        if (k > 0)
            line(p, PaleRed, AxisX, y, PlotEnd, y);
        // Only the label is dropped; the tick and line are already drawn. A level at 195 after a
        // label at 200 moves its label to 190.
        if (std::abs(previous - y) <= 1)
            continue;
        double labelY = y;
        if (previous - labelY < 10)
            labelY = previous - 10;
        p.setPen(Qt::black);
        const QString text = kx::Using(H[k].value(), QStringLiteral("0.000"));
        rightText(p, AxisX - 5, labelY - 6, text);
        m_labels << qMakePair(text, labelY - 6);
        // Stores text tops, the same reference that collides is later given.
        labelYs << labelY - 6; // text tops, as the other captions compare
        previous = labelY;
    }
    // The adopted sediment level shows as a dashed red line across the plot.
    if (SedimentAdopted(c)) {
        const double y = levelY(AdoptedSedimentLevel(c));
        line(p, Red, AxisX, y, PlotEnd, y, Qt::DashLine);
    }
}

void CalcDrawing::drawPipeSection(QPainter &p)
{
    const double D = c.Pond.PipeD, R = D / 2;
    QPolygonF section;
    section << QPointF(AxisX, levelY(baseLevel));
    for (int k = 0; k < 30; ++k) {
        const double h = D * k / 29.0;
        // Half chord at height h in a circle of radius R: at h = R it equals R and reaches
        // PlotEnd, at the invert and crown it is 0.
        const double halfChord = std::sqrt(std::max(0.0, R * R - (h - R) * (h - R)));
        section << QPointF(AxisX + (PlotEnd - AxisX) * halfChord / (R + 1e-30),
                           levelY(baseLevel + h));
    }
    p.setPen(QPen(GreyGreen.darker(130), 0.6));
    p.setBrush(GreyGreen.lighter(125));
    p.drawPolygon(section);
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);
    // Labels only the invert, centre and crown, each recorded for collision tests.
    for (double h : {0.0, R, D}) {
        const double y = levelY(baseLevel + h);
        line(p, Red, AxisX - 4, y, AxisX, y);
        p.setPen(Qt::black);
        rightText(p, AxisX - 5, y - 6, kx::Using(baseLevel + h, QStringLiteral("0.000")));
        labelYs << y - 6;
    }
    textAt(p, 3, 358, QStringLiteral(" (管底高)"));
}

void CalcDrawing::drawOrifices(QPainter &p)
{
    const auto &orifices = c.Pond.Orifices;
    double widest = 0, lowest = 9e20;
    int count = 0;
    // Counting stops at the first Absent orifice, so only the leading run is drawn and the lowest
    // sill is taken over that run.
    for (const Orifice &o : orifices) {
        if (o.KjOrf == OrificeKind::Absent)
            break;
        ++count;
        widest = std::max(widest, o.Borf);
        lowest = std::min(lowest, o.HOrf);
    }
    if (count == 0)
        return;
    // the caption stands just under the lowest sill, clear of the openings drawn above it
    const double y0 = levelY(lowest);
    // The caption is left out when a level label lies within 8 units of its top.
    if (!collides(y0 + 2, 8)) {
        p.setPen(Qt::black);
        textAt(p, 1, y0 + 2, QStringLiteral("(ｵﾘﾌｨｽ高)"), FrameFont * 0.9);
    }
    // Openings are centred half the widest width right of x = 4, sized by depthScale so their
    // heights match the level band.
    const double cx = 4 + widest * depthScale / 2;
    for (int k = 0; k < count; ++k) {
        const Orifice &o = orifices[size_t(k)];
        const double y = levelY(o.HOrf);
        line(p, Brown, AxisX, y, PlotEnd, y, Qt::DotLine);
        p.setPen(QPen(Brown, 0.8));
        p.setBrush(Qt::white);
        const double w = o.Borf * depthScale;
        // A rectangle of height D sits with its bottom on the sill; any other kind draws as a
        // circle of diameter B resting on it.
        if (o.KjOrf == OrificeKind::Rectangular)
            p.drawRect(QRectF(cx - w / 2, y - o.Dorf * depthScale, w, o.Dorf * depthScale));
        else
            p.drawEllipse(QRectF(cx - w / 2, y - w, w, w));
        p.setBrush(Qt::NoBrush);
    }
}

void CalcDrawing::drawGroundSill(QPainter &p, const CalcResults &r)
{
    const double HGrd = c.Pond.HGrd;
    const int first = r.OrificeCount > 0 ? r.OrificeOrder[0] : 0;
    // OrificeOrder holds 1-based orifice numbers, hence first - 1; a sill equal to the first
    // orifice's or to a profile level is already marked and not drawn again.
    const bool sameAsOrifice = first >= 1 && c.Pond.Orifices[size_t(first - 1)].HOrf == HGrd;
    const bool isLevel = std::any_of(c.Pond.Hskd.begin(), c.Pond.Hskd.end(),
                                     [&](const Cell &h) { return h.value() == HGrd; });
    if (sameAsOrifice || isLevel)
        return;
    const double y = levelY(HGrd);
    line(p, Green, AxisX - 4, y, AxisX, y);
    line(p, Green, AxisX, y, PlotEnd, y, Qt::DashDotLine);
    p.setPen(Green);
    // Label and caption each give way to a level label within 8 units; neither is added to
    // labelYs.
    if (!collides(y - 6, 8))
        rightText(p, AxisX - 5, y - 6, kx::Using(HGrd, QStringLiteral("0.000")));
    if (!collides(y - 6 + 15, 8))
        textAt(p, 1, y - 6 + 15, QStringLiteral("(ｸﾞﾗﾝﾄﾞ高)"), FrameFont * 0.9);
}

void CalcDrawing::drawUpperBand(QPainter &p)
{
    const bool general = !c.isStoragePipe();
    p.setPen(Qt::black);
    textAt(p, 3, 125, QStringLiteral("貯水位(m)"));
    // 60 is the band top where Qc is labelled; 85 lies halfway between it and ZeroY.
    for (double y : {85.0, 60.0}) {
        line(p, Red, AxisX - 4, y, AxisX, y);
        line(p, PaleRed, AxisX, y, PlotEnd, y);
    }
    p.setPen(Qt::black);
    const QString caption = general ? QStringLiteral("放流量") : QStringLiteral("放出量");
    textAt(p, 4, 35, caption);
    textAt(p, 4 + textWidth(p, caption), 35, QStringLiteral("(") + M3 + QStringLiteral("/s)"));
    textAt(p, 64, 106, QStringLiteral("0"));
    rightText(p, AxisX, 56,
              kx::Using(general ? c.Initial.QHry : c.Pond.QPmp, QStringLiteral("0.0000")));
    if (!spillDrawn)
        return;
    const QString second = general ? QStringLiteral("余水吐出量") : QStringLiteral("　　溢水量");
    // its scale beside the right end of the plot
    const double x = PlotEnd + 6;
    textAt(p, x, 30, second);
    textAt(p, x + textWidth(p, second), 30 + 2, QStringLiteral("(") + M3 + QStringLiteral("/s)"),
           FrameFont * 0.8);
    // 50 / spillScale is the spill flow that reaches the band top.
    textAt(p, x, 46 + 6, kx::Using(50 / spillScale, QStringLiteral("0.0000")));
    textAt(p, x, 106, QStringLiteral("0"));
}

TimeAxis FitTimeAxis(double hours)
{
    // spans and their ticks and labels (hours), from an hour up to a month
    static const TimeAxis axes[] = {
        {1, 0.25, 0.5}, {2, 0.5, 1},  {3, 0.5, 1},   {4, 0.5, 1},   {6, 1, 1},
        {8, 1, 2},      {12, 1, 2},   {18, 1, 3},    {24, 1, 3},    {36, 2, 6},
        {48, 2, 6},     {60, 2, 6},   {72, 3, 12},   {96, 4, 12},   {120, 4, 12},
        {168, 6, 24},   {240, 8, 24}, {360, 12, 48}, {480, 24, 48}, {720, 24, 120},
    };
    // Takes the first span covering the hours, the 1e-9 letting an exact span pick itself: 10
    // hours gives span 12, ticks of 1 and labels every 2.
    for (const TimeAxis &a : axes)
        if (hours <= a.span + 1e-9)
            return a;
    // Beyond a month the span rounds up to a multiple of 120 with 30 ticks and 6 labels: 1000
    // hours gives 1080, ticks of 36, labels every 180.
    const double span = std::ceil(hours / 120) * 120;
    return {span, span / 30, span / 6};
}

void CalcDrawing::fitTimeAxis(double hours)
{
    m_axis = FitTimeAxis(std::max(hours, 0.0));
    // Units per step: plot width per hour of span times Qpch / 60 hours per step.
    timeScale = (PlotEnd - AxisX) / m_axis.span / 60 * c.Initial.Qpch;
}

double CalcDrawing::plotRight()
{
    return PlotEnd;
}

double CalcDrawing::summaryLeft()
{
    return SummaryX;
}

void CalcDrawing::drawTimeAxis(QPainter &p)
{
    const double unitsPerHour = (PlotEnd - AxisX) / m_axis.span;
    line(p, Qt::black, AxisX, BottomY, PlotEnd, BottomY);
    line(p, Qt::black, AxisX, ZeroY, PlotEnd, ZeroY);
    line(p, Qt::black, AxisX, ZeroY - 50, AxisX, BottomY);
    // With span 12, tick 1 and label 2 there are 12 ticks and every second is labelled and carries
    // grid lines in both bands.
    const int ticks = int(std::lround(m_axis.span / m_axis.tick));
    const int perLabel = int(std::lround(m_axis.label / m_axis.tick));
    for (int k = 1; k <= ticks; ++k) {
        const double h = k * m_axis.tick;
        const double x = AxisX + h * unitsPerHour;
        if (k % perLabel == 0) {
            line(p, PaleRed, x, ZeroY - 50, x, ZeroY);
            line(p, PaleRed, x, BottomY - 200, x, BottomY);
            line(p, Red, x, BottomY, x, BottomY + 5);
            line(p, Red, x, ZeroY, x, ZeroY + 5);
            p.setPen(Qt::black);
            const QString s = QString::number(h, 'g', 4);
            textAt(p, x - textWidth(p, s) / 2, 360 - 3, s);
        } else {
            line(p, Qt::black, x, BottomY, x, BottomY + 3);
            line(p, Qt::black, x, ZeroY, x, ZeroY + 3);
        }
    }
    p.setPen(Qt::black);
    textAt(p, PlotEnd + 2, 374 - 8, QStringLiteral("(時間)"), FrameFont * 0.9);
}

void CalcDrawing::DrawWaterLine(int step, double outflow, double spill, double depth)
{
    // Steps map to x from the axis; flows and depth rise upward from their band baselines.
    const double x = AxisX + step * timeScale;
    QPainter p(&m_image);
    beginPainter(p);
    if (outflowDrawn) {
        const QPointF pt(x, ZeroY - outScale * outflow);
        if (!prevOut.isNull())
            line(p, OutflowColour, prevOut.x(), prevOut.y(), pt.x(), pt.y());
        prevOut = pt;
    }
    if (spillDrawn) {
        const QPointF pt(x, ZeroY - spillScale * spill);
        // A spill segment is drawn only when this or the previous value is positive, so runs of
        // zero stay invisible while each spill still starts and ends on the zero line.
        if (spill > 0 || prevSpillValue > 0)
            line(p, SpillColour, prevSpill.x(), prevSpill.y(), pt.x(), pt.y());
        prevSpill = pt;
        prevSpillValue = spill;
    }
    const QPointF pt(x, BottomY - depthScale * depth);
    line(p, LevelColour, prevLevel.x(), prevLevel.y(), pt.x(), pt.y());
    prevLevel = pt;
    p.end();
    update();
}

void CalcDrawing::summaryLine(QPainter &p, double &y, const QString &caption, const QString &value,
                              const QString &unit, bool red)
{
    p.setPen(SummaryInk);
    textAt(p, SummaryX, y, caption, SummaryFont);
    p.setPen(red ? Red : SummaryInk);
    textAt(p, 500, y, value, SummaryFont);
    p.setPen(SummaryInk);
    textAt(p, 590, y, unit, SummaryFont);
    // The same caption, value and unit are kept as plain text in m_summary.
    m_summary << (caption + value + (unit.isEmpty() ? QString() : QStringLiteral(" ") + unit));
    y += 1.2 * SummaryFont;
}

void CalcDrawing::PrintResult(const CalcResults &r)
{
    // the time axis fits the period calculated (a pond emptied early ends short of the plan):
    // the frame again, and the curves from the step series
    const int last = std::clamp(r.Summary.LastStep, 0, r.TotalSteps);
    // last is clamped to the planned steps, so a stray LastStep cannot stretch or invert the axis.
    const TimeAxis fitted = FitTimeAxis(last * c.Initial.Qpch / 60);
    // Only when the calculation ended early and a shorter axis fits: the frame is redrawn for last
    // steps on a copy of the results, and the curves are replayed from the stored step series.
    if (last > 0 && fitted.span < m_axis.span) {
        CalcResults planned = r;
        planned.TotalSteps = last;
        DrawSnikGraphFrame(planned);
        for (int i = 1; i <= last; ++i)
            DrawWaterLine(i, r.QOut[i], r.QSpill[i], r.WaterDepth[i]);
    }
    QPainter p(&m_image);
    beginPainter(p);
    double y = 140;
    // The summary goes after any redraw, since DrawSnikGraphFrame clears the image and m_summary.
    for (const SummaryLine &l : SummaryLines(c, r))
        summaryLine(p, y, l.caption, l.value, l.unit, l.flagged);
    p.end();
    update();
}

QImage CalcDrawing::picture(double scale) const
{
    // At the drawing's own scale the image is returned as it is; any other scale is smoothly
    // resized.
    if (scale == m_scale)
        return m_image;
    return m_image.scaled(int(Width * scale), int(Height * scale), Qt::KeepAspectRatio,
                          Qt::SmoothTransformation);
}

void CalcDrawing::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Fits the drawing into the widget keeping its aspect ratio, from the top-left corner.
    const QSizeF box = QSizeF(Width, Height).scaled(size(), Qt::KeepAspectRatio);
    p.drawImage(QRectF(QPointF(0, 0), box), m_image);
}

void CalcDrawing::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu itself is left to whoever receives the signal, given the global position.
    emit contextMenuWanted(event->globalPos());
}

} // namespace ruziv::calcui
