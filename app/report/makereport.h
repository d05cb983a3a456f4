// MakeReport: composes the whole calculation report of a case onto a print surface in its order
// (facility sheet, input data, pond or pipe specification and stage table, result table with
// maxima, inflow and outflow lists, the four graphs), with progress, cancel and its three ends.
#pragma once

#include "printermodule.h"

#include "app/case/calcresults.h"
#include "app/case/casedata.h"
#include "app/messagesink.h"

namespace ruziv::report {

enum class ReportOutcome {
    Completed,
    ScalesNotSet, // the graph scales were never set; the message has been given
    Abandoned,    // the page engine gave up (font or page size); no message of its own
    Cancelled,    // the user's cancel request
    Failed,       // an unexpected error; the message has been given
};

struct ReportStatus {
    ReportOutcome outcome = ReportOutcome::Completed;
    bool PrintDataFailed = false; // page building failed
    bool CancelRequested = false; // composing ended as a cancellation
    bool completed() const { return outcome == ReportOutcome::Completed; }
};

// Decimals of the step times (i × tc min) as the report prints them, and the exports with it:
// TcKeta, raised to as many as tc has (at most two), so that no time is shown rounded away from
// the one calculated with.
int StepTimeDecimals(const CaseData &c);

// The page set-up of a case's report: colour, border, margins, page number, title and user text.
ReportPageSetup PageSetupOf(const CaseData &c);

// Composes the report of case c with its results r onto surface. Messages go to sink; progress
// (0–100) and the cancel request through observer. EndReport runs in every case.
ReportStatus MakeReport(const CaseData &c, const CalcResults &r, PrintSurface &surface,
                        MessageSink &sink, ProgressObserver &observer);

} // namespace ruziv::report
