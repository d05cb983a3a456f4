// The report as a PDF file and as a word-processor document: file names, page pictures (vector
// with a raster fallback), pages, and the pages of the document as LibreOffice draws them against
// the PDF's: the same bold runs and the same line styles.
#include "app/export/documentexport.h"
#include "app/report/fonts.h"
#include "app/report/makereport.h"
#include "app/report/pdfwriter.h"
#include "exportfixture.h"
#include "tests/report/reportcase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>

#include <zip.h>

using namespace ruziv;
using ruziv::test::RecordingSink;

namespace {

report::ReportDocument SamplePages(int n)
{
    report::ReportDocument doc;
    for (int i = 1; i <= n; ++i) {
        report::Page page;
        report::TextOp text;
        text.origin = QPointF(1200, 1400);
        text.text = QStringLiteral("計算書 %1 頁").arg(i);
        page.ops.push_back(text);
        page.ops.push_back(report::LineOp{QPointF(1200, 2000), QPointF(10000, 2000), {}});
        doc.pages.push_back(page);
    }
    doc.index.push_back({QStringLiteral("調整池"), 0, QStringLiteral("$"), 0, 0});
    return doc;
}

QByteArray ZipPart(const QString &file, const char *name)
{
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return {};
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(zip, name, 0, &st) == 0) {
        zip_file_t *f = zip_fopen(zip, name, 0);
        out.resize(qsizetype(st.size));
        zip_fread(f, out.data(), st.size);
        zip_fclose(f);
    }
    zip_close(zip);
    return out;
}

// The pages of a PDF drawn in grey at dpi by poppler.
std::vector<QImage> Rendered(const QString &pdf, int dpi, const QString &prefix)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), pdf, prefix});
    EXPECT_TRUE(p.waitForFinished(120000));
    std::vector<QImage> pages;
    for (int k = 1;; ++k) {
        QImage page(prefix + QStringLiteral("-%1.pgm").arg(k));
        if (page.isNull())
            break;
        pages.push_back(page.convertToFormat(QImage::Format_Grayscale8));
    }
    return pages;
}

// The ink in a box of twips: the sum of the darkness of its pixels.
double Ink(const QImage &page, const QRectF &twips, double pixelsPerTwip)
{
    const QRect box = QRectF(twips.topLeft() * pixelsPerTwip, twips.size() * pixelsPerTwip)
                          .toAlignedRect()
                          .intersected(page.rect());
    double ink = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const uchar *line = page.constScanLine(y);
        for (int x = box.left(); x <= box.right(); ++x)
            ink += 255 - line[x];
    }
    return ink;
}

// How a line shows: the share of its length with ink within a pixel of it, and the number of
// dashes (stretches of ink) along it.
struct LineLook {
    double share = 0;
    int dashes = 0;
};

LineLook Look(const QImage &page, QPointF from, QPointF to, double pixelsPerTwip)
{
    const QPointF a = from * pixelsPerTwip, b = to * pixelsPerTwip;
    const int n = std::max(2, int(QLineF(a, b).length()));
    const bool horizontal = std::abs(b.y() - a.y()) < std::abs(b.x() - a.x());
    LineLook look;
    int inked = 0;
    bool previous = false;
    for (int k = 0; k < n; ++k) {
        const QPointF q = a + (b - a) * (double(k) / (n - 1));
        int darkest = 255;
        for (int d = -1; d <= 1; ++d) {
            const QPoint s = horizontal ? QPoint(qRound(q.x()), qRound(q.y()) + d)
                                        : QPoint(qRound(q.x()) + d, qRound(q.y()));
            if (page.rect().contains(s))
                darkest = std::min(darkest, int(page.constScanLine(s.y())[s.x()]));
        }
        const bool ink = darkest < 224; // a hairline between two pixels shows as two light ones
        inked += ink;
        look.dashes += ink && !previous;
        previous = ink;
    }
    look.share = double(inked) / n;
    return look;
}

} // namespace

