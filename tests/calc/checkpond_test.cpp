// The pond-specification check: the fields that apply to a general pond and to a storage pipe,
// the outlet rule (a pump alone is an outlet), the spillway against sill and orifice tops, and
// the pump's start and stop rules.
#include "calcfixture.h"

#include "app/calc/checks.h"

#include <gtest/gtest.h>

using namespace ruziv;

namespace {

// One case for ExpectPond: the edit is applied to a fresh fixture, and the raw message is
// compared, not FailureMessage.
struct Row {
    const char *name;
    void (*edit)(CaseData &);
    int field;       // 0 = passes
    QString message; // "NmbRng" for a range failure
};

// Takes the fixture factory, so the same loop serves both the general pond and the storage pipe.
// Each row builds its case anew, so rows stay independent.
void ExpectPond(CaseData (*make)(), std::initializer_list<Row> rows)
{
    for (const Row &r : rows) {
        CaseData c = make();
        r.edit(c);
        const CheckResult f = CheckPondSpec(c);
        EXPECT_EQ(f.field, r.field) << r.name;
        EXPECT_EQ(f.message, r.message) << r.name;
    }
}

// The message a range failure carries. The rows compare against it because ExpectPond does not
// expand it into the entry box's text.
const QString Range = QStringLiteral("NmbRng");

} // namespace

// Orifice field numbers are a base plus the orifice index: sills from 36, widths from 46,
// rectangular heights from 51, C from 56 and k from 61. Orifice 2 with width 0 therefore fails at
// 47.
TEST(CheckPondSpec, GeneralPond)
{
    ExpectPond(
        test::GeneralPondCase,
        {
            {"the fixture", [](CaseData &) {}, 0, {}},
            {"ground sill below the shape", [](CaseData &c) { c.Pond.HGrd = 9.5; }, 25,
             QStringLiteral("グランド敷高が調整池形状の最低標高|10.000m未満になっています。")},
            {"ground sill out of range", [](CaseData &c) { c.Pond.HGrd = 10000; }, 25, Range},
            {"pipe fields do not apply",
             [](CaseData &c) {
                 // The pipe fields are out of range here but pass, because a general pond does not
                 // check them.
                 c.Pond.PipeD = 0;
                 c.Pond.OutPD = 0;
                 c.Pond.GL = -500;
             },
             0,
             {}},
            {"sill of orifice 1", [](CaseData &c) { c.Pond.Orifices[0].HOrf = -100; }, 36, Range},
            {"width of orifice 1", [](CaseData &c) { c.Pond.Orifices[0].Borf = 0; }, 46, Range},
            {"height of a rectangular orifice", [](CaseData &c) { c.Pond.Orifices[0].Dorf = 10; },
             51, Range},
            {"no height for a circular orifice",
             [](CaseData &c) {
                 // A circular orifice has no height to check, so Dorf 0 passes.
                 c.Pond.Orifices[0].KjOrf = OrificeKind::Circular;
                 c.Pond.Orifices[0].Dorf = 0;
             },
             0,
             {}},
            {"coefficient C", [](CaseData &c) { c.Pond.Orifices[0].ccc = 1.1; }, 56, Range},
            {"coefficient k", [](CaseData &c) { c.Pond.Orifices[0].kkk = 1.6; }, 61, Range},
            {"orifice 2 in use",
             [](CaseData &c) { c.Pond.Orifices[1] = {11, OrificeKind::Circular, 0, 0, 0.6, 1.8}; },
             47, Range},
            {"orifice 3 after a none is not used",
             [](CaseData &c) { c.Pond.Orifices[2] = {11, OrificeKind::Circular, 0, 0, 0.6, 1.8}; },
             0,
             {}},
            {"sills of all orifices before widths",
             [](CaseData &c) {
                 // Orifice 1 has a bad width and orifice 2 a bad sill, and field 37 fails. Every
                 // orifice's sill is checked before any width.
                 c.Pond.Orifices[0].Borf = 0;
                 c.Pond.Orifices[1] = {-200, OrificeKind::Circular, 0.3, 0, 0.6, 1.8};
             },
             37, Range},
            {"no orifice, spillway or pump",
             [](CaseData &c) {
                 // With no orifice, spillway or pump there is no outlet, and the check fails at
                 // the first orifice's kind (field 41).
                 c.Pond.Orifices[0].KjOrf = OrificeKind::Absent;
                 c.Pond.YosuFg = false;
             },
             41,
             QStringLiteral("余水吐、ポンプが無くてオリフィスを|［なし］とすることはできません。")},
            {"only a spillway",
             [](CaseData &c) { c.Pond.Orifices[0].KjOrf = OrificeKind::Absent; },
             0,
             {}},
            {"only a pump",
             [](CaseData &c) {
                 // The spillway is removed, so the pump with its discharge of 0.2 is the only
                 // outlet, and that is enough to pass.
                 c.Pond.Orifices[0].KjOrf = OrificeKind::Absent;
                 c.Pond.YosuFg = false;
                 c.Pond.PmpFg = true;
                 c.Pond.QPmp = 0.2;
             },
             0,
             {}},
        });
}

