// The painter of the page model: the dashes and dots of the thinnest lines keep their length on
// the page whatever the device's resolution (a pattern counted in device pixels would make them
// look solid in a PDF or on a printer).
#include "app/report/painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace ruziv::report {

namespace {

// The length in pixels of the first dash along row y of a page painted at dpi.
int FirstDash(const Page &page, int dpi, int y)
{
    const double scale = dpi / 1440.0;
    QImage image(int(2000 * scale), int(400 * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintPage(painter, page, scale);
    }
    int start = -1;
    for (int x = 0; x < image.width(); ++x) {
        const bool ink = qGray(image.pixel(x, int(y * scale))) < 160;
        if (ink && start < 0)
            start = x;
        else if (!ink && start >= 0)
            return x - start;
    }
    return -1;
}

} // namespace

TEST(Painter, DashesKeepTheirLengthOnEveryDevice)
{
    for (PenStyle style : {PenStyle::Dash, PenStyle::Dot}) {
        for (double width : {0.0, 12.0}) {
            Page page;
            page.size = QSizeF(2000, 400);
            page.ops.push_back(LineOp{QPointF(0, 200), QPointF(2000, 200), {width, style}});
            const std::vector<double> pattern = DashPatternTwips({width, style});
            ASSERT_FALSE(pattern.empty());
            // at 300 and 1200 dpi the first dash is as long on the page: 4 times the pixels
            const int low = FirstDash(page, 300, 200), high = FirstDash(page, 1200, 200);
            EXPECT_NEAR(low, pattern[0] * 300 / 1440, 1.5) << int(style) << " " << width;
            EXPECT_NEAR(high, pattern[0] * 1200 / 1440, 2.5) << int(style) << " " << width;
        }
    }
    EXPECT_TRUE(DashPatternTwips({0, PenStyle::Solid}).empty());
    EXPECT_EQ(DashPatternTwips({0, PenStyle::Dash}), (std::vector<double>{48, 24}));
}

} // namespace ruziv::report
