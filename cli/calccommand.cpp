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
#include "app/calc/summarylines.h"
#include "app/case/casefile.h"
#include "app/case/casejson.h"
#include "app/case/caselock.h"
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

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>

namespace ruziv::cli {

namespace {

// Writes the outcome as JSON to the file (or standard output for "-") as it is composed; 0 or the
// errno of the failed write.
WriteStatus WriteOutcome(const QString &path, const CalcResults &r,
                         const std::vector<QString> &messages)
{
    if (path == QLatin1String("-")) {
        const bool written = WriteCalcOutcomeJson(r, messages, [](const char *data, qsizetype n) {
            return std::fwrite(data, 1, size_t(n), stdout) == size_t(n);
        });
        return written && std::fflush(stdout) == 0 ? 0 : EIO;
    }
    return ReplaceFileWith(path, [&](int fd) {
        int error = 0;
        WriteCalcOutcomeJson(r, messages, [&](const char *data, qsizetype n) {
            error = WriteAll(fd, data, n);
            return error == 0;
        });
        return error;
    });
}

// The maxima and detention times as the calculation window shows them, and the balance error.
void PrintSummary(const CaseData &c, const CalcResults &r)
{
    for (const SummaryLine &l : SummaryLines(c, r)) {
        QString line = l.caption + l.value;
        if (!l.unit.isEmpty())
            line += QStringLiteral(" ") + l.unit;
        std::printf("%s\n", qPrintable(line));
    }
    if (const QString balance = BalanceLine(r); !balance.isEmpty())
        std::printf("%s\n", qPrintable(balance));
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
        return WriteJsonTables(in.path, tables, &in.identity);
    }
    WriteStatus status =
        SaveCase(in.workingPath, c) &&
                (results ? WriteResults(in.workingPath, c.Initial.Qpch,
                                        QList<double>(qout.begin(), qout.end()), r.Summary.LastStep)
                         : DiscardResults(in.workingPath))
            ? 0
            : EIO;
    CaseLock lock; // held from the identity check to the rename
    if (!status)
        status = LockForSave(in.path, lock);
    if (!status)
        status = ReplaceFileSafely(in.workingPath, in.path, &in.identity);
    if (status)
        PrintWriteFailure(in.path, status);
    return status == 0;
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
    else if (r.CalcDone && jsonPath != QLatin1String(StandardOutputName) &&
             q.csvPath != QLatin1String(StandardOutputName)) // standard output holds the data
        PrintSummary(in.data, r);
    if (r.CalcDone && r.CalcState == CalcOverAllowable) // a warning: the exit status stays 0
        PrintError(ExceededWarning(r).mid(1));
    // the step-size warning and the water left: warnings too, in the outcome's messages
    std::vector<QString> messages = sink.texts;
    for (const QString &note : CalcNotes(in.data, r)) {
        if (!q.batch)
            PrintError(note);
        messages.push_back(note);
    }
    if (!jsonPath.isEmpty()) {
        if (const WriteStatus status = WriteOutcome(jsonPath, r, messages)) {
            PrintWriteFailure(jsonPath, status);
            return ExitUsage;
        }
    }
    if (!q.csvPath.isEmpty() && !WriteStepSeriesCsv(q.csvPath, in.data, r))
        return ExitUsage;
    // the program keeps the automatic graph scales with the results of a normal calculation
    if (q.save && r.AutoGraph && in.data.Graph.Xmax == 0)
        in.data.Graph = *r.AutoGraph;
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
    // A file named twice (the same path, or a link to it) is calculated once: its second save
    // would otherwise meet its own first one as a change by another program.
    std::vector<QString> operands;
    std::vector<std::pair<QString, QString>> repeats; // (path, the operand of the same file)
    {
        std::vector<std::pair<FileIdentity, QString>> seen;
        for (const QString &path : args.operands) {
            FileIdentity id = IdentityOf(path);
            id.size = id.modifiedNs = 0; // the file by device and inode
            const auto same = std::find_if(seen.begin(), seen.end(), [&](const auto &s) {
                return id.exists ? s.first == id
                                 : QFileInfo(s.second).absoluteFilePath() ==
                                       QFileInfo(path).absoluteFilePath();
            });
            if (same != seen.end()) {
                repeats.emplace_back(path, same->second);
                continue;
            }
            seen.emplace_back(id, path);
            operands.push_back(path);
        }
    }
    if (!q.jsonDir.isEmpty()) {
        // a folder that is not there yet is made when its parent is
        const QString parent = QFileInfo(QDir::cleanPath(q.jsonDir)).absolutePath();
        if (!QFileInfo::exists(q.jsonDir) && !QFileInfo(parent).isDir()) {
            PrintError(q.jsonDir + clitext::NoParentFolder(QDir::toNativeSeparators(parent)));
            return ExitUsage;
        }
        if (!QFileInfo::exists(q.jsonDir) && !QDir().mkdir(q.jsonDir)) {
            PrintError(q.jsonDir + clitext::CannotMakeFolder() +
                       WriteFailureCause(errno, q.jsonDir));
            return ExitUsage;
        }
        if (!QFileInfo(q.jsonDir).isDir()) {
            PrintError(q.jsonDir + clitext::NoFolder());
            return ExitUsage;
        }
        std::set<QString> names;
        for (const QString &path : operands)
            if (!names.insert(QFileInfo(path).completeBaseName()).second)
                return UsageError(spec, clitext::SameCaseName(QFileInfo(path).completeBaseName()));
    }
    if (q.save && args.has("--break-lock")) // the user has made sure no program has them open
        for (const QString &path : operands)
            BreakCaseLock(path);
    std::vector<std::unique_ptr<CaseInput>> cases;
    int worst = ExitOk;
    for (const QString &path : operands) {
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
    for (const auto &[path, first] : repeats)
        PrintSummaryLine(path, nullptr, clitext::BatchSameFile(first));
    return worst;
}

} // namespace ruziv::cli
