// Measuring mark-up without printing: the same codes change the style of the following runs, and
// the constructs add their widths; moves across the line, colours and spacing add nothing.
#include "printermodule.h"

#include "fonts.h"
#include "markup_p.h"

#include "general/etcetera.h"
#include "general/strings.h"

#include <cmath>

namespace ruziv::report {

namespace {

// Walks mark-up as the interpreter does. Plain text collects in run, and its advance is added to
// total whenever the style changes; style changes go straight into the caller's style through st.
class Measurer {
public:
    // The saved size and font start as the style's own, so a closer with no opener restores the
    // starting value.
    Measurer(TextStyle &style, int depth)
        : st(style), depth_(depth), savedSize(style.size), savedFont(style.family)
    {
    }

    double measure(const QString &t)
    {
        qsizetype i = 0;
        while (i < t.size()) {
            const QChar c = t.at(i);
            // Code characters are consumed in pairs, as in the interpreter; a backslash or percent
            // sign at the very end is skipped.
            if (c == u'\\' && i + 1 < t.size()) {
                i += 2;
                open(t.at(i - 1), t, i);
            } else if (c == u'%' && i + 1 < t.size()) {
                i += 2;
                close(t.at(i - 1));
            } else if (c == u'\\' || c == u'%') {
                ++i; // a lone code character at the end
            } else if (IsUserCharacter(c)) {
                flush();
                // A user-defined character is measured in the program's font, chosen as the
                // printer chooses it, without changing st.
                TextStyle user = st;
                user.family = st.family.contains(QStringLiteral("ゴシ"))
                                  ? QStringLiteral("Kolvex Gothic")
                                  : QStringLiteral("Kolvex Mincho");
                total += TextAdvance(user, QString(c));
                ++i;
            } else {
                run += c;
                ++i;
            }
        }
        flush();
        return total;
    }

private:
    void flush()
    {
        total += TextAdvance(st, run);
        run.clear();
    }

    // Each code consumes the same parameter characters as in printing, so measuring stays in step
    // with it: three for \_ \^ \P, two for \Z \C \K, one for \F, and an optional digit for the tab
    // stops.
    void open(QChar code, const QString &t, qsizetype &i)
    {
        switch (code.unicode()) {
        case u'\\':
            run += u'\\';
            break;
        case u'_':
            flush();
            // \_ is the only move that adds width, in tenths of a millimetre: "\_050" adds 5 mm,
            // converted to twips.
            total += kx::MmToTwip(TakeNumber(t, i, 3) / 10.0);
            break;
        case u'^':
        case u'P':
            TakeNumber(t, i, 3);
            break;
        case u'C':
        case u'K':
            TakeNumber(t, i, 2);
            break;
        case u':':
        case u';':
            if (i < t.size() && t.at(i).isDigit())
                ++i;
            break;
        case u'H':
            flush();
            st.bold = true;
            break;
        case u'I':
            flush();
            st.italic = true;
            break;
        case u'Z': {
            const double z = TakeNumber(t, i, 2);
            flush();
            savedSize = st.size;
            st.size = UsableSize(z, st.size);
            break;
        }
        case u'F': {
            const double f = TakeNumber(t, i, 1);
            flush();
            savedFont = st.family;
            st.family = PrinterModule::FontOf(int(f));
            break;
        }
        case u'L':
        case u'U':
            flush();
            scriptSize = st.size;
            // The same reduction as in printing: 80% of the size for \L and 60% for \U, rounded
            // down.
            st.size = UsableSize(std::floor((code == u'L' ? 0.8 : 0.6) * st.size), 1);
            inScript = true;
            break;
        case u'R':
            // As in printing, \R needs a height of 1–9; otherwise the code counts as literal text.
            if (i < t.size() && t.at(i) >= u'1' && t.at(i) <= u'9') {
                ++i;
                rootOpen = true;
            } else {
                run += QLatin1String("\\R");
            }
            break;
        case u'/':
            construct(TakeConstruct(t, i, u'/'), u'/');
            break;
        case u'|':
            construct(TakeConstruct(t, i, u'|'), u'|');
            break;
        case u'T':
            construct(TakeConstruct(t, i, u'T'), u'T');
            break;
        default:
            break; // \n \m \M \D \S \E \B and unknown codes add nothing
        }
    }

