// The print mark-up interpreter: literals, attributes, moves, tab stops, sub/superscripts,
// line spacing, colours, the formula constructs and the rules for bad mark-up.
#include "reportfixture.h"

#include "app/report/fonts.h"

#include "general/etcetera.h"

#include <cmath>

namespace ruziv::report::test {

// Fixture for the mark-up interpreter tests. SetUp sets both decoration positions to zero before
// begin(), and each test then reads positions from st() and from the runs left on the current
// page.
class Markup : public ReportTest {
protected:
    void SetUp() override
    {
        setup.decorations[0].position = 0;
        setup.decorations[1].position = 0;
        begin();
    }
    // Measures text in the current font at the given size, 10 points by default. It changes only a
    // local copy of the style, so the surface state stays as it was.
    double width(const QString &text, double size = 10) const
    {
        TextStyle s = surface.state.font;
        s.size = size;
        return TextAdvance(s, text);
    }
};

// In the C++ literal, "%%" and "\\\\" become the mark-up codes %% and \\. Each prints a single %
// or backslash, and the whole line comes out as one run.
TEST_F(Markup, PercentAndBackslashLiteralsPrintOnce)
{
    pm.PrintMarkup(QStringLiteral("100%% と \\\\ 記号"));
    EXPECT_EQ(run(QStringLiteral("100% と \\ 記号")).text, QStringLiteral("100% と \\ 記号"));
}

// \U opens a superscript at 0.6 of the 10-point size. The 3 follows directly after the m. %U
// restores both the size and the baseline for "/sec", which starts at the superscript's right
// edge.
TEST_F(Markup, CubicMetreRaisesTheThreeAtSixTenthsSize)
{
    const double x0 = st().x, y0 = st().y;
    pm.PrintMarkup(QStringLiteral("m\\U3%U/sec"));
    const TextOp m = run(QStringLiteral("m")), three = run(QStringLiteral("3")),
                 sec = run(QStringLiteral("/sec"));
    EXPECT_DOUBLE_EQ(m.origin.y(), y0);
    EXPECT_DOUBLE_EQ(three.font.size, 6.0);
    // raised by 0.2 of the superscript's height: 0.2 × 20 twips × 6 points
    EXPECT_NEAR(three.origin.y(), y0 - 24.0, 1e-9);
    EXPECT_NEAR(three.origin.x(), x0 + m.width, 1e-9);
    EXPECT_DOUBLE_EQ(sec.font.size, 10.0);
    EXPECT_DOUBLE_EQ(sec.origin.y(), y0);
    EXPECT_NEAR(sec.origin.x(), three.origin.x() + three.width, 1e-9);
}

// \L opens an 8-point subscript dropped by 60 twips, which is 0.3 × 10 points × 20. %l closes it
// and resumes on whole half cells rather than at the subscript's end.
TEST_F(Markup, SubscriptDropsByThreeTenthsOfTheFontAndCellCloseResumesOnAHalfCell)
{
    const double x0 = st().x, y0 = st().y;
    pm.PrintMarkup(QStringLiteral("Q\\Lo%l="));
    const TextOp o = run(QStringLiteral("o")), eq = run(QStringLiteral("="));
    EXPECT_DOUBLE_EQ(o.font.size, 8.0);
    EXPECT_NEAR(o.origin.y(), y0 + 60.0, 1e-9);
    // The subscript's width is rounded up to 80-twip units, and the = is placed that many widths
    // of T after the Q. For example, a subscript 100 twips wide gives k = 2.
    const double k = std::ceil(o.width / (10.0 * 8.0));
    EXPECT_NEAR(eq.origin.x(), x0 + width(QStringLiteral("Q")) + k * width(QStringLiteral("T")),
                1e-9);
    EXPECT_DOUBLE_EQ(eq.origin.y(), y0);
}

// \: records a tab stop at the current x and \; moves to a recorded stop. The stops from the first
// line still hold on the later lines, taken in order from the first. The alignment holds even
// though the second heading is wider than the first.
TEST_F(Markup, TabStopsAlignLaterLines)
{
    pm.PrintMarkup(QStringLiteral("件　名\\:： A\\:1B"));
    pm.PrintMarkup(QStringLiteral("流域面積のながい見出し\\;： C\\;1D"));
    pm.PrintMarkup(QStringLiteral("x\\;E"));
    EXPECT_DOUBLE_EQ(run(QStringLiteral("： C")).origin.x(),
                     run(QStringLiteral("： A")).origin.x());
    EXPECT_DOUBLE_EQ(run(QStringLiteral("D")).origin.x(), run(QStringLiteral("B")).origin.x());
    EXPECT_DOUBLE_EQ(run(QStringLiteral("E")).origin.x(), run(QStringLiteral("： A")).origin.x());
}

TEST_F(Markup, MovesAcrossAreTenthsOfAMillimetre)
{
    // Each code takes three characters: a sign or digit, then two digits, in tenths of a
    // millimetre. So "-05" is -0.5 mm, "005" is 0.5 mm and "-67" is -6.7 mm. \_ moves across; \^
    // moves up for a positive value, which decreases y.
    const struct {
        const char *text;
        double dx, dy;
    } rows[] = {
        {"\\_-05Qo", -kx::MmToTwip(0.5), 0}, {"\\_005Qo", kx::MmToTwip(0.5), 0},
        {"\\_-67Qo", -kx::MmToTwip(6.7), 0}, {"\\^010Qo", 0, -kx::MmToTwip(1.0)},
        {"\\^-05Qo", 0, kx::MmToTwip(0.5)},
    };
    for (const auto &r : rows) {
        // Clearing the page's ops lets run() find only this row's "Qo". Otherwise an earlier row's
        // run with the same text could be matched.
        surface.document().pages.back().ops.clear();
        const double x0 = st().x, y0 = st().y;
        pm.PrintMarkup(QString::fromUtf8(r.text));
        const TextOp qo = run(QStringLiteral("Qo"));
        EXPECT_NEAR(qo.origin.x(), x0 + r.dx, 1e-3) << r.text;
        EXPECT_NEAR(qo.origin.y(), y0 + r.dy, 1e-3) << r.text;
    }
}

// \P000 gives zero line spacing, so the next line prints on the same baseline. %P restores the
// spacing, so the line after that falls one pitch lower.
TEST_F(Markup, ZeroLineSpacingOverprintsTheNextLine)
{
    pm.PrintMarkup(QStringLiteral("\\P000上の行"));
    pm.PrintMarkup(QStringLiteral("重ねる行%P"));
    // The \P999 at the end of this line does not widen the next advance: 最後 still lands one pitch
    // below, and the spacing reads 100 once all four lines are printed.
    pm.PrintMarkup(QStringLiteral("次の行\\P999"));
    pm.PrintMarkup(QStringLiteral("最後"));
    const double y1 = run(QStringLiteral("上の行")).origin.y();
    EXPECT_DOUBLE_EQ(run(QStringLiteral("重ねる行")).origin.y(), y1);
    const double pitch = LineHeight(st().font);
    EXPECT_NEAR(run(QStringLiteral("次の行")).origin.y(), y1 + pitch, 1e-9);
    EXPECT_NEAR(run(QStringLiteral("最後")).origin.y(), y1 + 2 * pitch, 1e-9);
    EXPECT_DOUBLE_EQ(st().lineSpacing, 100.0);
}

// Each \C code takes two digits and %C returns to black. With colour printing switched off, codes
// 19 and 04 print black while 15 and 82 print the greys checked below.
TEST_F(Markup, ColourCodesFollowColourPrinting)
{
    pm.PrintMarkup(QStringLiteral("\\C19a%C\\C04b%C\\C15c%C\\C82d%Ce"));
    EXPECT_EQ(run(QStringLiteral("a")).color, QColor(0, 64, 64));
    EXPECT_EQ(run(QStringLiteral("b")).color, QColor(255, 0, 0));
    EXPECT_EQ(run(QStringLiteral("d")).color, QColor(208, 240, 240));
    EXPECT_EQ(run(QStringLiteral("e")).color, QColor(Qt::black));
    pm.ColorPrinting = false;
    pm.PrintMarkup(QStringLiteral("\\C19f%C\\C04g%C\\C15h%C\\C82i%C"));
    EXPECT_EQ(run(QStringLiteral("f")).color, QColor(Qt::black));
    EXPECT_EQ(run(QStringLiteral("g")).color, QColor(Qt::black));
    EXPECT_EQ(run(QStringLiteral("h")).color, QColor(192, 192, 192));
    EXPECT_EQ(run(QStringLiteral("i")).color, QColor(224, 224, 224));
}

// Each attribute, family or size code lasts until its own closer. After the last %Z, the trailing
// n is back to the default family at 10 points.
TEST_F(Markup, AttributesFontsAndSizesSwitchAndRestore)
{
    pm.PrintMarkup(QStringLiteral("\\Hb%H\\Ii%I\\Du%D\\Ss%S\\F1g%F\\F5c%F\\Z14z%Zn"));
    EXPECT_TRUE(run(QStringLiteral("b")).font.bold);
    EXPECT_TRUE(run(QStringLiteral("i")).font.italic);
    EXPECT_TRUE(run(QStringLiteral("u")).font.underline);
    EXPECT_TRUE(run(QStringLiteral("s")).font.strikethrough);
    EXPECT_EQ(run(QStringLiteral("g")).font.family, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(run(QStringLiteral("c")).font.family, QStringLiteral("Century"));
    EXPECT_DOUBLE_EQ(run(QStringLiteral("z")).font.size, 14.0);
    const TextOp n = run(QStringLiteral("n"));
    EXPECT_EQ(n.font, (TextStyle{QStringLiteral("ＭＳ 明朝"), 10.0}));
}

// \/ takes a numerator, ~, and a denominator, closed by %/. The bar is a run of box-drawing dashes
// that starts at the construct's origin. The numerator is raised and the denominator dropped by
// 0.6 line height, each centred on the bar.
TEST_F(Markup, FractionCentresBothPartsOverABarOfLineCharacters)
{
    const double x0 = st().x, y0 = st().y, h = LineHeight(st().font);
    pm.PrintMarkup(QStringLiteral("\\/Q~2gh%/x"));
    const double wn = width(QStringLiteral("Q")), wd = width(QStringLiteral("2gh"));
    const double dash = width(QStringLiteral("─"));
    // The wider part plus 30 twips, divided by the dash width and rounded up. For example, parts
    // 150 and 120 wide with a 200-twip dash give (150 + 30) / 200 = 0.9, so one dash.
    const int count = int(std::ceil((std::max(wn, wd) + 30) / dash));
    // The x after %/ continues the bar's own run, so the bar and the x are one TextOp starting at
    // x0 on the baseline.
    const TextOp bar = run(QString(count, u'─') + QStringLiteral("x"));
    const double wb = width(QString(count, u'─'));
    EXPECT_DOUBLE_EQ(bar.origin.x(), x0);
    EXPECT_DOUBLE_EQ(bar.origin.y(), y0);
    EXPECT_NEAR(run(QStringLiteral("Q")).origin.x(), x0 + (wb - wn) / 2, 1e-9);
    EXPECT_NEAR(run(QStringLiteral("Q")).origin.y(), y0 - 0.6 * h, 1e-9);
    EXPECT_NEAR(run(QStringLiteral("2gh")).origin.x(), x0 + (wb - wd) / 2, 1e-9);
    EXPECT_NEAR(run(QStringLiteral("2gh")).origin.y(), y0 + 0.6 * h, 1e-9);
    // MeasureMarkup reports the bar's width as the width of the whole fraction.
    EXPECT_NEAR(pm.MeasureMarkup(QStringLiteral("\\/Q~2gh%/")), wb, 1e-9);
}

// \R takes a height digit, then the radicand, closed by %R. The sign is four line ops: a tick from
// 1.2 q below the baseline, a thick stroke 18 wide down to 2 q, a rise to 0.3 q above the
// baseline, and a bar out to the radicand's right edge. Here q is half the line height.
TEST_F(Markup, RadicalIsATickAThickStrokeAndABarOverTheRadicand)
{
    const double x0 = st().x, y0 = st().y;
    const double q = LineHeight(st().font) / 2;
    pm.PrintMarkup(QStringLiteral("\\R1  2gh%R"));
    const std::vector<LineOp> l = lines();
    // Asserting the count first keeps the indexing below within the vector.
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].from, QPointF(x0, y0 + 1.2 * q));
    EXPECT_DOUBLE_EQ(l[1].pen.width, 18.0);
    EXPECT_EQ(l[1].to, QPointF(x0 + q, y0 + 2 * q));
    EXPECT_EQ(l[2].to, QPointF(x0 + 2 * q, y0 - 0.3 * q));
    const TextOp radicand = run(QStringLiteral("  2gh"));
    EXPECT_NEAR(l[3].to.x(), radicand.origin.x() + radicand.width, 1e-9);
    EXPECT_DOUBLE_EQ(l[3].to.y(), y0 - 0.3 * q);
}

