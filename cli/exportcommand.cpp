// ruziv-cli export: load, calculate, write the CSV, the workbook and/or the SWMM input file.
#include "caseinput.h"
#include "clisink.h"
#include "clitexts.h"
#include "commands.h"

#include "app/calc/routing.h"
#include "app/export/csvexport.h"
#include "app/export/swmmexport.h"
#include "app/export/xlsxexport.h"

namespace ruziv::cli {

int RunExport(const CommandSpec &, const Arguments &args)
{
    // the prefix of the SWMM model's names: given, or from the case file's name as the program
    // makes it
    const QString swmmId =
        args.has("--swmm-id") ? args.value("--swmm-id") : SwmmDefaultId(args.operands[0]);
    if (args.has("--swmm") && !SwmmIdValid(swmmId)) {
        PrintError(clitext::BadSwmmId(swmmId));
        return ExitUsage;
    }
    CaseInput in;
    if (!in.load(args.operands[0]))
        return ExitUsage;
    // Messages go to stderr and take their default answers.
    CliSink sink;
    ProgressObserver quiet;
    const std::optional<CalcResults> calculated =
        CheckAndCalculate(in, args.has("--force"), sink, quiet);
    if (!calculated)
        return ExitRefused;
    const CalcResults &results = *calculated;
    const bool swmm = args.has("--swmm");
    if (!results.CalcDone) {
        if (!swmm)
            return ExitRefused;
        // the SWMM model needs the whole inflow: its own message, a bad input
        ExportSwmm(args.value("--swmm"), in.data, results, swmmId, sink);
        return ExitUsage;
    }
    if (args.has("--csv") && !ExportCsv(args.value("--csv"), in.data, results, sink, quiet))
        return ExitUsage;
    if (args.has("--xlsx") &&
        !ExportSpreadsheet(args.value("--xlsx"), in.data, results, sink, quiet))
        return ExitUsage;
    if (swmm && !ExportSwmm(args.value("--swmm"), in.data, results, swmmId, sink))
        return ExitUsage;
    return ExitOk;
}

} // namespace ruziv::cli
