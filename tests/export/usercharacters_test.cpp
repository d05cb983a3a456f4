// A user-defined character in the case title, in the pictures of the word-processor document and
// in the PDF. Built twice: with a stand-in user-character font registered
// (RUZIV_STANDIN_FONT: the character has a glyph) and without one (it prints as "〓"). Either way
// the SVG page carries no private-use character a reader would need a font for, and LibreOffice's
// conversion of the document shows at the character's place what the PDF shows there.
#include "app/export/documentexport.h"
#include "app/export/pagesvg.h"
#include "app/report/fonts.h"
#include "app/report/makereport.h"
#include "app/report/painter.h"
#include "app/report/pdfwriter.h"
#include "exportfixture.h"
#include "standinfont.h"
#include "tests/report/reportcase.h"

#include <QFontDatabase>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace ruziv;
using namespace ruziv::report;
using ruziv::test::RecordingSink;

namespace {

#ifdef RUZIV_STANDIN_FONT
constexpr bool WithFont = true;
#else
constexpr bool WithFont = false;
#endif

constexpr int Dpi = 300;
constexpr double Scale = Dpi / 1440.0; // pixels per twip

// A page drawn by a picture maker into a white grey image at Dpi.
template <typename Draw> QImage Drawn(QSizeF twips, Draw draw)
{
    QImage image(int(std::ceil(twips.width() * Scale)), int(std::ceil(twips.height() * Scale)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    draw(p);
    p.end();
    return image.convertToFormat(QImage::Format_Grayscale8);
}

// The darkness of a box of the page (twips) on a grid of n × n cells, each cell's mean.
std::vector<double> Cells(const QImage &page, const QRectF &twips, int n = 8)
{
    std::vector<double> cells(size_t(n * n), 0.0);
    const QRect box = QRectF(twips.topLeft() * Scale, twips.size() * Scale)
                          .toAlignedRect()
                          .intersected(page.rect());
    if (box.isEmpty())
        return cells;
    std::vector<int> counts(cells.size(), 0);
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const size_t cell =
                size_t((y - box.top()) * n / box.height() * n + (x - box.left()) * n / box.width());
            cells[cell] += 255 - page.constScanLine(y)[x];
            ++counts[cell];
        }
    for (size_t k = 0; k < cells.size(); ++k)
        cells[k] /= std::max(1, counts[k]);
    return cells;
}

// The correlation of two such grids: 1 for the same shape of ink.
double Likeness(const std::vector<double> &a, const std::vector<double> &b)
{
    double ma = 0, mb = 0;
    for (size_t k = 0; k < a.size(); ++k) {
        ma += a[k] / double(a.size());
        mb += b[k] / double(b.size());
    }
    double ab = 0, aa = 0, bb = 0;
    for (size_t k = 0; k < a.size(); ++k) {
        ab += (a[k] - ma) * (b[k] - mb);
        aa += (a[k] - ma) * (a[k] - ma);
        bb += (b[k] - mb) * (b[k] - mb);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// A PDF's first page drawn by poppler at Dpi in grey.
QImage Poppler(const QString &pdf, const QString &prefix)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-gray"),
             QStringLiteral("-singlefile"), pdf, prefix});
    p.waitForFinished(120000);
    return QImage(prefix + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

class UserCharacters : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (WithFont)
            for (const QString &family :
                 {QStringLiteral("Kolvex Mincho"), QStringLiteral("Kolvex Gothic")}) {
                const QByteArray font = ruziv::test::StandInUserFont(family);
                if (!font.isEmpty())
                    QFontDatabase::addApplicationFontFromData(font);
            }
    }
};

} // namespace

TEST_F(UserCharacters, NoReaderNeedsTheProgramFont)
{
    if (WithFont && ResolveFontFamily(QStringLiteral("Kolvex Mincho")) != "Kolvex Mincho")
        GTEST_SKIP() << "no IPA font to make the stand-in user-character font from";
    if (!WithFont && IsFontInstalled(QStringLiteral("Kolvex Mincho")) &&
        ResolveFontFamily(QStringLiteral("Kolvex Mincho")) == "Kolvex Mincho")
        GTEST_SKIP() << "the program's user-character font is installed";
    const QChar user(ruziv::test::StandInCharacter);
    CaseData c = report::test::PondCase();
    c.Initial.Titl = QStringLiteral("第") + user + QStringLiteral("号調整池");
    c.Graph.Qplt = c.Graph.Vplt = c.Graph.Hplt = c.Graph.Oplt = false;
    PrintSurface surface;
    RecordingSink sink;
    ProgressObserver quiet;
    ASSERT_TRUE(MakeReport(c, report::test::MadeResults(c, 24), surface, sink, quiet).completed());
    const auto list = surface.document().findText(QStringLiteral("入力データ一覧"));
    ASSERT_TRUE(list);
    ReportDocument doc;
    doc.pages = {surface.document().pages[size_t(list->page)]};
    doc.index = surface.document().index;
    const Page &page = doc.pages.front();
    // the character's run on the page: from the user-character font, or the stand-in
    std::optional<TextOp> mark;
    for (const PageOp &op : page.ops)
        if (const auto *t = std::get_if<TextOp>(&op);
            t && (t->text == QString(user) || t->text == QStringLiteral("〓")))
            mark = *t;
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->text, WithFont ? QString(user) : QStringLiteral("〓"));
    const QRectF box(mark->origin, QSizeF(mark->width, mark->height));

    // the SVG page: no private-use character; the glyph as an outline, else the stand-in as text
    const QByteArray svg = PageSvg(page);
    EXPECT_FALSE(QString::fromUtf8(svg).contains(user));
    EXPECT_EQ(svg.contains("〓"), !WithFont);
    // drawn by an SVG reader, the character's place shows the ink the page shows there
    const QImage truth = Drawn(page.size, [&](QPainter &p) { paintPage(p, page, Scale); });
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    const QImage read = Drawn(page.size, [&](QPainter &p) {
        renderer.render(&p, QRectF(QPointF(0, 0), page.size * Scale));
    });
    const std::vector<double> want = Cells(truth, box);
    EXPECT_GT(Likeness(want, Cells(read, box)), 0.85);
    // (the measure tells the glyph from the other candidates: "©" and "〓" look unlike it)
    if (WithFont) {
        TextOp other = *mark;
        for (const QString &shape : {QStringLiteral("©"), QStringLiteral("〓")}) {
            other.text = shape;
            other.font.family = QStringLiteral("ＭＳ 明朝");
            Page alone;
            alone.ops = {other};
            const QImage look = Drawn(page.size, [&](QPainter &p) { paintPage(p, alone, Scale); });
            EXPECT_LT(Likeness(want, Cells(look, box)), 0.5) << shape.toStdString();
        }
    }

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(WritePdf(doc, pdf, c.Initial.Titl));

    // LibreOffice's conversion of the document shows at the character's place what the PDF does
    const QString office = ruziv::test::Office("sw");
    if (office.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed";
    const QString docx = dir.filePath(QStringLiteral("document.docx"));
    ASSERT_TRUE(ExportWord(docx, doc, QMarginsF(21, 24, 10, 10), sink, quiet));
    const QImage printed = Poppler(pdf, dir.filePath(QStringLiteral("pdf")));
    const QImage converted =
        Poppler(ruziv::test::OfficeToPdf(office, docx, dir), dir.filePath(QStringLiteral("doc")));
    ASSERT_FALSE(printed.isNull());
    ASSERT_FALSE(converted.isNull());
    EXPECT_GT(Likeness(Cells(printed, box), Cells(converted, box)), 0.85);
}