// A height digit of 3 lifts the bar's start to 1.4 × 3 × q above the baseline.
TEST_F(Markup, TallRadicalRisesByLines)
{
    const double y0 = st().y, q = LineHeight(st().font) / 2;
    pm.PrintMarkup(QStringLiteral("\\R3x%R"));
    ASSERT_EQ(lines().size(), 4u);
    EXPECT_NEAR(lines()[3].from.y(), y0 - 1.4 * 3 * q, 1e-9);
}

// \E draws an overline 10 twips below the baseline across the text's width; it is the only line
// op. \B adds a transparent rectangle as the page's last op. The rectangle reaches 20 twips past
// the text on each side and runs from 20 above to 180 below the baseline.
TEST_F(Markup, OverlineAndBoxFollowTheText)
{
    const double x0 = st().x, y0 = st().y;
    pm.PrintMarkup(QStringLiteral("\\EHWL%E\\B枠%B"));
    const TextOp hwl = run(QStringLiteral("HWL"));
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].from, QPointF(x0, y0 + 10));
    EXPECT_EQ(lines()[0].to, QPointF(x0 + hwl.width, y0 + 10));
    const TextOp box = run(QStringLiteral("枠"));
    const auto *rect = std::get_if<RectOp>(&page().ops.back());
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->rect, QRectF(QPointF(box.origin.x() - 20, y0 - 20),
                                 QPointF(box.origin.x() + box.width + 20, y0 + 180)));
    EXPECT_EQ(rect->brush.style, FillStyle::Transparent);
}

