// The orifice size search: the proposals for a circular and a square orifice, the cut-down of a
// size, and the refusals.
#include "app/calc/orificesearch.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ruziv;

namespace {

// Qc = 0.5 m³/s, C = 0.6, sill 10 m, design flood level 12 m from the top of the shape table.
OrificeSearchInput Base()
{
    OrificeSearchInput in;
    in.kind = OrificeKind::Circular;
    in.sill = 10;
    in.coefficient = 0.6;
    in.QHry = 0.5;
    in.Hskd = {Cell{10.0, {}}, Cell{11.0, {}}, Cell{12.0, {}}};
    return in;
}

} // namespace

TEST(OrificeSizeSearch, ProposalsAtTheDesignFloodLevel)
{
    // circular: the iteration settles near D = 0.4233 m, proposed as 0.42 m
    OrificeSearchResult r = OrificeSizeSearch(Base());
    ASSERT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(r.size, 0.42);
    // the settled size is the fixed point of D = √(4Q / (π C √(19.6 (2 − D/2))))
    const double d = 0.4233;
    EXPECT_NEAR(std::sqrt(4 * 0.5 / (M_PI * 0.6 * std::sqrt(19.6 * (2 - d / 2)))), d, 1e-4);

    // square: the side √A of the same flow, about 0.375 m
    OrificeSearchInput in = Base();
    in.kind = OrificeKind::Rectangular;
    r = OrificeSizeSearch(in);
    ASSERT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(r.size, 0.37);

    // the spillway crest is the design flood level when the spillway box is ticked
    in = Base();
    in.spillway = true;
    in.spillwayCrest = 11.5;
    r = OrificeSizeSearch(in);
    ASSERT_TRUE(r.ok);
    EXPECT_GT(r.size, 0.42);
}

TEST(OrificeSizeSearch, CutDownToTwoDigitsNotFinerThanAMillimetre)
{
    struct Row {
        double s, proposal;
    };
    const Row rows[] = {{0.04567, 0.045}, {1.234, 1.2},     {0.4233, 0.42}, {0.42, 0.42},
                        {0.0019, 0.001},  {0.00456, 0.004}, {12.7, 12},     {0.1, 0.1}};
    for (const Row &r : rows)
        EXPECT_DOUBLE_EQ(CutDownSize(r.s), r.proposal) << r.s;
}

TEST(OrificeSizeSearch, Refusals)
{
    struct Row {
        const char *name;
        void (*edit)(OrificeSearchInput &);
        QString message;
    };
    const Row rows[] = {
        {"no allowable discharge", [](OrificeSearchInput &in) { in.QHry = 0; },
         QStringLiteral("初期データで放流量が入力されていません。")},
        {"no design flood level", [](OrificeSearchInput &in) { in.Hskd.clear(); },
         QStringLiteral("計画洪水水位として先に、余水吐敷高か形状データに|数値を入力して下さい。")},
        {"spillway at the sill",
         [](OrificeSearchInput &in) {
             in.spillway = true;
             in.spillwayCrest = 10;
         },
         QStringLiteral("余水吐敷高がオリフィス敷高以下になっています。|"
                        "計画洪水水位を得ることができません。")},
        {"top shape level below the sill", [](OrificeSearchInput &in) { in.sill = 12.5; },
         QStringLiteral("形状データの最高貯水位がオリフィス敷高以下になっています。|"
                        "計画洪水水位を得ることができません。")},
        {"size above 9 m",
         [](OrificeSearchInput &in) {
             in.QHry = 500;
             in.sill = 11.99;
         },
         QStringLiteral(
             "サイズが大きくなり過ぎ呑口を決定できません。|高低差が不足しているかも知れません。")},
        {"no coefficient", [](OrificeSearchInput &in) { in.coefficient = 0; },
         QStringLiteral(
             "サイズが大きくなり過ぎ呑口を決定できません。|高低差が不足しているかも知れません。")},
        {"size below 1 mm", [](OrificeSearchInput &in) { in.QHry = 1e-7; },
         QStringLiteral(
             "サイズが小さくなり過ぎ呑口を決定できません。|高低差が有り過ぎるのかも知れません。")},
    };
    for (const Row &r : rows) {
        OrificeSearchInput in = Base();
        r.edit(in);
        const OrificeSearchResult res = OrificeSizeSearch(in);
        EXPECT_FALSE(res.ok) << r.name;
        EXPECT_EQ(res.message, r.message) << r.name;
    }
}
