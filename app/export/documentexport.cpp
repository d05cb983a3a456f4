// PDF and word-processor documents of the report.
#include "documentexport.h"

#include "app/case/cleanend.h"
#include "app/export/exportfile.h"
#include "app/export/exporttexts.h"
#include "app/export/pagesvg.h"
#include "app/report/painter.h"
#include "app/report/pdfwriter.h"
#include "general/disk.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

#include <zip.h>

namespace ruziv {

namespace {

constexpr double EmuPerTwip = 635.0; // 914400 EMU per inch / 1440 twips
constexpr double TwipsPerMm = 1440.0 / 25.4;

// The package parts that do not depend on the pages.
const char *ContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Default Extension="png" ContentType="image/png"/>)"
    R"(<Default Extension="svg" ContentType="image/svg+xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
    R"(</Types>)";

const char *PackageRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

// The "標準" paragraph style: no automatic right indent, no line-height grid, left aligned.
const char *Styles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
    R"(<w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/><w:aliases w:val="標準"/>)"
    R"(<w:pPr><w:widowControl w:val="0"/><w:adjustRightInd w:val="0"/><w:snapToGrid w:val="0"/><w:jc w:val="left"/></w:pPr>)"
    R"(<w:rPr><w:rFonts w:eastAsia="ＭＳ 明朝"/><w:sz w:val="21"/></w:rPr></w:style>)"
    R"(</w:styles>)";

// The floating picture of page i: anchored to the page at its top left, behind the text, sized to
// the whole page; blip is the picture's <a:blip> element.
QString PageDrawing(int i, QSizeF sizeTwips, const QString &blip)
{
    const qint64 cx = qint64(sizeTwips.width() * EmuPerTwip);
    const qint64 cy = qint64(sizeTwips.height() * EmuPerTwip);
    return QStringLiteral(
               R"(<w:drawing>)"
               R"(<wp:anchor distT="0" distB="0" distL="0" distR="0" simplePos="0" relativeHeight="%1" behindDoc="1" locked="0" layoutInCell="1" allowOverlap="1">)"
               R"(<wp:simplePos x="0" y="0"/>)"
               R"(<wp:positionH relativeFrom="page"><wp:align>center</wp:align></wp:positionH>)"
               R"(<wp:positionV relativeFrom="page"><wp:posOffset>0</wp:posOffset></wp:positionV>)"
               R"(<wp:extent cx="%2" cy="%3"/><wp:effectExtent l="0" t="0" r="0" b="0"/><wp:wrapNone/>)"
               R"(<wp:docPr id="%4" name="Page %4"/><wp:cNvGraphicFramePr/>)"
               R"(<a:graphic xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture">)"
               R"(<pic:pic xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture">)"
               R"(<pic:nvPicPr><pic:cNvPr id="%4" name="page%4"/><pic:cNvPicPr/></pic:nvPicPr>)"
               R"(<pic:blipFill>%5<a:stretch><a:fillRect/></a:stretch></pic:blipFill>)"
               R"(<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="%2" cy="%3"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr>)"
               R"(</pic:pic></a:graphicData></a:graphic></wp:anchor></w:drawing>)")
        .arg(251658240 + i)
        .arg(cx)
        .arg(cy)
        .arg(i)
        .arg(blip);
}

// One paragraph holding page i's picture; a page break follows unless it is the last page. A
// reader that knows the drawing extension of SVG pictures takes the choice: the raster picture as
// the picture every reader of the format requires, with the SVG beside it, which such a reader
// draws (sharp at any zoom). Any other reader takes the fallback, the raster picture alone.
QString PageParagraph(int i, QSizeF sizeTwips, bool last)
{
    const QString withSvg =
        QStringLiteral(
            R"(<a:blip r:embed="rIdPng%1"><a:extLst><a:ext uri="{96DAC541-7B7A-43D3-8B79-37D633B846F1}">)"
            R"(<asvg:svgBlip r:embed="rIdSvg%1"/></a:ext></a:extLst></a:blip>)")
            .arg(i);
    const QString pngOnly = QStringLiteral(R"(<a:blip r:embed="rIdPng%1"/>)").arg(i);
    QString p = QStringLiteral(R"(<w:p><w:pPr><w:pStyle w:val="a"/></w:pPr><w:r>)"
                               R"(<mc:AlternateContent><mc:Choice Requires="asvg">)") +
                PageDrawing(i, sizeTwips, withSvg) + QStringLiteral("</mc:Choice><mc:Fallback>") +
                PageDrawing(i, sizeTwips, pngOnly) +
                QStringLiteral("</mc:Fallback></mc:AlternateContent></w:r>");
    if (!last)
        p += QStringLiteral(R"(<w:r><w:br w:type="page"/></w:r>)");
    return p + QStringLiteral("</w:p>");
}

