// The design storm (a concentrated-type hyetograph from one of four intensity formulas or from
// entered intensities, with its peak at the front, centre or rear), the step counts of a
// calculation and the additional inflow of each step (constant, series or upstream ponds).
#pragma once

#include "app/case/calcresults.h"
#include "app/case/casedata.h"
#include "app/messagesink.h"

namespace ruziv {

// A step count from an exact quotient: rounded up only when its fractional part exceeds 1e-13.
int RoundUpSteps(double quotient);

// RainSteps = T × 60 / tc rounded up as above; TotalSteps from Et (rounded to 3 decimals, then
// up) or from T (4 × RainSteps, 2 × for a storage pipe without pump), at most 1500.
// Raises division by zero when tc = 0.
struct StepCounts {
    int RainSteps = 0;
    int TotalSteps = 0;
};
StepCounts CountSteps(const CaseData &c);

// The storm of a case. ok is false when the formula's denominator t^e + b is not positive (the
// message has been given to the sink).
struct DesignStorm {
    bool ok = false;
    StepSeries<double> RainR;          // mm/hr by rainfall step
    StepSeries<double> MeanIntensity;  // mm/hr, mean over the first i steps, a / (tᵉ + b)
    StepSeries<double> BlockIntensity; // mm/hr, what step i adds, largest first
    double I60 = 0;                    // mm/hr, a / (60ᵉ + b), or a / (1ᵉ + b) with t in hours
};
DesignStorm BuildDesignStorm(const CaseData &c, MessageSink &sink);

// Places blocks B1 ≥ B2 ≥ … around the peak step (front 1, centre ⌈n/2⌉, rear n),
// alternately after and before it, continuing on one side when the other is full.
StepSeries<double> ArrangeBlocks(const StepSeries<double> &blocks, RainfallWaveform Hake);

// Fills r.QUpstream (TotalSteps entries; one value per upstream pond with upstream inflow, else
// empty): each pond's result rows shifted by its lag ⌈RTm / tc⌉ steps, cut at TotalSteps.
// False (warning given, CalcState = -1) when a pond has no readable results.
bool ReadUpstreamOutflows(const CaseData &c, CalcResults &r, MessageSink &sink);

// The additional inflow of step i (m³/s): 0, the constant, Σ upstream ponds, or the series entry.
double StepInflow(const CaseData &c, const CalcResults &r, int i);

} // namespace ruziv
