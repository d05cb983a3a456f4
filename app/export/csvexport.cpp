// The CSV export: header line, one line of values per step, CP932 and CR LF, written beside the
// target and renamed into place.
#include "csvexport.h"

#include "exportcolumns.h"
#include "exportfile.h"
#include "exporttexts.h"

#include "general/codepage.h"

namespace ruziv {

QByteArray CsvBytes(const CaseData &c, const CalcResults &r, ProgressObserver &observer)
{
    const ExportView view(c, r);
    const ExportColumns &cols = view.columns();
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    text.reserve((view.lastStep() + 1) * int(cols.codes.size()) * 8);
    // --- header line: every header quoted, "~" removed
    for (size_t k = 0; k < cols.codes.size(); ++k) {
        if (k)
            text += QLatin1Char(',');
        text += QLatin1Char('"') +
                ExportHeader(cols.codes[k], cols.levelPrefix).remove(QLatin1Char('~')) +
                QLatin1Char('"');
    }
    text += crlf;
    // --- one line per step, values unquoted, empty fields left empty
    int shown = -1;
    for (int i = 1; i <= view.lastStep(); ++i) {
        for (size_t k = 0; k < cols.codes.size(); ++k) {
            if (k)
                text += QLatin1Char(',');
            text += view.cell(cols.codes[k], i).text;
        }
        text += crlf;
        const int percent = i * 100 / view.lastStep();
        if (percent != shown)
            observer.progress(shown = percent);
    }
    return kx::ToShiftJis(text);
}

bool ExportCsv(const QString &path, const CaseData &c, const CalcResults &r, MessageSink &sink,
               ProgressObserver &observer)
{
    return WriteMadeExport(
        path, [&] { return CsvBytes(c, r, observer); }, sink);
}

} // namespace ruziv
