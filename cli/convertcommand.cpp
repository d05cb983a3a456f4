// ruziv-cli convert.
#include "convertcommand.h"

#include "caseinput.h"
#include "commands.h"

#include "app/case/messages.h"

namespace ruziv::cli {

int RunConvert(const QStringList &args)
{
    if (args.size() != 2 || args[0].startsWith(QLatin1String("--")) ||
        args[1].startsWith(QLatin1String("--"))) {
        PrintError(QStringLiteral("使い方: ruziv-cli convert IN OUT"));
        return ExitUsage;
    }
    // Loading proves that the input is a case (messages for anything else); then its tables are
    // written out as they are.
    CaseInput in;
    if (!in.load(args[0]))
        return ExitUsage;
    const std::optional<QJsonObject> tables = in.tables();
    if (!tables) {
        PrintError(args[0] + casetext::NotCaseData());
        return ExitUsage;
    }
    const bool ok = IsJsonPath(args[1]) ? WriteJsonTables(args[1], *tables)
                                        : WriteCaseFileTables(args[1], *tables);
    return ok ? ExitOk : ExitUsage;
}

} // namespace ruziv::cli
