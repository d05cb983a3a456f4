// The constructs of the mark-up: sub- and superscripts, overline, box, spread text, radical,
// fraction, stacked texts and integral. Distances are in twips; S is the font size in points.
#include "printermodule.h"

#include "markup_p.h"

#include "general/strings.h"

#include <cmath>

namespace ruziv::report {

namespace {

constexpr double PenUnit = 6.0; // twips
const PenSpec Hairline{0.0, PenStyle::Solid, Qt::black};

PenSpec HairlineIn(const QColor &color)
{
    PenSpec pen = Hairline;
    pen.color = color;
    return pen;
}

} // namespace

// %L and %U restore the size and the line; %l and %u also put x on a whole half-width cell.
void PrinterModule::closeSubscript(bool toCell, bool superscript)
{
    bool &open = superscript ? markup.SupOpen : markup.SubOpen;
    if (!open)
        return;
    open = false;
    FlushText();
    SurfaceState &st = surface().state;
    const double x0 = superscript ? markup.SupX : markup.SubX;
    const double reduced = st.font.size;
    const double advance = st.x - x0;
    st.font.size = superscript ? markup.SupSize : markup.SubSize;
    st.y = superscript ? markup.SupY : markup.SubY;
    if (toCell) {
        const double k = std::ceil(advance / (10.0 * reduced));
        st.x = x0 + std::max(0.0, k) * surface().textWidth(QStringLiteral("T"));
    }
}

// A hairline 10 twips below the top of the text from where \E stood to here.
void PrinterModule::closeOverline()
{
    if (!markup.OverOpen)
        return;
    markup.OverOpen = false;
    FlushText();
    const SurfaceState &st = surface().state;
    surface().addOp(LineOp{QPointF(markup.OverX, markup.OverY), QPointF(st.x, markup.OverY),
                           HairlineIn(st.textColor)});
}

void PrinterModule::closeBox()
{
    if (!markup.BoxOpen)
        return;
    markup.BoxOpen = false;
    FlushText();
    const SurfaceState &st = surface().state;
    const double S = markup.BoxSize;
    const double left = markup.BoxX - 20, right = st.x + 20;
    double top, bottom;
    if (st.align.isLeftTop()) {
        top = markup.BoxY - 20;
        bottom = markup.BoxY + 20 * S - 20;
    } else {
        top = markup.BoxY + 20;
        bottom = markup.BoxY - 20 * S - 20;
    }
    surface().addOp(RectOp{QRectF(QPointF(left, top), QPointF(right, bottom)).normalized(),
                           HairlineIn(st.textColor), BrushSpec{}});
}

// The collected text spread evenly over the width of nn spaces, unless it is wider already.
void PrinterModule::closeSpread()
{
    if (!markup.SpreadOpen)
        return;
    markup.SpreadOpen = false;
    SurfaceState &st = surface().state;
    const QString text = LineBuffer;
    LineBuffer.clear();
    const double W = surface().textWidth(QString(markup.SpreadCells, u' '));
    const double w = surface().textWidth(text);
    const qsizetype n = text.size();
    if (W < w) {
        LineBuffer = text;
        FlushText();
        return;
    }
    if (n == 1) { // a single character is centred in the width
        st.x = markup.SpreadX + (W - w) / 2.0;
        st.y = markup.SpreadY;
        surface().printText(text);
    } else if (n > 1) {
        const double step = (W - w) / double(n - 1) + w / double(n);
        for (qsizetype i = 0; i < n; ++i) {
            st.x = markup.SpreadX + step * double(i);
            st.y = markup.SpreadY;
            surface().printText(QString(text.at(i)));
        }
    }
    st.x = markup.SpreadX + W;
    st.y = markup.SpreadY;
}

// The radical sign: a short tick, a thick down-stroke, a thin up-stroke and the bar over the
// radicand; q is half the height of "A".
void PrinterModule::closeRadical()
{
    FlushText();
    const SurfaceState &st = surface().state;
    const double q = surface().textHeight(QStringLiteral("A")) / 2.0;
    const double x0 = markup.RootX, y0 = markup.RootY;
    const int d = markup.RootLines;
    const double top = d == 1 ? y0 - 0.3 * q : y0 - 1.4 * d * q;
    const PenSpec thin = HairlineIn(st.textColor);
    PenSpec thick = thin;
    thick.width = 3 * PenUnit;
    surface().addOp(LineOp{QPointF(x0, y0 + 1.2 * q), QPointF(x0 + q / 2, y0 + 1.2 * q), thin});
    surface().addOp(LineOp{QPointF(x0 + q / 2, y0 + 1.2 * q), QPointF(x0 + q, y0 + 2 * q), thick});
    surface().addOp(LineOp{QPointF(x0 + q, y0 + 2 * q), QPointF(x0 + 2 * q, top), thin});
    surface().addOp(LineOp{QPointF(x0 + 2 * q, top), QPointF(st.x, top), thin});
    markup.RootLines = 0;
}

void PrinterModule::printPartAt(const QString &part, double x, double y)
{
    surface().state.x = x;
    surface().state.y = y;
    ++depth_;
    PrintMarkup(part, 0, 1);
    FlushText();
    --depth_;
}

// numerator "~" denominator: both centred over a bar of "─" that joins the line.
void PrinterModule::printFraction(const QString &body)
{
    FlushText();
    if (depth_ >= MaxConstructDepth)
        return;
    SurfaceState &st = surface().state;
    const qsizetype tilde = body.indexOf(u'~');
    const QString num = tilde < 0 ? body : body.left(tilde);
    const QString den = tilde < 0 ? QString() : body.mid(tilde + 1);
    const double x0 = st.x, y0 = st.y, h = surface().textHeight();
    const double wn = MeasureMarkup(num), wd = MeasureMarkup(den);
    const double dash = surface().textWidth(QStringLiteral("─"));
    const int count =
        dash > 0 ? int(std::clamp(std::ceil((std::max(wn, wd) + 30) / dash), 1.0, 1000.0)) : 1;
    const QString bar(count, u'─');
    const double wb = surface().textWidth(bar);
    const TextStyle font = st.font;
    printPartAt(num, x0 + (wb - wn) / 2, y0 - 0.6 * h);
    st.font = font;
    printPartAt(den, x0 + (wb - wd) / 2, y0 + 0.6 * h);
    st.font = font;
    st.x = x0;
    st.y = y0;
    LineBuffer += bar;
}

// ignored "~" upper "~" lower: the lower text centred under the upper; x returns to the start.
void PrinterModule::printStack(const QString &body)
{
    FlushText();
    if (depth_ >= MaxConstructDepth)
        return;
    SurfaceState &st = surface().state;
    const QStringList parts = body.split(u'~');
    const QString upper = parts.value(1), lower = parts.value(2);
    const double x0 = st.x, y0 = st.y;
    const double wu = MeasureMarkup(upper), wl = MeasureMarkup(lower);
    const double hu = surface().textHeight(upper);
    const TextStyle font = st.font;
    printPartAt(upper, x0, y0);
    st.font = font;
    printPartAt(lower, x0 + (wu - wl) / 2, y0 + 1.1 * hu);
    st.font = font;
    st.x = x0;
    st.y = y0;
}

// ignored "~" size "~" upper "~" lower: an integral sign of the given size with its limits.
void PrinterModule::printIntegral(const QString &body)
{
    FlushText();
    if (depth_ >= MaxConstructDepth)
        return;
    SurfaceState &st = surface().state;
    const QStringList parts = body.split(u'~');
    const double S = st.font.size;
    const double x0 = st.x, y0 = st.y;
    const QString sign = QStringLiteral("∫");
    const double f = surface().textHeight(sign);
    st.font.size = UsableSize(kx::Val(parts.value(1)), S);
    const double h = surface().textHeight(sign), l = surface().textWidth(sign);
    const double m = (h - f) / 2;
    st.x = x0 - l / 4;
    st.y = y0 - m;
    surface().printText(sign);
    const TextStyle limits = [&] {
        TextStyle t = st.font;
        t.size = UsableSize(0.8 * S, S);
        return t;
    }();
    st.font = limits;
    printPartAt(parts.value(2), x0 + l / 2.5, y0 - m);
    st.font = limits;
    const double th = surface().textHeight(parts.value(3));
    printPartAt(parts.value(3), x0 + l / 2.5, y0 + m + 0.6 * th);
    st.font = limits;
    st.font.size = S;
    st.x = x0 + 0.75 * l;
    st.y = y0;
}

} // namespace ruziv::report
