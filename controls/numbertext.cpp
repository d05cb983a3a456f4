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
        else if (u == 0xFF0C)
            c = u',';
        else if (u == 0xFF45 || u == 0xFF25)
            c = u == 0xFF45 ? u'e' : u'E';
        else if (u == 0x3000)
            c = u' ';
    }
    return out;
}

bool IsNumericText(const QString &text, const QLocale &loc)
{
    const QString t = HalfWidthNumber(text);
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
    if (t.count(QLatin1Char(',')) != 1 || IsNumericText(t, loc))
        return false;
    t.replace(QLatin1Char(','), loc.decimalPoint());
    return IsNumericText(t, loc);
}

double LocaleValue(const QString &t, const QLocale &loc)
{
    if (!IsNumericText(t, loc))
        return 0.0;
    return loc.toDouble(HalfWidthNumber(t).trimmed());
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
    return FormatValue(DisplayValue(t, loc), FormatType);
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
