// ruziv-cli report: calculates a case and writes its calculation report as PDF with bookmarks.
#pragma once

#include <QStringList>

namespace ruziv::cli {

// report CASE --pdf OUT: exit 0 when written; 1 when the case did not calculate or the report
// could not be composed; 2 for usage and file errors.
int RunReport(const QStringList &args);

} // namespace ruziv::cli
