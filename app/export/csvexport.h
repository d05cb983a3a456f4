// The CSV export: the routed series of a calculated case, one line per time step, in the columns
// of the case, Shift-JIS (CP932) with CR LF.
#pragma once

#include "app/case/calcresults.h"
#include "app/case/casedata.h"
#include "app/messagesink.h"

#include <QByteArray>
#include <QString>

namespace ruziv {

// The file's bytes: quoted headers without "~", then the values of steps 1 … LastStep.
// Progress goes to observer (0–100 over the steps).
QByteArray CsvBytes(const CaseData &c, const CalcResults &r, ProgressObserver &observer);

// Writes the CSV to path, replacing a file there only when complete. False after the error
// message has gone to sink.
bool ExportCsv(const QString &path, const CaseData &c, const CalcResults &r, MessageSink &sink,
               ProgressObserver &observer);

} // namespace ruziv
