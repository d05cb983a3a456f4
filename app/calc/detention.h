// Detention times: how long the water stands at or above the ground sill (or the sediment
// surface), in total and after the end of the rainfall, as hours and minutes.
#pragma once

#include "app/case/calcresults.h"

#include <QString>

namespace ruziv {

// "hhh:mm" with the hours (sign of the minutes × whole hours) right-aligned in three characters:
// 307 minutes → "  5:07".
QString DetentionText(int minutes);

struct Detention {
    QString total;     // DetentionTime
    QString afterRain; // DetentionAfterRain
    int start = 0;     // step before the water first reaches the reference depth
    int end = 0;       // step after it last stands at or above it
};
// From the depths of steps 1..lastStep, the rainfall steps, tc (min) and the reference depth (m):
// first/last = the first and last step at or above the reference (lastStep and 1 when none);
// after rain Ja = (last + 1 − RainSteps)·tc, total Jt = (last + 1 − RainSteps)·tc +
// tc·(RainSteps − first + 1), each with tc as calculated and rounded to whole minutes once, at the
// end (halves to even). Jt < 1 gives "   -  ", start lastStep + 1, end −1. When the water has
// not drained (still at or above the reference at lastStep), both spans end with the run:
// last + 1 becomes last, so no time runs past the end of the calculation; start and end keep
// their meaning.
Detention DetentionTimes(const StepSeries<double> &WaterDepth, int lastStep, int rainSteps,
                         double tc, double reference, bool drained = true);

// A detention text as shown: with " 以上" after it when the water had not drained by the end.
QString DetentionShown(const QString &text, bool drained);

} // namespace ruziv
