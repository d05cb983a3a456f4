// Conversion between text and the Windows Japanese code page (CP932, Shift-JIS), in which the
// CSV export and the library's hexadecimal dumps work.
#pragma once

#include <QByteArray>
#include <QString>

namespace kx {

// Characters without a CP932 code become "?".
QByteArray ToShiftJis(const QString &text);
// Bytes that are not valid CP932 become U+FFFD.
QString FromShiftJis(const QByteArray &bytes);

} // namespace kx
