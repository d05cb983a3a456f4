// Opening and saving a case: the example downstream case opened, checked and its upstream pond's
// outflow taken as a calculation does, and saved; and the mapping between a case and its tables,
// direct and through the JSON text, on the same case.
#include "app/calc/checks.h"
#include "app/case/casedatabase.h"
#include "app/case/casefile.h"
#include "app/case/casejson.h"
#include "app/case/casetables.h"
#include "app/case/workingcopy.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace ruziv;

namespace {

const QString Examples = QStringLiteral(RUZIV_SOURCE_DIR "/examples/");

// A folder holding copies of the examples (the downstream case names its upstream beside it).
struct ExampleFolder {
    QTemporaryDir dir;
    ExampleFolder()
    {
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("TMPDIR", dir.path().toUtf8());
        for (const char *name : {"pond_downstream.skd", "pond_two_orifices.skd"})
            QFile::copy(Examples + QLatin1String(name), dir.filePath(QLatin1String(name)));
    }
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
};

// The tables of the example downstream case as its file holds them.
QJsonObject ExampleTables(const ExampleFolder &f)
{
    return ReadCaseFileTables(f.path("pond_downstream.skd"));
}

// Everything a calculation of the case reads: working copy, tables, the upstream pond's header
// and result table.
void BM_OpenAndCheckDownstreamCase(benchmark::State &state)
{
    const ExampleFolder f;
    const CheckContext context{f.path("pond_downstream.skd"), f.dir.path()};
    for (auto _ : state) {
        CaseData c;
        const OpenOutcome o = OpenCase(context.casePath, c);
        if (!o.ok || !CheckBeforeCalculation(c, context, false).goAhead) {
            state.SkipWithError("cannot open the example");
            return;
        }
        LoadUpstreamResults(c, context.caseFolder);
        RemoveWorkingCopy(o.workingPath);
    }
}
BENCHMARK(BM_OpenAndCheckDownstreamCase)->Unit(benchmark::kMillisecond);

void BM_SaveCase(benchmark::State &state)
{
    const ExampleFolder f;
    CaseData c;
    const OpenOutcome o = OpenCase(f.path("pond_downstream.skd"), c);
    for (auto _ : state)
        if (!SaveCase(o.workingPath, c)) {
            state.SkipWithError("cannot save");
            return;
        }
    RemoveWorkingCopy(o.workingPath);
}
BENCHMARK(BM_SaveCase)->Unit(benchmark::kMillisecond);

// The example's tables read into a case by `read` (tables, case) → ok.
template <class F> void TablesToCase(benchmark::State &state, F read)
{
    const ExampleFolder f;
    const QJsonObject tables = ExampleTables(f);
    for (auto _ : state) {
        CaseData c;
        benchmark::DoNotOptimize(read(tables, c));
    }
}
void BM_TablesToCase(benchmark::State &state)
{
    TablesToCase(state, [](const QJsonObject &t, CaseData &c) {
        return ReadCaseTables(t, QString(), c).ok();
    });
}
BENCHMARK(BM_TablesToCase)->Unit(benchmark::kMicrosecond);
void BM_TablesToCaseThroughText(benchmark::State &state)
{
    TablesToCase(state, [](const QJsonObject &t, CaseData &c) {
        return ReadCaseJson(QJsonDocument(t).toJson(QJsonDocument::Compact), QString(), c).ok();
    });
}
BENCHMARK(BM_TablesToCaseThroughText)->Unit(benchmark::kMicrosecond);

// The example case written as tables by `write` (case) → tables.
template <class F> void CaseToTables(benchmark::State &state, F write)
{
    const ExampleFolder f;
    CaseData c;
    ReadCaseTables(ExampleTables(f), QString(), c);
    for (auto _ : state)
        benchmark::DoNotOptimize(write(c).size());
}
void BM_CaseToTables(benchmark::State &state)
{
    CaseToTables(state, [](const CaseData &c) { return CaseTables(c); });
}
BENCHMARK(BM_CaseToTables)->Unit(benchmark::kMicrosecond);
void BM_CaseToTablesThroughText(benchmark::State &state)
{
    CaseToTables(state, [](const CaseData &c) {
        return QJsonDocument::fromJson(WriteCaseJson(c)).object();
    });
}
BENCHMARK(BM_CaseToTablesThroughText)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
