// The pond-shape check: row cells, the reference levels the table must reach, three equal
// levels, and the sediment volume and level.
#include "calcfixture.h"

#include "app/calc/checks.h"

#include <gtest/gtest.h>

using namespace ruziv;

namespace {

// The fixture pond (orifice sill 10 m, ground sill 10 m, spillway 13.5 m) on the given rows.
CaseData Shape(std::initializer_list<std::pair<double, double>> rows)
{
    // Builds the fixture pond on the given (level, area) rows, keeping Hskd and Askd the same
    // length with number-only cells.
    CaseData c = test::GeneralPondCase();
    // The fixture table is cleared so only the rows passed in remain.
    c.Pond.Hskd.clear();
    c.Pond.Askd.clear();
    for (const auto &[h, a] : rows) {
        c.Pond.Hskd.push_back(Cell{h, {}});
        c.Pond.Askd.push_back(Cell{a, {}});
    }
    return c;
}

} // namespace

// Each row breaks one cell; the failure points at field 79 with a 1-based row and column 1 for the
// level or 2 for the area.
TEST(CheckPondShape, RowCells)
{
    struct Row {
        const char *name;
        CaseData c;
        int row, column;
        QString message;
    };
    CaseData textLevel = Shape({{10, 100}, {12, 200}, {14, 300}});
    // A cell holding text but no number counts as not entered.
    textLevel.Pond.Hskd[1] = Cell{std::nullopt, QStringLiteral("x")};
    CaseData emptyArea = Shape({{10, 100}, {12, 200}, {14, 300}});
    emptyArea.Pond.Askd[2] = Cell{};
    // Levels must lie in -99…9999 and areas in (0, 300000], and neither may fall; a falling value
    // is reported with the previous row's value, e.g. 11.5 after 12 gives 12.000.
    const Row rows[] = {
        {"level not entered", textLevel, 2, 1, QStringLiteral("数値が入力されていません。")},
        {"level below -99", Shape({{-100, 100}}), 1, 1,
         QStringLiteral("数値の許容範囲を外れています。| Ｈ ≧ -99")},
        {"level above 9999", Shape({{10, 100}, {10000, 200}}), 2, 1,
         QStringLiteral("許容範囲を外れています。| Ｈ ≦ 9999")},
        {"level going down", Shape({{10, 100}, {12, 200}, {11.5, 300}}), 3, 1,
         QStringLiteral("貯水位が低くなっています。Ｈ ≧ 12.000")},
        {"area not entered", emptyArea, 3, 2, QStringLiteral("数値が入力されていません。")},
        {"area zero", Shape({{10, 0}}), 1, 2,
         QStringLiteral("数値の許容範囲を外れています。| Ａ ＞ 0")},
        {"area above 300000", Shape({{10, 300001}}), 1, 2,
         QStringLiteral("許容範囲を外れています。| Ａ ≦ 300000")},
        {"area shrinking", Shape({{10, 100}, {12, 99.5}}), 2, 2,
         QStringLiteral("貯水面積が狭くなっています。Ａ ≧ 100.000")},
    };
    for (const Row &r : rows) {
        const CheckResult f = CheckPondShape(r.c);
        EXPECT_EQ(f.field, 79) << r.name;
        EXPECT_EQ(f.row, r.row) << r.name;
        EXPECT_EQ(f.column, r.column) << r.name;
        EXPECT_EQ(f.message, r.message) << r.name;
    }
}