// The spillway crest is field 67, width 68 and coefficient 69.
TEST(CheckPondSpec, Spillway)
{
    ExpectPond(
        test::GeneralPondCase,
        {
            {"crest below the ground sill",
             [](CaseData &c) {
                 // The shape's lowest level is lowered to 9 so the ground sill of 9.5 passes its
                 // own check. The crest at 9 then fails for lying at or below the sill.
                 c.Pond.YosuHL = 9;
                 c.Pond.HGrd = 9.5;
                 c.Pond.Hskd[0] = Cell{9.0, {}};
             },
             67, QStringLiteral("余水吐敷高がグランド敷高|以下になっています。")},
            {"crest at the top of orifice 1", [](CaseData &c) { c.Pond.YosuHL = 10.5; }, 67,
             QStringLiteral("余水吐敷高がオリフィス頂部高以下|になっています。   HwL>10.500m")},
            {"crest just above the orifice top",
             [](CaseData &c) { c.Pond.YosuHL = 10.501; },
             0,
             {}},
            {"width", [](CaseData &c) { c.Pond.YosuB = 0; }, 68, Range},
            {"coefficient", [](CaseData &c) { c.Pond.YosuC = 2; }, 69, Range},
            {"no spillway: its fields do not apply",
             [](CaseData &c) {
                 // With the spillway off, its width of 0 is not checked.
                 c.Pond.YosuFg = false;
                 c.Pond.YosuB = 0;
             },
             0,
             {}},
        });
}

// Pump discharge is field 72's predecessor 71, start level 72 and stop level 73.
TEST(CheckPondSpec, PumpOfAGeneralPond)
{
    ExpectPond(test::GeneralPondCase,
               {
                   {"pump discharge blank",
                    [](CaseData &c) {
                        // A blank discharge fails with the range marker even though no other field
                        // is wrong.
                        c.Pond.PmpFg = true;
                        c.Blank.set(71, true);
                    },
                    71, Range},
                   {"start and stop blank: always running",
                    [](CaseData &c) {
                        // With both levels blank the case passes, but a stop level without a start
                        // level fails at 72.
                        c.Pond.PmpFg = true;
                        c.Pond.QPmp = 0.1;
                    },
                    0,
                    {}},
                   {"stop without start",
                    [](CaseData &c) {
                        c.Pond.PmpFg = true;
                        c.Pond.QPmp = 0.1;
                        c.Pond.PmpHe = 11;
                    },
                    72, QStringLiteral("ポンプ起動水位が|入力されていません。")},
                   {"stop at the start",
                    [](CaseData &c) {
                        c.Pond.PmpFg = true;
                        c.Pond.QPmp = 0.1;
                        // The stop level must lie below the start level, so equal levels fail at
                        // 73.
                        c.Pond.PmpHs = 11;
                        c.Pond.PmpHe = 11;
                    },
                    73, QStringLiteral("ポンプの停止水位は|起動水位未満として下さい。")},
                   {"stop below the orifice sill",
                    [](CaseData &c) {
                        // It must also not lie below the orifice sill of 10, so 9.9 fails.
                        c.Pond.PmpFg = true;
                        c.Pond.QPmp = 0.1;
                        c.Pond.PmpHs = 11;
                        c.Pond.PmpHe = 9.9;
                    },
                    73, QStringLiteral("ポンプの停止水位が|ｵﾘﾌｨｽ敷高未満となっています。")},
                   {"start at the spillway crest",
                    [](CaseData &c) {
                        // The start level must lie below the spillway crest of 13.5, so a start
                        // equal to the crest fails at 72. A start of 12 with a stop of 10.2
                        // passes.
                        c.Pond.PmpFg = true;
                        c.Pond.QPmp = 0.1;
                        c.Pond.PmpHs = 13.5;
                        c.Pond.PmpHe = 10.2;
                    },
                    72, QStringLiteral("ポンプの起動水位が|余水吐敷高以上となっています。")},
                   {"start and stop in order",
                    [](CaseData &c) {
                        c.Pond.PmpFg = true;
                        c.Pond.QPmp = 0.1;
                        c.Pond.PmpHs = 12;
                        c.Pond.PmpHe = 10.2;
                    },
                    0,
                    {}},
               });
}

