// The case as an EPA SWMM 5.2 input file that solves the same problem: one storage node with the
// depth–area curve of the pond or storage pipe, each orifice and the spillway as an outlet with a
// rating curve from ruziv's outlet formulas, the pump, free outfalls and the calculated inflow.
#pragma once

#include "app/case/calcresults.h"
#include "app/case/casedata.h"
#include "app/messagesink.h"

#include <QByteArray>
#include <QString>

namespace ruziv {

// The input file (UTF-8, LF) of a case with the results of its finished calculation.
QByteArray SwmmInputBytes(const CaseData &c, const CalcResults &r);

// Writes the input file to path, replacing a file there only when complete. An unfinished
// calculation writes nothing. False after the message has gone to sink.
bool ExportSwmm(const QString &path, const CaseData &c, const CalcResults &r, MessageSink &sink);

} // namespace ruziv
