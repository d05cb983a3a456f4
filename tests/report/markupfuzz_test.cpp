// Mark-up from case data may be anything: random mark-up, very long lines and control characters
// are interpreted and measured without a crash or a hang, and every position stays finite.
#include "reportfixture.h"

#include <cmath>
#include <random>

namespace ruziv::report::test {

namespace {

// Pieces that random lines are made of: codes, closers, arguments, text and control characters.
const char *const Pieces[] = {
    "\\",  "%",  "\\\\", "%%",  "\\n", "\\m",    "\\M", "\\_", "\\^", "\\:", "\\;", "\\H",  "%H",
    "\\I", "%I", "\\D",  "%D",  "\\S", "%S",     "\\E", "%E",  "\\B", "%B",  "\\K", "%K",   "\\L",
    "%L",  "%l", "\\U",  "%U",  "%u",  "\\P",    "%P",  "\\Z", "%Z",  "\\C", "%C",  "\\F",  "%F",
    "\\R", "%R", "\\/",  "%/",  "\\|", "%|",     "\\T", "%T",  "~",   "0",   "1",   "5",    "9",
    "-",   "99", "000",  "-67", "m",   "調整池", "Ｑ",  " ",   "\t",  "\r",  "\n",  "\x01", "\x7f",
};

QString RandomLine(std::mt19937 &rng, int pieces)
{
    std::uniform_int_distribution<size_t> pick(0, std::size(Pieces) - 1);
    std::uniform_int_distribution<int> user(0, 40);
    QString line;
    for (int k = 0; k < pieces; ++k) {
        line += QString::fromUtf8(Pieces[pick(rng)]);
        if (user(rng) == 0)
            line += QChar(0xE020 + user(rng));
    }
    return line;
}

bool Finite(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

} // namespace

class MarkupFuzz : public ReportTest {
protected:
    void SetUp() override { begin(); }
    void expectFinite()
    {
        for (const Page &p : surface.document().pages)
            for (const PageOp &op : p.ops) {
                if (const auto *t = std::get_if<TextOp>(&op)) {
                    ASSERT_TRUE(Finite(t->origin));
                    ASSERT_GE(t->font.size, 1.0);
                } else if (const auto *l = std::get_if<LineOp>(&op)) {
                    ASSERT_TRUE(Finite(l->from) && Finite(l->to));
                }
            }
        ASSERT_TRUE(std::isfinite(st().x) && std::isfinite(st().y));
    }
};

TEST_F(MarkupFuzz, RandomMarkupNeverBreaksTheEngine)
{
    std::mt19937 rng(20261212);
    std::uniform_int_distribution<int> length(1, 60), mode(0, 3);
    const int modes[] = {111, 1, 2, 11};
    for (int k = 0; k < 1500; ++k) {
        const QString line = RandomLine(rng, length(rng));
        pm.PrintMarkup(line, k % 7, modes[mode(rng)]);
        pm.MeasureMarkup(line, k % 2 == 0, k % 3 == 0 ? 12 : 0);
        if (k % 97 == 0)
            pm.ReserveLines(k % 5 == 0 ? 0 : 3.5);
        // keep the print position on the sheet, as the page composers do line by line
        if (std::abs(st().y) > 1e6 || std::abs(st().x) > 1e6) {
            st().x = st().marginLeft;
            st().y = st().marginTop;
        }
    }
    pm.EndReport();
    expectFinite();
}

TEST_F(MarkupFuzz, LongLinesAndDeepNestingStayBounded)
{
    // a hang is the test runner's time-out; how long this takes is no business of a test
    pm.PrintMarkup(QString(10000, u'調'));
    pm.PrintMarkup(QString(5000, u'\\') + QString(5000, u'%'));
    QString nested;
    for (int k = 0; k < 2000; ++k)
        nested += QStringLiteral("\\/a~");
    pm.PrintMarkup(nested);
    QString open;
    for (int k = 0; k < 2000; ++k)
        open += QStringLiteral("\\Z99\\L\\U\\K99\\R9");
    pm.PrintMarkup(open);
    EXPECT_GT(pm.MeasureMarkup(QString(10000, u'W')), 0.0);
    pm.PrintMarkup(QStringLiteral("\\Z00\\P-99\\C-1\\F-1x"), 1000000000, 111);
    pm.EndReport();
    expectFinite();
}

} // namespace ruziv::report::test
