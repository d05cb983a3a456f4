// The step series of a calculation as CSV (UTF-8, one line per step): time in minutes, inflow,
// outflow, each orifice in use, spillway or overflow, depth, level, area and volume — the columns
// of the reference runs the routing is validated against, so any tool can repeat the comparison.
#pragma once

#include "app/case/calcresults.h"

#include <QByteArray>
#include <QString>

namespace ruziv::cli {

// The CSV text: a header line, then steps 1 … LastStep at i × tc minutes, numbers in their
// shortest round-trip form.
QByteArray StepSeriesCsv(const CaseData &c, const CalcResults &r);

// Writes it to path ("-": standard output); false after the message.
bool WriteStepSeriesCsv(const QString &path, const CaseData &c, const CalcResults &r);

} // namespace ruziv::cli
