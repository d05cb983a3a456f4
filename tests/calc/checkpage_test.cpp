// The page-setup check: margins and first page number in their bounds, position, font and size
// of the three printed items, and the page-number format.
#include "app/calc/checks.h"

#include <gtest/gtest.h>

using namespace ruziv;

namespace {

// Font predicate passed to CheckPageSetup: only these two names count as installed, so "Nowhere
// Sans" and "Arial" fail as not found, while an empty name fails as not given.
bool Installed(const QString &font)
{
    return font == QStringLiteral("ＭＳ Ｐゴシック") || font == QStringLiteral("ＭＳ 明朝");
}

} // namespace

// The fields are checked in order: margins 17–20, then the page number's position, font and size
// (21–23), first page 27, title 28–30 and user text 35–36. The font sizes 7, 18 and 20 are
// rejected with the "not selected" text, the same text used for an invalid position.
TEST(CheckPageSetup, FieldsInOrder)
{
    struct Row {
        const char *name;
        void (*edit)(CaseOptions &);
        int field;
        QString message; // the shown text: the entry box's for a range failure
    };
    const Row rows[] = {
        {"the defaults", [](CaseOptions &) {}, 0, {}},
        {"top margin of 4 mm", [](CaseOptions &o) { o.PRTopMgn = 4; }, 17,
         QStringLiteral("データが許容値未満です。|v ≧ 5")},
        {"bottom margin of 21 mm", [](CaseOptions &o) { o.PRBtmMgn = 21; }, 18,
         QStringLiteral("データが許容値を超えています。|v ≦ 20")},
        {"left margin", [](CaseOptions &o) { o.PRLftMgn = 31; }, 19,
         QStringLiteral("データが許容値を超えています。|v ≦ 30")},
        {"right margin", [](CaseOptions &o) { o.PRRgtMgn = 2; }, 20,
         QStringLiteral("データが許容値未満です。|v ≧ 3")},
        {"page-number position", [](CaseOptions &o) { o.PNLocate = 7; }, 21,
         QStringLiteral("種別が選択されていません。")},
        {"page-number font empty", [](CaseOptions &o) { o.PNFontName.clear(); }, 22,
         QStringLiteral("フォントが指定されていません。")},
        {"page-number font not installed",
         [](CaseOptions &o) { o.PNFontName = QStringLiteral("Nowhere Sans"); }, 22,
         QStringLiteral("指定されたフォントが見つかりません。")},
        {"page-number size 18", [](CaseOptions &o) { o.PNFontSize = 18; }, 23,
         QStringLiteral("種別が選択されていません。")},
        {"page-number format P.#",
         [](CaseOptions &o) { o.PNFormat = QStringLiteral("P.#"); },
         0,
         {}},
        {"first page number 0", [](CaseOptions &o) { o.PNStartNumb = 0; }, 27,
         QStringLiteral("データが許容値未満です。|v ≧ 1")},
        {"title position", [](CaseOptions &o) { o.HFLocate = -1; }, 28,
         QStringLiteral("種別が選択されていません。")},
        {"title font", [](CaseOptions &o) { o.HFFontName = QStringLiteral("Arial"); }, 29,
         QStringLiteral("指定されたフォントが見つかりません。")},
        {"title size", [](CaseOptions &o) { o.HFFontSize = 7; }, 30,
         QStringLiteral("種別が選択されていません。")},
        {"user-text font", [](CaseOptions &o) { o.USFontName.clear(); }, 35,
         QStringLiteral("フォントが指定されていません。")},
        {"user-text size", [](CaseOptions &o) { o.USFontSize = 20; }, 36,
         QStringLiteral("種別が選択されていません。")},
        {"margins first",
         [](CaseOptions &o) {
             // Two faults are set, and the right margin at field 20 is reported rather than the
             // font at field 22: the check stops at the first failing field in order. This row
             // also shows the right margin's upper bound of 20.
             o.PRRgtMgn = 50;
             o.PNFontName.clear();
         },
         20, QStringLiteral("データが許容値を超えています。|v ≦ 20")},
    };
    for (const Row &r : rows) {
        // Default-constructed options are the valid baseline that the first row expects to pass.
        CaseOptions o;
        r.edit(o);
        const CheckResult f = CheckPageSetup(o, Installed);
        EXPECT_EQ(f.field, r.field) << r.name;
        // The shown text is compared, so a range failure is expected as the entry box's message
        // with its bound.
        EXPECT_EQ(FailureMessage(f), r.message) << r.name;
    }
}
