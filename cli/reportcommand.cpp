// ruziv-cli report: loads the case, runs the checks and calculates it (a case file holds no routed
// series, so the report always starts from a fresh calculation), fills the graph scales the
// calculation chose when the case has none, composes the report and writes it as PDF (with its
// outline) and/or as a word-processor document.
#include "caseinput.h"
#include "clisink.h"
#include "clitexts.h"
#include "commands.h"

#include "app/export/documentexport.h"
#include "app/messagesink.h"
#include "app/report/makereport.h"

#include <QMarginsF>

namespace ruziv::cli {

int RunReport(const CommandSpec &, const Arguments &args)
{
    CaseInput in;
    if (!in.load(args.operands[0]))
        return ExitUsage;
    CliSink sink;
    ProgressObserver quiet;
    const std::optional<CalcResults> calculated =
        CheckAndCalculate(in, args.has("--force"), sink, quiet);
    if (!calculated)
        return ExitRefused;
    const CalcResults &results = *calculated;
    if (!results.CalcDone) {
        PrintError(clitext::ReportNeedsFinishedCalculation());
        return ExitRefused;
    }
    CaseData c = in.data;
    if (c.Graph.Xmax == 0 && results.AutoGraph)
        c.Graph = *results.AutoGraph;
    report::PrintSurface surface;
    const report::ReportStatus status = report::MakeReport(c, results, surface, sink, quiet);
    if (!status.completed())
        return ExitRefused;
    const CaseOptions &o = c.Options;
    if (args.has("--pdf") &&
        !ExportPdf(WithDocumentExtension(args.value("--pdf"), DocumentKind::Pdf),
                   surface.document(), c.Initial.Titl, sink, quiet))
        return ExitUsage;
    if (args.has("--docx") &&
        !ExportWord(WithDocumentExtension(args.value("--docx"), DocumentKind::Word),
                    surface.document(), QMarginsF(o.PRLftMgn, o.PRTopMgn, o.PRRgtMgn, o.PRBtmMgn),
                    sink, quiet))
        return ExitUsage;
    return ExitOk;
}

} // namespace ruziv::cli