    void close(QChar code)
    {
        switch (code.unicode()) {
        case u'%':
            run += u'%';
            break;
        case u'H':
            flush();
            st.bold = false;
            break;
        case u'I':
            flush();
            st.italic = false;
            break;
        case u'Z':
            flush();
            st.size = savedSize;
            break;
        case u'F':
            flush();
            st.family = savedFont;
            break;
        case u'L':
        case u'U': // the script counted at its reduced size
            if (inScript) {
                flush();
                st.size = scriptSize;
                inScript = false;
            }
            break;
        case u'l':
        case u'u': // counted at the restored size
            if (inScript) {
                st.size = scriptSize;
                flush();
                inScript = false;
            }
            break;
        case u'R':
            // A %R with no open radical counts as literal text, as in printing.
            if (rootOpen)
                rootOpen = false;
            else
                run += QLatin1String("%R");
            break;
        default:
            break;
        }
    }

    double partWidth(const QString &part)
    {
        // Each part is measured on a copy of the style, one level deeper, so the part's codes
        // leave the style of the following text unchanged.
        TextStyle s = st;
        return MeasureRuns(part, s, depth_ + 1);
    }

    void construct(const QString &body, QChar kind)
    {
        flush();
        // Beyond MaxConstructDepth a construct adds nothing, matching the printer, which drops it.
        if (depth_ >= MaxConstructDepth)
            return;
        const QStringList parts = body.split(u'~');
        if (kind == u'/') {
            const qsizetype tilde = body.indexOf(u'~');
            // A fraction is as wide as its bar, counted as in printFraction: enough "─" to cover
            // the wider part plus 30 twips, from 1 to 1000 of them.
            const double wn = partWidth(tilde < 0 ? body : body.left(tilde));
            const double wd = partWidth(tilde < 0 ? QString() : body.mid(tilde + 1));
            const double dash = TextAdvance(st, QStringLiteral("─"));
            const int count =
                dash > 0 ? int(std::clamp(std::ceil((std::max(wn, wd) + 30) / dash), 1.0, 1000.0))
                         : 1;
            total += TextAdvance(st, QString(count, u'─'));
        } else if (kind == u'|') {
            // A stack counts only the width of its upper text.
            total += partWidth(parts.value(1));
        } else {
            TextStyle sign = st;
            sign.size = UsableSize(kx::Val(parts.value(1)), st.size);
            // An integral counts three quarters of the sign's width at the given size, which is
            // where printIntegral leaves x.
            total += 0.75 * TextAdvance(sign, QStringLiteral("∫"));
        }
    }

    TextStyle &st;
    int depth_;
    double savedSize;
    QString savedFont;
    QString run;
    double total = 0.0;
    double scriptSize = 10.0;
    bool inScript = false;
    bool rootOpen = false;
};

} // namespace

// style is changed as the codes in text change it.
double MeasureRuns(const QString &text, TextStyle &style, int depth)
{
    return Measurer(style, depth).measure(text);
}

double PrinterModule::MeasureMarkup(const QString &text, bool inTwips, double size)
{
    TextStyle style = surface().state.font;
    // A usable size given here replaces the current font's size for the measurement.
    if (size > 0)
        style.size = UsableSize(size, style.size);
    // base keeps the starting style, because MeasureRuns changes style.
    const TextStyle base = style;
    const double w = MeasureRuns(text, style, depth_);
    if (inTwips)
        return w;
    const double zero = TextAdvance(base, QStringLiteral("0"));
    // Without inTwips the width is given in widths of "0", rounded up. The tiny subtraction keeps
    // a whole multiple from counting one more through rounding error, so 300 twips with a 100-twip
    // zero gives 3. A zero-width "0" gives 0.
    return zero > 0 ? std::ceil((w - 1e-10) / zero) : 0.0;
}

} // namespace ruziv::report
