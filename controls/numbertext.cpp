// Number reading, display formatting and the range messages of the numeric field.
#include "numbertext.h"

#include "general/strings.h"
#include "general/using.h"

namespace kx {

const QString NotNumericMessage = QStringLiteral("数値を入力して下さい。");
const QString AboveMaxMessage = QStringLiteral("データが許容値を超えています。|v ≦ ");
const QString BelowMinMessage = QStringLiteral("データが許容値未満です。|v ≧ ");
const QString DecimalCommaMessage = QStringLiteral("小数点は「.」で入力して下さい。");

QString HalfWidthNumber(const QString &t)
{
    QString out = t;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19)
            c = QChar(u'0' + (u - 0xFF10));
        else if (u == 0xFF0E)
            c = u'.';
        else if (u == 0xFF0D || u == 0x2212)
            c = u'-';
        else if (u == 0xFF0B)
            c = u'+';
        else if (u == 0xFF0C || u == 0x3001) // full-width and ideographic comma
            c = u',';
        else if (u == 0x3002) // the ideographic full stop an input method gives for "."
            c = u'.';
        else if (u == 0xFF45 || u == 0xFF25)
            c = u == 0xFF45 ? u'e' : u'E';
        else if (u == 0x3000)
            c = u' ';
    }
    return out;
}

namespace {

// The locale without digit grouping: "0,125" is never 125. A comma is a decimal point only where
// the locale writes one so.
QLocale WithoutGrouping(QLocale loc)
{
    loc.setNumberOptions(loc.numberOptions() | QLocale::RejectGroupSeparator);
    return loc;
}

// The decimals a typed number carries: the digits after its point ("0.050463" → 6, "1.50" → 2),
// or, with an exponent, those its value needs ("1e-5" → 5).
int TypedDecimals(const QString &halfWidth, const QLocale &loc, double value)
{
    const QString t = halfWidth.trimmed();
    if (t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        const QString shortest = QString::number(value, 'f', QLocale::FloatingPointShortest);
        const qsizetype point = shortest.indexOf(QLatin1Char('.'));
        return point < 0 ? 0 : int(shortest.size() - point - 1);
    }
    const qsizetype point = t.indexOf(loc.decimalPoint());
    if (point < 0)
        return 0;
    int n = 0;
    for (qsizetype i = point + loc.decimalPoint().size(); i < t.size() && t[i].isDigit(); ++i)
        ++n;
    return n;
}

bool IsPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

// The pattern with at least `decimals` places after its point: a display pattern pads a number,
// it never takes a typed digit away. Patterns with an exponent stay as they are.
QString WidenedPattern(const QString &pattern, int decimals)
{
    if (pattern.isEmpty() || decimals <= 0 || pattern.contains(QLatin1Char('E')) ||
        pattern.contains(QLatin1Char('e')) || pattern.contains(QLatin1Char('\\')))
        return pattern;
    qsizetype point = pattern.indexOf(QLatin1Char('.'));
    if (point < 0) {
        // after the last digit placeholder of the number
        qsizetype last = -1;
        for (qsizetype i = 0; i < pattern.size(); ++i)
            if (IsPlaceholder(pattern[i]))
                last = i;
        if (last < 0)
            return pattern;
        return pattern.left(last + 1) + QLatin1Char('.') + QString(decimals, QLatin1Char('0')) +
               pattern.mid(last + 1);
    }
    qsizetype end = point + 1;
    while (end < pattern.size() && IsPlaceholder(pattern[end]))
        ++end;
    const int places = int(end - point - 1);
    if (places >= decimals)
        return pattern;
    return pattern.left(end) + QString(decimals - places, QLatin1Char('0')) + pattern.mid(end);
}

} // namespace

bool IsNumericText(const QString &text, const QLocale &locale)
{
    const QString t = HalfWidthNumber(text);
    const QLocale loc = WithoutGrouping(locale);
    // a comma that is not the locale's decimal point is never part of a number
    if (t.contains(QLatin1Char(',')) && loc.decimalPoint() != QLatin1String(","))
        return false;
    // The locale parser also takes "inf" and "nan": a number must hold digits and no letter
    // other than the exponent mark.
    bool digit = false;
    for (QChar c : t) {
        if (c.unicode() >= '0' && c.unicode() <= '9')
            digit = true;
        else if (c.isLetter() && c != QLatin1Char('e') && c != QLatin1Char('E'))
            return false;
    }
    if (!digit)
        return false;
    bool ok = false;
    loc.toDouble(t.trimmed(), &ok);
    return ok;
}

bool IsDecimalCommaText(const QString &text, const QLocale &loc)
{
    QString t = HalfWidthNumber(text);
    if (!t.contains(QLatin1Char(',')) || IsNumericText(t, loc))
        return false;
    // "0,125", "1,000", "1,5": every comma in a number is taken for a misplaced decimal point
    t.remove(QLatin1Char(','));
    return IsNumericText(t, loc);
}

double LocaleValue(const QString &t, const QLocale &loc)
{
    if (!IsNumericText(t, loc))
        return 0.0;
    return WithoutGrouping(loc).toDouble(HalfWidthNumber(t).trimmed());
}

double DisplayValue(const QString &text, const QLocale &loc)
{
    const QString t = HalfWidthNumber(text);
    const bool valStopsEarly =
        t.contains(loc.groupSeparator()) ||
        (loc.decimalPoint() != QLatin1String(".") && t.contains(loc.decimalPoint()));
    return valStopsEarly ? LocaleValue(t, loc) : Val(t);
}

QString FormatValue(double value, const QString &FormatType)
{
    if (!FormatType.isEmpty())
        return FormatNumber(value, FormatType);
    QString s = QString::number(value, 'g', 15);
    return s.toUpper();
}

QString DisplayText(const QString &t, const QString &FormatType, const QLocale &loc)
{
    if (t.isEmpty() || !IsNumericText(t, loc))
        return t;
    const double value = DisplayValue(t, loc);
    const int typed = TypedDecimals(HalfWidthNumber(t), loc, value);
    return FormatValue(value, WidenedPattern(FormatType, typed));
}

std::optional<double> LimitValue(const QVariant &limit, const QLocale &loc)
{
    if (!limit.isValid() || limit.isNull())
        return std::nullopt;
    if (limit.typeId() == QMetaType::QString) {
        const QString t = limit.toString();
        if (!IsNumericText(t, loc))
            return std::nullopt;
        return LocaleValue(t, loc);
    }
    bool ok = false;
    const double d = limit.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

} // namespace kx
