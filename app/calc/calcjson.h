// The outcome of a calculation as JSON: state, summary by field name, every step series with
// TotalSteps entries at full precision, the automatic graph scales and the messages given.
#pragma once

#include "app/case/calcresults.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace ruziv {

QByteArray CalcOutcomeJson(const CalcResults &r, const std::vector<QString> &messages);

} // namespace ruziv
