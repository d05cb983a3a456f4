// The rainfall check: directly entered intensities against the storm's own step count, the
// formula constants that each formula uses, and the additional inflow series.
#include "calcfixture.h"

#include "app/calc/checks.h"
#include "app/calc/storm.h"

#include <gtest/gtest.h>

using namespace ruziv;

namespace {

CaseData Direct(int T, double tc, int count)
{
    CaseData c = test::GeneralPondCase();
    c.Initial.Kkou = RainfallFormula::DirectInput;
    c.Initial.QTim = T;
    c.Initial.Qpch = tc;
    c.Initial.Ame.assign(size_t(count), 50.0);
    return c;
}

CheckResult Rain(const CaseData &c)
{
    return CheckRainfall(c, CheckContext{});
}

} // namespace

// issue 5: with tc = 7.5 min and T = 3 h the storm has 24 steps and reads 24 intensities; the
// count is compared with that, not with T × 60 over tc rounded to 8 min (22).
TEST(CheckRainfall, IntensityCountFollowsTheStormsSteps)
{
    const CaseData c = Direct(3, 7.5, 24);
    EXPECT_EQ(CountSteps(c).RainSteps, 24);
    EXPECT_TRUE(Rain(c).passed());
    for (int count : {22, 23, 25}) {
        const CheckResult f = Rain(Direct(3, 7.5, count));
        EXPECT_EQ(f.field, 18) << count;
        EXPECT_EQ(f.column, 2) << count;
        EXPECT_EQ(
            f.message,
            QStringLiteral("降雨強度を入力した後に降雨時間または|流達時間が変更されています。"))
            << count;
    }
    // a partial last step (allowed with automatic adjustment) counts as a step
    CaseData partial = Direct(3, 7, 26);
    partial.Options.AjustT = true;
    EXPECT_TRUE(Rain(partial).passed());
    // 420 / 1.12 computes as 374.99999999999994: 375 steps
    EXPECT_TRUE(Rain(Direct(7, 1.12, 375)).passed());
    // no concentration time: no storm to compare with
    EXPECT_FALSE(Rain(Direct(3, 0, 24)).passed());
}

TEST(CheckRainfall, DirectIntensities)
{
    struct Row {
        const char *name;
        int count;
        int row; // entry changed (1-based), 0 none
        double value;
        int failRow;
        QString message;
    };
    const Row rows[] = {
        {"none entered", 0, 0, 0, 1, QStringLiteral("降雨強度が入力されていません。")},
        {"a blank entry", 12, 5, BlankSeriesEntry, 5, QStringLiteral("数値が入力されていません。")},
        {"negative", 12, 3, -1, 3, QStringLiteral("数値の許容範囲を外れています。| I ≧ 0")},
        {"above 1000", 12, 12, 1000.5, 12,
         QStringLiteral("数値の許容範囲を外れています。| I ≦ 1000")},
        {"zero and 1000 are accepted", 12, 1, 0, 0, {}},
    };
    for (const Row &r : rows) {
        CaseData c = Direct(2, 10, r.count);
        if (r.row > 0)
            c.Initial.Ame[size_t(r.row - 1)] = r.value;
        if (r.count == 12)
            c.Initial.Ame[11] = r.row == 12 ? r.value : 1000;
        const CheckResult f = Rain(c);
        EXPECT_EQ(f.message, r.message) << r.name;
        EXPECT_EQ(f.row, r.failRow) << r.name;
        EXPECT_EQ(f.field, r.message.isEmpty() ? 0 : 18) << r.name;
    }
}

// Entered intensities do not excuse the additional inflow: an empty series or a constant out of
// range fails as with a formula (the upstream ponds: checkupstream_test).
TEST(CheckRainfall, DirectInputChecksTheInflowToo)
{
    CaseData c = Direct(2, 10, 12);
    c.Initial.InFlowKD = AdditionalInflow::Series;
    EXPECT_EQ(Rain(c).field, 23);
    c.Initial.Qin = {0.1, 0.2};
    EXPECT_TRUE(Rain(c).passed());
    c.Initial.InFlowKD = AdditionalInflow::Constant;
    c.Initial.InFlowQ = -1;
    EXPECT_EQ(Rain(c).field, 20);
}

TEST(CheckRainfall, FormulaConstantsThatTheFormulaUses)
{
    struct Row {
        const char *name;
        RainfallFormula Kkou;
        bool fraction;
        int field; // expected failure, 0 = passes
    };
    // all of b, n and n's denominator out of range; a in range
    const Row rows[] = {
        {"Talbot uses b", RainfallFormula::Talbot, true, 14},
        {"Sherman uses n", RainfallFormula::Sherman, false, 15},
        {"Sherman with a fraction n", RainfallFormula::Sherman, true, 15},
        {"久野･石黒 uses b", RainfallFormula::KunoIshiguro, false, 14},
        {"Cleveland uses b first", RainfallFormula::Cleveland, true, 14},
    };
    for (const Row &r : rows) {
        CaseData c = test::GeneralPondCase();
        c.Initial.Kkou = r.Kkou;
        c.Options.InpBunsu = r.fraction;
        c.Initial.KesB = 100;
        c.Initial.KesN = 10;
        c.Initial.KesN1 = 0;
        EXPECT_EQ(Rain(c).field, r.field) << r.name;
    }
    CaseData c = test::GeneralPondCase();
    c.Initial.Kkou = RainfallFormula::Sherman;
    c.Initial.KesN = 0.75;
    c.Options.InpBunsu = true;
    c.Initial.KesN1 = 0;
    EXPECT_EQ(Rain(c).field, 16);
    c.Initial.KesA = 0;
    EXPECT_EQ(Rain(c).field, 13); // a first, for every formula
}

TEST(CheckRainfall, ConstantInflow)
{
    CaseData c = test::GeneralPondCase();
    c.Initial.InFlowKD = AdditionalInflow::Constant;
    c.Initial.InFlowQ = 0;
    EXPECT_EQ(Rain(c).field, 20);
    c.Initial.InFlowQ = 0.5;
    EXPECT_TRUE(Rain(c).passed());
}

TEST(CheckRainfall, InflowSeries)
{
    struct Row {
        const char *name;
        std::vector<double> q;
        int failRow;
        QString message;
    };
    const Row rows[] = {
        {"none entered", {}, 1, QStringLiteral("外部流入量が入力されていません。")},
        {"a blank entry", {0.1, BlankSeriesEntry}, 2, QStringLiteral("数値が入力されていません。")},
        {"negative", {0.1, 0.2, -0.01}, 3, QStringLiteral("数値の許容範囲を外れています。| Q ≧ 0")},
        {"above 100", {100.01}, 1, QStringLiteral("数値の許容範囲を外れています。| Q ≦ 100")},
        {"zero and 100 are accepted", {0, 100, 12.5}, 0, {}},
    };
    for (const Row &r : rows) {
        CaseData c = test::GeneralPondCase();
        c.Initial.InFlowKD = AdditionalInflow::Series;
        c.Initial.Qin = r.q;
        const CheckResult f = Rain(c);
        EXPECT_EQ(f.message, r.message) << r.name;
        EXPECT_EQ(f.row, r.failRow) << r.name;
        EXPECT_EQ(f.column, r.message.isEmpty() ? 0 : 2) << r.name;
        EXPECT_EQ(f.field, r.message.isEmpty() ? 0 : 23) << r.name;
    }
}
