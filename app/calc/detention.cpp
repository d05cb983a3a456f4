// Detention times from the water-depth series.
#include "detention.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ruziv {

namespace {

const QString NoDetention = QStringLiteral("   -  ");
constexpr double MinuteLimit = 1e9; // beyond any real detention; keeps the count an int

// Minutes rounded to a whole number, halves to even.
int WholeMinutes(double minutes)
{
    return int(std::clamp(std::nearbyint(minutes), -MinuteLimit, MinuteLimit));
}

} // namespace

QString DetentionText(int minutes)
{
    const int sign = minutes < 0 ? -1 : (minutes > 0 ? 1 : 0);
    const int magnitude = std::abs(minutes);
    const QString hours =
        (QStringLiteral("   ") + QString::number(sign * (magnitude / 60))).right(3);
    return hours + QLatin1Char(':') +
           QStringLiteral("%1").arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

Detention DetentionTimes(const StepSeries<double> &WaterDepth, int lastStep, int rainSteps,
                         double tc, double reference, bool drained)
{
    int first = lastStep, last = 1;
    for (int j = 1; j <= lastStep; ++j)
        if (WaterDepth[j] >= reference) {
            first = j;
            break;
        }
    for (int j = lastStep; j >= 1; --j)
        if (WaterDepth[j] >= reference) {
            last = j;
            break;
        }
    // both spans in the minutes of tc as calculated, each rounded once at the end: a step of
    // 7.5 min must not count as 8
    const int endStep = drained ? last + 1 : last; // the run's end when water is left
    const int afterRain = WholeMinutes((endStep - rainSteps) * tc);
    const int total =
        WholeMinutes(double(endStep - rainSteps) * tc + double(rainSteps - first + 1) * tc);
    Detention d;
    if (total < 1) {
        d.total = d.afterRain = NoDetention;
        d.start = lastStep + 1;
        d.end = -1;
    } else {
        d.total = DetentionText(total);
        d.afterRain = DetentionText(afterRain);
        d.start = first - 1;
        d.end = last + 1;
    }
    return d;
}

QString DetentionShown(const QString &text, bool drained)
{
    if (drained || text.trimmed() == QLatin1String("-"))
        return text;
    return text + QStringLiteral(" 以上");
}

} // namespace ruziv
