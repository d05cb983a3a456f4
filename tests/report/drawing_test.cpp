// The drawing layer in millimetres: origin, pen moves, paths, pens and fills, labels anchored at a
// point of their box, and the return to the text below a graph.
#include "reportfixture.h"

#include "app/report/drawing.h"
#include "app/report/fonts.h"

#include "general/etcetera.h"

namespace ruziv::report::test {

// Both decorations are set to position 0 before begin(), and draw works on the fixture's page
// model pm.
class Drawing : public ReportTest {
protected:
    DrawingLayer draw{pm};
    void SetUp() override
    {
        setup.decorations[0].position = 0;
        setup.decorations[1].position = 0;
        begin();
    }
    // Converts a millimetre offset to twips, the unit of the page model, so points can be compared
    // with DrawOrigin plus an offset.
    static QPointF Mm(double x, double y) { return QPointF(kx::MmToTwip(x), kx::MmToTwip(y)); }
};

TEST_F(Drawing, OriginIsTwentyMillimetresRightOfTheMarginBelowTheLine)
{
    const double y0 = st().y;
    // SetDrawOrigin(20, 5, 1) places the origin 20 mm right of the left margin and 5 mm below the
    // current line, and sets the bottom margin to zero, as the next checks show.
    draw.SetDrawOrigin(20, 5, 1);
    EXPECT_EQ(draw.DrawOrigin, QPointF(st().marginLeft, y0) + Mm(20, 5));
    EXPECT_DOUBLE_EQ(st().marginBottom, 0.0);
    // Mode 1 moves the pen without drawing, 2 draws to an absolute point, and -2 draws relative to
    // the pen, so (100,30) plus (-10,-5) ends at (90,25).
    draw.PlotTo(0, 30, 1);
    draw.PlotTo(100, 30, 2);
    draw.PlotTo(-10, -5, -2);
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(lines()[0].from, draw.DrawOrigin + Mm(0, 30));
    EXPECT_EQ(lines()[0].to, draw.DrawOrigin + Mm(100, 30));
    EXPECT_EQ(lines()[1].to, draw.DrawOrigin + Mm(90, 25));
    draw.PlotTo(5, 5, 7); // other modes leave the pen
    EXPECT_DOUBLE_EQ(draw.PenX, 90.0);
    // MoveToMm returns to the text: the bottom margin comes back from setup, and the text position
    // goes to the left margin 60 mm below the origin.
    draw.MoveToMm(0, 60);
    EXPECT_DOUBLE_EQ(st().marginBottom, kx::MmToTwip(setup.bottomMargin));
    EXPECT_NEAR(st().y, draw.DrawOrigin.y() + kx::MmToTwip(60), 1e-3);
    EXPECT_DOUBLE_EQ(st().x, st().marginLeft);
}

TEST_F(Drawing, PathsAbsoluteAndCumulative)
{
    draw.SetDrawOrigin(0, 0, 3);
    // After the first path the pen is at x 20; -999 as the first x makes the second path
    // cumulative, adding 10 and 10 to reach x 40, with y ending at 10.
    draw.DrawPath({0, 10, 20}, {0, 5, 0}, 3, 11, 1);
    draw.DrawPath({-999, 10, 10}, {0, 0, 10}, 3, 1, 4);
    const auto *first = std::get_if<PathOp>(&page().ops[page().ops.size() - 2]);
    const auto *second = std::get_if<PathOp>(&page().ops.back());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->pen.color, QColor(0, 0, 255));
    EXPECT_EQ(second->points.back(), draw.DrawOrigin + Mm(40, 10));
    EXPECT_EQ(second->pen.color, QColor(255, 0, 0));
    EXPECT_DOUBLE_EQ(draw.PenX, 40.0);
    // These codes close the path and fill it grey; PenX follows the last point, x 0.
    draw.DrawPath({0, 10, 0}, {0, 0, 10}, 3, 12, 15);
    const auto *polygon = std::get_if<PathOp>(&page().ops.back());
    EXPECT_TRUE(polygon->closed);
    EXPECT_EQ(polygon->brush.color, QColor(192, 192, 192));
    EXPECT_DOUBLE_EQ(draw.PenX, 0.0);
    // Empty coordinate lists must draw nothing and must not fail.
    draw.DrawPath({}, {}, 5, 1, 1); // nothing to draw
}

