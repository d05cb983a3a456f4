// Number formatting with patterns.
#include "using.h"

#include "decimal_p.h"

#include <cmath>

namespace kx {

using detail::DecimalNumber;

namespace {

bool IsDigitPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

// A pattern section becomes flat token lists, so the layout functions can place digits and literal
// characters in their written order.
struct Token {
    enum Kind { Digit, Literal } kind;
    QChar ch; // '0' or '#' for digits, the character for literals
};

// One pattern section taken apart: integer tokens, fraction tokens, exponent.
struct Pattern {
    // integer holds the tokens before the first '.' and fraction the tokens after it. After an
    // exponent, tokens go to tail instead.
    QList<Token> integer;
    QList<Token> fraction;
    bool point = false;
    bool grouping = false;
    bool exponent = false;
    bool exponentPlus = false; // "E+" always shows the sign
    QChar exponentLetter;
    QString exponentDigits; // '0'/'#' placeholders of the exponent
    QList<Token> tail;      // literals after the exponent
};

// Makes a single pass over the pattern. Only the first '.' is the point; a later one is a fraction
// literal. A ',' before the point turns on grouping wherever it stands. E or e counts as an
// exponent only when followed by '+' or '-', and its placeholders run up to the first other
// character; from then on every character is a tail literal. For example, "#,##0.0#E+00 m" gives
// integer "###0", fraction "0#", exponent "00" with a shown plus, and tail " m".
Pattern Parse(const QString &f)
{
    Pattern p;
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        QList<Token> &part = p.exponent ? p.tail : (p.point ? p.fraction : p.integer);
        // A backslash at the very end of the pattern produces nothing.
        if (c == QLatin1Char('\\')) {
            if (i + 1 < f.size())
                part.append({Token::Literal, f[++i]});
        } else if (p.exponent) {
            part.append({Token::Literal, c});
        } else if (IsDigitPlaceholder(c)) {
            part.append({Token::Digit, c});
        } else if (c == QLatin1Char('.') && !p.point) {
            p.point = true;
        } else if (c == QLatin1Char(',') && !p.point) {
            p.grouping = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < f.size() &&
                   (f[i + 1] == QLatin1Char('+') || f[i + 1] == QLatin1Char('-'))) {
            p.exponent = true;
            p.exponentLetter = c;
            p.exponentPlus = f[i + 1] == QLatin1Char('+');
            ++i;
            while (i + 1 < f.size() && IsDigitPlaceholder(f[i + 1]))
                p.exponentDigits += f[++i];
        } else if (c == QLatin1Char(',')) {
            // grouping marks among the decimals carry no meaning
        } else {
            part.append({Token::Literal, c});
        }
    }
    return p;
}

int CountDigits(const QList<Token> &tokens)
{
    int n = 0;
    for (const Token &t : tokens)
        n += t.kind == Token::Digit;
    return n;
}

// Lays the integer digits into the integer tokens from the right; the leftmost placeholder takes
// every digit that is left over.
QString LayInteger(const Pattern &p, QString digits)
{
    // The first '0' placeholder from the left fixes how many digits always show. In "#0",
    // placeholders is 2 and seen is 1 at the '0', so minDigits is 1; "0##" gives 3; an all-'#'
    // pattern gives 0.
    const int placeholders = CountDigits(p.integer);
    int minDigits = 0;
    int seen = 0;
    for (const Token &t : p.integer) {
        if (t.kind != Token::Digit)
            continue;
        if (t.ch == QLatin1Char('0')) {
            minDigits = placeholders - seen;
            break;
        }
        ++seen;
    }
    while (digits.size() < minDigits)
        digits.prepend(QLatin1Char('0'));
    // Commas go in every three digits from the right, after zero padding, so "1234567" becomes
    // "1,234,567". Each comma is then placed like a digit.
    if (p.grouping) {
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, QLatin1Char(','));
    }
    QString out;
    qsizetype remaining = digits.size();
    int placeholdersLeft = placeholders;
    // Walks the tokens from the right. Each placeholder takes one digit, the leftmost placeholder
    // takes everything still left, and placeholders with no digit left produce nothing. For
    // example, "##0" with "12345" places 5 and 4, then "123", giving "12345"; "##0" with "7" gives
    // "7".
    for (qsizetype k = p.integer.size() - 1; k >= 0; --k) {
        const Token &t = p.integer[k];
        if (t.kind == Token::Literal) {
            out.prepend(t.ch);
            continue;
        }
        --placeholdersLeft;
        if (placeholdersLeft == 0) {
            out.prepend(digits.left(remaining));
            remaining = 0;
        } else if (remaining > 0) {
            out.prepend(digits[remaining - 1]);
            --remaining;
        }
    }
    if (remaining > 0) // no placeholder at all before the point
        out.prepend(digits.left(remaining));
    return out;
}

