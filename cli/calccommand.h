// ruziv-cli calc: reads a case, routes it and reports the outcome.
#pragma once

#include <QStringList>

namespace ruziv::cli {

// calc CASE [--json OUT] [--force]: exit 0 when the calculation finished, 1 when it did not,
// 2 for usage and file errors. OUT "-" writes to standard output.
int RunCalc(const QStringList &args);

} // namespace ruziv::cli
