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

// The warning of a calculation that ended in state 2: "|許容放流量を越えました。" (general pond)
// or "|管内貯留量を越えました。" (storage pipe).
QString ExceededWarning(const CalcResults &r);

} // namespace ruziv