QString DocumentXml(const report::ReportDocument &doc, const QMarginsF &mm)
{
    QString body;
    for (int i = 1; i <= doc.pageCount(); ++i)
        body += PageParagraph(i, doc.pages[size_t(i - 1)].size, i == doc.pageCount());
    const auto tw = [](double v) { return QString::number(qRound(v * TwipsPerMm)); };
    return QStringLiteral(
               R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
               R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main")"
               R"( xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006")"
               R"( xmlns:asvg="http://schemas.microsoft.com/office/drawing/2016/SVG/main")"
               R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
               R"( xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"><w:body>)") +
           body +
           QStringLiteral(
               R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>)"
               R"(<w:pgMar w:top="%1" w:right="%2" w:bottom="%3" w:left="%4" w:header="0" w:footer="0" w:gutter="0"/>)"
               R"(</w:sectPr></w:body></w:document>)")
               .arg(tw(mm.top()), tw(mm.right()), tw(mm.bottom()), tw(mm.left()));
}

QString DocumentRels(int pages)
{
    QString rels = QStringLiteral(
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rIdStyles" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)");
    for (int i = 1; i <= pages; ++i)
        rels +=
            QStringLiteral(
                R"(<Relationship Id="rIdPng%1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/page%1.png"/>)"
                R"(<Relationship Id="rIdSvg%1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/page%1.svg"/>)")
                .arg(i);
    return rels + QStringLiteral("</Relationships>");
}

// The pictures of one page: the SVG, and the raster picture for readers without SVG.
struct PagePicture {
    QByteArray svg, png;
};

// The raster picture with its colours cut to 16 levels a channel (the steps of antialiased edges
// a reader cannot tell apart) and kept in a palette when they are few, as on every report page:
// a third of the size of full colour, the same look.
QImage Paletted(QImage image)
{
    QHash<QRgb, int> colours;
    QRgb previous = 0;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x] | 0xFF000000u;
            if (c == 0xFFFFFFFFu) // the paper, most of every page
                continue;
            // each channel to the nearest of 0, 17, …, 255
            const auto level = [](int v) { return (v + 8) / 17 * 17; };
            line[x] = qRgb(level(qRed(c)), level(qGreen(c)), level(qBlue(c)));
            if (line[x] != previous && colours.size() <= 256)
                colours.insert(previous = line[x], 0);
        }
    }
    colours.insert(0xFFFFFFFFu, 0);
    if (colours.size() > 256)
        return image;
    return image.convertToFormat(QImage::Format_Indexed8, colours.keys().toVector(),
                                 Qt::ThresholdDither | Qt::AvoidDither);
}

PagePicture PicturesOf(const report::Page &page)
{
    PagePicture p;
    p.svg = PageSvg(page);
    const double scale = FallbackDpi / 1440.0; // pixels per twip
    QImage image(qRound(page.size.width() * scale), qRound(page.size.height() * scale),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(FallbackDpi / 0.0254));
    image.setDotsPerMeterY(qRound(FallbackDpi / 0.0254));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        report::paintPage(painter, page, scale);
    }
    QBuffer buffer(&p.png);
    buffer.open(QIODevice::WriteOnly);
    Paletted(std::move(image)).save(&buffer, "PNG", 50); // zlib's level 4: quick, small enough
    return p;
}

// Adds a part to the archive; the archive takes its own copy of the bytes. A picture that is
// compressed already is stored as it is.
bool AddPart(zip_t *zip, const char *name, const QByteArray &bytes, bool compress = true)
{
    void *copy = malloc(size_t(bytes.size()));
    if (!copy)
        return false;
    memcpy(copy, bytes.constData(), size_t(bytes.size()));
    zip_source_t *src = zip_source_buffer(zip, copy, zip_uint64_t(bytes.size()), 1);
    if (!src) {
        free(copy);
        return false;
    }
    const zip_int64_t index = zip_file_add(zip, name, src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(src);
        return false;
    }
    // the pages' text compresses well at the fastest level; pictures are stored
    return zip_set_file_compression(zip, zip_uint64_t(index),
                                    compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                    compress ? 1 : 0) == 0;
}