// digits must hold at least as many characters as the fraction has placeholders; FormatNumber asks
// FractionDigits for exactly that count. Trailing zeros are dropped only under trailing '#'
// places, stopping at the first nonzero digit or '0' place: fraction "0##" with "250" shows "25".
QString LayFraction(const Pattern &p, const QString &digits)
{
    // Trailing "#" placeholders drop trailing zeros.
    QList<int> places; // index in tokens of each placeholder
    for (qsizetype k = 0; k < p.fraction.size(); ++k)
        if (p.fraction[k].kind == Token::Digit)
            places.append(int(k));
    qsizetype shown = places.size();
    while (shown > 0 && p.fraction[places[shown - 1]].ch == QLatin1Char('#') &&
           digits[shown - 1] == QLatin1Char('0'))
        --shown;
    QString out;
    int d = 0;
    // Literals are always kept; a placeholder beyond the shown count outputs nothing.
    for (qsizetype k = 0; k < p.fraction.size(); ++k) {
        const Token &t = p.fraction[k];
        if (t.kind == Token::Literal)
            out += t.ch;
        else if (d < shown)
            out += digits[d++];
        else
            ++d;
    }
    return out;
}

// The minus goes before the first digit or point, so leading literals such as "$" or padding stay
// in front: "$12" becomes "$-12". A text without digits is simply prefixed.
QString InsertSign(QString s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isDigit() || s[i] == QLatin1Char('.')) {
            s.insert(i, QLatin1Char('-'));
            return s;
        }
    }
    return QLatin1Char('-') + s;
}

QString LiteralText(const QList<Token> &tokens)
{
    QString s;
    for (const Token &t : tokens)
        s += t.ch;
    return s;
}

} // namespace

// Infinities and NaN bypass the pattern. The value is first reduced to `significant` decimal
// digits and then rounded to the pattern's places. A value that reduces to zero gets no sign.
QString FormatNumber(double Value, const QString &numfmt, int significant)
{
    if (!std::isfinite(Value))
        return QString::number(Value);
    const Pattern p = Parse(numfmt);
    const int places = CountDigits(p.fraction);
    DecimalNumber d = detail::ReduceToDigits(Value, significant);
    const bool negative = Value < 0 && !d.isZero();
    int exponent = 0;
    // The exponent puts the leading digit into the leftmost of the integer places. With "0.00E+00"
    // and 1234.5, LeadingPower is 3, so the exponent is 3 and the mantissa 1.2345 rounds to 1.23.
    // When rounding carries into a new power, as 9.996 rounding to 10.00, the exponent rises by
    // one and the unrounded value is scaled and rounded again, giving 1.00E+01.
    if (p.exponent) {
        const int intPlaces = std::max(1, CountDigits(p.integer));
        if (!d.isZero()) {
            exponent = detail::LeadingPower(d) - (intPlaces - 1);
            DecimalNumber m = detail::RoundHalfAway(detail::Scaled(d, -exponent), places);
            if (detail::LeadingPower(m) > intPlaces - 1) { // 9.99 → 10.0: one more power
                ++exponent;
                m = detail::RoundHalfAway(detail::Scaled(d, -exponent), places);
            }
            d = m;
        }
    } else {
        d = detail::RoundHalfAway(d, places);
    }
    QString s = LayInteger(p, QString::fromStdString(detail::IntegerDigits(d)));
    if (p.point)
        s += QLatin1Char('.') +
             LayFraction(p, QString::fromStdString(detail::FractionDigits(d, places)));
    if (p.exponent) {
        // Pads only to the number of '0' exponent places; '#' places add no padding. A sign is
        // written for negative exponents, and a '+' only for an "E+" pattern.
        QString e = QString::number(std::abs(exponent));
        int minDigits = int(p.exponentDigits.count(QLatin1Char('0')));
        while (e.size() < minDigits)
            e.prepend(QLatin1Char('0'));
        s += p.exponentLetter;
        if (exponent < 0)
            s += QLatin1Char('-');
        else if (p.exponentPlus)
            s += QLatin1Char('+');
        s += e + LiteralText(p.tail);
    }
    return negative ? InsertSign(s) : s;
}

