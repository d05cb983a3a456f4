// Bad input never crashes the calculation: every numeric column of a pond and of a storage pipe
// set in turn to zero, negative, tiny and huge values ends in a state with a message, or in a
// finished calculation whose numbers are all finite. Only numbers no whole-number field can hold
// are refused on reading; a column the case does not use leaves its outcome as it was; the
// outcomes are counted. (Run under the sanitizers.)
#include "app/calc/calcjson.h"
#include "app/calc/routing.h"
#include "app/case/casejson.h"

#include "calcfixture.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <iostream>
#include <map>
#include <set>
#include <string>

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
constexpr double Huge = 1e300;
// The codes and whole numbers among them: ±1e300 is beyond any whole number and refused.
const std::set<std::string> WholeNumberColumns = {"QTim",     "Etim",   "Kkou",  "Hake",
                                                  "InFlowKD", "FcType", "KjOrf", "KjOrf2",
                                                  "Qtype",    "Vtype",  "HKijun"};
// Columns the two cases below never read: their Talbot storm has no n, they add no constant inflow.
const std::set<std::string> UnusedByBoth = {"KesN", "KesN1", "InFlowQ"};
const std::set<std::string> PipeOnly = {"PipeD", "PipeL", "PipeH", "PipeI", "OutPFg", "OutPD",
                                        "OutPH", "OutPC", "OutPK", "GL",    "PmpQs",  "PmpQe"};
const std::set<std::string> PondOnly = {"HOrf",  "KjOrf",  "Borf",   "Dorf",   "ccc",
                                        "kkk",   "KjOrf2", "YosuFg", "YosuHL", "YosuB",
                                        "YosuC", "PmpHs",  "PmpHe"};

// How the variants of a case ended: refused on reading, or calculated to a state.
struct Tally {
    int variants = 0;
    int refused = 0;
    std::map<int, int> states; // CalcState → variants calculated to it
    int finished = 0;          // routed to the end (states 0 and 2)
    int calculated() const { return variants - refused; }
};

std::set<int> StatesOf(const Tally &t)
{
    std::set<int> states;
    for (const auto &[state, count] : t.states)
        states.insert(state);
    return states;
}

std::ostream &operator<<(std::ostream &out, const Tally &t)
{
    out << t.variants << " variants: " << t.refused << " refused, " << t.finished
        << " finished; by state";
    for (const auto &[state, count] : t.states)
        out << ' ' << state << ':' << count;
    return out;
}

// A calculation's end: its state, whether it routed to the end, a message given, the outcome JSON.
struct Outcome {
    int state = CalcNormal;
    bool finished = false;
    bool told = false;
    QByteArray json;
};

Outcome OutcomeOf(const CaseData &c)
{
    RecordingSink sink;
    ProgressObserver observer;
    const CalcResults r = Calculate(c, sink, observer);
    return {r.CalcState, r.CalcDone, !sink.texts.empty(), CalcOutcomeJson(r, sink.texts)};
}

// One column of one table set to value; unused: the column does not matter to this case, so the
// outcome must be baseOutcome's.
void Exercise(const CaseData &base, const QString &table, const char *column, double value,
              const QByteArray *baseOutcome, Tally &tally)
{
    QJsonObject doc = QJsonDocument::fromJson(WriteCaseJson(base)).object();
    QJsonObject record = doc.value(table).toObject();
    record.insert(QString::fromLatin1(column), value);
    doc.insert(table, record);
    CaseData c;
    const QString what = table + QLatin1Char('.') + QLatin1String(column) + QLatin1Char('=') +
                         QString::number(value);
    ++tally.variants;
    if (!ReadCaseJson(QJsonDocument(doc).toJson(), what, c).ok()) {
        ++tally.refused; // refused as damaged input
        EXPECT_TRUE(std::abs(value) >= Huge && WholeNumberColumns.count(column))
            << qPrintable(what) << " refused on reading";
        return;
    }
    const Outcome o = OutcomeOf(c);
    EXPECT_TRUE(o.state >= CalcError && o.state <= CalcNoConvergence) << qPrintable(what);
    ++tally.states[o.state];
    tally.finished += o.finished;
    if (o.finished) {
        EXPECT_TRUE(o.state == CalcNormal || o.state == CalcOverAllowable) << qPrintable(what);
        EXPECT_FALSE(o.json.contains("null")) << qPrintable(what) << " gives a non-finite number";
    } else {
        EXPECT_TRUE(o.told) << qPrintable(what) << " stopped without a message";
    }
    if (baseOutcome) {
        EXPECT_TRUE(o.json == *baseOutcome) << qPrintable(what) << " changed the outcome";
    }
}

Tally ExerciseAll(const CaseData &base, const std::set<std::string> &unused)
{
    const Outcome unchanged = OutcomeOf(base);
    EXPECT_TRUE(unchanged.finished && unchanged.state == CalcNormal) << "the case itself";
    const QByteArray &baseOutcome = unchanged.json;
    const QString initial = QStringLiteral("初期データ"), pond = QStringLiteral("池諸元データ"),
                  options = QStringLiteral("オプション設定");
    Tally tally;
    auto exercise = [&](const QString &table, const char *column, double v) {
        const bool isUnused = unused.count(column) || UnusedByBoth.count(column);
        Exercise(base, table, column, v, isUnused ? &baseOutcome : nullptr, tally);
    };
    for (const double v : Values) {
        for (const char *column : InitialColumns)
            exercise(initial, column, v);
        for (const char *column : PondColumns)
            exercise(pond, column, v);
        for (const char *column : OptionColumns)
            exercise(options, column, v);
    }
    std::cout << tally << '\n';
    // every column takes every value; only the huge numbers of whole-number columns are refused
    EXPECT_EQ(tally.variants,
              int(std::size(Values) *
                  (std::size(InitialColumns) + std::size(PondColumns) + std::size(OptionColumns))));
    EXPECT_EQ(tally.refused, 2 * int(WholeNumberColumns.size()));
    return tally;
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
    c.Initial.UpstreamPonds = {{QStringLiteral("up.skd"), 20, {}, 0, {{{10, 0.3}, {20, 0.2}}}, {}}};
    c.Initial.Qin = {0.1, 0.2, 0.3};
    const Tally t = ExerciseAll(c, PipeOnly); // InFlowKD takes 3 and 4 among the values
    // the variants reach every end: finished, too small, over the allowable discharge, no
    // convergence, error
    EXPECT_EQ(StatesOf(t), (std::set<int>{CalcError, CalcNormal, CalcCapacityExceeded,
                                          CalcOverAllowable, CalcNoConvergence}));
    EXPECT_GT(t.finished, t.calculated() / 2); // most values leave a calculable pond
}

TEST(Robustness, StoragePipeWithExtremeValues)
{
    CaseData c = StoragePipeCase();
    c.Initial.Etim = 0;
    const Tally t = ExerciseAll(c, PondOnly);
    // a pipe never stops for want of room: its overflow finishes over the allowable discharge
    EXPECT_EQ(StatesOf(t),
              (std::set<int>{CalcError, CalcNormal, CalcOverAllowable, CalcNoConvergence}));
    EXPECT_GT(t.finished, t.calculated() / 2); // most values leave a calculable pipe
}
