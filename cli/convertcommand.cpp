// ruziv-cli convert IN OUT [--break-lock]: between a case file and its JSON form ("-" as OUT:
// standard output, in the other form than IN's).
#include "caseinput.h"
#include "clisink.h"
#include "commands.h"

#include "app/case/casejson.h"
#include "app/case/caselock.h"
#include "app/case/messages.h"

namespace ruziv::cli {

int RunConvert(const CommandSpec &, const Arguments &args)
{
    const QString &inPath = args.operands[0], &outPath = args.operands[1];
    // Loading proves that the input is a case (messages for anything else); then its tables are
    // written out as they are.
    CaseInput in;
    if (!in.load(inPath))
        return ExitUsage;
    const std::optional<QJsonObject> tables = in.tables();
    if (!tables) {
        PrintError(inPath + casetext::NotCaseData());
        return ExitUsage;
    }
    if (args.has("--break-lock")) // the user has made sure no program has OUT open
        BreakCaseLock(outPath);
    // "-" (standard output) takes the other form than the input's
    const bool json =
        outPath == QLatin1String(StandardOutputName) ? !IsJsonPath(inPath) : IsJsonPath(outPath);
    const bool ok = json ? WriteJsonTables(outPath, WithoutNullColumns(*tables))
                         : WriteCaseFileTables(outPath, *tables);
    return ok ? ExitOk : ExitUsage;
}

} // namespace ruziv::cli
