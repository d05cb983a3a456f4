// The order of the calculation report, its progress values and cancel checks, and the three ways
// composing ends early (graph scales not set, abandoned by the page engine, an unexpected error).
#include "makereport.h"

#include "composers_p.h"
#include "reporttexts.h"

#include "app/calc/calcfault.h"

#include "general/message.h"
#include "general/numeric.h"

#include <new>
#include <stdexcept>

namespace ruziv::report {

namespace {

// Progress after each part of the report.
constexpr int AfterInputPages = 8;
// AfterTables and the four AfterGraphs values are the progress shown after the result table and
// after each graph's slot, ending at 100.
constexpr int AfterTables = 80;
constexpr int AfterGraphs[4] = {85, 90, 95, 100};

// The graphs in report order with their switches.
bool GraphWanted(const GraphSettings &g, int k)
{
    // The order is hydrograph, storage, level and then level-discharge, matching PrintGraph's
    // cases. k must be in the range 0 to 3.
    const bool on[4] = {g.Qplt, g.Vplt, g.Hplt, g.Oplt};
    return on[k];
}

void PrintGraph(ReportContext &x, int k)
{
    switch (k) {
    case 0:
        PrintHydrograph(x);
        break;
    case 1:
        PrintStorageGraph(x);
        break;
    case 2:
        PrintLevelGraph(x);
        break;
    // Any k other than 0, 1 or 2 prints the level-discharge graph.
    default:
        PrintLevelDischargeGraph(x);
        break;
    }
}

// The pages after the set-up; false when the user cancelled.
bool ComposePages(ReportContext &x)
{
    x.progress(0);
    // PrintInputPages only returns false when the facility sheet fails, and that false is reported
    // here as a cancel.
    if (!PrintInputPages(x))
        return false;
    x.progress(AfterInputPages);
    // Cancelling is checked only between parts, never while one is printing. A false result from
    // the result table also counts as a cancel.
    if (x.cancelRequested() || !PrintResultTable(x))
        return false;
    x.progress(AfterTables);
    for (int k = 0; k < 4; ++k) {
        if (x.cancelRequested())
            return false;
        // Progress advances past a graph's slot even when that graph is switched off.
        if (GraphWanted(x.c.Graph, k))
            PrintGraph(x, k);
        x.progress(AfterGraphs[k]);
    }
    return true;
}

void ShowFault(MessageSink &sink, int code, const QString &text)
{
    // The message is UnexpectedErrorText, then the code, then " : " and the text, under
    // ReportTitle.
    sink.message(UnexpectedErrorText + QString::number(code) + QStringLiteral(" : ") + text,
                 kx::MB_OK | kx::MB_ICONHAND, ReportTitle);
}

} // namespace

ReportPageSetup PageSetupOf(const CaseData &c)
{
    const CaseOptions &o = c.Options;
    ReportPageSetup p;
    p.colorPrinting = o.Color;
    // A border value outside the range None to Box falls back to Box.
    const bool known =
        o.Border >= CodeValue(PageFrame::None) && o.Border <= CodeValue(PageFrame::Box);
    p.border = known ? o.Border : CodeValue(PageFrame::Box);
    p.topMargin = o.PRTopMgn;
    p.bottomMargin = o.PRBtmMgn;
    p.leftMargin = o.PRLftMgn;
    p.rightMargin = o.PRRgtMgn;
    // A font size of zero or less is replaced by a default: 10 for page numbers, 11 for header and
    // footer, 8 for the user line.
    p.decorations[0] = PageDecoration{QString(),    o.PNLocate,
                                      o.PNFontName, o.PNFontSize > 0 ? double(o.PNFontSize) : 10.0,
                                      o.PNBold,     o.PNItalic};
    p.decorations[1] = PageDecoration{QString(),    o.HFLocate,
                                      o.HFFontName, o.HFFontSize > 0 ? double(o.HFFontSize) : 11.0,
                                      o.HFBold,     o.HFItalic};
    p.decorations[2] = PageDecoration{o.UserHdrFtr, o.USLocate,
                                      o.USFontName, o.USFontSize > 0 ? double(o.USFontSize) : 8.0,
                                      o.USBold,     o.USItalic};
    // An empty page-number format falls back to "- # -", and the start number is raised to at
    // least 1.
    p.pageNumberFormat = o.PNFormat.isEmpty() ? QStringLiteral("- # -") : o.PNFormat;
    p.startPageNumber = std::max(1, o.PNStartNumb);
    p.caseTitle = c.Initial.Titl;
    return p;
}

ReportStatus MakeReport(const CaseData &c, const CalcResults &r, PrintSurface &surface,
                        MessageSink &sink, ProgressObserver &observer)
{
    ReportStatus status;
    PrinterModule pm(sink);
    DrawingLayer draw(pm);
    ReportContext x{c, r, pm, draw, observer};
    // --- 1. set-up and the root of the index
    const ReportStart start = pm.BeginReport(surface, PageSetupOf(c));
    // Any start other than Ready still ends the report, and the outcome is flagged as a cancel.
    if (start != ReportStart::Ready) {
        pm.EndReport();
        status.outcome = ReportOutcome::Abandoned;
        status.CancelRequested = true;
        return status;
    }
    pm.AddIndexEntry(c.Initial.Titl, 0, {}, true);
    // An Xmax of 0 means the graph scales were never set. The check comes after BeginReport, so
    // EndReport must still run.
    if (c.Graph.Xmax == 0) {
        sink.message(ScalesNotSetText, kx::MB_OK | kx::MB_ICONHAND, ReportTitle);
        pm.EndReport();
        status.outcome = ReportOutcome::ScalesNotSet;
        status.CancelRequested = status.PrintDataFailed = true;
        return status;
    }
    // --- 2.–4. the pages, with the errors caught at this boundary
    try {
        if (!ComposePages(x)) {
            status.outcome = ReportOutcome::Cancelled;
            status.CancelRequested = true;
        }
    } catch (const ReportFault &f) {
        ShowFault(sink, f.code, f.text);
        status.outcome = ReportOutcome::Failed;
    } catch (const CalcFault &f) {
        ShowFault(sink, f.code, FaultDescription(f.code));
        status.outcome = ReportOutcome::Failed;
    } catch (const kx::ArithmeticError &e) {
        ShowFault(sink, FaultOverflow, QString::fromUtf8(e.what()));
        status.outcome = ReportOutcome::Failed;
    } catch (const std::bad_alloc &) {
        ShowFault(sink, FaultOutOfMemory, FaultDescription(FaultOutOfMemory));
        status.outcome = ReportOutcome::Failed;
    } catch (const std::out_of_range &) {
        ShowFault(sink, FaultSubscriptOutOfRange, FaultDescription(FaultSubscriptOutOfRange));
        status.outcome = ReportOutcome::Failed;
    } catch (const std::exception &e) {
        ShowFault(sink, FaultIllegalFunctionCall, QString::fromUtf8(e.what()));
        status.outcome = ReportOutcome::Failed;
    }
    // Only a caught error sets PrintDataFailed here; a cancel does not.
    if (status.outcome == ReportOutcome::Failed)
        status.PrintDataFailed = true;
    // --- 5. the end of the document
    pm.EndReport();
    // This is reached after every path through the try block, so each composed document gets its
    // EndReport.
    return status;
}

} // namespace ruziv::report
