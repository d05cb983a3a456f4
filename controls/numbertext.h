// The number rules of the numeric field: when a text counts as a number (user's locale), the
// value it shows after formatting, its display text under a pattern, and the range messages.
#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

#include <optional>

namespace kx {

// The standard messages of the range check ("|" breaks the line).
extern const QString NotNumericMessage; // "数値を入力して下さい。"
extern const QString AboveMaxMessage; // "データが許容値を超えています。|v ≦ " + limit
extern const QString BelowMinMessage; // "データが許容値未満です。|v ≧ " + limit
// A comma typed where the decimal point belongs ("0,90").
extern const QString DecimalCommaMessage; // "小数点は「.」で入力して下さい。"

// The text with full-width digits, point, signs, comma, exponent mark and blank (typed with a
// Japanese input method on) turned into their ASCII forms; the number rules below read through it.
QString HalfWidthNumber(const QString &t);
// True when t reads completely as a number in loc: optional sign, digits, decimal separator,
// exponent, surrounding blanks. No grouping: a comma is never a thousands separator ("0,125" is no
// number, not 125). Infinity and NaN are not numbers here.
bool IsNumericText(const QString &t, const QLocale &loc = QLocale());
// True when t is no number only for its commas ("0,90", "1，5", "1,000"): every such comma gets
// the decimal-point message.
bool IsDecimalCommaText(const QString &t, const QLocale &loc = QLocale());
// The value of a numeric text in loc (0 when it is not numeric).
double LocaleValue(const QString &t, const QLocale &loc = QLocale());
// The value a numeric text is displayed with: Basic's Val reading. Val stops at a grouping
// separator or at a decimal comma, which would turn "1,234" into 1; such texts take their
// locale reading instead, so the field shows the number it is checked with.
double DisplayValue(const QString &t, const QLocale &loc = QLocale());
// Value formatted with the pattern ("0.000", "0", "#,##0"); an empty pattern gives the general
// number format (15 significant digits, "1E-05" below 0.0001).
QString FormatValue(double value, const QString &FormatType);
// The text a field shows: "" stays "", a numeric text is its display value formatted with
// FormatType, widened to the decimals typed (a format pads, it never removes a typed digit:
// "0.050463" under "0.000" stays "0.050463"), any other text is kept as typed.
QString DisplayText(const QString &t, const QString &FormatType, const QLocale &loc = QLocale());
// A range limit: empty (invalid, null or blank text) or a text that is no number means none.
std::optional<double> LimitValue(const QVariant &limit, const QLocale &loc = QLocale());

} // namespace kx
