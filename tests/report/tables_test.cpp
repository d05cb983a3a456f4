// Tables of the report pages: width and header lists, the frame and header rule, merged cells,
// hidden rules, and cells printed with the mark-up over the table.
#include "reportfixture.h"

#include "app/report/fonts.h"

namespace ruziv::report::test {

class Tables : public ReportTest {
protected:
    void SetUp() override
    {
        setup.decorations[0].position = 0;
        setup.decorations[1].position = 0;
        begin();
        pm.SkipLines(1); // below the page's top rule
    }
    std::vector<RectOp> rects() const
    {
        std::vector<RectOp> out;
        for (const PageOp &op : page().ops)
            if (const auto *r = std::get_if<RectOp>(&op))
                out.push_back(*r);
        return out;
    }
};

TEST_F(Tables, AreaTableFromWidthAndHeaderLists)
{
    const double top = st().y;
    SurfaceTable &t = pm.SnikPrint0(3, 4, QStringLiteral("600|1500|1200"),
                                    QStringLiteral("№|面積~(hr)|流出係数"));
    EXPECT_EQ(t.cols, 3);
    EXPECT_EQ(t.rows, 4);
    EXPECT_DOUBLE_EQ(t.width(), 3300.0);
    EXPECT_DOUBLE_EQ(t.indent, 2100.0);
    EXPECT_EQ(t.cell(0, 1)->text, QStringLiteral("面積\n(hr)"));
    EXPECT_EQ(*t.cell(0, 2)->background, QColor(224, 224, 224));
    EXPECT_DOUBLE_EQ(t.rowHeights[0], 310.0);
    EXPECT_DOUBLE_EQ(t.rowHeights[3], 280.0);
    t.setText(1, 0, QStringLiteral("1"));
    t.setText(1, 1, QStringLiteral("1.250  "));
    t.setAlign(1, 0, 3, 0, 7);
    t.setAlign(1, 1, 3, 2, 8);
    pm.FinishTable(1);
    const double left = st().marginLeft + 2100.0;
    EXPECT_DOUBLE_EQ(st().y, top + 310 + 3 * 280);
    // the frame of pen width 24 twips around the whole table
    const std::vector<RectOp> r = rects();
    const auto frame =
        std::find_if(r.begin(), r.end(), [](const RectOp &o) { return o.pen.width == 24.0; });
    ASSERT_NE(frame, r.end());
    EXPECT_EQ(frame->rect, QRectF(left, top, 3300, 310 + 3 * 280));
    // the hairline under the headers
    const std::vector<LineOp> l = lines();
    EXPECT_TRUE(std::any_of(l.begin(), l.end(), [&](const LineOp &o) {
        return o.from == QPointF(left, top + 290) && o.to == QPointF(left + 3300, top + 290);
    }));
    // a right-aligned number ends its cell's padding before the column's right edge, its row in
    // the middle
    const TextOp number = run(QStringLiteral("1.250  "));
    EXPECT_NEAR(number.origin.x() + number.width, left + 2100 - 60, 1e-6);
    EXPECT_NEAR(number.origin.y(), top + 310 + (280 - number.height) / 2, 1e-6);
    const TextOp no = run(QStringLiteral("1"));
    EXPECT_NEAR(no.origin.x() + no.width / 2, left + 300, 1e-6);
}

// Cell texts keep their padding from every rule: right-aligned times and numbers, a cell of
// several lines top- or bottom-aligned.
TEST_F(Tables, CellTextsKeepClearOfTheirRules)
{
    const double top = st().y;
    SurfaceTable &t = pm.SnikPrint0(3, 2, QStringLiteral("600|900|900"), QStringLiteral("a|b|c"));
    t.rowHeights[1] = 900;
    t.setAlign(1, 0, 1, 0, 8);
    t.setText(1, 0, QStringLiteral("1200"));
    t.setAlign(1, 1, 1, 1, 0);
    t.setText(1, 1, QStringLiteral("上\n中\n下"));
    t.setAlign(1, 2, 1, 2, 5);
    t.setText(1, 2, QStringLiteral("右下"));
    const double left = st().marginLeft + t.indent, rowTop = top + 310, rowBottom = rowTop + 900;
    pm.FinishTable(1);
    const TextOp time = run(QStringLiteral("1200"));
    EXPECT_LE(time.origin.x() + time.width, left + 600 - 40);
    EXPECT_GE(run(QStringLiteral("上")).origin.y(), rowTop + 30);
    const TextOp corner = run(QStringLiteral("右下"));
    EXPECT_LE(corner.origin.x() + corner.width, left + 2400 - 40);
    EXPECT_LE(corner.origin.y() + corner.height, rowBottom - 30);
}

// A table that begins a page (a stage table continued after a page break) starts below the
// page's top rule, not on it.
TEST_F(Tables, TableAtTheTopOfAPageStartsBelowItsTopRule)
{
    st().y = st().marginTop;
    pm.SnikPrint0(2, 2, QStringLiteral("600|900"), QStringLiteral("a|b"));
    pm.FinishTable(1);
    const std::vector<RectOp> r = rects();
    const auto frame =
        std::find_if(r.begin(), r.end(), [](const RectOp &o) { return o.pen.width == 24.0; });
    ASSERT_NE(frame, r.end());
    EXPECT_GE(frame->rect.top(), st().marginTop + 100);
}

TEST_F(Tables, TrailingZeroWidthColumnStaysEmpty)
{
    SurfaceTable &t = pm.SnikPrint0(3, 2, QStringLiteral("600|1500|0"), QStringLiteral("a|b|c"));
    EXPECT_DOUBLE_EQ(t.colWidths[2], 0.0);
    pm.FinishTable(1);
    for (const TextOp &r : runs())
        EXPECT_NE(r.text, QStringLiteral("c"));
}

TEST_F(Tables, OverlaysPrintMarkupInTheirCells)
{
    const double top = st().y;
    SurfaceTable &t =
        pm.SnikPrint0(3, 3, QStringLiteral("600|1500|1500"), QStringLiteral("|||"), 7);
    t.setAlign(1, 0, 2, 2, 8);
    t.setAlign(1, 1, 1, 1, 7);
    pm.AddCellOverlay(1, 1, QStringLiteral("(m\\U2%U)"));
    pm.AddCellOverlay(2, 2, QStringLiteral("(m\\U3%U)"));
    const double left = st().marginLeft + 700;
    const double w2 = pm.MeasureMarkup(QStringLiteral("(m\\U2%U)"));
    const double w3 = pm.MeasureMarkup(QStringLiteral("(m\\U3%U)"));
    const double th = surface.textHeight();
    pm.FinishTable(1);
    EXPECT_NEAR(run(QStringLiteral("(m")).origin.x(), left + 600 + (1500 - w2) / 2, 1e-6);
    EXPECT_NEAR(run(QStringLiteral("(m")).origin.y(), top + 310 + (280 - th) / 2, 1e-6);
    const std::vector<TextOp> all = runs();
    const auto last = std::find_if(all.rbegin(), all.rend(),
                                   [](const TextOp &o) { return o.text == QStringLiteral("(m"); });
    EXPECT_NEAR(last->origin.x(), left + 2100 + 1500 - 60 - w3, 1e-6);
    // the position after the table is where the table ended
    EXPECT_DOUBLE_EQ(st().y, top + 310 + 2 * 280);
    EXPECT_TRUE(pm.CellOverlays.empty());
}

TEST_F(Tables, MergedHeaderAndHiddenRulesLeaveNoLines)
{
    const double top = st().y;
    SurfaceTable &t =
        pm.SnikPrint0(3, 3, QStringLiteral("600|1000|1000"), QStringLiteral("調整池形状||"), 0);
    t.merge(0, 0, 1, 3);
    t.hideRuleAbove(2, 1, 2);
    pm.FinishTable(1);
    const double left = st().marginLeft;
    for (const LineOp &l : lines()) {
        // no column rule inside the merged header row
        if (l.from.x() == l.to.x() && l.from.x() > left && l.from.x() < left + 2600) {
            EXPECT_GE(l.from.y(), top + 310 - 1e-9);
        }
        // no rule above row 2 in columns 1 and 2
        if (l.from.y() == l.to.y() && l.from.y() == top + 310 + 280) {
            EXPECT_LE(l.to.x(), left + 600 + 1e-9);
        }
    }
    const TextOp title = run(QStringLiteral("調整池形状"));
    EXPECT_NEAR(title.origin.x() + title.width / 2, left + 1300, 1e-6);
}

TEST_F(Tables, RichHeaderSizesAndBadCellsAreSafe)
{
    SurfaceTable &t = pm.SnikPrint0(2, 2, QStringLiteral("600|3000"),
                                    QStringLiteral("№|{\\fs18流入時間{\\fs16 (分)}}"));
    EXPECT_EQ(t.cell(5, 5), nullptr);
    t.setText(-1, 0, QStringLiteral("x"));
    t.merge(1, 1, 9, 9);
    pm.AddCellOverlay(7, 7, QStringLiteral("x"));
    pm.FinishTable(1);
    EXPECT_DOUBLE_EQ(run(QStringLiteral("流入時間")).font.size, 9.0);
    EXPECT_DOUBLE_EQ(run(QStringLiteral("(分)")).font.size, 8.0);
}

} // namespace ruziv::report::test
