// What every composer of the calculation report shares: the case and its results, the page
// engine and drawing layer, progress and cancel, the common formats (time, volume, height
// reference) and the composers themselves in the order the report calls them.
#pragma once

#include "drawing.h"
#include "printermodule.h"

#include "app/case/calcresults.h"
#include "app/case/casedata.h"
#include "app/messagesink.h"

#include <QString>

namespace ruziv::report {

// Raised inside composing for an error that has a number; caught where MakeReport ends.
struct ReportFault {
    int code;
    QString text;
};

struct ReportContext {
    const CaseData &c;
    const CalcResults &r;
    PrinterModule &pm;
    DrawingLayer &draw;
    ProgressObserver &observer;

    const CalcSummary &s() const { return r.Summary; }
    const InitialData &ini() const { return c.Initial; }
    const PondSpec &pond() const { return c.Pond; }
    const CaseOptions &opt() const { return c.Options; }
    PrintSurface &surface() { return pm.surface(); }
    SurfaceState &st() { return pm.surface().state; }

    // The user's cancel request (asked of the observer, remembered once seen).
    bool cancelRequested();
    void progress(int percent) { observer.progress(percent); }
    // Steps 1..lastStep() are safe to read from every series.
    int lastStep() const;
    int lastInflowStep() const;
    // The value of a series at a step; 0 outside it.
    static double at(const StepSeries<double> &v, int i);
    double orificeAt(int i, int j) const; // orifice j = 1..5
    // The depth above BaseLevel the routing starts from as the level curves show it: the
    // sediment surface of a general pond with sediment (no volume below it), else 0.
    double startDepth() const;
    double upstreamAt(int i, int k) const; // upstream pond k = 1..3

    bool cancelled = false;
};

// --- shared formats
// "0" or "0." + StepTimeDecimals zeros.
QString TimeFormat(const CaseData &c);
// The time of step i (i × tc min) in the time format.
QString StepTime(const CaseData &c, int i);
// A number by a format picture or a Using pattern.
QString Fmt(double v, const QString &pattern);
// A number in the shortest general form (15 significant digits).
QString General(double v);
// "\F1\C19 \L●%L \Z14" + title + "%Z%C%F"
QString Heading(const QString &title);
// One line down, the index entry (level 1), the heading, half a line down.
void PrintHeading(ReportContext &x, const QString &title, const QString &index = {},
                  bool emptyLineFirst = true);
// The prefix of elevations by the height reference: "", "T.P.", "O.P.", "GL " or HkMoj.
QString HeightPrefix(const CaseData &c);
// The volume format by the thresholds 10000 and 1000 on the largest area and volume.
QString VolumeFormat(const CalcSummary &s, const QString &f1, const QString &f2, const QString &f3);
// Twips of one cell of the table indent: 10 × font size.
double IndentCell(ReportContext &x);

// The columns of a paged list: headers, units (mark-up, printed over the second header row),
// widths in twips, and the remark column that spans both header rows (-1: none).
struct SegmentColumns {
    QStringList heads, units, widths;
    int remarkCol = -1;
};
constexpr int StepsPerSegment = 50;
// Begins one segment of a paged list at the current y with two header rows and dataRows rows of
// 250 twips; indent in cells of 10 × font size.
SurfaceTable &BeginSegment(ReportContext &x, const SegmentColumns &cols, int dataRows,
                           double indentCells);
// Hides the rule above a data row unless its step starts a group of five (1, 6, 11, …).
void RuleEveryFive(SurfaceTable &t, int row, int step);
// start + floor(step / last × share)
int ProgressAt(int start, int share, int step, int last);
// The intensity formula in mark-up (a fraction, with a radical for 久野･石黒) or "数値入力".
QString FormulaText(const CaseData &c);

// --- the composers, in report order. false: the user cancelled.
bool PrintInputPages(ReportContext &x);
bool PrintFacilitySheet(ReportContext &x);
void PrintAreaTable(ReportContext &x);
void PrintUpstreamTable(ReportContext &x);
void PrintFacilityPicture(ReportContext &x);
void PrintPondSpec(ReportContext &x);
void PrintPipeSpec(ReportContext &x);
void PrintShapeTable(ReportContext &x);
void PrintAllowableDischarge(ReportContext &x);
bool PrintResultTable(ReportContext &x);
void PrintMaxima(ReportContext &x);
void PrintPumpNote(ReportContext &x);
bool PrintInflowList(ReportContext &x, int from, int share);
bool PrintOutflowList(ReportContext &x, int from, int share);
bool InflowListWanted(const ReportContext &x);
bool OutflowListWanted(const ReportContext &x);
void PrintHydrograph(ReportContext &x);
void PrintStorageGraph(ReportContext &x);
void PrintLevelGraph(ReportContext &x);
void PrintLevelDischargeGraph(ReportContext &x);

} // namespace ruziv::report