// Storage-pipe fields: ground 26, diameter 27, length 28, pipe top 29, gradient 30, discharge pipe
// 32–35 and pump ratios 74–75.
TEST(CheckPondSpec, StoragePipe)
{
    ExpectPond(
        test::StoragePipeCase,
        {
            {"the fixture", [](CaseData &) {}, 0, {}},
            {"general-pond fields do not apply",
             [](CaseData &c) {
                 // The sill, orifice and spillway values would each fail for a pond, but a storage
                 // pipe ignores them.
                 c.Pond.HGrd = -500;
                 c.Pond.Orifices[0].KjOrf = OrificeKind::Absent;
                 c.Pond.YosuFg = true;
                 c.Pond.YosuB = 0;
             },
             0,
             {}},
            {"ground out of range",
             [](CaseData &c) {
                 // The pipe and discharge heights move down with GL, so only the ground level
                 // itself is out of range.
                 c.Pond.GL = -100;
                 c.Pond.PipeH = -110;
                 c.Pond.OutPH = -105;
             },
             26, Range},
            {"ground not checked with heights from GL",
             [](CaseData &c) {
                 // When heights are measured from the ground surface, GL is not range-checked.
                 c.Options.HKijun = HeightReference::GroundSurface;
                 c.Pond.GL = -100;
                 c.Pond.PipeH = -5;
                 c.Pond.OutPH = -2;
             },
             0,
             {}},
            {"diameter", [](CaseData &c) { c.Pond.PipeD = 0; }, 27, Range},
            {"length", [](CaseData &c) { c.Pond.PipeL = 10000; }, 28, Range},
            {"pipe top above the ground", [](CaseData &c) { c.Pond.PipeH = 9; }, 29,
             QStringLiteral("貯留管管頂が地表面を超えます。")},
            {"gradient", [](CaseData &c) { c.Pond.PipeI = 100; }, 30, Range},
            {"discharge pipe diameter", [](CaseData &c) { c.Pond.OutPD = 0; }, 32, Range},
            {"discharge pipe top above the ground", [](CaseData &c) { c.Pond.OutPH = 9.8; }, 33,
             QStringLiteral("排出管管頂が地表面を超えます。")},
            {"discharge pipe below the pipe top", [](CaseData &c) { c.Pond.OutPH = 6; }, 33,
             QStringLiteral("排出管は貯留管管頂(6.500m)|以上に設置して下さい。")},
            {"discharge pipe coefficient", [](CaseData &c) { c.Pond.OutPC = 0; }, 34, Range},
            {"discharge pipe weir coefficient", [](CaseData &c) { c.Pond.OutPK = 1.9; }, 35, Range},
            {"without discharge pipe its fields do not apply",
             [](CaseData &c) {
                 // The fixture's OutPFg of −1 gives the case a discharge pipe, while 0 gives none.
                 // Without it, a diameter of 0 is no longer checked.
                 c.Pond.OutPFg = 0;
                 c.Pond.OutPD = 0;
                 c.Pond.PipeH = 20;
             },
             0,
             {}},
            {"start ratio out of range", [](CaseData &c) { c.Pond.PmpQs = 101; }, 74, Range},
            {"stop without start",
             [](CaseData &c) {
                 // A blank start ratio fails at 74 with its own message, not with the range
                 // marker. A start of 101 % fails with the marker.
                 c.Pond.PmpQs = 0;
                 c.Blank.set(74, true);
             },
             74, QStringLiteral("ポンプ起動貯留率が|入力されていません。")},
            {"stop at the start", [](CaseData &c) { c.Pond.PmpQe = 50; }, 75,
             QStringLiteral("ポンプの停止貯留率は|起動貯留率未満として下さい。")},
        });
}
