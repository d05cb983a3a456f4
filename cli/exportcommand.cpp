// ruziv-cli export: load, calculate, write the CSV and/or the workbook.
#include "caseinput.h"
#include "clisink.h"
#include "commands.h"

#include "app/calc/routing.h"
#include "app/export/csvexport.h"
#include "app/export/xlsxexport.h"

namespace ruziv::cli {

int RunExport(const CommandSpec &, const Arguments &args)
{
    CaseInput in;
    if (!in.load(args.operands[0]))
        return ExitUsage;
    // Messages go to stderr and take their default answers.
    CliSink sink;
    ProgressObserver quiet;
    const std::optional<CalcResults> calculated =
        CheckAndCalculate(in, args.has("--force"), sink, quiet);
    if (!calculated || !calculated->CalcDone)
        return ExitRefused;
    const CalcResults &results = *calculated;
    if (args.has("--csv") && !ExportCsv(args.value("--csv"), in.data, results, sink, quiet))
        return ExitUsage;
    if (args.has("--xlsx") &&
        !ExportSpreadsheet(args.value("--xlsx"), in.data, results, sink, quiet))
        return ExitUsage;
    return ExitOk;
}

} // namespace ruziv::cli
