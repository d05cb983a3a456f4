// Values of the input windows' fields and grid cells as the case stores them: numbers read in the
// user's locale (full-width digits too), whole numbers, catchment cells and series entries.
#pragma once

#include "app/calc/checks.h"
#include "app/case/casedata.h"
#include "controls/numberbox.h"
#include "controls/numbertext.h"
#include "general/numeric.h"

#include <QString>

namespace ruziv::shell {

// The number a text holds (0 when empty or not numeric).
inline double TextNumber(const QString &text)
{
    return kx::LocaleValue(text.trimmed());
}

// The number a field holds (0 when empty or not numeric).
inline double FieldNumber(const kx::NumberBox *field)
{
    return TextNumber(field->Number());
}

// A whole number of hours or years, rounded half away from zero.
inline int WholeNumber(const kx::NumberBox *field)
{
    return int(kx::RoundA(FieldNumber(field), 0));
}

// A grid cell as the case keeps it: empty, a number, or the text typed.
inline Cell CellOf(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (kx::IsNumericText(t))
        return {TextNumber(t), {}};
    return {std::nullopt, t};
}

// A series entry (rainfall intensity, inflow): a blank cell is 0, a text that is no number the
// blank mark −8888 that the checks report.
inline double SeriesValue(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    return kx::IsNumericText(t) ? TextNumber(t) : BlankSeriesEntry;
}

// What a numeric field shows for a stored value: empty for 0 and below.
inline QString PositiveText(double v)
{
    return v > 0 ? QString::number(v, 'g', 15) : QString();
}

} // namespace ruziv::shell
