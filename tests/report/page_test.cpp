// The page model: text search over the runs of a page as they read, and the painter that puts the
// operations on a device.
#include "reportfixture.h"

#include "app/report/painter.h"

#include <QImage>
#include <QPainter>

namespace ruziv::report::test {

// SetUp gives decorations 0 and 1 position 0, which turns them off, so runs().front() in the
// painter test is the run the test printed itself rather than a page number or header.
class PageModel : public ReportTest {
protected:
    void SetUp() override
    {
        setup.decorations[0].position = 0;
        setup.decorations[1].position = 0;
        begin();
    }
};

TEST_F(PageModel, SearchFindsHeadingsOnTheirPagesAcrossRuns)
{
    pm.PrintMarkup(QStringLiteral("\\F1\\C19 \\L●%L \\Z14入力データ一覧%Z%C%F"));
    // Reserving one line and then zero lines forces a page break, because a zero reserve breaks
    // only a page that already holds lines. The second heading therefore starts page 1.
    pm.ReserveLines(1);
    pm.ReserveLines(0);
    pm.PrintMarkup(QStringLiteral("\\F1\\C19 \\L●%L \\Z14貯 留 量%Z%C%F"));
    pm.PrintMarkup(QStringLiteral("最大流入量 1.2345 m\\U3%U/s"));
    const ReportDocument &doc = surface.document();
    const auto hit = doc.findText(QStringLiteral("貯 留 量"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->page, 1);
    // The heading is the first run on its page, so its top is the top margin.
    EXPECT_DOUBLE_EQ(hit->rect.top(), st().marginTop);
    // a line reads across its superscript
    const auto unit = doc.findText(QStringLiteral("m3/s"));
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->page, 1);
    EXPECT_TRUE(doc.pageContains(0, QStringLiteral("入力データ一覧")));
    EXPECT_FALSE(doc.pageContains(1, QStringLiteral("入力データ一覧")));
    // A search given page 1 does not find the heading of page 0. An empty query and a page past
    // the end also give no hit.
    EXPECT_FALSE(doc.findText(QStringLiteral("入力データ一覧"), 1));
    EXPECT_FALSE(doc.findText(QString()));
    EXPECT_FALSE(doc.pageContains(7, QStringLiteral("x")));
}

TEST_F(PageModel, PainterInksTextAndFiguresWhereTheModelPutsThem)
{
    pm.PrintMarkup(QStringLiteral("\\Z20■■■■%Z"));
    surface.addOp(
        RectOp{QRectF(6000, 8000, 1440, 1440), PenSpec{}, BrushSpec{FillStyle::Solid, Qt::red}});
    // 1 pixel = 20 twips
    const double scale = 1.0 / 20.0;
    // The +1 keeps the last row and column of twips inside the image after int() truncates.
    QImage image(int(A4WidthTwips * scale) + 1, int(A4HeightTwips * scale) + 1,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page(), scale);
    painter.end();
    const TextOp squares = runs().front();
    // This point lies 100 twips into the first run and half its height down, so it falls on the
    // ink of the first square.
    const QPoint inText((squares.origin.x() + 100) * scale,
                        (squares.origin.y() + squares.height / 2) * scale);
    EXPECT_LT(qGray(image.pixel(inText)), 128);
    // 6720 and 8720 are 6000 + 720 and 8000 + 720, the centre of the 1440-twip box. At scale 1/20
    // that is pixel (336, 436), inside the solid red fill.
    EXPECT_EQ(image.pixel(QPoint(int(6720 * scale), int(8720 * scale))), qRgb(255, 0, 0));
    // Pixel (5, 5) is 100 twips from the corner. No operation reaches it, so it keeps the white
    // fill of the image.
    EXPECT_EQ(image.pixel(QPoint(5, 5)), qRgb(255, 255, 255));
}

} // namespace ruziv::report::test
