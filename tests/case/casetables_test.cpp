// A case to and from its tables: the tables of a case are exactly what its JSON text reads back
// as (the case file and the JSON form hold the same case), odd numbers and texts included.
#include "app/case/casejson.h"
#include "app/case/casetables.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace ruziv;

namespace {

// A case with the values a text form treats specially: zero with sign, numbers that are not
// finite, very large and very small numbers, texts with control characters and quotes, a cell
// typed as text, a shape row without an area, upstream result rows.
CaseData OddCase()
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    CaseData c;
    c.Initial.Titl = QStringLiteral("緑ヶ丘 \"2号\"\t\x01池\r\n");
    c.Initial.QHry = -0.0;
    c.Initial.Area = 1e300;
    c.Initial.FOut = 5e-324;
    c.Initial.KesA = std::nan("");
    c.Initial.KesB = -inf;
    c.Initial.Areas[0].number = -0.0;
    c.Initial.Areas[1].number = inf;
    c.Initial.Areas[2].text = QStringLiteral("１．２ha");
    c.Initial.Kkou = RainfallFormula(77); // a code outside the list survives
    c.Initial.Qin = {0.25, -0.0, 9007199254740993.0};
    c.Initial.Ame.assign(5, 1.0 / 3);
    UpstreamPond p;
    p.SkdFil = QStringLiteral("..\\上流\\pond.skd");
    p.RTm = 20;
    p.Results = std::vector<std::array<double, 2>>{{10, 0.125}, {20, -0.0}};
    c.Initial.UpstreamPonds = {p, UpstreamPond{}};
    c.Pond.Hskd = {Cell{1.5, {}}, Cell{{}, QStringLiteral("x")}, Cell{}};
    c.Pond.Askd = {Cell{100, {}}};
    c.Pond.OutPFg = 0.5;
    c.Options.UserHdrFtr = QStringLiteral("\\ \" / \x1f");
    return c;
}

} // namespace

TEST(CaseTables, AreWhatTheJsonTextReadsBack)
{
    for (const bool odd : {false, true}) {
        const CaseData c = odd ? OddCase() : CaseData{};
        const QJsonObject direct = CaseTables(c);
        const QJsonObject viaText = QJsonDocument::fromJson(WriteCaseJson(c)).object();
        EXPECT_EQ(direct, viaText);
        // equal values may still differ in the sign of a zero, which the text form drops
        const QJsonObject initial = direct[QStringLiteral("初期データ")].toObject();
        EXPECT_FALSE(std::signbit(initial[QStringLiteral("QHry")].toDouble()));
        EXPECT_FALSE(std::signbit(initial[QStringLiteral("Areas1")].toDouble()));

        // and the case reads back from its tables as from its text
        CaseData fromTables, fromText;
        ASSERT_TRUE(ReadCaseTables(direct, QStringLiteral("t"), fromTables).ok());
        const CaseReadResult text = ReadCaseJson(WriteCaseJson(c), QStringLiteral("t"), fromText);
        if (odd) {
            // a number that is not finite is written as null, which the text form refuses in a
            // column of one record (KesA here), naming where
            EXPECT_FALSE(text.ok());
            EXPECT_TRUE(text.message.contains(QStringLiteral("KesA"))) << text.message.toStdString();
            continue;
        }
        ASSERT_TRUE(text.ok()) << text.message.toStdString();
        EXPECT_EQ(WriteCaseJson(fromTables), WriteCaseJson(fromText));
    }
}
