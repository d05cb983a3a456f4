// ruziv-cli calc: reads the JSON form of a case, runs the calculation without waiting, prints the
// messages to stderr and the summary to stdout, and writes the outcome as JSON on request.
#include "calccommand.h"

#include "commands.h"

#include "app/calc/balance.h"
#include "app/calc/calcjson.h"
#include "app/calc/routing.h"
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

#include <cerrno>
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

// 0 or the errno of the failed write.
WriteStatus WriteOutcome(const QString &path, const QByteArray &json)
{
    if (path == QLatin1String("-"))
        return std::fwrite(json.constData(), 1, size_t(json.size()), stdout) ==
                           size_t(json.size()) &&
                       std::fflush(stdout) == 0
                   ? 0
                   : EIO;
    return ReplaceFileWithBytes(path, json);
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
        return WriteJsonTables(in.path, tables, &in.identity);
    }
    WriteStatus status =
        SaveCase(in.workingPath, c) &&
                (results ? WriteResults(in.workingPath, c.Initial.Qpch,
                                        QList<double>(qout.begin(), qout.end()), r.Summary.LastStep)
                         : DiscardResults(in.workingPath))
            ? 0
            : EIO;
    if (!status)
        status = ReplaceFileSafely(in.workingPath, in.path, &in.identity);
    if (status)
        PrintWriteFailure(in.path, status);
    return status == 0;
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
    if (!a.jsonPath.isEmpty()) {
        if (const WriteStatus status = WriteOutcome(a.jsonPath, CalcOutcomeJson(r, sink.texts))) {
            PrintWriteFailure(a.jsonPath, status);
            return ExitUsage;
        }
    }
    if (a.save && !SaveWithResults(in, c, r))
        return ExitUsage;
    return r.CalcDone ? ExitOk : ExitRefused;
}

} // namespace ruziv::cli
