// Time per calculation of a 1500-step general pond with five orifices, a spillway and a pump, and
// of a 1500-step sloped storage pipe; and the whole ruziv-cli calc process on the pond.
#include "benchcases.h"

#include "app/calc/routing.h"
#include "app/case/casejson.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace ruziv;
using bench::GeneralPond;
using bench::StormCase;

namespace {

CaseData StoragePipe()
{
    CaseData c = StormCase();
    c.Initial.FcType = FacilityType::StoragePipe;
    c.Initial.Area = 3;
    c.Initial.InFlowQ = 0.01;
    PondSpec &p = c.Pond;
    p.PipeD = 3.0;
    p.PipeL = 400;
    p.PipeH = 5;
    p.PipeI = 2;
    p.GL = 12;
    p.OutPD = 0.5;
    p.OutPH = 8.5;
    p.PmpFg = true;
    p.QPmp = 0.25;
    p.PmpQs = 30;
    p.PmpQe = 5;
    return c;
}

void Route(benchmark::State &state, const CaseData &c)
{
    SilentSink sink;
    ProgressObserver observer;
    const CalcResults check = Calculate(c, sink, observer);
    if (!check.CalcDone || check.Summary.LastStep != 1500) {
        state.SkipWithError("the case does not route 1500 steps");
        return;
    }
    for (auto _ : state) {
        CalcResults r = Calculate(c, sink, observer);
        benchmark::DoNotOptimize(r.Summary.MaxDepth);
    }
    state.counters["steps"] = check.Summary.LastStep;
    state.counters["maxDepth_m"] = check.Summary.MaxDepth;
    state.counters["substeps"] = check.Summary.Substeps;
    state.counters["stiffness"] = check.Summary.Stiffness;
}

// The general pond in 5-minute steps over a third of its area, cut off at 125 h (1500 steps): a
// step long for the pond.
CaseData StiffPond()
{
    CaseData c = GeneralPond();
    c.Initial.Qpch = 5;
    c.Initial.Etim = 125;
    for (Cell &a : c.Pond.Askd)
        a.number = a.value() / 3;
    return c;
}

CaseData Finer(CaseData c)
{
    c.Options.Saibun = true;
    return c;
}

void BM_GeneralPond1500Steps(benchmark::State &state)
{
    Route(state, GeneralPond());
}
BENCHMARK(BM_GeneralPond1500Steps)->Unit(benchmark::kMillisecond);

// Finer routing: a plain run measures the stiffness, then each step is split for a stiffness of
// at most 0.5 per sub-step (counter "substeps").
void BM_GeneralPond1500StepsFiner(benchmark::State &state)
{
    Route(state, Finer(GeneralPond()));
}
BENCHMARK(BM_GeneralPond1500StepsFiner)->Unit(benchmark::kMillisecond);

void BM_StiffPond1500Steps(benchmark::State &state)
{
    Route(state, StiffPond());
}
BENCHMARK(BM_StiffPond1500Steps)->Unit(benchmark::kMillisecond);

void BM_StiffPond1500StepsFiner(benchmark::State &state)
{
    Route(state, Finer(StiffPond()));
}
BENCHMARK(BM_StiffPond1500StepsFiner)->Unit(benchmark::kMillisecond);

void BM_SlopedStoragePipe1500Steps(benchmark::State &state)
{
    Route(state, StoragePipe());
}
BENCHMARK(BM_SlopedStoragePipe1500Steps)->Unit(benchmark::kMillisecond);

// The whole ruziv-cli process: start, read the JSON case, calculate, write the outcome JSON.
void BM_CliCalcProcess(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString casePath = dir.filePath(QStringLiteral("pond.json"));
    QFile f(casePath);
    if (!f.open(QIODevice::WriteOnly) || f.write(WriteCaseJson(GeneralPond())) < 0) {
        state.SkipWithError("cannot write the case");
        return;
    }
    f.close();
    const QStringList args{QStringLiteral("calc"), casePath, QStringLiteral("--json"),
                           dir.filePath(QStringLiteral("out.json"))};
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral(RUZIV_BIN_DIR "/ruziv-cli"), args);
        if (!p.waitForFinished(10000) || p.exitCode() != 0) {
            state.SkipWithError("ruziv-cli failed");
            return;
        }
    }
}
BENCHMARK(BM_CliCalcProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
