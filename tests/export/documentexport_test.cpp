// The report as a PDF file and as a word-processor document: file names, page pictures, pages.
#include "app/export/documentexport.h"
#include "tests/recordingsink.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    EXPECT_EQ(document.count(QStringLiteral("<wp:anchor")), 7);
    EXPECT_EQ(document.count(QStringLiteral("behindDoc=\"1\"")), 7);
    EXPECT_EQ(document.count(QStringLiteral("w:type=\"page\"")), 6);
    EXPECT_TRUE(document.contains(QStringLiteral("w:top=\"1361\""))); // 24 mm
    const QImage page = QImage::fromData(ZipPart(path, "word/media/page7.png"));
    EXPECT_GE(page.width(), 1600); // 200 dpi across 210 mm
    EXPECT_TRUE(ZipPart(path, "word/styles.xml").contains("標準"));

    // LibreOffice, where installed, lays it out as seven pages.
    const QString office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (office.isEmpty())
        return;
    QProcess p;
    p.start(office, {QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                     QStringLiteral("pdf"), QStringLiteral("--outdir"), dir.path(), path});
    ASSERT_TRUE(p.waitForFinished(180000));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {dir.filePath(QStringLiteral("report.pdf"))});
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