namespace {

// The number part p1..p2 of fmt (0-based, inclusive) as the pattern scan finds it.
struct NumberPart {
    qsizetype p1 = -1;
    qsizetype p2 = -1;
};

// Finds the first run that looks like a number. Before a point, '#', '0', ',', 'e' and 'E' start
// or continue the run. A '+' or '-' directly before '0' or '#' starts the run at that digit. A '.'
// may also start it. After the point, only "#0,eE+-" continue the run, and a second '.' ends it.
// "Q = ##0.00 m3/s" gives p1 4 and p2 9. With no such character, the whole text is the part.
NumberPart FindNumberPart(const QString &fmt)
{
    NumberPart r;
    bool point = false;
    const auto isOneOf = [](QChar c, const char *set) {
        for (const char *s = set; *s; ++s)
            if (c == QLatin1Char(*s))
                return true;
        return false;
    };
    for (qsizetype i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt[i];
        if (c == QLatin1Char('\\')) {
            ++i; // the escaped character is never examined
            continue;
        }
        if (!point) {
            if (isOneOf(c, "#0,eE")) {
                if (r.p1 < 0)
                    r.p1 = i;
            } else if (isOneOf(c, "+-") && i + 1 < fmt.size() && isOneOf(fmt[i + 1], "0#")) {
                if (r.p1 < 0)
                    r.p1 = i + 1;
            } else if (c == QLatin1Char('.')) {
                point = true;
                if (r.p1 < 0)
                    r.p1 = i;
            } else if (r.p1 >= 0) {
                r.p2 = i - 1;
                break;
            }
        } else if (c == QLatin1Char('.') || !isOneOf(c, "#0,eE+-")) {
            r.p2 = i - 1;
            break;
        }
    }
    if (r.p1 < 0)
        r.p1 = 0;
    if (r.p2 < 0)
        r.p2 = fmt.size() - 1;
    return r;
}

// A backslash at the end of the text becomes a space.
QString RemoveEscapes(const QString &s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\\')) {
            if (i + 1 < s.size())
                out += s[++i];
            else
                out += QLatin1Char(' ');
        } else {
            out += s[i];
        }
    }
    return out;
}

// A '+' or '-' just before the number part joins it as one more '#' place, and a '$' joins it as a
// literal. A trailing '#' becomes '0', so the last place always shows a digit. Using(5.25,
// "+##0.0") formats "###0.0" to "5.3", adds the '+' for the non-negative value, and pads "+5.3" on
// the left to width 6, giving "  +5.3". A '-' only reserves the place.
QString UsingImpl(double Value, QString fmt, int significant)
{
    NumberPart part = FindNumberPart(fmt);
    QChar before;
    if (part.p1 > 0) {
        before = fmt[part.p1 - 1];
        if (before == QLatin1Char('+') || before == QLatin1Char('-')) {
            --part.p1;
            fmt[part.p1] = QLatin1Char('#');
        } else if (before == QLatin1Char('$')) {
            --part.p1;
        }
    }
    QString numfmt = fmt.mid(part.p1, part.p2 - part.p1 + 1);
    if (numfmt.endsWith(QLatin1Char('#')))
        numfmt[numfmt.size() - 1] = QLatin1Char('0');
    QString s = FormatNumber(Value, numfmt, significant);
    if (before == QLatin1Char('+') && Value >= 0)
        s.prepend(QLatin1Char('+'));
    // Pads on the left to the width of the number part; a longer result is never cut.
    if (s.size() < numfmt.size())
        s = s.rightJustified(numfmt.size(), QLatin1Char(' '));
    return RemoveEscapes(fmt.left(part.p1) + s + fmt.mid(part.p2 + 1));
}

} // namespace

QString Using(double Value, const QString &fmt)
{
    return UsingImpl(Value, fmt, 15);
}

QString Using(const QVariant &Value, const QString &fmt)
{
    switch (Value.typeId()) {
    case QMetaType::Float:
        return UsingImpl(double(Value.toFloat()), fmt, 7);
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return UsingImpl(Value.toDouble(), fmt, 15);
    case QMetaType::QString: {
        bool ok = false;
        const double v = Value.toString().trimmed().toDouble(&ok);
        return ok ? UsingImpl(v, fmt, 15) : Value.toString();
    }
    default:
        return Value.toString();
    }
}

} // namespace kx
