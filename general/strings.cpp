// String functions of the general library.
#include "strings.h"

#include "codepage.h"

#include <cmath>

namespace kx {

// Finds field |Position| by walking separators from the start, so Extract("a;b;c", 2) ends with
// start 2, end 3 and returns "b", and Extract("a;b;c", -2) takes 9999 − 3 = 9996 characters from
// index 2, giving "b;c".
QString Extract(const QString &Source, long Position, const QString &Separater)
{
    if (Position == 0)
        return {};
    const long field = Position < 0 ? -Position : Position;
    const qsizetype sepLen = Separater.size();
    // Walk to the start of the wanted field (0-based positions).
    qsizetype start = 0;
    qsizetype end = -1;
    for (long k = 1; k <= field; ++k) {
        if (k > 1) {
            // When the previous field already ran to the end of Source, there is no following
            // field. With "a" and field 2, field 1 ends at 1 = size, so the result is "".
            if (end < 0 || end >= Source.size())
                return {}; // the field does not exist
            start = end + sepLen;
        }
        // An empty separator never matches, so field 1 is the whole of Source and any later field
        // is "".
        end = sepLen > 0 ? Source.indexOf(Separater, start) : -1;
        if (end < 0)
            end = Source.size();
    }
    // Guards mid against a start past the end. A trailing separator still yields an empty field:
    // "a;" at field 2 gives start 2 = size and returns "".
    if (start > Source.size())
        return {};
    if (Position > 0)
        return Source.mid(start, end - start);
    // Everything from the field on, taken as 9999 − start characters (1-based start).
    const qsizetype take = 9999 - (start + 1);
    return take > 0 ? Source.mid(start, take) : QString();
}

// Loops while unread text remains, so "a;;b;" gives "a", "", "b", and the trailing separator
// leaves start equal to the size and stops. An empty separator gives one field holding all of
// Source.
QStringList ExpandArray(const QString &Source, const QString &Separater)
{
    QStringList fields;
    const qsizetype sepLen = Separater.size();
    qsizetype start = 0;
    // The 999 cap drops any fields beyond that count, with no sign to the caller.
    while (start < Source.size() && fields.size() < 999) {
        qsizetype end = sepLen > 0 ? Source.indexOf(Separater, start) : -1;
        if (end < 0)
            end = Source.size();
        fields.append(Source.mid(start, end - start));
        start = end + sepLen;
    }
    return fields;
}

// Copies src one character at a time, writing rep at each match and jumping past it.
// StrChange("aaa", "aa", "a") gives "aa": the first two characters match, and the last "a" is too
// short to match.
QString StrChange(const QString &src, const QString &sbj, const QString &rep)
{
    if (sbj.isEmpty())
        return src;
    QString out;
    out.reserve(src.size());
    qsizetype i = 0;
    while (i < src.size()) {
        // Near the end the view is shorter than sbj, so it can never compare equal and those
        // characters are copied as they are.
        if (QStringView(src).mid(i, sbj.size()) == sbj) {
            out += rep;
            i += sbj.size();
        } else {
            out += src[i];
            ++i;
        }
    }
    return out;
}

QString HexOf(const QString &ss, bool sp)
{
    QStringList pieces;
    for (QChar c : ss) {
        // Converts each character on its own, so the pieces line up one-to-one with the characters
        // of ss.
        QByteArray code = ToShiftJis(QString(c));
        QString hex = QString::fromLatin1(code.toHex().toUpper());
        if (hex.size() % 2)
            hex.prepend(QLatin1Char('0'));
        pieces.append(hex);
    }
    return pieces.join(sp ? QStringLiteral(" ") : QString());
}

QString HexOfB(const QString &ss, bool sp)
{
    QStringList pieces;
    for (QChar c : ss) {
        // Writes the low byte before the high byte, as the UTF-16LE layout stores them: "あ"
        // (0x3042) gives "42 30".
        const ushort u = c.unicode();
        pieces.append(QStringLiteral("%1").arg(u & 0xFF, 2, 16, QLatin1Char('0')).toUpper());
        pieces.append(QStringLiteral("%1").arg(u >> 8, 2, 16, QLatin1Char('0')).toUpper());
    }
    return pieces.join(sp ? QStringLiteral(" ") : QString());
}

// Strips whitespace first, so "1 2" reads as 12. Then it reads either an &H/&O integer or a
// decimal number, exponent included, up to the first character that does not fit.
double Val(const QString &text)
{
    QString s;
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s += c;
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
        s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        // Gives 16 for "&H" and 8 for "&O". Digits are read until one is not below the base:
        // "&HFF" gives 255, "&H1G" gives 1, "&O78" gives 7.
        const int base = s[1].toUpper() == QLatin1Char('H') ? 16 : 8;
        long long v = 0;
        for (qsizetype i = 2; i < s.size(); ++i) {
            // Any character that is neither a digit nor A–F gets 99, which is above both bases, so
            // it ends the number.
            int d = s[i].isDigit()
                        ? s[i].digitValue()
                        : (s[i].toUpper().unicode() >= 'A' && s[i].toUpper().unicode() <= 'F'
                               ? s[i].toUpper().unicode() - 'A' + 10
                               : 99);
            if (d >= base)
                break;
            v = v * base + d;
        }
        return double(v);
    }
    QString number;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        number += s[i++];
    bool digits = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            number += c;
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            number += c;
            point = true;
        } else {
            break;
        }
    }
    if (digits && i < s.size() &&
        (s[i].toUpper() == QLatin1Char('E') || s[i].toUpper() == QLatin1Char('D'))) {
        QString exponent = QStringLiteral("e");
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exponent += s[j++];
        bool expDigits = false;
        for (; j < s.size() && s[j].unicode() >= '0' && s[j].unicode() <= '9'; ++j) {
            exponent += s[j];
            expDigits = true;
        }
        // An exponent with no digits is left out, so "3E" reads as 3.
        if (expDigits)
            number += exponent;
    }
    // A sign or point with no digit, such as "-" or ".", reads as 0.
    if (!digits)
        return 0.0;
    bool ok = false;
    double v = number.toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace kx
