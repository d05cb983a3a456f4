// ruziv-cli export: load, calculate, write the CSV and/or the workbook.
#include "exportcommand.h"

#include "caseinput.h"
#include "commands.h"

#include "app/calc/routing.h"
#include "app/export/csvexport.h"
#include "app/export/xlsxexport.h"

namespace ruziv::cli {

namespace {

struct ExportTargets {
    QString casePath, csv, xlsx;
    bool force = false; // skip the checks before calculation
    bool valid = false;
};

ExportTargets ParseArgs(const QStringList &args)
{
    ExportTargets t;
    for (int k = 0; k < args.size(); ++k) {
        const QString &a = args[k];
        QString *target = a == QLatin1String("--csv")    ? &t.csv
                          : a == QLatin1String("--xlsx") ? &t.xlsx
                                                         : nullptr;
        if (target) {
            if (k + 1 >= args.size() || !target->isEmpty())
                return {};
            *target = args[++k];
        } else if (a == QLatin1String("--force")) {
            t.force = true;
        } else if (a.startsWith(QLatin1String("--")) || !t.casePath.isEmpty()) {
            return {};
        } else {
            t.casePath = a;
        }
    }
    t.valid = !t.casePath.isEmpty() && !(t.csv.isEmpty() && t.xlsx.isEmpty());
    return t;
}

} // namespace

int RunExport(const QStringList &args)
{
    const ExportTargets t = ParseArgs(args);
    if (!t.valid) {
        PrintError(
            QStringLiteral("使い方: ruziv-cli export CASE --csv OUT / --xlsx OUT [--force]"));
        return ExitUsage;
    }
    CaseInput in;
    if (!in.load(t.casePath))
        return ExitUsage;
    // Messages go to stderr and take their default answers.
    MessageSink sink;
    ProgressObserver quiet;
    const std::optional<CalcResults> calculated = CheckAndCalculate(in, t.force, sink, quiet);
    if (!calculated || !calculated->CalcDone)
        return ExitRefused;
    const CalcResults &results = *calculated;
    if (!t.csv.isEmpty() && !ExportCsv(t.csv, in.data, results, sink, quiet))
        return ExitUsage;
    if (!t.xlsx.isEmpty() && !ExportSpreadsheet(t.xlsx, in.data, results, sink, quiet))
        return ExitUsage;
    return ExitOk;
}

} // namespace ruziv::cli
