// The initial-data check: catchment table cells, facility type, range failures with their range
// message, T as a whole multiple of tc, the step limits and the cut-off time.
#include "calcfixture.h"

#include "app/calc/checks.h"

#include <gtest/gtest.h>

using namespace ruziv;

namespace {

// Switches the fixture to the catchment table. Two of the four rows are filled (5 ha at 0.9 and 3
// ha at 0.5), and the rows past AreaCount hold empty Cells.
CaseData FourAreas()
{
    CaseData c = test::GeneralPondCase();
    c.Options.OneArea = false;
    c.Initial.AreaCount = 2;
    c.Initial.Areas = {Cell{5.0, {}}, Cell{3.0, {}}, Cell{}, Cell{}};
    c.Initial.FOuts = {Cell{0.9, {}}, Cell{0.5, {}}, Cell{}, Cell{}};
    return c;
}

} // namespace

// These cases must pass, because every other test changes one value in them and expects only that
// change to fail.
TEST(CheckInitialData, FixtureCasesPass)
{
    EXPECT_TRUE(CheckInitialData(test::GeneralPondCase()).passed());
    EXPECT_TRUE(CheckInitialData(test::StoragePipeCase()).passed());
    EXPECT_TRUE(CheckInitialData(FourAreas()).passed());
}

// Every table failure is reported at field 5 together with the failing row and column. Areas must
// lie within 0.001 to 999 and coefficients within 0.01 to 1.
TEST(CheckInitialData, CatchmentTableCells)
{
    struct Row {
        const char *name;
        int areaCount;
        int row;    // cell changed (1-based), 0 none
        int column; // 1 area, 2 coefficient
        Cell cell;
        int failRow, failColumn;
        QString message;
    };
    const Row rows[] = {
        {"no rows", 0, 0, 0, {}, 1, 1, QStringLiteral("数値が入力されていません。")},
        {"empty area", 2, 2, 1, Cell{}, 2, 1, QStringLiteral("数値が入力されていません。")},
        {"text in a coefficient", 2, 1, 2, Cell{std::nullopt, QStringLiteral("abc")}, 1, 2,
         QStringLiteral("数値が入力されていません。")},
        {"area too small", 2, 1, 1, Cell{0.0005, {}}, 1, 1,
         QStringLiteral("数値の許容範囲を外れています。| Ｈ ≧ 0.001")},
        {"area too large", 2, 2, 1, Cell{1000.0, {}}, 2, 1,
         QStringLiteral("許容範囲を外れています。| Ｈ ≦ 999")},
        {"coefficient too small", 2, 2, 2, Cell{0.0, {}}, 2, 2,
         QStringLiteral("数値の許容範囲を外れています。| Ｈ ≧ 0.01")},
        {"coefficient above 1", 2, 1, 2, Cell{1.5, {}}, 1, 2,
         QStringLiteral("許容範囲を外れています。| Ｈ ≦ 1")},
    };
    for (const Row &r : rows) {
        CaseData c = FourAreas();
        c.Initial.AreaCount = r.areaCount;
        // Row and column are 1-based: column 1 edits Areas and column 2 edits FOuts. Row 0 edits
        // nothing, so in "no rows" AreaCount 0 alone makes the check fail at row 1, column 1.
        if (r.row > 0)
            (r.column == 1 ? c.Initial.Areas : c.Initial.FOuts)[size_t(r.row - 1)] = r.cell;
        const CheckResult f = CheckInitialData(c);
        EXPECT_EQ(f.field, 5) << r.name;
        EXPECT_EQ(f.row, r.failRow) << r.name;
        EXPECT_EQ(f.column, r.failColumn) << r.name;
        EXPECT_EQ(f.message, r.message) << r.name;
    }
}

TEST(CheckInitialData, FacilityTypeAndRanges)
{
    CaseData c = test::GeneralPondCase();
    // An unselected facility type fails at field 4 with its own message, not with the range
    // marker.
    c.Initial.FcType = FacilityType::NotSelected;
    EXPECT_EQ(CheckInitialData(c).field, 4);
    EXPECT_EQ(CheckInitialData(c).message, QStringLiteral("施設種別が選択されていません。"));

    struct Row {
        const char *name;
        void (*edit)(CaseData &);
        int field;
        QString shown; // the entry box's own range message
    };
    // Every row fails with the range marker, and FailureMessage turns it into the entry box's text
    // with the bound. The digits vary by field, for example 999.000 for the area, 999.0000 for Qc
    // and 72 for T. A blank Qc goes through the same marker but shows the "enter a number" text.
    const Row rows[] = {
        {"area above 999", [](CaseData &k) { k.Initial.Area = 1200; }, 5,
         QStringLiteral("データが許容値を超えています。|v ≦ 999.000")},
        {"coefficient 0", [](CaseData &k) { k.Initial.FOut = 0; }, 6,
         QStringLiteral("データが許容値未満です。|v ≧ 0.01")},
        {"Qc blank", [](CaseData &k) { k.Blank.set(7, true); }, 7,
         QStringLiteral("数値を入力して下さい。")},
        {"Qc above 999", [](CaseData &k) { k.Initial.QHry = 1000; }, 7,
         QStringLiteral("データが許容値を超えています。|v ≦ 999.0000")},
        {"T of 73 h", [](CaseData &k) { k.Initial.QTim = 73; }, 8,
         QStringLiteral("データが許容値を超えています。|v ≦ 72")},
        {"tc of 0.5 min, one decimal",
         [](CaseData &k) {
             // With TcKeta = 1 the lower bound for tc is shown as 1.0, so the displayed decimals
             // follow this option.
             k.Initial.Qpch = 0.5;
             k.Options.TcKeta = 1;
         },
         9, QStringLiteral("データが許容値未満です。|v ≧ 1.0")},
        {"Et of 241 h", [](CaseData &k) { k.Initial.Etim = 241; }, 10,
         QStringLiteral("データが許容値を超えています。|v ≦ 240")},
    };
    for (const Row &r : rows) {
        // Reassigns the fixture, so one row's edit cannot leak into the next row.
        c = test::GeneralPondCase();
        r.edit(c);
        const CheckResult f = CheckInitialData(c);
        EXPECT_EQ(f.field, r.field) << r.name;
        EXPECT_EQ(f.message, QStringLiteral("NmbRng")) << r.name;
        ASSERT_TRUE(f.isRangeFailure()) << r.name;
        EXPECT_EQ(FailureMessage(f), r.shown) << r.name;
    }
}

