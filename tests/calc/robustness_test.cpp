// Bad input never crashes the calculation: every numeric column of a pond and of a storage pipe
// set in turn to zero, negative, tiny and huge values ends in a state with a message, or in a
// finished calculation whose numbers are all finite. (Run under the sanitizers.)
#include "app/calc/calcjson.h"
#include "app/calc/routing.h"
#include "app/case/casejson.h"

#include "calcfixture.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

using namespace ruziv;
using namespace ruziv::test;

namespace {

const char *InitialColumns[] = {"Area",  "FOut", "QHry",     "QTim",    "Qpch",
                                "Etim",  "Kkou", "KesA",     "KesB",    "KesN",
                                "KesN1", "Hake", "InFlowKD", "InFlowQ", "FcType"};
const char *PondColumns[] = {
    "HGrd",   "HOrf",   "KjOrf",  "Borf",     "Dorf",      "ccc",       "kkk",   "HOrf2",
    "KjOrf2", "YosuFg", "YosuHL", "YosuB",    "YosuC",     "PmpFg",     "QPmp",  "PmpHs",
    "PmpHe",  "PmpQs",  "PmpQe",  "TaisaRyo", "TaisaiSpc", "TaisaiCal", "PipeD", "PipeL",
    "PipeH",  "PipeI",  "OutPFg", "OutPD",    "OutPH",     "OutPC",     "OutPK", "GL"};
const char *OptionColumns[] = {"Qtype", "Vtype", "TChojkn", "InpBunsu", "HKijun", "OneArea"};
const double Values[] = {0, -1, -1e300, 1e300, 1e-300, 32767, 0.5, 3, 4};

void Exercise(const CaseData &base, const QString &table, const char *column, double value)
{
    QJsonObject doc = QJsonDocument::fromJson(WriteCaseJson(base)).object();
    QJsonObject record = doc.value(table).toObject();
    record.insert(QString::fromLatin1(column), value);
    doc.insert(table, record);
    CaseData c;
    const QString what = table + QLatin1Char('.') + QLatin1String(column) + QLatin1Char('=') +
                         QString::number(value);
    if (!ReadCaseJson(QJsonDocument(doc).toJson(), what, c).ok())
        return; // refused as damaged input
    RecordingSink sink;
    ProgressObserver observer;
    const CalcResults r = Calculate(c, sink, observer);
    EXPECT_TRUE(r.CalcState >= CalcError && r.CalcState <= CalcNoConvergence) << qPrintable(what);
    if (r.CalcDone) {
        const QByteArray json = CalcOutcomeJson(r, sink.texts);
        EXPECT_FALSE(json.contains("null")) << qPrintable(what) << " gives a non-finite number";
    } else if (r.CalcState != CalcNormal) {
        EXPECT_FALSE(sink.texts.empty()) << qPrintable(what) << " stopped without a message";
    }
}

void ExerciseAll(const CaseData &base)
{
    const QString initial = QStringLiteral("初期データ"), pond = QStringLiteral("池諸元データ"),
                  options = QStringLiteral("オプション設定");
    for (const double v : Values) {
        for (const char *column : InitialColumns)
            Exercise(base, initial, column, v);
        for (const char *column : PondColumns)
            Exercise(base, pond, column, v);
        for (const char *column : OptionColumns)
            Exercise(base, options, column, v);
    }
}

} // namespace

TEST(Robustness, GeneralPondWithExtremeValues)
{
    CaseData c = GeneralPondCase();
    c.Initial.Etim = 0;
    c.Pond.PmpFg = true;
    c.Pond.QPmp = 0.2;
    c.Pond.PmpHs = 11;
    c.Pond.PmpHe = 10.2;
    c.Initial.UpstreamPonds = {{QStringLiteral("up.skd"), 20, {}, 0, {{{10, 0.3}, {20, 0.2}}}}};
    c.Initial.Qin = {0.1, 0.2, 0.3};
    ExerciseAll(c); // InFlowKD takes 3 and 4 among the values
}

TEST(Robustness, StoragePipeWithExtremeValues)
{
    CaseData c = StoragePipeCase();
    c.Initial.Etim = 0;
    ExerciseAll(c);
}
