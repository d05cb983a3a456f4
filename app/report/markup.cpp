// The print mark-up interpreter: plain text collects in LineBuffer; a backslash opens a code and a
// percent sign closes one; every code that changes the font, colour or position prints the text
// before it first.
#include "printermodule.h"

#include "markup_p.h"

#include "general/etcetera.h"
#include "general/strings.h"

#include <cmath>

namespace ruziv::report {

// A mark-up size is kept only when it is finite and at least 1 point, and it is capped at 500: NaN
// or 0.5 give the fallback, and 800 gives 500.
double UsableSize(double points, double fallback)
{
    if (!std::isfinite(points) || points < 1)
        return fallback;
    return std::min(points, 500.0);
}

// Reads at most n characters from i and advances i by as many as were actually read, so the index
// stays in step even at the end of the text; a non-finite value becomes 0.
double TakeNumber(const QString &t, qsizetype &i, int n)
{
    const QString digits = t.mid(i, n);
    i += digits.size();
    const double v = kx::Val(digits);
    return std::isfinite(v) ? v : 0.0;
}

// The closer is the two characters "%" and closer: for "a~b%/c" with i at 0 and closer "/", the
// body is "a~b" and i ends at 5, just past the closer; without a closer the body is the rest and i
// becomes the text's size.
QString TakeConstruct(const QString &t, qsizetype &i, QChar closer)
{
    const qsizetype end = t.indexOf(QString(QChar(u'%')) + closer, i);
    QString body = t.mid(i, end < 0 ? -1 : end - i);
    i = end < 0 ? t.size() : end + 2;
    return body;
}

// The text being interpreted and the read position in it; the handlers move i past each code and
// its parameter characters.
struct PrinterModule::Scan {
    const QString &t;
    qsizetype i = 0;
    int digitOr0();
};

// mode is read as three decimal digits: units 1 interprets the text, units 2 clears LineBuffer
// first; tens 1 prints the pending text and a line end; hundreds 1 discards what is left in
// LineBuffer. Mode 112 thus clears, interprets, ends the line and leaves the buffer empty.
void PrinterModule::PrintMarkup(const QString &text, int indent, int mode)
{
    const int units = mode % 10, tens = (mode / 10) % 10, hundreds = (mode / 100) % 10;
    if (units == 2)
        LineBuffer.clear();
    if (units == 1 || units == 2)
        interpret(indent > 0 ? QString(std::min(indent, MaxIndent), u' ') + text : text);
    if (tens == 1) {
        FlushText();
        surface().printText(QStringLiteral("\r"));
    }
    if (hundreds == 1)
        LineBuffer.clear();
}

void PrinterModule::interpret(const QString &text)
{
    Scan s{text};
    // Each pass consumes at least one character, so the loop ends on any text, including one that
    // ends in a lone backslash or percent sign.
    while (s.i < text.size()) {
        const QChar c = text.at(s.i);
        if (c == u'\\') {
            openCode(s);
        } else if (c == u'%') {
            closeCode(s);
        } else if (IsUserCharacter(c)) {
            printUserCharacter(c);
            ++s.i;
        } else {
            // Plain text up to the next backslash, percent sign or user character goes into
            // LineBuffer in one piece.
            qsizetype j = s.i + 1;
            while (j < text.size() && text.at(j) != u'\\' && text.at(j) != u'%' &&
                   !IsUserCharacter(text.at(j)))
                ++j;
            LineBuffer += QStringView(text).mid(s.i, j - s.i);
            s.i = j;
        }
    }
}

void PrinterModule::FlushText()
{
    if (LineBuffer.isEmpty())
        return;
    // The buffer is emptied before printing, so its text is printed once.
    const QString text = LineBuffer;
    LineBuffer.clear();
    SurfaceState &st = surface().state;
    const double x0 = st.x, y0 = st.y;
    surface().printText(text);
    // rotated text: the advance runs along the text direction
    if (st.textAngle != 0 && !text.contains(u'\r') && !text.contains(u'\n')) {
        // textAngle is in tenths of a degree; the distance a that the surface moved x is laid
        // along the text direction, so at 900 (90°) x returns to x0 and y drops by a. Text with
        // line breaks keeps the position the surface left.
        const double a = st.x - x0, th = st.textAngle / 10.0 * M_PI / 180.0;
        st.x = x0 + a * std::cos(th);
        st.y = y0 - a * std::sin(th);
    }
}

// Moves the position across the text direction: down the glyphs for positive distances.
void PrinterModule::moveAcross(double down)
{
    SurfaceState &st = surface().state;
    // At angle 0 the sine is 0 and the cosine 1, so a positive distance moves only y, downwards.
    const double th = st.textAngle / 10.0 * M_PI / 180.0;
    st.x += std::sin(th) * down;
    st.y += std::cos(th) * down;
}

// The digit after a tab-stop code, 0 when the next character is not a digit.
int PrinterModule::Scan::digitOr0()
{
    // Only a digit is consumed; otherwise i stays where it is and stop 0 is used.
    if (i < t.size() && t.at(i) >= u'0' && t.at(i) <= u'9')
        return t.at(i++).unicode() - u'0';
    return 0;
}

void PrinterModule::openCode(Scan &s)
{
    if (s.i + 1 >= s.t.size()) { // a lone backslash at the end
        ++s.i;
        return;
    }
    // The code character follows the backslash; i is moved past both before dispatch, so each
    // handler reads its parameters from i.
    const QChar code = s.t.at(s.i + 1);
    s.i += 2;
    switch (code.unicode()) {
    case u'\\':
        LineBuffer += u'\\';
        break;
    case u'n':
        // \n puts a line break into the buffer, and it prints with the rest of the text.
        LineBuffer += QLatin1String("\r\n");
        break;
    case u'm':
    case u'M':
    case u'_':
    case u'^':
    case u':':
    case u';':
        openMove(code, s);
        break;
    case u'H':
    case u'I':
    case u'D':
    case u'S':
    case u'P':
    case u'Z':
    case u'C':
    case u'F':
        openState(code, s);
        break;
    case u'E':
    case u'B':
    case u'K':
    case u'L':
    case u'U':
    case u'R':
        openConstruct(code, s);
        break;
    case u'/':
        // Fractions, stacks and integrals take their whole body up to the matching closer and
        // print it as one piece.
        printFraction(TakeConstruct(s.t, s.i, u'/'));
        break;
    case u'|':
        printStack(TakeConstruct(s.t, s.i, u'|'));
        break;
    case u'T':
        printIntegral(TakeConstruct(s.t, s.i, u'T'));
        break;
    default:
        break; // unknown codes are skipped with their backslash
    }
}

// \m \M down a quarter or half line, \_ \^ across or up in tenths of a millimetre, \: \; tab stops.
void PrinterModule::openMove(QChar code, Scan &s)
{
    SurfaceState &st = surface().state;
    switch (code.unicode()) {
    case u'm':
        // Pending text is printed before each move, so it lands at the old position.
        FlushText();
        st.y += LinePitch / 4.0;
        break;
    case u'M':
        FlushText();
        st.y += LinePitch / 2.0;
        break;
    case u'_': {
        // The three digits are read before the flush: "\_050" moves right by 5.0 mm, converted to
        // twips, and \^ moves up by the same measure.
        const double d = TakeNumber(s.t, s.i, 3);
        FlushText();
        st.x += kx::MmToTwip(d / 10.0);
        break;
    }
    case u'^': {
        const double d = TakeNumber(s.t, s.i, 3);
        FlushText();
        st.y -= kx::MmToTwip(d / 10.0);
        break;
    }
    case u':': {
        // \:3 stores the x reached after the pending text as stop 3, and \;3 later returns x to
        // it; with no digit, stop 0 is used.
        const int d = s.digitOr0();
        FlushText();
        TabStops[size_t(d)] = st.x;
        break;
    }
    default: { // ';'
        const int d = s.digitOr0();
        FlushText();
        st.x = TabStops[size_t(d)];
        break;
    }
    }
}

// Attributes, and the spacing, size, colour and font that their closers restore.
void PrinterModule::openState(QChar code, Scan &s)
{
    SurfaceState &st = surface().state;
    // Parameter width per code: three digits for \P, two for \Z and \C, one for \F, and none for
    // the on/off attributes.
    const int digits = code == u'P' ? 3 : code == u'Z' || code == u'C' ? 2 : code == u'F' ? 1 : 0;
    const double v = digits ? TakeNumber(s.t, s.i, digits) : 0.0;
    FlushText();
    switch (code.unicode()) {
    case u'H':
        st.font.bold = true;
        break;
    case u'I':
        st.font.italic = true;
        break;
    case u'D':
        st.font.underline = true;
        break;
    case u'S':
        st.font.strikethrough = true;
        break;
    case u'P':
        // Each attribute has one saved value: its closer restores what the latest opener of that
        // kind replaced.
        markup.SavedSpacing = st.lineSpacing;
        // 999 selects the default spacing; other values are held within 0–999.
        st.lineSpacing = v == 999 ? DefaultSpacing : std::clamp(v, 0.0, 999.0);
        break;
    case u'Z':
        markup.SavedSize = st.font.size;
        // A size that is not usable keeps the current one.
        st.font.size = UsableSize(v, st.font.size);
        break;
    case u'C':
        markup.SavedColor = st.textColor;
        st.textColor = ColorOf(int(v));
        break;
    default: // 'F'
        markup.SavedFont = st.font.family;
        st.font.family = FontOf(int(v));
        break;
    }
}

// The openers that remember where they stand: overline, box, spread, sub/superscript, radical.
void PrinterModule::openConstruct(QChar code, Scan &s)
{
    SurfaceState &st = surface().state;
    // Whether the text is placed by its top-left corner; the shifts for subscripts, superscripts
    // and the radical depend on it.
    const bool top = st.align.isLeftTop();
    switch (code.unicode()) {
    case u'E':
        FlushText();
        markup.OverX = st.x;
        // The overline is drawn 10 twips below the position that \E found.
        markup.OverY = st.y + 10;
        markup.OverOpen = true;
        break;
    case u'B':
        FlushText();
        markup.BoxX = st.x;
        markup.BoxY = st.y;
        markup.BoxSize = st.font.size;
        markup.BoxOpen = true;
        break;
    case u'K': {
        const double cells = TakeNumber(s.t, s.i, 2);
        FlushText();
        markup.SpreadX = st.x;
        markup.SpreadY = st.y;
        // The cell count is held within 0–99; closeSpread spreads the text over that many space
        // widths.
        markup.SpreadCells = int(std::clamp(cells, 0.0, 99.0));
        markup.SpreadOpen = true;
        break;
    }
    case u'L':
        FlushText();
        markup.SubX = st.x;
        markup.SubY = st.y;
        markup.SubSize = st.font.size;
        // Subscripts use 80% of the size, rounded down, so 10 pt becomes 8 pt. Top-placed text
        // moves down 6 twips per point of the original size (60 twips for 10 pt); other text rises
        // slightly.
        st.font.size = UsableSize(std::floor(0.8 * markup.SubSize), 1);
        if (top)
            moveAcross(6 * markup.SubSize);
        else
            st.y -= 0.02 * markup.SubSize;
        markup.SubOpen = true;
        break;
    case u'U':
        FlushText();
        markup.SupX = st.x;
        markup.SupY = st.y;
        markup.SupSize = st.font.size;
        // Superscripts use 60% of the size, rounded down, so 10 pt becomes 6 pt, and they rise by
        // a multiple of the reduced size: 24 twips at 6 pt for top-placed text, 120 twips
        // otherwise.
        st.font.size = UsableSize(std::floor(0.6 * markup.SupSize), 1);
        moveAcross(-(top ? 0.2 : 1.0) * 20 * st.font.size);
        markup.SupOpen = true;
        break;
    default: // 'R': a height of 1–9 lines, else the code stays in the text
        if (s.i >= s.t.size() || s.t.at(s.i) < u'1' || s.t.at(s.i) > u'9') {
            LineBuffer += QLatin1String("\\R");
            break;
        }
        FlushText();
        // Text not placed by its top is raised by 20 twips per point of the size (200 twips for 10
        // pt) before the origin is recorded.
        if (!top)
            st.y -= 20 * st.font.size;
        markup.RootX = st.x;
        markup.RootY = st.y;
        // The digit is consumed only once it is known to be 1–9; a non-zero RootLines marks the
        // radical as open.
        markup.RootLines = s.t.at(s.i++).unicode() - u'0';
        break;
    }
}

void PrinterModule::closeCode(Scan &s)
{
    if (s.i + 1 >= s.t.size()) { // a lone percent sign at the end
        ++s.i;
        return;
    }
    const QChar code = s.t.at(s.i + 1);
    s.i += 2;
    SurfaceState &st = surface().state;
    switch (code.unicode()) {
    case u'%':
        // %% puts a literal percent sign into the text.
        LineBuffer += u'%';
        break;
    case u'H':
        FlushText();
        st.font.bold = false;
        break;
    case u'I':
        FlushText();
        st.font.italic = false;
        break;
    case u'D':
        FlushText();
        st.font.underline = false;
        break;
    case u'S':
        FlushText();
        st.font.strikethrough = false;
        break;
    case u'Z':
        FlushText();
        st.font.size = UsableSize(markup.SavedSize, st.font.size);
        break;
    case u'C':
        FlushText();
        st.textColor = markup.SavedColor;
        break;
    case u'F':
        FlushText();
        st.font.family = markup.SavedFont;
        break;
    case u'P':
        FlushText();
        st.lineSpacing = markup.SavedSpacing;
        break;
    case u'E':
        closeOverline();
        break;
    case u'B':
        closeBox();
        break;
    case u'K':
        closeSpread();
        break;
    case u'L':
        // The lower-case closers also put x on a whole half-width cell.
        closeSubscript(false, false);
        break;
    case u'l':
        closeSubscript(true, false);
        break;
    case u'U':
        closeSubscript(false, true);
        break;
    case u'u':
        closeSubscript(true, true);
        break;
    case u'R':
        // A %R with no open radical stays as literal text, just as \R without a valid height does.
        if (markup.RootLines == 0)
            LineBuffer += QLatin1String("%R");
        else
            closeRadical();
        break;
    default:
        break; // unknown closers are skipped with their percent sign
    }
}

// The program's fonts carry the user-defined characters; the Gothic one for Gothic text.
void PrinterModule::printUserCharacter(QChar c)
{
    // Flushing first keeps the text before the character in the current font.
    FlushText();
    TextStyle &font = surface().state.font;
    const QString saved = font.family;
    // A family name containing "ゴシ" selects the program's Gothic font; any other name selects its
    // Mincho font.
    font.family = saved.contains(QStringLiteral("ゴシ")) ? QStringLiteral("Kolvex Gothic")
                                                         : QStringLiteral("Kolvex Mincho");
    LineBuffer = QString(c);
    FlushText();
    // The family is restored, so the text after the character is unaffected.
    font.family = saved;
}

} // namespace ruziv::report
