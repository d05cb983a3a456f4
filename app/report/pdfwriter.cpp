// PDF output: QPdfWriter at 1440 dots per inch, so that one device unit is one twip, and qpdf
// for the bookmarks and the title.
#include "pdfwriter.h"

#include "fonts.h"
#include "painter.h"

#include "app/case/safefile.h"
#include "app/case/workingcopy.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#define POINTERHOLDER_TRANSITION 4 // qpdf: std::shared_ptr throughout
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <optional>

namespace ruziv::report {

namespace {

// Passed to QPdfWriter::setResolution so that one device unit is one twip, which is why each page
// is painted below at scale 1.0.
constexpr int TwipsPerInch = 1440;

// Every caller may pass a null error pointer; the message is then dropped.
void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Twips to points at 20 twips per point, so an A4 page of 11906 × 16838 twips becomes 595.3 ×
// 841.9 pt; ExactMatch stops Qt from snapping the size to the nearest standard sheet.
QPageSize PageSizeOf(const Page &page)
{
    return QPageSize(QSizeF(page.size.width() / 20.0, page.size.height() / 20.0), QPageSize::Point,
                     QString(), QPageSize::ExactMatch);
}

std::optional<QByteArray> PaintPdf(const ReportDocument &doc, const QString &title, QString *error)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    writer.setResolution(TwipsPerInch);
    writer.setTitle(WithoutUserCharacters(title));
    writer.setCreator(QStringLiteral("ruziv"));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // begin() opens the first page, so its size must be set before the painter starts; each later
    // page sets its size just before newPage().
    if (!doc.pages.empty())
        writer.setPageSize(PageSizeOf(doc.pages.front()));
    QPainter painter;
    if (!painter.begin(&writer)) {
        SetError(error, QStringLiteral("PDF ファイルを作成できません。"));
        return std::nullopt;
    }
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        if (p > 0) {
            writer.setPageSize(PageSizeOf(doc.pages[p]));
            writer.newPage();
        }
        paintPage(painter, doc.pages[p], 1.0);
    }
    if (!painter.end()) {
        SetError(error, QStringLiteral("PDF ファイルを作成できません。"));
        return std::nullopt;
    }
    out.close();
    return out.data();
}

// One bookmark and the children that follow it at deeper levels.
struct OutlineNode {
    const IndexEntry *entry = nullptr;
    std::vector<OutlineNode> children;
};

// Nests the flat index by level. path is a stack of open ancestors: each entry pops those at its
// level or deeper and becomes a child of the one left. Levels 0,1,1,0 give two roots, the first
// with two children; a jump from 0 to 2 nests under the last entry. The returned nodes point into
// index, which must outlive them.
std::vector<OutlineNode> OutlineTree(const std::vector<IndexEntry> &index)
{
    OutlineNode root;
    std::vector<std::pair<int, OutlineNode *>> path{{-1, &root}};
    for (const IndexEntry &e : index) {
        while (path.size() > 1 && path.back().first >= e.level)
            path.pop_back();
        OutlineNode *parent = path.back().second;
        parent->children.push_back(OutlineNode{&e, {}});
        // Pointers in path stay valid: a push into parent's children can move only its earlier
        // children, and all of them were popped first.
        path.emplace_back(e.level, &parent->children.back());
    }
    return root.children;
}