// The pictures of all pages, made on as many threads as there are cores (the page model is only
// read).
std::vector<PagePicture> PagePictures(const report::ReportDocument &doc, ProgressObserver &observer)
{
    const int n = doc.pageCount();
    std::vector<PagePicture> pictures(static_cast<size_t>(n));
    std::atomic<int> next{0};
    const auto work = [&](bool reportProgress) {
        for (int i; (i = next++) < n;) {
            pictures[size_t(i)] = PicturesOf(doc.pages[size_t(i)]);
            if (reportProgress) {
                observer.progress((i + 1) * 100 / n);
                if (observer.cancelRequested())
                    next = n; // the helpers stop after their page
            }
        }
    };
    const int helpers =
        std::clamp(int(std::thread::hardware_concurrency()) - 1, 0, std::max(0, n - 1));
    std::vector<std::thread> threads;
    threads.reserve(size_t(helpers));
    for (int k = 0; k < helpers; ++k)
        threads.emplace_back(work, false);
    work(true);
    for (std::thread &t : threads)
        t.join();
    return pictures;
}

// The errno behind a failure of libzip (0 when it kept none).
int SystemErrorOf(zip_t *zip)
{
    zip_error_t *e = zip_get_error(zip);
    return zip_error_system_type(e) == ZIP_ET_SYS ? zip_error_code_system(e) : 0;
}

// Writes the document; 0, ECANCELED when the user stopped it, or the errno of the failure.
int WriteDocx(const QString &file, const report::ReportDocument &doc, const QMarginsF &mm,
              ProgressObserver &observer)
{
    const std::vector<PagePicture> pictures = PagePictures(doc, observer);
    if (observer.cancelRequested())
        return ECANCELED;
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return CauseOfLibraryFailure(errno, file);
    bool ok =
        AddPart(zip, "[Content_Types].xml", ContentTypes) &&
        AddPart(zip, "_rels/.rels", PackageRels) && AddPart(zip, "word/styles.xml", Styles) &&
        AddPart(zip, "word/_rels/document.xml.rels", DocumentRels(doc.pageCount()).toUtf8()) &&
        AddPart(zip, "word/document.xml", DocumentXml(doc, mm).toUtf8());
    for (int i = 1; ok && i <= doc.pageCount(); ++i) {
        const PagePicture &p = pictures[size_t(i - 1)];
        ok = AddPart(zip, QStringLiteral("word/media/page%1.svg").arg(i).toUtf8().constData(),
                     p.svg) &&
             AddPart(zip, QStringLiteral("word/media/page%1.png").arg(i).toUtf8().constData(),
                     p.png, false);
    }
    if (!ok) {
        const int cause = SystemErrorOf(zip);
        zip_discard(zip);
        return CauseOfLibraryFailure(cause, file);
    }
    if (zip_close(zip) == 0)
        return 0;
    const int cause = SystemErrorOf(zip); // on failure the archive is still open
    zip_discard(zip);
    return CauseOfLibraryFailure(cause, file);
}

} // namespace

QString DocumentExtension(DocumentKind kind)
{
    return kind == DocumentKind::Pdf ? QStringLiteral("pdf") : QStringLiteral("docx");
}

QString WithDocumentExtension(const QString &path, DocumentKind kind)
{
    const QString ext = QLatin1Char('.') + DocumentExtension(kind);
    return kx::SplitExtensionName(path).compare(ext, Qt::CaseInsensitive) == 0 ? path : path + ext;
}

bool ExportPdf(const QString &path, const report::ReportDocument &doc, const QString &title,
               MessageSink &sink, ProgressObserver &observer)
{
    observer.progress(25);
    ExportFailure failure = CheckTarget(path);
    int status = 0;
    if (!failure && !report::WritePdf(doc, path, title, nullptr, &status))
        failure = status ? FailureFromErrno(status) : ExportFailure{57, QString()};
    observer.progress(100);
    if (failure)
        sink.message(path + exporttext::CannotWritePdf() +
                         (failure.text.isEmpty() ? QString() : QStringLiteral("|") + failure.text),
                     kx::MB_ICONHAND, exporttext::PdfTitle());
    return !failure;
}

bool ExportWord(const QString &path, const report::ReportDocument &doc, const QMarginsF &marginsMm,
                MessageSink &sink, ProgressObserver &observer)
{
    ExportFailure failure = CheckTarget(path);
    if (!failure) {
        const QString temp = TemporaryNameBeside(path);
        const int error = WriteDocx(temp, doc, marginsMm, observer);
        if (!error)
            failure = ReplaceTarget(temp, path);
        else {
            QFile::remove(temp);
            KeepOnInterrupt(temp);
            if (error == ECANCELED)
                return false; // the user stopped it: no file, no message
            failure = FailureFromErrno(error);
        }
    }
    if (failure)
        sink.message(exporttext::WordFailed() + QStringLiteral("|") + failure.text, kx::MB_ICONHAND,
                     exporttext::Title());
    return !failure;
}

} // namespace ruziv
