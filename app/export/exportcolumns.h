// The columns of the exports and the shared read-only view of the results that every writer
// uses: which series a case exports, their headers ("~" between name and unit), and the text
// and number of each cell, formatted with Using as the CSV and the workbook show them.
#pragma once

#include "app/case/calcresults.h"
#include "app/case/casedata.h"

#include <QString>

#include <vector>

namespace ruziv {

// Column codes of the exports.
enum ExportColumnCode : int {
    ColTime = 1,
    ColRain = 2,
    ColRainInflow = 3,
    ColUpstream1 = 4,
    ColUpstream2 = 5,
    ColUpstream3 = 6,
    ColExternalInflow = 7,
    ColInflow = 8,
    ColInflowTotal = 9,
    ColOrifice1 = 10,
    ColOrifice2 = 11,
    ColOrifice3 = 12,
    ColPump = 13,
    ColOutflow = 14,
    ColOutflowTotal = 15,
    ColPipePump = 16,
    ColOverflow = 17,
    ColSpillway = 18,
    ColLevel = 19,
    ColArea = 20,
    ColVolume = 21,
    ColStorage = 22,
    ColStorageRatio = 23,
    ColRemark = 24,
    // Orifices ④ and ⑤ follow the remark so that the columns before it stay where they were.
    ColOrifice4 = 25,
    ColOrifice5 = 26,
};

// How a column's values are formatted.
enum class ExportKind { Time, Rain, Discharge, Level, Area, Volume, Ratio, Remark };

// The ordered column codes of a case and the text prefix of the water-level header.
struct ExportColumns {
    std::vector<int> codes;
    QString levelPrefix;
};

// The columns of the current case (general pond or storage pipe, inflow kind, orifices, pump,
// spillway, height reference).
ExportColumns BuildExportColumns(const CaseData &c, const CalcResults &r);

// Header of a column with "~" between name and unit, e.g. "流入量~(m3/sec)".
QString ExportHeader(int code, const QString &levelPrefix);
ExportKind ExportKindOf(int code);

// Pattern of the times with that many decimals: "0", or "0." and the zeros.
QString TimeFormat(int decimals);
// Prefix of levels in the height reference: "", "T.P.", "O.P.", "GL " or the user's text.
QString HeightPrefix(HeightReference HKijun, const QString &HkMoj);

// One cell: empty text = an empty cell; numeric cells also carry the value as shown.
struct ExportCell {
    QString text;
    double value = 0;
    bool numeric = false;
};

// Read-only view of one calculated case for the writers. Both records must outlive it.
class ExportView {
public:
    ExportView(const CaseData &c, const CalcResults &r);

    const ExportColumns &columns() const { return cols; }
    int lastStep() const { return r.Summary.LastStep; }
    // The cell of column `code` at step i (1 … lastStep()).
    ExportCell cell(int code, int i) const;
    const QString &timeFormat() const { return timeFmt; }

private:
    QString remark(int i) const;

    const CaseData &c;
    const CalcResults &r;
    ExportColumns cols;
    QString timeFmt;
};

} // namespace ruziv
