// Automation dates.
#include "oadate.h"

#include <cmath>

namespace kx {

namespace {
const QDate Epoch(1899, 12, 30);
constexpr double MsPerDay = 86400000.0;
} // namespace

double ToOADate(const QDateTime &dt)
{
    const QDateTime local = dt.toLocalTime();
    const double days = double(Epoch.daysTo(local.date()));
    const double fraction = local.time().msecsSinceStartOfDay() / MsPerDay;
    // Before the epoch the fraction counts away from zero, as the automation form has it.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime FromOADate(double oa)
{
    const double whole = std::trunc(oa);
    const double fraction = std::fabs(oa - whole);
    const QDate date = Epoch.addDays(qint64(whole));
    const QTime time =
        QTime::fromMSecsSinceStartOfDay(int(std::llround(fraction * MsPerDay)) % 86400000);
    return QDateTime(date, time);
}

} // namespace kx
