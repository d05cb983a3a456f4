// ruziv-cli export: the routed series of a case as CSV and/or a workbook.
#pragma once

#include <QStringList>

namespace ruziv::cli {

// export CASE --csv OUT / --xlsx OUT (both may be given): calculates the case, then writes
// each export. 1 when the calculation did not finish, 2 for usage or file errors.
int RunExport(const QStringList &args);

} // namespace ruziv::cli
