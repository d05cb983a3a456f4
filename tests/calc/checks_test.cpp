// The order of the checks before a calculation, the force of Shift+Ctrl, the seams for the input
// windows, the options check and the range messages of the entry boxes.
#include "calcfixture.h"

#include "app/calc/checks.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ruziv;

namespace {

// Counts the calls the check makes on the input windows and keeps the group of the last failure
// shown, so a test can tell whether edits were applied and whether a window would open.
struct RecordingWindows : CheckWindows {
    // Returned by applyPendingEdits; setting it false makes the check stop before any validation,
    // as CancelledPendingEditsStopBeforeTheChecks shows.
    bool apply = true;
    int asked = 0, shown = 0;
    // Stays None when no failure is shown, which lets the passing row of the ordering test compare
    // it with its expected group too.
    CheckGroup group = CheckGroup::None;
    bool applyPendingEdits() override
    {
        ++asked;
        return apply;
    }
    void showFailure(CheckGroup g, const CheckResult &) override
    {
        ++shown;
        group = g;
    }
};

} // namespace

// Each row breaks the fixture case in several groups at once, and the outcome must name only the
// earliest of them in the order initial data, rainfall, pond specification, pond shape, options.
TEST(CheckBeforeCalculation, FirstFailureInGroupOrder)
{
    struct Row {
        const char *name;
        void (*edit)(CaseData &);
        CheckGroup group;
        // The field the failure points at; 0 means nothing failed, and the loop derives both
        // goAhead and the number of windows shown from it.
        int field;
    };
    const Row rows[] = {
        {"all pass", [](CaseData &) {}, CheckGroup::None, 0},
        {"initial data before everything",
         [](CaseData &c) {
             // QTim = 0 breaks the initial data, KesA = 0 is the rainfall break of the next row,
             // and the options break comes last, so only the initial-data failure may be reported.
             c.Initial.QTim = 0;
             c.Initial.KesA = 0;
             c.Options.HKijun = HeightReference::UserText;
         },
         CheckGroup::InitialData, 8},
        {"rainfall before the pond",
         [](CaseData &c) {
             c.Initial.KesA = 0;
             // The pond break must stay hidden behind the rainfall one.
             c.Pond.HGrd = -500;
         },
         CheckGroup::Rainfall, 13},
        {"pond specification before its shape",
         [](CaseData &c) {
             // A one-row shape table fails the shape check, so a zero YosuB has to win as the
             // earlier group.
             c.Pond.YosuB = 0;
             // Both columns are resized together so the table keeps one row in each.
             c.Pond.Hskd.resize(1);
             c.Pond.Askd.resize(1);
         },
         CheckGroup::PondSpec, 68},
        {"pond shape before the options",
         [](CaseData &c) {
             c.Pond.Hskd.resize(1);
             c.Pond.Askd.resize(1);
             c.Options.HKijun = HeightReference::UserText;
         },
         CheckGroup::PondShape, 79},
        {"options last", [](CaseData &c) { c.Options.HKijun = HeightReference::UserText; },
         CheckGroup::Options, 2},
    };
    // A fresh fixture case for every row keeps the edits of one row from leaking into the next.
    for (const Row &r : rows) {
        CaseData c = test::GeneralPondCase();
        r.edit(c);
        RecordingWindows w;
        // Without Shift+Ctrl and with windows given, a failure opens exactly one window and the
        // passing case opens none.
        const CheckOutcome o = CheckBeforeCalculation(c, {}, false, &w);
        EXPECT_EQ(o.group, r.group) << r.name;
        EXPECT_EQ(o.failure.field, r.field) << r.name;
        EXPECT_EQ(o.goAhead, r.field == 0) << r.name;
        EXPECT_EQ(w.shown, r.field == 0 ? 0 : 1) << r.name;
        EXPECT_EQ(w.group, r.group) << r.name;
    }
}

TEST(CheckBeforeCalculation, ShiftCtrlCalculatesAFailingCase)
{
    CaseData c = test::GeneralPondCase();
    c.Initial.Qpch = 7; // 2 h over 7 min is not whole
    RecordingWindows w;
    // Forcing with true lets the failing case go ahead, yet the failure still comes back in the
    // outcome.
    const CheckOutcome o = CheckBeforeCalculation(c, {}, true, &w);
    EXPECT_TRUE(o.goAhead);
    EXPECT_EQ(o.failure.field, 9); // still reported
    EXPECT_EQ(w.shown, 0);         // but no window is opened
    // The same case called without windows and without force stops, so only the flag let it
    // through above.
    EXPECT_FALSE(CheckBeforeCalculation(c, {}, false).goAhead);
}

// A refused pending edit stops the calculation even when forced: the windows are asked once and no
// check runs, so nothing is shown.
TEST(CheckBeforeCalculation, CancelledPendingEditsStopBeforeTheChecks)
{
    RecordingWindows w;
    w.apply = false;
    const CheckOutcome o = CheckBeforeCalculation(test::GeneralPondCase(), {}, true, &w);
    EXPECT_FALSE(o.goAhead);
    EXPECT_EQ(w.asked, 1);
    EXPECT_EQ(w.shown, 0);
}

