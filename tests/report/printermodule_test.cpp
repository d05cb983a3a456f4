// The page engine: report set-up, the logical line count with its page breaks, page numbers and
// the other decorations, index entries, skipped lines and the save/restore of the surface state.
#include "reportfixture.h"

#include "app/report/fonts.h"
#include "app/report/printershelt.h"

#include "general/etcetera.h"

#include <cmath>

namespace ruziv::report::test {

using Engine = ReportTest;

TEST_F(Engine, BeginReportSetsMarginsPitchAndLinesPerPage)
{
    setup.topMargin = 20;
    setup.bottomMargin = 15;
    setup.leftMargin = 25;
    begin();
    // The margins are given in millimetres and stored in twips. LinesPerPage is the printable
    // height between the top and bottom margins divided by the pitch, rounded down.
    EXPECT_FLOAT_EQ(float(st().marginLeft), kx::MmToTwip(25));
    EXPECT_FLOAT_EQ(float(pm.LeftMarginTwips), kx::MmToTwip(25));
    EXPECT_EQ(st().font.family, QStringLiteral("ＭＳ 明朝"));
    EXPECT_DOUBLE_EQ(pm.LinePitch, LineHeight(TextStyle{}));
    const double printable = A4HeightTwips - kx::MmToTwip(20) - kx::MmToTwip(15);
    EXPECT_EQ(pm.LinesPerPage, int(std::floor(printable / pm.LinePitch)));
    EXPECT_EQ(surface.pageCount(), 1);
    // A successful BeginReport sends no message to the sink.
    EXPECT_TRUE(sink.texts.isEmpty());
}

TEST_F(Engine, ReserveZeroOnAFreshPageLeavesNoBlankPage)
{
    begin();
    // Zero, or a tiny reserve, on a fresh page adds no page. The 0.001 still moves LineCounter off
    // zero, so the next zero reserve breaks to page 2 and resets the counter. A reserve of 999 on
    // that fresh page then stays on it, even though the block is longer than a page.
    pm.ReserveLines(0);
    pm.ReserveLines(0.001);
    EXPECT_EQ(surface.pageCount(), 1);
    pm.ReserveLines(0);
    EXPECT_EQ(surface.pageCount(), 2);
    EXPECT_FLOAT_EQ(pm.LineCounter, 0.0f);
    pm.ReserveLines(999);
    EXPECT_EQ(surface.pageCount(), 2);
}

TEST_F(Engine, ReserveKeepsABlockTogether)
{
    begin();
    const int n = pm.LinesPerPage;
    pm.ReserveLines(17.9);
    EXPECT_FLOAT_EQ(pm.LineCounter, 17.9f);
    pm.ReserveLines(n - 1 - 18); // ceil(17.9 + that) = n − 1 still fits
    EXPECT_EQ(surface.pageCount(), 1);
    // 17.9 + (n − 19) + 0.5 = n − 0.6 no longer fits. The whole block moves to page 2, and
    // LineCounter holds just its 0.5.
    pm.ReserveLines(0.5);
    EXPECT_EQ(surface.pageCount(), 2);
    EXPECT_FLOAT_EQ(pm.LineCounter, 0.5f);
    EXPECT_EQ(pm.PageCounter, 1);
    pm.ReserveLines(-3);
    EXPECT_FLOAT_EQ(pm.LineCounter, 3.0f);
    pm.ReserveLines(999);
    EXPECT_EQ(surface.pageCount(), 3);
    EXPECT_FLOAT_EQ(pm.LineCounter, 0.0f);
    // a new page starts at the top margin and the left margin of the report
    EXPECT_DOUBLE_EQ(st().y, st().marginTop);
    // A new page starts at the top margin and at the report's left margin.
    EXPECT_DOUBLE_EQ(st().x, pm.LeftMarginTwips);
}

TEST_F(Engine, PageNumbersFollowFormatAndStartNumber)
{
    const struct {
        const char *format;
        int start;
        const char *third;
    } rows[] = {
        {"P.#", 1, "P.3"}, {"P.#", 10, "P.12"},     {"- # -", 1, "- 3 -"},
        {"(#)", 1, "(3)"}, {"Page #", 1, "Page 3"}, {"#", 1, "3"},
    };
    // Each row begins the report again on the same surface. The count of 3 pages asserted per row
    // shows that the earlier pages are not kept.
    for (const auto &r : rows) {
        setup.pageNumberFormat = QString::fromUtf8(r.format);
        // The number replaces # and counts from startPageNumber. Third page with a start of 10:
        // 10, 11, 12 gives "P.12".
        setup.startPageNumber = r.start;
        setup.decorations[0] = PageDecoration{{}, 5, QStringLiteral("ＭＳ Ｐゴシック"), 11, true};
        setup.decorations[1].position = 0;
        begin();
        for (int p = 0; p < 2; ++p) {
            pm.ReserveLines(1);
            pm.ReserveLines(0);
        }
        ASSERT_EQ(surface.pageCount(), 3) << r.format;
        // With decoration 1 off and no body text, the first run of page 2 is its page number.
        const TextOp number = runs(2).front();
        EXPECT_EQ(number.text, QString::fromUtf8(r.third)) << r.format;
        EXPECT_TRUE(number.font.bold);
        // bottom centre, its top 2.5 mm below the printable area
        EXPECT_NEAR(number.origin.y(), A4HeightTwips - st().marginBottom + kx::MmToTwip(2.5), 1e-3);
        EXPECT_NEAR(number.origin.x() + number.width / 2,
                    (st().marginLeft + A4WidthTwips - st().marginRight) / 2, 1e-3);
    }
}

TEST_F(Engine, HeaderItemsSitAboveTheTopMargin)
{
    setup.caseTitle = QStringLiteral("第1調整池");
    setup.decorations[0].position = 0;
    setup.decorations[1] = PageDecoration{{}, 3, QStringLiteral("ＭＳ Ｐゴシック"), 8, false, true};
    setup.decorations[2] =
        PageDecoration{QStringLiteral("株式会社 見本"), 1, QStringLiteral("ＭＳ 明朝"), 10};
    begin();
    const TextOp title = run(QStringLiteral("第1調整池"));
    // The header line sits 200 twips plus 2 mm above the top margin, and the title's bottom rests
    // on it. At position 3 the title ends at the right margin; at position 1 the user text starts
    // at the left margin.
    const double line = st().marginTop - 200 - kx::MmToTwip(2);
    EXPECT_NEAR(title.origin.y() + title.height, line, 1e-3);
    EXPECT_NEAR(title.origin.x() + title.width, A4WidthTwips - st().marginRight, 1e-3);
    EXPECT_TRUE(title.font.italic);
    EXPECT_DOUBLE_EQ(run(QStringLiteral("株式会社 見本")).origin.x(), st().marginLeft);
}

TEST_F(Engine, BlankUserTextAndPositionZeroPrintNothing)
{
    setup.decorations[0].position = 0;
    setup.decorations[1].position = 0;
    // This font would abandon the report, as in UninstalledHeaderFontAbandonsTheReport below. The
    // test passes only because the blank text is checked first.
    setup.decorations[2] =
        PageDecoration{QStringLiteral("  "), 2, QStringLiteral("NoSuchFont"), 10};
    begin(); // the blank text turns the item off before its font is checked
    EXPECT_TRUE(runs().empty());
}

TEST_F(Engine, PositionOutsideTheRangeTakesTheDefault)
{
    setup.decorations[0].position = 9;
    setup.decorations[1].position = -1;
    begin();
    // An out-of-range position falls back to a per-item default: 5 for decoration 0, 3 for
    // decoration 1.
    EXPECT_EQ(pm.decorations[0].position, 5);
    EXPECT_EQ(pm.decorations[1].position, 3);
}

TEST_F(Engine, UninstalledHeaderFontAbandonsTheReport)
{
    setup.decorations[1] = PageDecoration{{}, 3, QStringLiteral("NoSuchFont"), 8};
    // A header font that is not installed stops BeginReport with one titled message and leaves no
    // document open.
    EXPECT_EQ(pm.BeginReport(surface, setup), ReportStart::FontUnavailable);
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_TRUE(
        sink.texts[0].startsWith(QStringLiteral("件名ﾍｯﾀﾞｰ/ﾌｯﾀｰで指定されているフォントは|")));
    EXPECT_EQ(sink.titles[0], QStringLiteral("ﾌｫﾝﾄｴﾗｰ"));
    EXPECT_FALSE(surface.inDocument());
}

TEST_F(Engine, PageBorderIsDrawnOnEveryPageWithTheBorderPen)
{
    setup.border = 3;
    begin();
    pm.ReserveLines(5);
    pm.ReserveLines(0);
    pm.EndReport();
    ASSERT_EQ(surface.pageCount(), 2);
    for (int p = 0; p < 2; ++p) {
        // The frame is the last operation on each page, so it is drawn over the page's content. It
        // starts at the report's left margin.
        const auto *frame = std::get_if<RectOp>(&page(p).ops.back());
        ASSERT_TRUE(frame) << p;
        EXPECT_DOUBLE_EQ(frame->pen.width, 30.0);
        EXPECT_DOUBLE_EQ(frame->rect.left(), pm.LeftMarginTwips);
    }
    EXPECT_EQ(pm.PageCounter, 2);
    // Border 3 gives a frame pen 30 wide. That pen stays in the surface state after EndReport.
    EXPECT_DOUBLE_EQ(st().pen.width, 30.0);
}

TEST_F(Engine, LinesAboveAndBelowBorder)
{
    setup.border = 2;
    begin();
    pm.EndReport();
    int lineCount = 0;
    for (const PageOp &op : page().ops)
        lineCount += std::holds_alternative<LineOp>(op);
    // With border 2 the single page carries exactly two line operations.
    EXPECT_EQ(lineCount, 2);
}

TEST_F(Engine, IndexEntriesRecordPageAndKey)
{
    begin();
    pm.AddIndexEntry(QStringLiteral("第1調整池"), 0, {}, true);
    pm.ReserveLines(3);
    pm.ReserveLines(0);
    pm.AddIndexEntry(QStringLiteral("貯留量グラフ"), 1, QStringLiteral("貯 留 量"));
    pm.AddIndexEntry(QStringLiteral("入力データ一覧"), 1);
    // An entry at level -1 is not recorded. The level-0 entry flagged true gets the key "$", and
    // an entry without a key takes its title as key.
    pm.AddIndexEntry(QStringLiteral("無視"), -1);
    const auto &index = surface.document().index;
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(index[0].key, QStringLiteral("$"));
    EXPECT_EQ(index[0].page, 0);
    EXPECT_EQ(index[1].key, QStringLiteral("貯 留 量"));
    // The page is the one current when the entry is added, here after the break to page 1.
    EXPECT_EQ(index[1].page, 1);
    EXPECT_EQ(index[2].key, QStringLiteral("入力データ一覧"));
}

TEST_F(Engine, SkipLinesMovesByWholeTwipsOrPrintsAnEmptyLine)
{
    begin();
    const double y0 = st().y;
    pm.SkipLines(0.5);
    // A fractional skip moves y by the pitch times the count, rounded to whole twips. A skip of 0
    // moves one full pitch, as an empty line would.
    EXPECT_DOUBLE_EQ(st().y, y0 + std::round(0.5 * pm.LinePitch));
    pm.SkipLines(0);
    EXPECT_DOUBLE_EQ(st().y, y0 + std::round(0.5 * pm.LinePitch) + pm.LinePitch);
}

TEST_F(Engine, TextPastTheBottomMarginContinuesOnANewPage)
{
    begin();
    for (int k = 0; k < pm.LinesPerPage + 3; ++k)
        pm.PrintMarkup(QStringLiteral("行 %1").arg(k));
    EXPECT_EQ(surface.pageCount(), 2);
    // Of n + 3 lines, line n is the first that does not fit, so it opens page 1 at the top margin.
    EXPECT_DOUBLE_EQ(run(QStringLiteral("行 %1").arg(pm.LinesPerPage), 1).origin.y(),
                     st().marginTop);
}

TEST_F(Engine, ShelterRestoresStateAndOptionallyThePosition)
{
    begin();
    PrinterSheltClass shelt;
    shelt.Operate(surface, PrinterSheltClass::Save);
    const SurfaceState before = st();
    st().font.size = 20;
    st().textColor = Qt::red;
    st().marginBottom = 0;
    st().y += 1000;
    // Restore with false brings back font, colour and margins but leaves y where it was. A later
    // Restore with true, from the same save, also puts y back.
    shelt.Operate(surface, PrinterSheltClass::Restore, false);
    EXPECT_DOUBLE_EQ(st().font.size, 10.0);
    EXPECT_EQ(st().textColor, QColor(Qt::black));
    EXPECT_DOUBLE_EQ(st().marginBottom, before.marginBottom);
    EXPECT_DOUBLE_EQ(st().y, before.y + 1000);
    shelt.Operate(surface, PrinterSheltClass::Restore, true);
    EXPECT_DOUBLE_EQ(st().y, before.y);
}

TEST(FontAndColourTables, FontNumbersAndUnknownColours)
{
    EXPECT_EQ(PrinterModule::FontOf(1), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(PrinterModule::FontOf(9), QStringLiteral("Kolvex Gothic"));
    // Font numbers below or above the table fall back to ＭＳ 明朝.
    EXPECT_EQ(PrinterModule::FontOf(-3), QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(PrinterModule::FontOf(12), QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(PrinterModule::ColorOf(32, true), QColor(Qt::black));
    EXPECT_EQ(PrinterModule::ColorOf(17, true), QColor(Qt::black));
    EXPECT_EQ(PrinterModule::ColorOf(8, false), QColor(64, 64, 64));
    EXPECT_EQ(PrinterModule::ColorOf(24, false), QColor(224, 224, 208));
    EXPECT_EQ(PrinterModule::ColorOf(16, false), QColor(128, 128, 128));
    EXPECT_EQ(PrinterModule::ColorOf(81, true), QColor(112, 64, 0));
}

} // namespace ruziv::report::test
