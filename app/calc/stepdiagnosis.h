// The step-size diagnosis of a routing: a step long for the pond (large stiffness, the step
// length times the slope of the discharge over the water surface) makes the depth swing above and
// below the true level from step to step. Found from the stiffness over the depths reached and
// from the depth series; told in one sentence, never changing a result.
#pragma once

#include "app/case/calcresults.h"

#include <QString>

namespace ruziv {

// Above this stiffness the central differences no longer follow the pond smoothly (measured on
// generated ponds against a fine reference: see the manual's validation chapter).
constexpr double StiffnessLimit = 1.5;

// The first step i at which the depth changes direction twice in a row (up, down, up or the
// reverse, each change at least 1 mm) while the inflow runs one way over steps i − 2 … i + 1 and
// the pump discharge is unchanged; 0 when none up to lastStep.
int FirstAlternation(const StepSeries<double> &QInflow, const StepSeries<double> &WaterDepth,
                     const StepSeries<double> &QPumpOut, int lastStep);

// The warning of a finished routing whose step is too long for the pond, or empty:
// "時間刻みが池に対して大きすぎます（剛性 3.2）。流達時間を短くするか、細分計算を選んで下さい。"
QString StepSizeWarning(const CalcSummary &s);

} // namespace ruziv