TEST(DocumentExport, FileNamesGetTheirExtension)
{
    EXPECT_EQ(WithDocumentExtension(QStringLiteral("/a/計算書"), DocumentKind::Pdf),
              QStringLiteral("/a/計算書.pdf"));
    EXPECT_EQ(WithDocumentExtension(QStringLiteral("/a/計算書.PDF"), DocumentKind::Pdf),
              QStringLiteral("/a/計算書.PDF"));
    EXPECT_EQ(WithDocumentExtension(QStringLiteral("/a/b.txt"), DocumentKind::Pdf),
              QStringLiteral("/a/b.txt.pdf"));
    EXPECT_EQ(WithDocumentExtension(QStringLiteral("/a/b"), DocumentKind::Word),
              QStringLiteral("/a/b.docx"));
}

TEST(DocumentExport, WordDocumentHoldsOnePicturePerPage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.docx"));
    RecordingSink sink;
    ProgressObserver observer;
    ASSERT_TRUE(ExportWord(path, SamplePages(7), QMarginsF(21, 24, 10, 10), sink, observer));
    EXPECT_TRUE(sink.texts.empty());
    const QString document = QString::fromUtf8(ZipPart(path, "word/document.xml"));
    // each page one picture, given twice: for readers with and without the SVG extension
    EXPECT_EQ(document.count(QStringLiteral("<mc:AlternateContent>")), 7);
    EXPECT_EQ(document.count(QStringLiteral("<wp:anchor")), 14);
    EXPECT_EQ(document.count(QStringLiteral("behindDoc=\"1\"")), 14);
    EXPECT_EQ(document.count(QStringLiteral("w:type=\"page\"")), 6);
    EXPECT_TRUE(document.contains(QStringLiteral("w:top=\"1361\""))); // 24 mm
    // each page a vector picture (SVG) of the whole page for readers that draw SVG, which take the
    // choice (the PNG as the picture every reader requires, the SVG beside it); the others take
    // the fallback, the PNG alone
    static const QRegularExpression page(QStringLiteral(
        R"(<mc:Choice Requires="asvg">(.*?)</mc:Choice><mc:Fallback>(.*?)</mc:Fallback>)"));
    int pages = 0;
    for (auto it = page.globalMatch(document); it.hasNext(); ++pages) {
        const auto m = it.next();
        const QString n = QString::number(pages + 1);
        EXPECT_TRUE(m.captured(1).contains(QStringLiteral("<a:blip r:embed=\"rIdPng") + n +
                                           QStringLiteral("\"><a:extLst>")));
        EXPECT_TRUE(m.captured(1).contains(QStringLiteral("<asvg:svgBlip r:embed=\"rIdSvg") + n +
                                           QStringLiteral("\"/>")));
        EXPECT_TRUE(m.captured(2).contains(QStringLiteral("<a:blip r:embed=\"rIdPng") + n +
                                           QStringLiteral("\"/>")));
        EXPECT_FALSE(m.captured(2).contains(QStringLiteral("Svg")));
    }
    EXPECT_EQ(pages, 7);
    const QByteArray svg = ZipPart(path, "word/media/page7.svg");
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 11906 16838\""));
    EXPECT_TRUE(svg.contains(">計算書 7 頁</text>"));
    EXPECT_TRUE(svg.contains("M1200 2000L10000 2000"));
    const QImage picture = QImage::fromData(ZipPart(path, "word/media/page7.png"));
    EXPECT_GE(FallbackDpi, 150);
    EXPECT_EQ(picture.width(), qRound(11906.0 * FallbackDpi / 1440));
    EXPECT_EQ(picture.dotsPerMeterX(), qRound(FallbackDpi / 0.0254));
    EXPECT_TRUE(ZipPart(path, "word/_rels/document.xml.rels").contains("media/page7.svg"));
    EXPECT_TRUE(ZipPart(path, "[Content_Types].xml").contains("image/svg+xml"));
    EXPECT_TRUE(ZipPart(path, "word/styles.xml").contains("標準"));

    // LibreOffice, where installed, lays it out as seven pages.
    const QString office = ruziv::test::Office("sw");
    if (office.isEmpty())
        return;
    const QString pdf = ruziv::test::OfficeToPdf(office, path, dir);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished();
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+7"))));
}

