// The spreadsheet export: a workbook (.xlsx) with the sheet "計算結果" holding the routed series
// as formatted numbers, each column's maximum highlighted, an hour column of formulas, and the
// chart sheets "流入出ｸﾞﾗﾌ", "貯水位ｸﾞﾗﾌ" and "貯留量ｸﾞﾗﾌ".
#pragma once

#include "app/case/calcresults.h"
#include "app/case/casedata.h"
#include "app/messagesink.h"

#include <QString>

namespace ruziv {

// Writes the workbook to path, replacing a file there only when complete. Progress goes to
// observer (0–100); false after the error message has gone to sink.
bool ExportSpreadsheet(const QString &path, const CaseData &c, const CalcResults &r,
                       MessageSink &sink, ProgressObserver &observer);

} // namespace ruziv
