// ruziv-cli calc: reads the JSON form of a case, runs the calculation without waiting, prints the
// messages to stderr and the summary to stdout, and writes the outcome as JSON on request.
#include "calccommand.h"

#include "commands.h"

#include "app/calc/balance.h"
#include "app/calc/calcjson.h"
#include "app/calc/routing.h"
#include "app/calc/summarylines.h"
#include "app/case/casefile.h"
#include "app/case/casejson.h"
#include "app/case/caseschema.h"
#include "app/case/resulttable.h"
#include "app/case/workingcopy.h"
#include "caseinput.h"

#include "general/message.h"
#include "general/using.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cstdio>
#include <vector>

namespace ruziv::cli {

namespace {

// Prints every message to stderr, keeps its text and answers with the default button.
class CliSink : public MessageSink {
public:
    std::vector<QString> texts;
    int message(const QString &text, int style, const QString &) override
    {
        texts.push_back(text);
        PrintError(text);
        return kx::DefaultAnswer(style);
    }
};

struct CalcArgs {
    QString casePath;
    QString jsonPath; // empty: no JSON output
    bool force = false;
    bool save = false; // save the case with its result table
};

// Parses the arguments; an error text when they are wrong.
QString ParseArgs(const QStringList &args, CalcArgs &out)
{
    for (int k = 0; k < args.size(); ++k) {
        const QString &a = args[k];
        if (a == QLatin1String("--json")) {
            if (k + 1 >= args.size())
                return QStringLiteral("--json の後に出力ファイルを指定して下さい。");
            out.jsonPath = args[++k];
        } else if (a == QLatin1String("--save")) {
            out.save = true;
        } else if (a == QLatin1String("--force")) {
            out.force = true; // skip the checks before calculation, as Shift+Ctrl does
        } else if (a.startsWith(QLatin1String("--"))) {
            return QStringLiteral("不明なオプションです: ") + a;
        } else if (out.casePath.isEmpty()) {
            out.casePath = a;
        } else {
            return QStringLiteral("ケースファイルは一つだけ指定して下さい。");
        }
    }
    if (out.casePath.isEmpty())
        return QStringLiteral("ケースファイルを指定して下さい。");
    return QString();
}

bool WriteOutcome(const QString &path, const QByteArray &json)
{
    if (path == QLatin1String("-"))
        return std::fwrite(json.constData(), 1, size_t(json.size()), stdout) == size_t(json.size());
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(json) == json.size() && f.commit();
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
        PrintError(in.path + QStringLiteral("||に書き込めません。"));
    return ok;
}

int RunCalc(const QStringList &args)
{
    CalcArgs a;
    if (const QString error = ParseArgs(args, a); !error.isEmpty()) {
        PrintError(error);
        PrintError(QStringLiteral("使い方: ruziv-cli calc CASE [--json OUT] [--save] [--force]"));
        return ExitUsage;
    }
    CaseInput in;
    if (!in.load(a.casePath))
        return ExitUsage;
    CaseData &c = in.data;
    CliSink sink;
    ProgressObserver observer;
    const std::optional<CalcResults> calculated = CheckAndCalculate(in, a.force, sink, observer);
    if (!calculated)
        return ExitRefused;
    const CalcResults &r = *calculated;
    if (r.CalcDone && a.jsonPath != QLatin1String("-"))
        PrintSummary(c, r);
    if (r.CalcDone && r.CalcState == CalcOverAllowable) // a warning: the exit status stays 0
        PrintError(ExceededWarning(r).mid(1));
    if (!a.jsonPath.isEmpty() && !WriteOutcome(a.jsonPath, CalcOutcomeJson(r, sink.texts))) {
        PrintError(a.jsonPath + QStringLiteral("||に書き込めません。"));
        return ExitUsage;
    }
    // the program keeps the automatic graph scales with the results of a normal calculation
    if (a.save && r.AutoGraph && c.Graph.Xmax == 0)
        c.Graph = *r.AutoGraph;
    if (a.save && !SaveWithResults(in, c, r))
        return ExitUsage;
    return r.CalcDone ? ExitOk : ExitRefused;
}

} // namespace ruziv::cli
