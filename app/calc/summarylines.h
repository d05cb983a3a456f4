// The summary of a finished calculation as the calculation window shows it: caption, value in its
// display format, unit and the red flag of each line, for a general pond or a storage pipe.
#pragma once

#include "app/case/calcresults.h"
#include "app/case/casedata.h"

#include <QString>

#include <vector>

namespace ruziv {

struct SummaryLine {
    QString caption;      // "最大流入量　　：", or the whole line for the detention times
    QString value;        // in its display format; "    -" for a quantity of zero that has no value
    QString unit;         // "m³/s", "mm/hr", …; empty when none
    bool flagged = false; // above the allowable discharge or the discharge pipe's capacity
};

std::vector<SummaryLine> SummaryLines(const CaseData &c, const CalcResults &r);

// The balance line: "流入出誤差 = -6.54 %　収支誤差 = 0.00 %", the first figure (the outflow
// sums against the inflow sum) only with inflow; empty without inflow.
QString BalanceLine(const CalcResults &r);

// The notes of a finished calculation, each one sentence: the step-size warning, and where the
// run length was left to the program the water still stored when the run stopped, when above a
// thousandth of the largest storage ("計算終了時に 89.7 m³ が残っています。").
std::vector<QString> CalcNotes(const CaseData &c, const CalcResults &r);

// The warning of a calculation that ended in state 2: "|許容放流量を越えました。" (general pond)
// or "|管内貯留量を越えました。" (storage pipe).
QString ExceededWarning(const CalcResults &r);

} // namespace ruziv