// \K10 spreads the text over the width of ten spaces, and the text after %K starts at the end of
// that width. The spare width W − w is split over the two gaps between three characters. For
// example, W = 1000 and w = 600 give a step of 200 + 200 = 400, with characters at 0, 400 and 800.
TEST_F(Markup, SpreadPlacesCharactersEvenlyOverTheCells)
{
    const double x0 = st().x;
    pm.PrintMarkup(QStringLiteral("\\K10均等割%Kx"));
    const double W = width(QString(10, u' ')), w = width(QStringLiteral("均等割"));
    const double step = (W - w) / 2 + w / 3;
    EXPECT_NEAR(run(QStringLiteral("均")).origin.x(), x0, 1e-9);
    EXPECT_NEAR(run(QStringLiteral("等")).origin.x(), x0 + step, 1e-9);
    EXPECT_NEAR(run(QStringLiteral("割")).origin.x(), x0 + 2 * step, 1e-9);
    EXPECT_NEAR(run(QStringLiteral("x")).origin.x(), x0 + W, 1e-9);
}

TEST_F(Markup, StackAndIntegralReturnToTheirStart)
{
    const double x0 = st().x, y0 = st().y;
    // Mode 1 only buffers the line, so FlushText is needed before any runs exist. After the stack,
    // a starts back at x0. The integral sign prints at 16 points with t at 8 points. b follows a
    // by 0.75 of the sign's advance, at 10 points on the baseline.
    pm.PrintMarkup(QStringLiteral("\\|無視~上段~下~%|a\\T~16~t~0%Tb"), 0, 1);
    pm.FlushText();
    EXPECT_EQ(run(QStringLiteral("上段")).origin, QPointF(x0, y0));
    EXPECT_DOUBLE_EQ(run(QStringLiteral("下")).origin.y(), y0 + 1.1 * LineHeight(st().font));
    EXPECT_DOUBLE_EQ(run(QStringLiteral("a")).origin.x(), x0);
    TextStyle sign = st().font;
    sign.size = 16;
    const double l = TextAdvance(sign, QStringLiteral("∫"));
    EXPECT_DOUBLE_EQ(run(QStringLiteral("∫")).font.size, 16.0);
    EXPECT_DOUBLE_EQ(run(QStringLiteral("t")).font.size, 8.0);
    const TextOp b = run(QStringLiteral("b"));
    EXPECT_NEAR(b.origin.x(), x0 + width(QStringLiteral("a")) + 0.75 * l, 1e-9);
    EXPECT_DOUBLE_EQ(b.origin.y(), y0);
    EXPECT_DOUBLE_EQ(b.font.size, 10.0);
}

