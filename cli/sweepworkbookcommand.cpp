// sweep with --xlsx, run in the paper module: the same sweep as the executable's, and the
// workbook with its chart written by the export library.
#include "clisink.h"
#include "commands.h"

#include "app/export/sweepworkbook.h"

namespace ruziv::cli {

namespace {

bool WriteWorkbook(const SweepRunner &runner, const QString &path)
{
    const ExportFailure failure = WriteSweepWorkbook(path, runner);
    if (failure)
        PrintError(SweepWorkbookMessage(failure));
    return !failure;
}

} // namespace

int RunSweepWorkbook(const CommandSpec &spec, const Arguments &args)
{
    return RunSweepWith(spec, args, WriteWorkbook);
}

} // namespace ruziv::cli