// Builds the dictionaries of nodes under parent; returns the number of items below parent.
int AddItems(QPDF &pdf, QPDFObjectHandle parent, const std::vector<OutlineNode> &nodes,
             std::vector<QPDFObjectHandle> &pages)
{
    std::vector<QPDFObjectHandle> items;
    int count = 0;
    for (const OutlineNode &node : nodes) {
        QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(
                                      WithoutUserCharacters(node.entry->title).toStdString()));
        item.replaceKey("/Parent", parent);
        // A heading whose page lies outside the PDF points to the nearest existing page; pages is
        // never empty here, because the caller checks for that.
        const size_t page = size_t(std::clamp(node.entry->page, 0, int(pages.size()) - 1));
        QPDFObjectHandle box = pages[page].getKey("/MediaBox");
        // PDF destinations count points up from the bottom, so y in twips from the top becomes
        // height − y / 20: y = 2880 on an 842 pt page gives 698. A MediaBox that is not four
        // numbers falls back to the A4 height.
        const double pageHeight = box.isArray() && box.getArrayNItems() == 4
                                      ? box.getArrayItem(3).getNumericValue()
                                      : 842.0;
        // The form is [page /XYZ left top zoom]; the null left and zoom keep the reader's current
        // values.
        QPDFObjectHandle dest = QPDFObjectHandle::newArray();
        dest.appendItem(pages[page]);
        dest.appendItem(QPDFObjectHandle::newName("/XYZ"));
        dest.appendItem(QPDFObjectHandle::newNull());
        dest.appendItem(QPDFObjectHandle::newReal(pageHeight - node.entry->y / 20.0, 2));
        dest.appendItem(QPDFObjectHandle::newNull());
        item.replaceKey("/Dest", dest);
        const int below = AddItems(pdf, item, node.children, pages);
        // /Count is the number of descendants; a positive value shows the item expanded, and a
        // leaf carries none.
        if (below > 0)
            item.replaceKey("/Count", QPDFObjectHandle::newInteger(below));
        items.push_back(item);
        count += 1 + below;
    }
    // Siblings are chained both ways, and the parent keeps its first and last child.
    for (size_t k = 0; k < items.size(); ++k) {
        if (k > 0)
            items[k].replaceKey("/Prev", items[k - 1]);
        if (k + 1 < items.size())
            items[k].replaceKey("/Next", items[k + 1]);
    }
    if (!items.empty()) {
        parent.replaceKey("/First", items.front());
        parent.replaceKey("/Last", items.back());
    }
    return count;
}

} // namespace

// Reparses the painted bytes with qpdf and sets the title, creating /Info when the trailer lacks
// it. It adds the outline only when there are both entries and pages, then writes a new file. Any
// qpdf exception, for example from bytes that are not a PDF, becomes an empty result with its
// message.
std::optional<QByteArray> WithPdfOutline(const QByteArray &pdfBytes,
                                         const std::vector<IndexEntry> &index, const QString &title,
                                         QString *error)
{
    try {
        QPDF pdf;
        pdf.processMemoryFile("report", pdfBytes.constData(), size_t(pdfBytes.size()));
        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle info = trailer.getKey("/Info");
        if (!info.isDictionary()) {
            info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", info);
        }
        // a reader shows the outline and the title in its own fonts, which lack the program's
        // user-defined characters
        info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(
                                      WithoutUserCharacters(title).toStdString()));
        std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
        if (!index.empty() && !pages.empty()) {
            QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
            const int count = AddItems(pdf, outlines, OutlineTree(index), pages);
            outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(count));
            QPDFObjectHandle catalog = pdf.getRoot();
            catalog.replaceKey("/Outlines", outlines);
            // Makes the reader open with the bookmark panel shown.
            catalog.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
        }
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.setStaticID(false);
        writer.write();
        // The writer's buffer is copied into the QByteArray before the writer and its buffer go
        // out of scope.
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()),
                          qsizetype(buffer->getSize()));
    } catch (const std::exception &e) {
        SetError(error,
                 QStringLiteral("PDF の目次を書き込めません: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

bool WritePdf(const ReportDocument &doc, const QString &path, const QString &title, QString *error,
              int *writeStatus)
{
    // Composed in memory, then written beside the target, synced and renamed over it in one step:
    // a failure leaves an existing file untouched and nothing beside it.
    std::optional<QByteArray> bytes = PaintPdf(doc, title, error);
    // The outline step runs only on bytes that painted; whichever step fails leaves its own
    // message in error.
    if (bytes)
        bytes = WithPdfOutline(*bytes, doc.index, title, error);
    if (!bytes)
        return false;
    // A nonzero status is a failure; it is also passed to the caller through writeStatus.
    if (const WriteStatus status = ReplaceFileWithBytes(path, *bytes)) {
        SetError(error, QStringLiteral("PDF ファイルを作成できません: ") + path +
                            WriteFailureCause(status, path));
        if (writeStatus)
            *writeStatus = status;
        return false;
    }
    return true;
}

} // namespace ruziv::report