TEST_F(Markup, BadMarkupFollowsTheRulesForMissingCodes)
{
    const struct {
        const char *text;
        const char *printed;
    } rows[] = {
        {"a\\R0b", "a\\R0b"}, // a radical without a usable height stays in the text
        {"a\\Rb", "a\\Rb"},     {"a%Rb", "a%Rb"}, // no open radical
        {"a\\Qb%Qc", "abc"},                      // unknown codes are skipped
        {"a%L%U%E%B%Kb", "ab"},                   // closers without their openers are harmless
        {"末尾\\", "末尾"},                       // a lone backslash at the end
        {"末尾%", "末尾"},
    };
    for (const auto &r : rows) {
        surface.document().pages.back().ops.clear();
        const double y0 = st().y;
        pm.PrintMarkup(QString::fromUtf8(r.text));
        // Each bad line must still come out as a single run on the unchanged baseline, with only
        // the listed characters printed.
        ASSERT_EQ(runs().size(), 1u) << r.text;
        EXPECT_EQ(runs()[0].text, QString::fromUtf8(r.printed)) << r.text;
        EXPECT_DOUBLE_EQ(runs()[0].origin.y(), y0) << r.text;
    }
}

// Without %/, the fraction still splits at ~: the numerator and denominator print as their own
// runs, and the denominator takes the rest of the line.
TEST_F(Markup, MissingConstructCloserTakesTheRestOfTheLine)
{
    pm.PrintMarkup(QStringLiteral("x\\/abc~de"));
    EXPECT_EQ(run(QStringLiteral("abc")).text, QStringLiteral("abc"));
    EXPECT_EQ(run(QStringLiteral("de")).text, QStringLiteral("de"));
}

