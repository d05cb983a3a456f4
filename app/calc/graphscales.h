// Default scales of the report graphs from the maxima of a calculation: a time axis of whole
// multiples of 6 hours fitted into the page width, and rounded axis maxima and intervals.
#pragma once

#include "app/case/calcresults.h"
#include "app/case/casedata.h"

namespace ruziv {

// An axis from its largest value: interval p, count c and maximum.
struct NiceScaleResult {
    double interval = 0;
    double count = 0;
    double maximum = 0;
};
// Mode 0 (at least 5 intervals, always 5 drawn) or mode 1 (at least 3, at most 6, one spare
// above v). p = 10^⌊log10(v − 1e-13)⌋, halved when few intervals would do; v ≤ 1e-13 counts as 2.
NiceScaleResult NiceScale(int mode, double v);

// The graph settings of the case with the time, inflow, rainfall, storage and level axes filled
// from the summary of r. Raises division by zero for a concentration time above 120 minutes.
GraphSettings AutoGraphScales(const CaseData &c, const CalcResults &r);

} // namespace ruziv
