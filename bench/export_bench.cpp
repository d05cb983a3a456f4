// Export speed: the CSV and the workbook of a 1500-step general pond with two orifices, a pump
// and a spillway (goal: under 0.3 s each).
#include "app/export/csvexport.h"
#include "app/export/xlsxexport.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace ruziv;

namespace {

// Number of time steps in the made-up results; both benchmarks export this many rows.
constexpr int Steps = 1500;

// Only the facility type, step length and absent additional inflow are set; the rest of the case
// keeps CaseData's defaults.
CaseData BenchCase()
{
    CaseData c;
    c.Initial.FcType = FacilityType::GeneralPond;
    c.Initial.Qpch = 2;
    c.Initial.InFlowKD = AdditionalInflow::Absent;
    return c;
}

// A smooth storm hydrograph routed through the pond, as a calculation leaves it.
CalcResults BenchResults()
{
    CalcResults r;
    r.CalcDone = true;
    r.OrificeInUse = r.SpillwayInUse = r.PumpInUse = true;
    r.OrificeCount = 2;
    r.TotalSteps = Steps;
    for (auto *s : {&r.RainR, &r.QRain, &r.QInflow, &r.QOut, &r.QPumpOut, &r.QSpill, &r.WaterDepth,
                    &r.WaterArea, &r.Storage, &r.StorageRatio})
        s->resize(Steps);
    r.QUpstream.resize(Steps);
    r.QOrifice.resize(Steps);
    CalcSummary &s = r.Summary;
    s.TotalSteps = s.LastStep = Steps;
    // Rain is filled only for the first 720 steps; later steps keep the value resize gave them.
    s.RainSteps = r.RainSteps = 720;
    s.BaseLevel = r.BaseLevel = 12.5;
    for (int i = 1; i <= Steps; ++i) {
        const double x = double(i) / Steps;
        if (i <= s.RainSteps)
            r.RainR[i] = 10 + 80 * std::exp(-std::pow((i - 360) / 60.0, 2));
        // 4x·e^(1−6x) peaks at x = 1/6, step 250, at 4/6 ≈ 0.67.
        r.QRain[i] = r.QInflow[i] = 4 * x * std::exp(1 - 6 * x);
        r.QOrifice[i][0] = 0.3 * std::sin(3.14159 * x);
        r.QOrifice[i][1] = 0.1 * std::sin(3.14159 * x);
        r.QPumpOut[i] = i > 300 && i < 900 ? 0.05 : 0;
        // Outflow is the two orifices plus the pump, so the columns agree with each other.
        r.QOut[i] = r.QOrifice[i][0] + r.QOrifice[i][1] + r.QPumpOut[i];
        r.QSpill[i] = i > 400 && i < 500 ? 0.2 : 0;
        // Depth reaches 3 at x = 0.5, step 750, the step given as MaxDepthStep below.
        r.WaterDepth[i] = 3 * std::sin(3.14159 * x);
        r.WaterArea[i] = 5000 + 400 * r.WaterDepth[i];
        r.Storage[i] = 5000 * r.WaterDepth[i] + 200 * r.WaterDepth[i] * r.WaterDepth[i];
    }
    s.DetentionStart = 1;
    s.MaxDepthStep = 750;
    s.DetentionEnd = Steps;
    return r;
}

void CsvOf1500Steps(benchmark::State &state)
{
    const CaseData c = BenchCase();
    const CalcResults r = BenchResults();
    QTemporaryDir dir;
    SilentSink sink;
    ProgressObserver quiet;
    // Every iteration rewrites the same file, so each timing includes one full write to disk;
    // DoNotOptimize keeps the call from being dropped.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ExportCsv(dir.filePath(QStringLiteral("a.csv")), c, r, sink, quiet));
}
BENCHMARK(CsvOf1500Steps)->Unit(benchmark::kMillisecond);

void WorkbookOf1500Steps(benchmark::State &state)
{
    const CaseData c = BenchCase();
    const CalcResults r = BenchResults();
    QTemporaryDir dir;
    SilentSink sink;
    ProgressObserver quiet;
    // Same pattern as the CSV benchmark, writing one workbook per iteration over the same path.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ExportSpreadsheet(dir.filePath(QStringLiteral("a.xlsx")), c, r, sink, quiet));
}
BENCHMARK(WorkbookOf1500Steps)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
