// ruziv-cli sweep CASE --set TABLE.COLUMN=VALUES... --csv OUT / --xlsx OUT [--jobs N]: every
// combination of the values checked and calculated on a copy of the case in memory (the case
// file is never written), on several threads, by the calculation library's sweep runner; one row
// per variant in the CSV (UTF-8 with a byte-order mark) and in the workbook (with its chart).
#include "caseinput.h"
#include "clisink.h"
#include "clitexts.h"
#include "commands.h"

#include "app/calc/sweep.h"
#include "app/calc/sweeptexts.h"
#include "app/case/casefile.h"

#include <algorithm>
#include <mutex>
#include <thread>

namespace ruziv::cli {

namespace {

int Jobs(const Arguments &args, bool &ok)
{
    ok = true;
    if (!args.has("--jobs"))
        return int(std::max(1u, std::thread::hardware_concurrency()));
    const int n = args.value("--jobs").toInt(&ok);
    ok = ok && n >= 1;
    return n;
}

} // namespace

int RunSweepWith(const CommandSpec &spec, const Arguments &args, SweepWorkbookWriter workbook)
{
    bool jobsOk = false;
    const int jobs = Jobs(args, jobsOk);
    if (!jobsOk)
        return UsageError(spec, clitext::SweepBadJobs(args.value("--jobs")));
    std::vector<SweepSetting> settings;
    for (const QString &text : args.values("--set")) {
        QString error;
        const std::optional<SweepSetting> s = ParseSweepSetting(text, error);
        if (!s)
            return UsageError(spec, error);
        for (const SweepSetting &earlier : settings)
            if (earlier.variable == s->variable)
                return UsageError(spec, sweeptext::SameVariableTwice(s->variable->name()));
        settings.push_back(*s);
    }
    const qint64 total = CountVariants(settings);
    if (total > MaxSweepVariants)
        return UsageError(spec, sweeptext::TooMany(total, MaxSweepVariants));
    if (args.has("--xlsx") && !workbook)
        return UsageError(spec, clitext::CannotLoadModule(QStringLiteral("--xlsx")));
    CaseInput in;
    if (!in.load(args.operands[0]))
        return ExitUsage;
    // The upstream ponds' results are read once and carried inline into every variant.
    LoadUpstreamResults(in.data, in.folder);
    // a target that will be refused is named before the work
    for (const char *option : {"--csv", "--xlsx"})
        if (args.has(option))
            if (const WriteStatus refused = CheckWriteTarget(args.value(option))) {
                PrintWriteFailure(args.value(option), refused);
                return ExitUsage;
            }

    SweepRunner runner(in.data, settings, ContextOf(in.path));
    std::mutex progressLock;
    const bool showProgress = total >= 200;
    runner.start(jobs, [&](qint64 d) {
        if (showProgress && (d * 10 / total) != ((d - 1) * 10 / total)) {
            const std::lock_guard lock(progressLock);
            PrintError(clitext::SweepProgress(d, total));
        }
    });
    runner.wait();
    if (args.has("--csv") && !WriteFileChecked(args.value("--csv"), SweepCsv(runner)))
        return ExitUsage;
    if (args.has("--xlsx") && !workbook(runner, args.value("--xlsx")))
        return ExitUsage;
    return ExitOk;
}

int RunSweep(const CommandSpec &spec, const Arguments &args)
{
    return RunSweepWith(spec, args, nullptr);
}

} // namespace ruziv::cli