TEST(DocumentExport, AnUnwritableTargetGivesTheMessage)
{
    QTemporaryDir dir;
    RecordingSink sink;
    ProgressObserver observer;
    EXPECT_FALSE(ExportPdf(dir.path(), SamplePages(1), QStringLiteral("t"), sink, observer));
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_EQ(sink.titles[0] + QLatin1Char(':') + sink.texts[0],
              QStringLiteral("PDF出力:") + dir.path() +
                  QStringLiteral(" に出力できません。|パス名が無効です。"));
    EXPECT_FALSE(ExportWord(dir.filePath(QStringLiteral("missing/r.docx")), SamplePages(1), {},
                            sink, observer));
    EXPECT_EQ(sink.texts.size(), 2u);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing/r.docx"))));

    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    EXPECT_TRUE(ExportPdf(pdf, SamplePages(3), QStringLiteral("調整池"), sink, observer));
    EXPECT_GT(QFile(pdf).size(), 1000);
}

// The picture for readers without SVG: text legible (150 dpi), an underlined run as its text
// over a line, not a filled box.
TEST(DocumentExport, FallbackPictureDrawsUnderlinesAsLines)
{
    report::ReportDocument doc;
    report::Page page;
    report::TextOp run;
    run.origin = QPointF(1440, 1440);
    run.text = QStringLiteral("0.1234 下線付きの数値");
    run.font.underline = true;
    run.width = report::TextAdvance(run.font, run.text);
    run.height = report::LineHeight(run.font);
    page.ops.push_back(run);
    doc.pages.push_back(page);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("underline.docx"));
    RecordingSink sink;
    ProgressObserver observer;
    ASSERT_TRUE(ExportWord(path, doc, {}, sink, observer));
    const QImage picture = QImage::fromData(ZipPart(path, "word/media/page1.png"))
                               .convertToFormat(QImage::Format_Grayscale8);
    const double s = FallbackDpi / 1440.0;
    const QRect box = QRectF(run.origin * s, QSizeF(run.width, run.height * 1.3) * s)
                          .toAlignedRect()
                          .intersected(picture.rect());
    int full = 0, dark = 0, underline = -1;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        int inked = 0;
        for (int x = box.left(); x <= box.right(); ++x)
            inked += picture.constScanLine(y)[x] < 128;
        dark += inked;
        if (inked >= box.width() * 9 / 10) {
            ++full;
            underline = y;
        }
    }
    EXPECT_GT(underline, box.top() + box.height() / 2) << "no line under the text";
    EXPECT_LE(full, 2) << "rows filled across the run: a box, not a line";
    EXPECT_LT(dark, box.width() * box.height() * 2 / 5);
}

