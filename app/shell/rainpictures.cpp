// Vector drawings of the intensity formulas, the storm waveforms and the long-duration mark.
#include "rainpictures.h"

#include "app/case/casedata.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace ruziv::shell {

namespace {

// This is the number of storm bars; the central waveform puts its peak at index 4.
constexpr int WaveBars = 9;

enum class Piece { Text, Sup, Root };

struct Segment {
    QString text;
    Piece piece = Piece::Text;
};

// Width of one piece of the denominator in the font f (superscripts at 60 %).
double pieceWidth(const Segment &s, const QFont &f, bool fractionN)
{
    // The superscript font is 60 % of the base size, the same scale drawPiece uses.
    QFont small = f;
    small.setPointSizeF(f.pointSizeF() * 0.6);
    const QFontMetricsF fm(f), sm(small);
    switch (s.piece) {
    case Piece::Sup:
        // A fractional n is drawn as two small stacked n's and is given 1.6 widths of one n. A
        // plain exponent takes its text width plus 10 %.
        return fractionN ? sm.horizontalAdvance(QStringLiteral("n")) * 1.6
                         : sm.horizontalAdvance(s.text) * 1.1;
    case Piece::Root:
        // The root's width is its text plus 0.55 of the line height. drawPiece uses 0.5 for the
        // radical and 0.05 as the gap before the text.
        return fm.horizontalAdvance(s.text) + fm.height() * 0.55;
    case Piece::Text:
        break;
    }
    return fm.horizontalAdvance(s.text);
}

// Draws one piece with its left end at x on the baseline y; the width it took.
double drawPiece(QPainter &p, const Segment &s, double x, double y, bool fractionN)
{
    const QFont f = p.font();
    const QFontMetricsF fm(f);
    // The width is taken from pieceWidth, so the sum computed in PaintFormula equals the length
    // actually drawn.
    const double w = pieceWidth(s, f, fractionN);
    if (s.piece == Piece::Text) {
        p.drawText(QPointF(x, y), s.text);
    } else if (s.piece == Piece::Root) {
        // the radical: a short tick, the long stroke up, and the bar over the radicand
        const double h = fm.ascent() * 1.05, lead = fm.height() * 0.5;
        QPainterPath path;
        path.moveTo(x, y - h * 0.45);
        path.lineTo(x + lead * 0.3, y - h * 0.55);
        path.lineTo(x + lead * 0.6, y + fm.descent() * 0.4);
        path.lineTo(x + lead, y - h);
        path.lineTo(x + w, y - h);
        p.drawPath(path);
        // The radicand starts after the radical's lead plus the 0.05 gap that pieceWidth counted.
        p.drawText(QPointF(x + lead + fm.height() * 0.05, y), s.text);
    } else {
        QFont small = f;
        small.setPointSizeF(f.pointSizeF() * 0.6);
        p.setFont(small);
        const QFontMetricsF sm(small);
        if (fractionN) {
            // n as a small fraction: upper over lower
            const double cx = x + w / 2, top = y - fm.ascent() * 0.95;
            const double nw = sm.horizontalAdvance(QStringLiteral("n"));
            p.drawText(QPointF(cx - nw / 2, top), QStringLiteral("n"));
            // The dividing line sits just below the upper n, spanning the middle 80 % of the
            // piece.
            p.drawLine(QPointF(x + w * 0.1, top + sm.descent() + 1),
                       QPointF(x + w * 0.9, top + sm.descent() + 1));
            p.drawText(QPointF(cx - nw / 2, top + sm.ascent() + sm.descent() + 1),
                       QStringLiteral("n"));
        } else {
            // A plain exponent is raised by 45 % of the base ascent.
            p.drawText(QPointF(x + w * 0.05, y - fm.ascent() * 0.45), s.text);
        }
        // The full-size font is restored so the next piece is drawn at the base size.
        p.setFont(f);
    }
    return w;
}

QList<Segment> denominatorOf(int kind)
{
    const Segment plusB{QStringLiteral(" + b")};
    // Talbot is t + b, Sherman is t with n raised, the third kind is √t + b, and Cleveland is t
    // with n raised, plus b. Any other kind gives an empty list, and PaintFormula draws nothing.
    switch (RainfallFormula(kind)) {
    case RainfallFormula::Talbot:
        return {{QStringLiteral("t")}, plusB};
    case RainfallFormula::Sherman:
        return {{QStringLiteral("t")}, {QStringLiteral("n"), Piece::Sup}};
    case RainfallFormula::KunoIshiguro:
        return {{QStringLiteral("t"), Piece::Root}, plusB};
    case RainfallFormula::Cleveland:
        return {{QStringLiteral("t")}, {QStringLiteral("n"), Piece::Sup}, plusB};
    default:
        return {};
    }
}

QColor inkOf(bool enabled)
{
    // Disabled pictures are drawn in grey.
    return enabled ? QColor(0, 0, 0) : QColor(150, 150, 150);
}

} // namespace