TEST_F(Drawing, PenWidthsStylesAndFills)
{
    // Pen width 3 becomes 18 twips while width 1 becomes 0; -999 as the style at the next call
    // keeps the dash style set here.
    draw.SetPen(3, 1, 12);
    EXPECT_DOUBLE_EQ(st().pen.width, 18.0);
    EXPECT_EQ(st().pen.style, PenStyle::Dash);
    EXPECT_EQ(st().pen.color, QColor(128, 0, 0));
    draw.SetPen(1, -999, 32);
    EXPECT_DOUBLE_EQ(st().pen.width, 0.0);
    EXPECT_EQ(st().pen.style, PenStyle::Dash);
    EXPECT_EQ(st().pen.color, QColor(Qt::black));
    const struct {
        int code;
        PenStyle style;
    } styles[] = {{3, PenStyle::DashDot},
                  {4, PenStyle::DashDotDot},
                  {6, PenStyle::Dot},
                  {7, PenStyle::Invisible},
                  {0, PenStyle::Solid}};
    // Style codes 3, 4, 6, 7 and 0 map to the listed pen styles.
    for (const auto &s : styles) {
        draw.SetPen(0, s.code, 1);
        EXPECT_EQ(st().pen.style, s.style) << s.code;
    }
    // Fill code -7 gives a downward diagonal hatch, and with these arguments the outline pen turns
    // invisible.
    draw.SetFill(-7, false, 0, 15);
    EXPECT_EQ(st().brush.style, FillStyle::DiagonalDown);
    EXPECT_EQ(st().pen.style, PenStyle::Invisible);
    draw.SetFill(1, true, 4, 1);
    EXPECT_EQ(st().brush.style, FillStyle::Solid);
    EXPECT_EQ(st().pen.color, QColor(255, 0, 0));
}

TEST_F(Drawing, LabelsAnchorAtTheChosenPointOfTheirBox)
{
    draw.SetDrawOrigin(20, 5, 1);
    // The line height and advance of the label font at size 8 give the expected offsets of the
    // anchored box.
    const double h = LineHeight(TextStyle{QStringLiteral("ＭＳ 明朝"), 8});
    const double w = TextAdvance(TextStyle{QStringLiteral("ＭＳ 明朝"), 8}, QStringLiteral("1.0"));
    // Anchoring at the right middle puts the text one width to the left of the point and half a
    // line above it.
    draw.DrawLabel(-1, 30, QStringLiteral("1.0"), 70, 8); // right-middle
    const TextOp label = run(QStringLiteral("1.0"));
    const QPointF at = draw.DrawOrigin + Mm(-1, 30);
    EXPECT_NEAR(label.origin.x(), at.x() - w, 1e-6);
    EXPECT_NEAR(label.origin.y(), at.y() - h / 2, 1e-6);
    EXPECT_DOUBLE_EQ(label.font.size, 8.0);
    EXPECT_DOUBLE_EQ(st().font.size, 10.0); // the label leaves the state as it was
    // Anchored at left-bottom and turned 90°, the angle is stored as 900, in tenths of a degree,
    // with a bold blue font.
    draw.DrawLabel(0, 0, QStringLiteral("縦"), 1, 0, true, 1, true); // left-bottom, 90°
    const TextOp up = run(QStringLiteral("縦"));
    EXPECT_EQ(up.angle, 900);
    EXPECT_TRUE(up.font.bold);
    EXPECT_EQ(up.color, QColor(0, 0, 255));
    // turned 90°: the bottom of the box lies to the right of the top-left corner
    EXPECT_NEAR(up.origin.x(), draw.DrawOrigin.x() - up.height, 1e-6);
    EXPECT_NEAR(up.origin.y(), draw.DrawOrigin.y(), 1e-6);
    // A closed path filled white has been put on the page along with the labels.
    EXPECT_TRUE(std::any_of(page().ops.begin(), page().ops.end(), [](const PageOp &op) {
        const auto *p = std::get_if<PathOp>(&op);
        return p && p->closed && p->brush.color == QColor(Qt::white);
    }));
}

TEST_F(Drawing, ArrowsCirclesArcsAndSymbols)
{
    draw.SetDrawOrigin(0, 0, 3);
    // Ops are counted from here on, so only those added by this test are checked.
    const size_t before = page().ops.size();
    draw.DrawCircle(10, 10, 1);
    draw.PlotTo(50, 50, 1);
    // -999 as the centre x takes the pen's x, 50 after PlotTo, so the arc is centred at (50, 0)
    // and spans 270 degrees.
    draw.DrawArc(-999, 0, 5, 0, 270, false);
    draw.DrawArrow(0, 0, 20, 0, 3, false, 2, 1);
    draw.DrawArrowHead(30, 0, 3, 10, 90, 4);
    draw.DrawSymbol(40, 40, {0, 4, 4}, {0, 0, 4}, {1, 2, 3}, 30, 1);
    draw.DrawBox(0, 0, 10, 10, 4);
    // The circle is the first op and is filled; PlotTo in mode 1 adds no op, so the arc comes
    // right after it.
    const auto *dot = std::get_if<ArcOp>(&page().ops[before]);
    ASSERT_TRUE(dot);
    EXPECT_TRUE(dot->filled);
    const auto *arc = std::get_if<ArcOp>(&page().ops[before + 1]);
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->box.center(), draw.DrawOrigin + Mm(50, 0));
    EXPECT_DOUBLE_EQ(arc->spanDeg, 270.0);
    int polygons = 0;
    for (size_t k = before; k < page().ops.size(); ++k)
        if (const auto *p = std::get_if<PathOp>(&page().ops[k]))
            polygons += p->closed;
    EXPECT_EQ(polygons, 3); // two heads of the arrow and the lone head
    // DrawBox adds the last op, a rectangle with a red pen.
    const auto *box = std::get_if<RectOp>(&page().ops.back());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->pen.color, QColor(255, 0, 0));
}

} // namespace ruziv::report::test