// Mode 1 appends to LineBuffer and mode 2 replaces it. The call with 3 and mode 111 prints the
// buffer and the text as one run, with three spaces between them, then empties the buffer and
// moves down.
TEST_F(Markup, ModeDigitsBuildALineInParts)
{
    pm.PrintMarkup(QStringLiteral("前半"), 0, 1);
    pm.PrintMarkup(QStringLiteral("後半"), 0, 1);
    EXPECT_EQ(pm.LineBuffer, QStringLiteral("前半後半"));
    pm.PrintMarkup(QStringLiteral("新"), 0, 2);
    EXPECT_EQ(pm.LineBuffer, QStringLiteral("新"));
    const double y0 = st().y;
    pm.PrintMarkup(QStringLiteral("行"), 3, 111);
    EXPECT_EQ(runs().back().text, QStringLiteral("新   行"));
    EXPECT_TRUE(pm.LineBuffer.isEmpty());
    EXPECT_GT(st().y, y0);
}

// When the second argument is true, or a size is given, the width is in twips at that size. When
// it is false, the width is counted in widths of the digit 0, rounded up, so five zeros count as
// exactly 5.
TEST_F(Markup, MeasureCountsRunsAtTheirSizes)
{
    const double m = width(QStringLiteral("m")), three6 = width(QStringLiteral("3"), 6);
    EXPECT_NEAR(pm.MeasureMarkup(QStringLiteral("m\\U3%U")), m + three6, 1e-9);
    // at %u the superscript is counted at the restored size
    EXPECT_NEAR(pm.MeasureMarkup(QStringLiteral("m\\U3%u")), m + width(QStringLiteral("3")), 1e-9);
    EXPECT_NEAR(pm.MeasureMarkup(QStringLiteral("a\\_010b")),
                width(QStringLiteral("a")) + kx::MmToTwip(1.0) + width(QStringLiteral("b")), 1e-3);
    EXPECT_NEAR(pm.MeasureMarkup(QStringLiteral("\\Z20W%Z"), true), width(QStringLiteral("W"), 20),
                1e-9);
    EXPECT_NEAR(pm.MeasureMarkup(QStringLiteral("W"), true, 20), width(QStringLiteral("W"), 20),
                1e-9);
    const double zero = width(QStringLiteral("0"));
    EXPECT_EQ(pm.MeasureMarkup(QStringLiteral("00000"), false), 5.0);
    EXPECT_EQ(pm.MeasureMarkup(QStringLiteral("\\_001"), false),
              std::ceil(kx::MmToTwip(0.1) / zero));
    // Measuring leaves the current font as it was before.
    EXPECT_EQ(st().font, (TextStyle{QStringLiteral("ＭＳ 明朝"), 10.0}));
}