void PaintFormula(QPainter &p, const QRectF &rect, int kind, bool fractionN, bool enabled)
{
    const QList<Segment> below = denominatorOf(kind);
    // The return comes before save(), so there is no painter state to restore.
    if (below.isEmpty())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("Serif"));
    f.setItalic(true);
    // The font size is 26 % of the rectangle's height, and never below 1 point.
    f.setPointSizeF(std::max(1.0, rect.height() * 0.26));
    p.setFont(f);
    const QColor ink = inkOf(enabled);
    p.setPen(QPen(ink, std::max(1.0, rect.height() / 40)));
    const QFontMetricsF fm(f);
    // --- "I =", then the fraction a over the denominator
    const QString lead = QStringLiteral("I = ");
    double denomWidth = 0;
    for (const Segment &s : below)
        denomWidth += pieceWidth(s, f, fractionN);
    const double total = fm.horizontalAdvance(lead) + denomWidth;
    // The formula is centred. When it is wider than the rectangle, it starts at the left edge
    // instead.
    double x = rect.left() + std::max(0.0, (rect.width() - total) / 2);
    const double mid = rect.center().y();
    p.drawText(QPointF(x, mid + fm.ascent() * 0.35), lead);
    x += fm.horizontalAdvance(lead);
    // The fraction bar is exactly as long as the denominator, and "a" is centred above it.
    p.drawLine(QPointF(x, mid), QPointF(x + denomWidth, mid));
    const double aw = fm.horizontalAdvance(QStringLiteral("a"));
    p.drawText(QPointF(x + (denomWidth - aw) / 2, mid - fm.descent() - rect.height() * 0.05),
               QStringLiteral("a"));
    double dx = x;
    // The denominator's baseline lies one ascent below the bar, plus 4 % of the height.
    const double baseline = mid + fm.ascent() + rect.height() * 0.04;
    for (const Segment &s : below)
        dx += drawPiece(p, s, dx, baseline, fractionN);
    p.restore();
}

void PaintWaveform(QPainter &p, const QRectF &rect, int waveform, bool enabled)
{
    // block heights in falling order, placed round the peak as the storm places them
    QList<double> blocks;
    // The heights fall as 1 ÷ k^0.75: k = 1 gives 1, k = 2 about 0.59, and k = 9 about 0.19.
    for (int k = 1; k <= WaveBars; ++k)
        blocks << 1.0 / std::pow(double(k), 0.75);
    QList<double> bars(WaveBars, 0.0);
    if (waveform == CodeValue(RainfallWaveform::Front)) {
        // For the front waveform the tallest block comes first, at the left.
        bars = blocks;
    } else if (waveform == CodeValue(RainfallWaveform::Rear)) {
        for (int i = 0; i < WaveBars; ++i)
            bars[i] = blocks[WaveBars - 1 - i];
    } else {
        // Any other code is treated as the central waveform.
        const int centre = WaveBars / 2;
        for (int k = 0; k < WaveBars; ++k) {
            // The offsets alternate round the centre: 0, −1, +1, −2, +2, … Block 1 lands at index
            // 4, block 2 at 3, block 3 at 5, block 8 at 0 and block 9 at 8.
            const int offset = (k + 1) / 2 * (k % 2 ? -1 : 1);
            bars[centre + offset] = blocks[k];
        }
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The margin is 8 % of the height on every side.
    const double m = rect.height() * 0.08;
    const QRectF area = rect.adjusted(m, m, -m, -m);
    const double bw = area.width() / WaveBars;
    const QColor fill = enabled ? QColor(70, 110, 200) : QColor(175, 175, 175);
    p.setPen(QPen(fill.darker(140), std::max(0.5, rect.height() / 120)));
    p.setBrush(fill);
    for (int i = 0; i < WaveBars; ++i) {
        const double h = area.height() * 0.92 * bars[i];
        // The tallest bar fills 92 % of the area. Each bar takes 84 % of its slot, with 8 % gaps
        // on either side.
        p.drawRect(QRectF(area.left() + i * bw + bw * 0.08, area.bottom() - h, bw * 0.84, h));
    }
    p.setPen(QPen(inkOf(enabled), std::max(1.0, rect.height() / 60)));
    p.drawLine(area.bottomLeft(), area.bottomRight());
    p.drawLine(area.bottomLeft(), area.topLeft());
    p.restore();
}

void PaintLongDurationMark(QPainter &p, const QRectF &rect)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(180, 0, 0), std::max(1.0, rect.height() / 20)));
    p.setBrush(QColor(255, 235, 235));
    // The frame is inset by one pixel so that its pen is not clipped.
    p.drawRoundedRect(rect.adjusted(1, 1, -1, -1), rect.height() / 5, rect.height() / 5);
    QFont f = p.font();
    f.setPointSizeF(std::max(1.0, rect.height() * 0.3));
    f.setBold(true);
    p.setFont(f);
    p.drawText(rect, Qt::AlignCenter, QStringLiteral("長時間式\nt (hr)"));
    p.restore();
}

RainPicture::RainPicture(Kind kind, int which, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_which(which)
{
}

void RainPicture::setWhich(int which)
{
    m_which = which;
    // Each setter repaints at once.
    update();
}

void RainPicture::setFractionN(bool on)
{
    m_fractionN = on;
    update();
}

QSize RainPicture::sizeHint() const
{
    switch (m_kind) {
    case Formula:
        return {130, 44};
    case Waveform:
        return {60, 40};
    case LongDuration:
        break;
    }
    // The long-duration mark falls through to 64 × 36.
    return {64, 36};
}

void RainPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRectF r = rect();
    // The enabled state comes from the widget itself, so disabling the widget greys the formula
    // and the waveform. The long-duration mark takes no enabled state and is drawn the same either
    // way.
    if (m_kind == Formula)
        PaintFormula(p, r, m_which, m_fractionN, isEnabled());
    else if (m_kind == Waveform)
        PaintWaveform(p, r, m_which, isEnabled());
    else
        PaintLongDurationMark(p, r);
}

} // namespace ruziv::shell