// Qc is checked even when the facility is a storage pipe: a value of 0 fails at field 7.
TEST(CheckInitialData, QcIsCheckedForAStoragePipeToo)
{
    CaseData c = test::StoragePipeCase();
    c.Initial.QHry = 0;
    EXPECT_EQ(CheckInitialData(c).field, 7);
}

TEST(CheckInitialData, BlankCutOffAndReturnPeriodPass)
{
    CaseData c = test::GeneralPondCase();
    c.Initial.Etim = 0;
    c.Blank.set(10, true);
    // A blank cut-off time passes even though Etim is 0, and a return period of 500 is not
    // range-checked at all.
    c.Initial.Kkrt = 500; // not checked
    EXPECT_TRUE(CheckInitialData(c).passed());
}

TEST(CheckInitialData, DurationAgainstConcentrationTime)
{
    // The step count is T × 60 / tc, and it must be whole unless AjustT is set. For example, 180 /
    // 7 is not whole but 180 / 7.5 gives 24 steps. The values 420 / 1.12 and 540 / 2.16 pass as
    // 375 and 250 steps despite floating-point error. A formula storm allows at most 1500 steps
    // (25 h passes, 72 h fails), while direct input allows 600 (10 h passes, 11 h fails). AjustT
    // also lifts the step limit.
    struct Row {
        const char *name;
        int T;
        double tc;
        RainfallFormula Kkou;
        bool AjustT;
        QString message; // "" = passes
    };
    const Row rows[] = {
        {"3 h over 7 min is not whole", 3, 7, RainfallFormula::Talbot, false,
         QStringLiteral("降雨継続時間が流達時間の整数倍|になるようにして下さい。")},
        {"3 h over 7 min with automatic adjustment", 3, 7, RainfallFormula::Talbot, true, {}},
        {"3 h over 7.5 min is 24 steps", 3, 7.5, RainfallFormula::Talbot, false, {}},
        {"7 h over 1.12 min is 375 steps despite rounding",
         7,
         1.12,
         RainfallFormula::Talbot,
         false,
         {}},
        {"9 h over 2.16 min is 250 steps despite rounding",
         9,
         2.16,
         RainfallFormula::Talbot,
         false,
         {}},
        {"72 h over 1 min is 4320 steps", 72, 1, RainfallFormula::Talbot, false,
         QStringLiteral("降雨時間数が 1500を越えます。|Ｔ/ｔc= 4320")},
        {"25 h over 1 min is 1500 steps exactly", 25, 1, RainfallFormula::Talbot, false, {}},
        {"11 h over 1 min entered directly", 11, 1, RainfallFormula::DirectInput, false,
         QStringLiteral("直接入力する降雨データ数が 600を越えます。| Ｔ/ｔc= 660")},
        {"10 h over 1 min entered directly", 10, 1, RainfallFormula::DirectInput, false, {}},
        {"72 h over 1 min with automatic adjustment", 72, 1, RainfallFormula::Talbot, true, {}},
    };
    for (const Row &r : rows) {
        CaseData c = test::GeneralPondCase();
        c.Initial.QTim = r.T;
        c.Initial.Qpch = r.tc;
        // Blanks the cut-off time, so the fixture's 24 h cut-off cannot fail at field 10 when a
        // row sets T as high as 72 h.
        c.Initial.Etim = 0;
        c.Blank.set(10, true);
        c.Initial.Kkou = r.Kkou;
        c.Options.AjustT = r.AjustT;
        const CheckResult f = CheckInitialData(c);
        EXPECT_EQ(f.message, r.message) << r.name;
        EXPECT_EQ(f.field, r.message.isEmpty() ? 0 : 9) << r.name;
    }
}

// A cut-off equal to T passes. One hour less fails at field 10, and the message quotes T = 3 as
// the bound.
TEST(CheckInitialData, CutOffNotBeforeTheRainEnds)
{
    CaseData c = test::GeneralPondCase();
    c.Initial.QTim = 3;
    c.Initial.Etim = 3;
    EXPECT_TRUE(CheckInitialData(c).passed());
    c.Initial.Etim = 2;
    const CheckResult f = CheckInitialData(c);
    EXPECT_EQ(f.field, 10);
    EXPECT_EQ(f.message,
              QStringLiteral("終了時間を降雨継続時間以下に|することはできません。|Ｅt≧ 3"));
}
