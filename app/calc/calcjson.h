// The outcome of a calculation as JSON: state, summary by field name, every step series with
// TotalSteps entries at full precision, the automatic graph scales and the messages given, with
// the warning of a calculation that exceeded the allowable discharge or the pipe's capacity.
#pragma once

#include "app/case/calcresults.h"
#include "app/case/jsonwriter.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace ruziv {

QByteArray CalcOutcomeJson(const CalcResults &r, const std::vector<QString> &messages);
// The same text handed to sink piece by piece (a long outcome never lies in memory whole); false
// when a piece could not be written.
bool WriteCalcOutcomeJson(const CalcResults &r, const std::vector<QString> &messages,
                          JsonSink sink);

} // namespace ruziv