TEST(CheckOptions, UserHeightReferenceNeedsItsText)
{
    CaseData c = test::GeneralPondCase();
    c.Options.HKijun = HeightReference::UserText;
    // With the user reference chosen and HkMoj empty the options check fails at field 2 with its
    // own message.
    EXPECT_EQ(CheckOptions(c).field, 2);
    EXPECT_EQ(CheckOptions(c).message, QStringLiteral("文字が入力されていません。"));
    c.Options.HkMoj = QStringLiteral("A.P.");
    EXPECT_TRUE(CheckOptions(c).passed());
    // Any other reference passes with an empty text; the text is needed only for the user
    // reference.
    c.Options.HKijun = HeightReference::TP;
    c.Options.HkMoj.clear();
    EXPECT_TRUE(CheckOptions(c).passed());
}

// Each row breaks one entry box; a range failure carries the marker NmbRng as its message, and
// FailureMessage expands it into the limit written with that box's decimals, e.g. 0.0001,
// 9999.000, -99.0, 1.00 or 100.
TEST(FailureMessage, EntryBoxRangeTextsInTheFieldsFormat)
{
    struct Row {
        const char *name;
        // Pipe and pump fields need the storage-pipe fixture, so each row picks its own case.
        CaseData (*make)();
        void (*edit)(CaseData &);
        QString text;
    };
    const Row rows[] = {
        {"Qc below its minimum", test::GeneralPondCase, [](CaseData &c) { c.Initial.QHry = 0; },
         QStringLiteral("データが許容値未満です。|v ≧ 0.0001")},
        {"ground sill above its maximum", test::GeneralPondCase,
         [](CaseData &c) { c.Pond.HGrd = 10000; },
         QStringLiteral("データが許容値を超えています。|v ≦ 9999.000")},
        {"pipe gradient below its minimum", test::StoragePipeCase,
         [](CaseData &c) { c.Pond.PipeI = -100; },
         QStringLiteral("データが許容値未満です。|v ≧ -99.0")},
        {"orifice coefficient above 1", test::GeneralPondCase,
         [](CaseData &c) { c.Pond.Orifices[0].ccc = 2; },
         QStringLiteral("データが許容値を超えています。|v ≦ 1.00")},
        {"pump start ratio above 100 %", test::StoragePipeCase,
         [](CaseData &c) { c.Pond.PmpQs = 120; },
         QStringLiteral("データが許容値を超えています。|v ≦ 100")},
        {"pump discharge blank", test::StoragePipeCase, [](CaseData &c) { c.Blank.set(71, true); },
         QStringLiteral("数値を入力して下さい。")},
        {"not a range failure", test::GeneralPondCase,
         [](CaseData &c) { c.Initial.FcType = FacilityType{3}; },
         QStringLiteral("施設種別が選択されていません。")},
    };
    for (const Row &r : rows) {
        CaseData c = r.make();
        r.edit(c);
        const CheckResult f = CheckBeforeCalculation(c, {}, false).failure;
        EXPECT_EQ(FailureMessage(f), r.text) << r.name;
        // isRangeFailure must hold exactly when the message is the marker, never for the blank or
        // the plain failure rows.
        EXPECT_EQ(f.isRangeFailure(), f.message == QStringLiteral("NmbRng")) << r.name;
    }
}

// Zero, huge, infinite, NaN and tiny values must each end in a refusal with a message, never in a
// calculation going ahead.
TEST(CheckBeforeCalculation, ExtremeValuesEndInAMessage)
{
    const double extremes[] = {0,
                               -1e300,
                               1e300,
                               std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               1e-300};
    for (double v : extremes) {
        for (FacilityType kind : {FacilityType::GeneralPond, FacilityType::StoragePipe}) {
            CaseData c = kind == FacilityType::GeneralPond ? test::GeneralPondCase()
                                                           : test::StoragePipeCase();
            c.Initial.Qpch = v;
            // Every one of these values is refused at field 9, whichever fixture is used.
            EXPECT_EQ(CheckBeforeCalculation(c, {}, false).failure.field, 9) << v;
            // the rainfall window runs its check on its own: no storm to compare with
            c.Initial.Kkou = RainfallFormula::DirectInput;
            // Twelve entered intensities cannot match a step of such a length, so the rainfall
            // check alone fails at field 18.
            c.Initial.Ame.assign(12, 10.0);
            EXPECT_EQ(CheckRainfall(c, {}).field, 18) << v;
            // A fresh case, so the broken Qpch no longer hides the pond breaks below.
            c = kind == FacilityType::GeneralPond ? test::GeneralPondCase()
                                                  : test::StoragePipeCase();
            // Several pond fields take the value at once; whichever fails first, the outcome must
            // still stop with a readable message.
            c.Pond.HGrd = c.Pond.PipeD = c.Pond.YosuHL = c.Pond.OutPH = v;
            c.Pond.Orifices[0].HOrf = c.Pond.Orifices[0].Dorf = v;
            c.Pond.Hskd[1] = Cell{v, {}};
            const CheckOutcome o = CheckBeforeCalculation(c, {}, false);
            EXPECT_FALSE(o.goAhead) << v;
            EXPECT_FALSE(FailureMessage(o.failure).isEmpty()) << v;
        }
    }
}
