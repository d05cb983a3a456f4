// ruziv-cli report: loads the case, runs the checks and calculates it (a case file holds no routed
// series, so the report always starts from a fresh calculation), fills the automatic graph scales
// when the case has none (whatever state the calculation ended in), composes the report and
// writes it as PDF (with its outline) and/or as a word-processor document under the names given
// ("-" standard output).
#include "caseinput.h"
#include "clisink.h"
#include "clitexts.h"
#include "commands.h"

#include "app/calc/calcfault.h"
#include "app/calc/graphscales.h"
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
    // the report of a case without graph scales takes the automatic ones, whatever the state the
    // calculation ended in (the case file is not changed)
    CaseData c = in.data;
    if (c.Graph.Xmax == 0) {
        try {
            c.Graph = results.AutoGraph ? *results.AutoGraph : AutoGraphScales(c, results);
        } catch (const CalcFault &) {
            // left unset: the report says that the graph settings are missing
        }
    }
    report::PrintSurface surface;
    const report::ReportStatus status = report::MakeReport(c, results, surface, sink, quiet);
    if (!status.completed())
        return ExitRefused;
    const CaseOptions &o = c.Options;
    if (args.has("--pdf") &&
        !ExportPdf(args.value("--pdf"), surface.document(), c.Initial.Titl, sink, quiet))
        return ExitUsage;
    if (args.has("--docx") &&
        !ExportWord(args.value("--docx"), surface.document(),
                    QMarginsF(o.PRLftMgn, o.PRTopMgn, o.PRRgtMgn, o.PRBtmMgn), sink, quiet))
        return ExitUsage;
    return ExitOk;
}

} // namespace ruziv::cli
