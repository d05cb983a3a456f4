// A report page as SVG: well-formed XML with every kind of drawing operation, text escaped and
// placed on its baseline, rotation, dash patterns of hairlines and pens, fills and hatches.
#include "app/export/pagesvg.h"
#include "app/report/fonts.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

using namespace ruziv;
using namespace ruziv::report;

TEST(PageSvg, EveryOperationAsWellFormedSvg)
{
    Page page;
    TextOp text;
    text.origin = QPointF(1000, 2000);
    text.text = QStringLiteral("  A&B <C> 調整池");
    text.font.bold = true;
    page.ops.push_back(text);
    TextOp turned = text;
    turned.text = QStringLiteral("貯水位");
    turned.angle = 900;
    turned.font.bold = false;
    page.ops.push_back(turned);
    const PenSpec dotted{0, PenStyle::Dot, Qt::gray};
    page.ops.push_back(LineOp{QPointF(0, 100), QPointF(500, 100), dotted});
    page.ops.push_back(LineOp{QPointF(0, 200), QPointF(500, 200), dotted}); // the same path
    page.ops.push_back(LineOp{QPointF(0, 300), QPointF(500, 300), PenSpec{12, PenStyle::Dash}});
    page.ops.push_back(
        RectOp{QRectF(10, 20, 30, 40), PenSpec{}, BrushSpec{FillStyle::DiagonalCross, Qt::red}});
    page.ops.push_back(PathOp{QPolygonF({QPointF(0, 0), QPointF(10, 0), QPointF(10, 10)}), true,
                              PenSpec{0, PenStyle::Invisible}, BrushSpec{FillStyle::Solid}});
    page.ops.push_back(ArcOp{QRectF(0, 0, 100, 100), 0, 90, true, {}, {FillStyle::Solid}});
    page.ops.push_back(ArcOp{QRectF(0, 0, 100, 50), 0, 360, false, {}, {}});
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    page.ops.push_back(PictureOp{QRectF(0, 0, 20, 20), image});

    const QByteArray svg = PageSvg(page);
    QXmlStreamReader xml(svg);
    std::map<QString, int> elements;
    QStringList texts;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            ++elements[xml.name().toString()];
            if (xml.name() == QLatin1String("text"))
                texts << xml.readElementText();
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(elements["text"], 2);
    EXPECT_EQ(elements["path"], 2 + 1 + 1 + 1); // two pens of lines, a polygon, a pie, a hatch
    EXPECT_EQ(elements["rect"], 2);             // the white sheet and the box
    EXPECT_EQ(elements["ellipse"], 1);
    EXPECT_EQ(elements["image"], 1);
    EXPECT_EQ(elements["pattern"], 1);
    // leading blanks become a shift of the run; the text itself is escaped and read back
    EXPECT_EQ(texts, (QStringList{QStringLiteral("A&B <C> 調整池"), QStringLiteral("貯水位")}));
    const double shift = TextAdvance(text.font, QStringLiteral("  "));
    EXPECT_TRUE(svg.contains(QStringLiteral("<text x=\"%1\" y=\"%2\">")
                                 .arg(std::round((1000 + shift) * 10) / 10)
                                 .arg(std::round((2000 + Ascent(text.font)) * 10) / 10)
                                 .toUtf8()));
    EXPECT_TRUE(svg.contains("font-weight=\"bold\""));
    EXPECT_TRUE(svg.contains("transform=\"rotate(-90 1000 2000)\""));
    EXPECT_TRUE(svg.contains("stroke-dasharray=\"12 24\"")); // a dotted hairline
    EXPECT_TRUE(svg.contains("stroke-dasharray=\"48 24\"")); // a dashed pen of 12 twips
    EXPECT_TRUE(svg.contains("M0 100L500 100M0 200L500 200"));
    EXPECT_TRUE(svg.contains("fill=\"url(#h1)\""));
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 11906 16838\""));
}
