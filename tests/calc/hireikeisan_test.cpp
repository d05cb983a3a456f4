// The proportional fill of the shape table between two selected rows.
#include "app/calc/hireikeisan.h"

#include <gtest/gtest.h>

using namespace ruziv;

namespace {

// Builds one column of number-only cells; nullopt gives an empty cell.
std::vector<Cell> Cells(std::initializer_list<std::optional<double>> values)
{
    std::vector<Cell> out;
    for (const auto &v : values)
        out.push_back(Cell{v, {}});
    return out;
}

} // namespace

// Inner areas are interpolated linearly by level between the end rows, e.g. level 10.5 gives 1000
// + (10.5 − 10) / (14 − 10) × 1000 = 1125, 11 gives 1250, 12 gives 1500; results list the inner
// rows from row 2.
TEST(HireiKeisan, FillsBetweenTheEnds)
{
    const auto levels = Cells({10.0, 10.5, 11.0, 12.0, 14.0});
    const auto areas = Cells({1000.0, std::nullopt, std::nullopt, std::nullopt, 2000.0});
    // The two selection ends may come in either order and give the same fill.
    for (auto [r1, r2] : {std::pair{1, 5}, {5, 1}}) { // either selection direction
        const HireiResult r = HireiKeisan(levels, areas, r1, r2);
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.areas.size(), 3u);
        EXPECT_EQ(r.areas[0].row, 2);
        EXPECT_NEAR(r.areas[0].area, 1125, 1e-9);
        EXPECT_NEAR(r.areas[1].area, 1250, 1e-9);
        EXPECT_NEAR(r.areas[2].area, 1500, 1e-9);
    }
    // two adjacent rows fill nothing
    EXPECT_TRUE(HireiKeisan(levels, areas, 4, 5).areas.empty());
    // equal end levels give the start area in between
    const HireiResult flat =
        HireiKeisan(Cells({10.0, 10.0, 10.0}), Cells({500.0, std::nullopt, 800.0}), 1, 3);
    ASSERT_TRUE(flat.ok);
    EXPECT_DOUBLE_EQ(flat.areas.at(0).area, 500);
}

// Each refusal names the 1-based row and the column to fix, 1 for the level and 2 for the area,
// for a selection of rows 1 to 3.
TEST(HireiKeisan, Refusals)
{
    struct Row {
        const char *name;
        std::vector<Cell> levels, areas;
        int row, column;
        QString message;
    };
    const Row rows[] = {
        {"end area empty", Cells({10.0, 11.0, 12.0}), Cells({100.0, std::nullopt, std::nullopt}), 3,
         2,
         QStringLiteral(
             "選択範囲の両端に数値が入力されていません。||№ 3 の貯水面積に数値を入力して下さい。")},
        {"level empty", Cells({10.0, std::nullopt, 12.0}), Cells({100.0, std::nullopt, 300.0}), 2,
         1,
         QStringLiteral(
             "貯水位データが入力されていません。||№ 2 データの貯水位に数値を入力して下さい。")},
        {"level going down", Cells({10.0, 9.0, 12.0}), Cells({100.0, std::nullopt, 300.0}), 2, 1,
         QStringLiteral(
             "貯水位が直前データより低くなっています。||№ 2 データ貯水位を修正して下さい。")},
        {"selection beyond the table", Cells({10.0}), Cells({100.0}), 3, 2,
         QStringLiteral(
             "選択範囲の両端に数値が入力されていません。||№ 3 の貯水面積に数値を入力して下さい。")},
    };
    for (const Row &r : rows) {
        // A selection past the end of a one-row table is refused as an empty end area at row 3.
        const HireiResult res = HireiKeisan(r.levels, r.areas, 1, 3);
        EXPECT_FALSE(res.ok) << r.name;
        EXPECT_EQ(res.row, r.row) << r.name;
        EXPECT_EQ(res.column, r.column) << r.name;
        EXPECT_EQ(res.message, r.message) << r.name;
    }
}