// The table must reach the orifice sill and rise above the ground sill, the spillway crest and the
// pump start; the expected row is where the check points when one is missing.
TEST(CheckPondShape, ReferenceLevels)
{
    struct Row {
        const char *name;
        CaseData c;
        int row;
        QString message; // "" = passes
    };
    CaseData pumpStart = Shape({{10, 100}, {12, 200}, {14, 300}});
    pumpStart.Pond.PmpFg = true;
    pumpStart.Pond.PmpHs = 14;
    CaseData pumpStop = Shape({{10, 100}, {12, 200}, {14, 300}});
    pumpStop.Pond.PmpFg = true;
    pumpStop.Pond.PmpHs = 12;
    pumpStop.Pond.PmpHe = 10;
    CaseData noSpillway = Shape({{10, 100}, {12, 200}, {13, 300}});
    // With the spillway off, a top level of 13 passes although the crest is 13.5.
    noSpillway.Pond.YosuFg = false;
    const Row rows[] = {
        {"the fixture", Shape({{10, 1000}, {12, 1500}, {14, 2000}}), 0, {}},
        {"one row", Shape({{10, 100}}), 2, QStringLiteral("データ数が不足しています。")},
        {"no level at the sill", Shape({{9, 100}, {9.5, 150}, {12, 200}, {14, 300}}), 3,
         QStringLiteral("オリフィス敷高位置 (H=10.000m)|のデータがﾞ有りません。")},
        {"a level within 0.0001 m of the sill",
         Shape({{9.99995, 100}, {12, 200}, {14, 300}}),
         0,
         {}},
        {"nothing above the ground sill", Shape({{10, 100}, {10.00005, 200}}), 3,
         QStringLiteral("グランド敷高位置 (H=10.000)|を越えるデータがﾞ有りません。")},
        {"nothing above the spillway", Shape({{10, 100}, {12, 200}, {13.5, 300}}), 4,
         QStringLiteral("余水吐敷高位置 (H=13.500)|を越えるデータがﾞ有りません。")},
        {"no spillway: its level is not needed", noSpillway, 0, {}},
        {"nothing above the pump start", pumpStart, 4,
         QStringLiteral("ポンプ起動水位位置 (H=14.000)|を越えるデータがﾞ有りません。")},
        {"nothing below the pump stop", pumpStop, 4,
         QStringLiteral("ポンプ停止水位位置 (H=10.000)|を越えるデータがﾞ有りません。")},
        {"two equal levels", Shape({{10, 100}, {10.5, 200}, {10.5, 250}, {14, 300}}), 0, {}},
        {"three equal levels", Shape({{10, 100}, {10.5, 200}, {10.5, 250}, {10.5, 260}, {14, 300}}),
         4, QStringLiteral("同一貯水位が3ヶ所以上有ります。")},
    };
    // A passing case reports field 0 and row 0.
    for (const Row &r : rows) {
        const CheckResult f = CheckPondShape(r.c);
        EXPECT_EQ(f.message, r.message) << r.name;
        EXPECT_EQ(f.row, r.row) << r.name;
        EXPECT_EQ(f.field, r.message.isEmpty() ? 0 : 79) << r.name;
    }
}

// The rows never rise more than 0.0001 m above the ground sill, so the missing level would be
// reported after the last table row, but the row stays at 25.
TEST(CheckPondShape, RowAfterTheLastTableRowIsAtMost25)
{
    CaseData c = test::GeneralPondCase();
    // The spillway is turned off so the ground-sill level is the first one missing.
    c.Pond.YosuFg = false;
    c.Pond.Hskd.clear();
    c.Pond.Askd.clear();
    for (int k = 0; k < MaxShapeRows; ++k) {
        c.Pond.Hskd.push_back(Cell{k < 2 ? 9.0 + k : 10.0 + k * 1e-6, {}}); // never above 10.0001
        c.Pond.Askd.push_back(Cell{100.0 + k, {}});
    }
    const CheckResult f = CheckPondShape(c);
    EXPECT_EQ(f.message,
              QStringLiteral("グランド敷高位置 (H=10.000)|を越えるデータがﾞ有りません。"));
    EXPECT_EQ(f.row, 25);
}

// A storage pipe passes the shape check with an empty level column.
TEST(CheckPondShape, StoragePipePasses)
{
    CaseData c = test::StoragePipeCase();
    c.Pond.Hskd.clear();
    EXPECT_TRUE(CheckPondShape(c).passed());
}

// Volume, specified level (-1 for none) and computed level decide the sediment result: field 76
// when a volume has no computable level, 77 when the specified level is refused.
TEST(CheckPondShape, Sediment)
{
    struct Row {
        const char *name;
        double volume, specified, computed;
        int field;
        QString message;
    };
    // shape 10 → 14 m
    const Row rows[] = {
        {"no sediment", 0, -1, 0, 0, {}},
        {"a level without volume", 0, 11, 0, 77,
         QStringLiteral("堆砂量がないのに堆砂位が指定されています。")},
        {"a volume whose level cannot be computed", 50, -1, 0, 76,
         QStringLiteral("現在の堆砂量からは堆砂位が計算できません。")},
        {"the computed level adopted", 50, -1, 10.2, 0, {}},
        {"a specified level above the pond", 50, 14.5, 10.2, 77,
         QStringLiteral("採用堆砂位が調整池高を越えています。")},
        {"a level at the bottom", 50, 10, 10.2, 77,
         QStringLiteral("採用堆砂位が最低貯水位以下です。")},
    };
    for (const Row &r : rows) {
        CaseData c = test::GeneralPondCase();
        c.Pond.TaisaRyo = r.volume;
        c.Pond.TaisaiSpc = r.specified;
        c.Pond.TaisaiCal = r.computed;
        const CheckResult f = CheckPondShape(c);
        EXPECT_EQ(f.field, r.field) << r.name;
        EXPECT_EQ(f.message, r.message) << r.name;
    }
    // a pond entirely below the height reference and no sediment: no sediment message
    CaseData c = Shape({{-5, 100}, {-3, 200}, {-1, 300}});
    // The sills and the spillway are moved below zero with the table, so only the sediment rule
    // could still fail.
    c.Pond.HGrd = -5;
    c.Pond.Orifices[0].HOrf = -5;
    c.Pond.YosuHL = -2;
    EXPECT_TRUE(CheckPondShape(c).passed());
}
