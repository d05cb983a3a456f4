// The workbook of a design sweep: the sheet "設計案の比較" with one row per variant (the sweep's
// columns, numbers as numbers, passing rows marked) and the sheet "グラフ" with the sweep's chart
// as the window draws it. Written by the design-variants window and `ruziv-cli sweep --xlsx`.
#pragma once

#include "exportfile.h"

#include "app/calc/sweep.h"

namespace ruziv {

// Writes the workbook beside path and renames it into place; the failure, if any.
ExportFailure WriteSweepWorkbook(const QString &path, const SweepRunner &runner);

// The failure's message as the spreadsheet export words it.
QString SweepWorkbookMessage(const ExportFailure &failure);

} // namespace ruziv
