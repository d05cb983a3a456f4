// A workbook that libxlsxwriter writes beside its target under a temporary name: opened and
// closed the same way for every workbook export, a failure named by its cause.
#pragma once

#include "exportfile.h"

#include <QString>

#include <xlsxwriter.h>

namespace ruziv {

// A new workbook at temp (a name beside the target, from TemporaryNameBeside); null with the
// failure when the library cannot make it.
lxw_workbook *NewWorkbook(const QString &temp, ExportFailure &failure);

// Writes the workbook out and frees it; on failure the temporary file is removed and the failure
// says why (out of memory 7, otherwise the cause of the library's failure).
ExportFailure CloseWorkbook(lxw_workbook *wb, const QString &temp);

} // namespace ruziv
