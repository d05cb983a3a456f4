// ruziv-cli calc: reads cases, runs the checks and the calculation of each without waiting,
// prints the messages to stderr and the summary to stdout, and writes the outcome as JSON and the
// step series as CSV on request. Several cases run in one process; with --save an upstream pond
// given among them is calculated before the ponds that name it.
#include "caseinput.h"
#include "clisink.h"
#include "clitexts.h"
#include "commands.h"
#include "stepseriescsv.h"

#include "app/calc/balance.h"
#include "app/calc/calcjson.h"
#include "app/calc/routing.h"
#include "app/case/casefile.h"
#include "app/case/casejson.h"
#include "app/case/casepaths.h"
#include "app/case/caseschema.h"
#include "app/case/resulttable.h"
#include "app/case/workingcopy.h"

#include "general/using.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>

namespace ruziv::cli {

namespace {

bool WriteOutcome(const QString &path, const QByteArray &json)
{
    if (path == QLatin1String("-"))
        return std::fwrite(json.constData(), 1, size_t(json.size()), stdout) == size_t(json.size());
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(json) == json.size() && f.commit();
}

void PrintLine(const char *caption, double value, const char *pattern, const char *unit)
{
    std::printf("%s%s %s\n", caption, qPrintable(kx::Using(value, QString::fromUtf8(pattern))),
                unit);
}

// The maxima and detention times, as the calculation window shows them.
void PrintSummary(const CaseData &c, const CalcResults &r)
{
    const CalcSummary &s = r.Summary;
    PrintLine("最大降雨強度　：", s.MaxRain, "#####0.000", "mm/hr");
    PrintLine("最大流入量　　：", s.MaxInflow, "####0.0000", "m3/s");
    PrintLine("最大放流量　　：", s.MaxOutflow, "####0.0000", "m3/s");
    if (r.PumpInUse)
        PrintLine("最大ポンプ出量：", c.Pond.QPmp, "####0.0000", "m3/sec");
    if (r.SpillwayInUse || r.IsStoragePipe)
        PrintLine(r.IsStoragePipe ? "最大溢水量　　：" : "最大余水吐出量：", s.MaxSpill,
                  "####0.0000", "m3/s");
    PrintLine("最大貯水位　　：", s.MaxDepth + s.BaseLevel, "#####0.000", "m");
    if (!r.IsStoragePipe)
        PrintLine("最大貯水面積　：", s.MaxArea, "#####0.000", "m2");
    PrintLine(r.IsStoragePipe ? "最大貯留量　　：" : "最大貯水容量　：", s.MaxVolume, "#####0.000",
              "m3");
    if (!r.IsStoragePipe) {
        std::printf("滞水時間          %s\n", qPrintable(s.DetentionTime));
        std::printf("降雨終了後滞水時間  %s\n", qPrintable(s.DetentionAfterRain));
    }
    if (const auto error = BalanceError(r))
        std::printf("流入出誤差 = %s %%\n", qPrintable(kx::Using(*error, QStringLiteral("0.00"))));
}

} // namespace

// Saves the case with the result table of a normal calculation (or without one), so that other
// cases can take it as an upstream pond.
bool SaveWithResults(const CaseInput &in, const CaseData &c, const CalcResults &r)
{
    const bool results = r.CalcDone && r.CalcState == CalcNormal;
    std::vector<double> qout;
    for (int i = 1; i <= r.Summary.LastStep; ++i)
        qout.push_back(r.QOut[i]);
    if (in.workingPath.isEmpty()) {
        QJsonObject tables = QJsonDocument::fromJson(WriteCaseJson(c)).object();
        if (results) {
            QJsonArray rows;
            for (int i = 1; i <= r.Summary.LastStep; ++i)
                rows.append(QJsonObject{{QStringLiteral("tim"), i * c.Initial.Qpch},
                                        {QStringLiteral("QO"), qout[size_t(i - 1)]}});
            tables.insert(tables::Results, rows);
        }
        return WriteJsonTables(in.path, tables);
    }
    const bool ok =
        SaveCase(in.workingPath, c) &&
        (results ? WriteResults(in.workingPath, c.Initial.Qpch,
                                QList<double>(qout.begin(), qout.end()), r.Summary.LastStep)
                 : DiscardResults(in.workingPath)) &&
        ReplaceFileSafely(in.workingPath, in.path);
    if (!ok)
        PrintError(in.path + clitext::CannotWrite());
    return ok;
}

namespace {

struct CalcRequest {
    QString jsonPath, jsonDir, csvPath; // empty: not written
    bool force = false, save = false;
    bool batch = false; // several cases: one summary line each
};

// "path  計算終了  最大放流量 … " — the one line of a case in a batch.
void PrintSummaryLine(const QString &path, const CalcResults *r, const QString &state)
{
    QString line = path + QStringLiteral("  ") + state;
    if (r && r->CalcDone) {
        const CalcSummary &s = r->Summary;
        line += QStringLiteral("  最大放流量 %1 m3/s  最大貯水位 %2 m  最大貯水容量 %3 m3")
                    .arg(kx::Using(s.MaxOutflow, QStringLiteral("0.0000")),
                         kx::Using(s.MaxDepth + s.BaseLevel, QStringLiteral("0.000")),
                         kx::Using(s.MaxVolume, QStringLiteral("0.000")));
    }
    PrintText(stdout, line + QLatin1Char('\n'));
}

QString JsonPathFor(const CalcRequest &q, const QString &casePath)
{
    if (!q.jsonDir.isEmpty())
        return QDir(q.jsonDir).filePath(QFileInfo(casePath).completeBaseName() +
                                        QStringLiteral(".json"));
    return q.jsonPath;
}

// Checks, calculates, prints and writes one loaded case; its exit status.
int CalcOne(CaseInput &in, const CalcRequest &q)
{
    CliSink sink;
    ProgressObserver observer;
    const std::optional<CalcResults> calculated = CheckAndCalculate(in, q.force, sink, observer);
    if (!calculated) {
        if (q.batch)
            PrintSummaryLine(in.path, nullptr, clitext::BatchRefused());
        return ExitRefused;
    }
    const CalcResults &r = *calculated;
    const QString jsonPath = JsonPathFor(q, in.path);
    if (q.batch)
        PrintSummaryLine(in.path, &r,
                         r.CalcDone ? clitext::BatchFinished() : clitext::BatchNotFinished());
    else if (r.CalcDone && jsonPath != QLatin1String("-"))
        PrintSummary(in.data, r);
    if (!jsonPath.isEmpty() && !WriteOutcome(jsonPath, CalcOutcomeJson(r, sink.texts))) {
        PrintError(jsonPath + clitext::CannotWrite());
        return ExitUsage;
    }
    if (!q.csvPath.isEmpty() && !WriteStepSeriesCsv(q.csvPath, in.data, r))
        return ExitUsage;
    if (q.save && !SaveWithResults(in, in.data, r))
        return ExitUsage;
    return r.CalcDone ? ExitOk : ExitRefused;
}

// The order of calculation: each case after the given cases it names as upstream ponds (a chain
// given in any order), otherwise in the order given. A cycle keeps the order given.
std::vector<size_t> UpstreamFirst(const std::vector<std::unique_ptr<CaseInput>> &cases)
{
    std::vector<QString> keys;
    for (const auto &in : cases)
        keys.push_back(in ? QFileInfo(in->path).absoluteFilePath() : QString());
    std::vector<std::vector<size_t>> needs(cases.size());
    for (size_t k = 0; k < cases.size(); ++k) {
        if (!cases[k])
            continue;
        for (const UpstreamPond &u : cases[k]->data.Initial.UpstreamPonds) {
            const QString up =
                QFileInfo(ResolveCasePath(u.SkdFil, cases[k]->folder)).absoluteFilePath();
            for (size_t j = 0; j < cases.size(); ++j)
                if (j != k && !keys[j].isEmpty() && keys[j] == up)
                    needs[k].push_back(j);
        }
    }
    std::vector<size_t> order;
    std::vector<int> mark(cases.size(), 0); // 0 new, 1 on the path, 2 placed
    const auto visit = [&](auto &self, size_t k) -> void {
        if (mark[k])
            return;
        mark[k] = 1;
        for (size_t j : needs[k])
            self(self, j);
        mark[k] = 2;
        order.push_back(k);
    };
    for (size_t k = 0; k < cases.size(); ++k)
        visit(visit, k);
    return order;
}

} // namespace

int RunCalc(const CommandSpec &spec, const Arguments &args)
{
    CalcRequest q{args.value("--json"), args.value("--json-dir"), args.value("--csv"),
                  args.has("--force"),  args.has("--save"),       args.operands.size() > 1};
    if (q.batch)
        for (const char *single : {"--json", "--csv"})
            if (args.has(single))
                return UsageError(spec, clitext::OnlyWithOneCase(QLatin1String(single)));
    if (!q.jsonDir.isEmpty()) {
        if (!QFileInfo(q.jsonDir).isDir()) {
            PrintError(q.jsonDir + clitext::NoFolder());
            return ExitUsage;
        }
        std::set<QString> names;
        for (const QString &path : args.operands)
            if (!names.insert(QFileInfo(path).completeBaseName()).second)
                return UsageError(spec, clitext::SameCaseName(QFileInfo(path).completeBaseName()));
    }
    std::vector<std::unique_ptr<CaseInput>> cases;
    int worst = ExitOk;
    for (const QString &path : args.operands) {
        auto in = std::make_unique<CaseInput>();
        if (in->load(path)) {
            cases.push_back(std::move(in));
        } else {
            if (q.batch)
                PrintSummaryLine(path, nullptr, clitext::BatchFileError());
            cases.push_back(nullptr);
            worst = ExitUsage;
        }
    }
    const std::vector<size_t> order = q.save ? UpstreamFirst(cases) : [&] {
        std::vector<size_t> v(cases.size());
        for (size_t k = 0; k < v.size(); ++k)
            v[k] = k;
        return v;
    }();
    for (size_t k : order)
        if (cases[k])
            worst = std::max(worst, CalcOne(*cases[k], q));
    return worst;
}

} // namespace ruziv::cli
