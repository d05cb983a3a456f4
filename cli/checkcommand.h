// ruziv-cli check: the checks before a calculation from the command line, and the same checks as
// the calc command runs them before calculating.
#pragma once

#include "app/case/casedata.h"

#include <QStringList>

namespace ruziv::cli {

// check CASE [--json]: prints the first failure (field number, row, column and message; the JSON
// form {"field", "row", "column", "message"} keeps "|" in the message) to stdout and returns 1,
// or prints nothing and returns 0 when every check passes.
int RunCheck(const QStringList &args);

// The checks before calculating the case loaded from casePath (its folder holds relative
// upstream names too). True to go ahead; otherwise the failure has been printed to stderr.
bool RunChecksForCli(const CaseData &c, const QString &casePath);

} // namespace ruziv::cli