TEST(DocumentExport, ACancelledWordExportLeavesNothing)
{
    // the user stops after the third page: no file, no message, an old file untouched
    struct StopAfter : ProgressObserver {
        int pages = 0;
        void progress(int) override { ++pages; }
        bool cancelRequested() override { return pages >= 3; }
    } observer;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.docx"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    RecordingSink sink;
    EXPECT_FALSE(ExportWord(path, SamplePages(12), {}, sink, observer));
    EXPECT_TRUE(sink.texts.empty());
    EXPECT_LE(observer.pages, 4); // the second painter finishes at most its own page
    EXPECT_EQ(QFile(path).size(), 3);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// Two pages of a real report in black and white (the result table with discharges above Qc in
// bold, the water level and discharge graph with its maxima in bold, dashed and dotted lines):
// LibreOffice, a reader without SVG, draws the document's fallback pictures as the PDF shows the
// pages, bold where the PDF is bold, and with the same dashes.
TEST(DocumentExport, WordPagesLookLikeThePdfPages)
{
    const QString office = ruziv::test::Office("sw");
    if (office.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "LibreOffice or poppler-utils is not installed";
    using namespace report;
    CaseData c = report::test::PondCase();
    c.Options.Color = false;
    c.Initial.QHry = 0.2; // the peak of 0.32 lies above Qc
    c.Graph.Qplt = c.Graph.Vplt = c.Graph.Hplt = false;
    PrintSurface surface;
    RecordingSink sink;
    ProgressObserver quiet;
    ASSERT_TRUE(MakeReport(c, report::test::MadeResults(c, 144), surface, sink, quiet).completed());
    const ReportDocument &whole = surface.document();
    const auto table = whole.findText(QStringLiteral("洪水調節数値計算結果"));
    const auto graph = whole.findText(QStringLiteral("最大流入量"), whole.pageCount() - 1);
    ASSERT_TRUE(table && graph);
    ReportDocument doc;
    doc.pages = {whole.pages[size_t(table->page)], whole.pages[size_t(graph->page)]};

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    const QString docx = dir.filePath(QStringLiteral("document.docx"));
    ASSERT_TRUE(WritePdf(doc, pdf, QStringLiteral("試験")));
    ASSERT_TRUE(ExportWord(docx, doc, QMarginsF(21, 24, 10, 10), sink, quiet));
    const QString converted = ruziv::test::OfficeToPdf(office, docx, dir);

    constexpr int Dpi = 200;
    const double scale = Dpi / 1440.0;
    const std::vector<QImage> want = Rendered(pdf, Dpi, dir.filePath(QStringLiteral("pdf")));
    const std::vector<QImage> got = Rendered(converted, Dpi, dir.filePath(QStringLiteral("doc")));
    ASSERT_EQ(want.size(), 2u);
    ASSERT_EQ(got.size(), 2u);
    int boldRuns = 0, patterned = 0;
    for (size_t p = 0; p < 2; ++p) {
        // the ink of each run in the document's page against the PDF's; the two renderers draw
        // the same glyphs a little darker or lighter, alike for every run of a page, so a run is
        // judged against the median of the page's regular runs
        struct Run {
            const TextOp *op;
            double ratio;
        };
        std::vector<Run> measured;
        std::vector<double> regular;
        for (const PageOp &op : doc.pages[p].ops) {
            const auto *t = std::get_if<TextOp>(&op);
            if (!t || t->text.trimmed().isEmpty() || t->angle != 0)
                continue;
            // the middle of the run's box, clear of the rules of a table cell around it
            const QRectF box = QRectF(t->origin, QSizeF(t->width, t->height))
                                   .adjusted(20, t->height * 0.25, -20, -t->height * 0.25);
            const double a = Ink(want[p], box, scale), b = Ink(got[p], box, scale);
            if (a < 1500)
                continue; // too little ink to judge (a dot, a dash)
            measured.push_back({t, b / a});
            if (!t->font.bold)
                regular.push_back(b / a);
        }
        ASSERT_GT(regular.size(), 10u);
        std::nth_element(regular.begin(), regular.begin() + qsizetype(regular.size() / 2),
                         regular.end());
        const double median = regular[regular.size() / 2];
        for (const Run &r : measured) {
            // a bold run keeps its weight (the word processor's synthetic bold may be a little
            // heavier than the PDF's); a run that lost it falls to three quarters
            const double relative = r.ratio / median;
            if (r.op->font.bold) {
                EXPECT_GT(relative, 0.88) << p << " " << r.op->text.toStdString() << " (bold)";
                EXPECT_LT(relative, 1.7) << p << " " << r.op->text.toStdString() << " (bold)";
            } else {
                EXPECT_NEAR(relative, 1.0, 0.2) << p << " " << r.op->text.toStdString();
            }
            boldRuns += r.op->font.bold;
        }
        // lines: as much ink along each; a dashed or dotted one as many dashes (one that lies on a
        // solid line shows that line's ink)
        std::vector<const LineOp *> lines;
        for (const PageOp &op : doc.pages[p].ops)
            if (const auto *l = std::get_if<LineOp>(&op);
                l && QLineF(l->from, l->to).length() >= 600)
                lines.push_back(l);
        auto onSolid = [&](const LineOp *l) {
            const QRectF band = QRectF(l->from, l->to).normalized().adjusted(-20, -20, 20, 20);
            for (const LineOp *o : lines)
                if (o->pen.style == PenStyle::Solid &&
                    band.intersects(QRectF(o->from, o->to).normalized().adjusted(-1, -1, 1, 1)) &&
                    (std::abs(o->from.y() - o->to.y()) < 1) ==
                        (std::abs(l->from.y() - l->to.y()) < 1))
                    return true;
            return false;
        };
        for (const LineOp *l : lines) {
            const LineLook a = Look(want[p], l->from, l->to, scale),
                           b = Look(got[p], l->from, l->to, scale);
            EXPECT_NEAR(a.share, b.share, 0.2)
                << p << " line at " << l->from.x() << "," << l->from.y();
            if (l->pen.style == PenStyle::Solid || onSolid(l))
                continue;
            EXPECT_NEAR(b.dashes, a.dashes, std::max(3.0, 0.3 * a.dashes))
                << p << " dashes of the line at " << l->from.x() << "," << l->from.y();
            patterned += a.dashes > 20;
        }
    }
    EXPECT_GT(boldRuns, 10);
    EXPECT_GT(patterned, 1);
}
