// The chart sheets of the workbook and what libxlsxwriter cannot say itself: the rainfall
// columns on a reversed secondary axis and superscript units in the chart titles, added to the
// chart's XML inside the finished file.
#pragma once

#include "exportcolumns.h"

#include <QByteArray>
#include <QString>

#include <map>

struct lxw_workbook;

namespace ruziv {

class ProgressObserver;

// An axis from 0: its maximum and major unit, `intervals` = maximum / unit.
struct NiceAxis {
    double max = 1;
    double unit = 0.2;
    int intervals = 5;
};

// The automatic maximum a spreadsheet program gives values from 0 up to dataMax: 5 % headroom,
// rounded up to a unit of 1, 2 or 5 × 10ⁿ giving at most 10 intervals.
NiceAxis AutoAxis(double dataMax);

// Where the charts find their data on the sheet (0-based columns, rows 2 … lastStep + 1).
struct ChartData {
    QString sheet; // "計算結果"
    const ExportColumns *cols = nullptr;
    int lastStep = 0;
    int hourColumn = 0;               // 0-based column of the hour formulas
    double Qpch = 10;                 // min, time step
    QString flowTitle;                // title of the inflow–outflow chart
    double maxRain = 0;               // mm/hr
    double maxDischarge = 0;          // m³/s, largest value on the discharge axis
    const ExportView *view = nullptr; // the values of the columns, for the charts' caches
};

// Adds the three chart sheets, each announced to observer by its status text. The rainfall series
// and the values every series shows (the caches a reader shows before it recalculates, or
// without the sheet) are recorded for FinishCharts.
struct PendingRainSeries {
    QByteArray barChartXml; // <c:barChart> of the rainfall on the secondary axes
    QByteArray axesXml;     // the secondary category and value axes
    // the <c:numCache> of each range the charts refer to ('計算結果'!$B$2:$B$101)
    std::map<QByteArray, QByteArray> caches;
};
PendingRainSeries AddChartSheets(lxw_workbook *wb, const ChartData &d, ProgressObserver &observer);

// Finishes the written workbook at path: the rainfall columns join the inflow–outflow chart
// and "m2"/"m3" in chart titles get superscript digits. Returns 0, or the system error code
// (errno) of a file that cannot be rewritten.
int FinishCharts(const QString &path, const QString &flowTitle, const PendingRainSeries &rain);

// "(m3/s)" → runs with the digit after "m" raised, in a chart text run of DrawingML.
QByteArray SuperscriptUnitRuns(const QByteArray &xml);

// Every <c:numRef> of a chart's XML whose range has a cache in caches gets that cache in place of
// the one it has (or none).
QByteArray WithCaches(const QByteArray &xml, const std::map<QByteArray, QByteArray> &caches);

} // namespace ruziv