TEST_F(Markup, UserCharactersPrintInTheProgramFonts)
{
    // The first private-use character prints in the default program family. \F1 switches both the
    // second private-use character and the plain x to the gothic families checked below.
    pm.PrintMarkup(QString(QChar(0xE020)) + QStringLiteral("\\F1") + QChar(0xE07F) + u'x');
    // without the program's fonts installed each prints as the stand-in "〓"
    const std::vector<TextOp> r = runs();
    ASSERT_EQ(r.size(), 3u);
    for (size_t k = 0; k < 2; ++k)
        EXPECT_EQ(r[k].text, IsFontInstalled(r[k].font.family) &&
                                     ResolveFontFamily(r[k].font.family) == r[k].font.family
                                 ? QString(QChar(k == 0 ? 0xE020 : 0xE07F))
                                 : QStringLiteral("〓"));
    EXPECT_EQ(r[0].font.family, QStringLiteral("Kolvex Mincho"));
    EXPECT_EQ(r[1].font.family, QStringLiteral("Kolvex Gothic"));
    EXPECT_EQ(r[2].text, QStringLiteral("x"));
    EXPECT_EQ(r[2].font.family, QStringLiteral("ＭＳ ゴシック"));
}

// With textAngle 900, the advance runs along −y: x stays put and y falls by the text's width.
TEST_F(Markup, RotatedTextAdvancesAlongItsDirection)
{
    st().textAngle = 900;
    const double x0 = st().x, y0 = st().y;
    pm.PrintMarkup(QStringLiteral("縦"), 0, 1);
    pm.FlushText();
    EXPECT_NEAR(st().x, x0, 1e-9);
    EXPECT_NEAR(st().y, y0 - width(QStringLiteral("縦")), 1e-9);
}

} // namespace ruziv::report::test
