// The page view: layout of the three views, painting through paintPage, the page cache, clicks,
// Ctrl + wheel zoom.
#include "pageview.h"

#include "app/report/painter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ruziv::reportui {

namespace {
constexpr int Gap = 12;            // pixels between and around pages
constexpr int ThumbMinWidth = 130; // narrowest thumbnail
// Up to 24 rendered pages are kept, each keyed by page number and pixel size; a changed zoom or
// window size renders anew.
constexpr int CacheSize = 24;
} // namespace

PageView::PageView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("PageView"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
}

void PageView::setDocument(const report::ReportDocument *doc)
{
    m_doc = doc;
    // Cached images belong to the old document, so the cache is dropped and the view goes back to
    // page 1.
    m_cache.clear();
    m_page = 1;
    updateScrollBars();
    viewport()->update();
}

void PageView::setPage(int page)
{
    const int count = m_doc ? m_doc->pageCount() : 0;
    // With no pages, the count is taken as 1, so m_page stays 1; each page change starts at the
    // top of the page.
    m_page = std::clamp(page, 1, std::max(1, count));
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void PageView::setMode(ViewMode mode)
{
    m_mode = mode;
    updateScrollBars();
    viewport()->update();
}

void PageView::setZoom(int percent)
{
    m_zoom = percent;
    updateScrollBars();
    viewport()->update();
}

double PageView::pixelsPerTwip() const
{
    // There are 1440 twips to an inch, so at 96 dpi a twip is 96/1440 pixel at 100 %.
    return logicalDpiX() / 1440.0;
}

QSizeF PageView::pageTwips() const
{
    if (m_doc && m_doc->pageCount() > 0)
        return m_doc->pages[size_t(std::clamp(m_page, 1, m_doc->pageCount()) - 1)].size;
    return {report::A4WidthTwips, report::A4HeightTwips};
}

double PageView::fitFactor() const
{
    const QSizeF t = pageTwips();
    const QSize v = viewport()->size() - QSize(2 * Gap, 2 * Gap);
    // The smaller of the width and height ratios lets the whole page fit inside the gaps; the 0.01
    // floor keeps a tiny or empty viewport from giving zero or a negative factor.
    return std::max(0.01, std::min(v.width() / (t.width() * pixelsPerTwip()),
                                   v.height() / (t.height() * pixelsPerTwip())));
}

int PageView::fitZoom() const
{
    // The small epsilon keeps an exact factor such as 0.5 at 50 instead of 51; a factor of 0.4213
    // gives 43.
    return std::max(1, int(std::ceil(fitFactor() * 100.0 - 1e-9)));
}

double PageView::scale() const
{
    // at or below FitZoom the page fits exactly, without a sliver to scroll
    return pixelsPerTwip() * (m_zoom <= fitZoom() ? fitFactor() : m_zoom / 100.0);
}

void PageView::thumbnailGrid(int *columns, int *rows) const
{
    const QSizeF t = pageTwips();
    // Thumbnails always use two rows. Their width follows the page's aspect but is at least 130
    // px. For example, an 800×600 viewport with aspect 0.7 gives h = 282, w = 197 and columns =
    // 788 / 209 = 3.
    const int h = std::max(1, (viewport()->height() - 3 * Gap) / 2);
    const int w = std::max(ThumbMinWidth, int(h * t.width() / t.height()));
    *rows = 2;
    *columns = std::max(1, (viewport()->width() - Gap) / (w + Gap));
}

int PageView::pagesShown() const
{
    int columns = 1, rows = 1;
    thumbnailGrid(&columns, &rows);
    return columns * rows;
}

QList<QPair<int, QRect>> PageView::layoutPages() const
{
    QList<QPair<int, QRect>> out;
    const int count = m_doc ? m_doc->pageCount() : 0;
    if (count == 0)
        return out;
    const QSizeF t = pageTwips();
    const double aspect = t.width() / t.height();
    // Both pages share one size: as tall as the view allows, but no wider than half the width left
    // after three gaps. hh is derived back from w to keep the aspect, and x0 centres the pair. The
    // last page shows alone.
    if (m_mode == ViewMode::TwoPage) {
        const int first = std::clamp(m_page, 1, count);
        const int h = viewport()->height() - 2 * Gap;
        const int w = std::min(int(h * aspect), (viewport()->width() - 3 * Gap) / 2);
        const int hh = int(w / aspect);
        const int x0 = (viewport()->width() - 2 * w - Gap) / 2;
        for (int k = 0; k < 2 && first + k <= count; ++k)
            out.append(
                {first + k, QRect(x0 + k * (w + Gap), (viewport()->height() - hh) / 2, w, hh)});
        return out;
    }
    int columns = 1, rows = 1;
    thumbnailGrid(&columns, &rows);
    // Each cell gets an equal share of the viewport. The page is as large as fits the cell at its
    // aspect and is centred in it; ThumbnailFirstPage keeps the window full near the end.
    const int cellW = (viewport()->width() - Gap) / columns - Gap;
    const int cellH = (viewport()->height() - Gap) / rows - Gap;
    const int w = std::min(cellW, int(cellH * aspect));
    const int h = int(w / aspect);
    const int first = ThumbnailFirstPage(m_page, count, columns * rows);
    for (int k = 0; k < columns * rows && first + k <= count; ++k) {
        const int c = k % columns, r = k / columns;
        out.append({first + k, QRect(Gap + c * (cellW + Gap) + (cellW - w) / 2,
                                     Gap + r * (cellH + Gap) + (cellH - h) / 2, w, h)});
    }
    return out;
}

const QImage &PageView::rendered(int page, QSize size) const
{
    // Lookup is linear over at most 24 entries. A hit moves to the front, so the list stays
    // ordered from most to least recently used.
    for (int k = 0; k < m_cache.size(); ++k)
        if (m_cache[k].page == page && m_cache[k].size == size) {
            if (k > 0)
                m_cache.move(k, 0);
            return m_cache.front().image;
        }
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const report::Page &pg = m_doc->pages[size_t(page - 1)];
        // The scale passed is pixels per twip, taken from the requested width.
        report::paintPage(p, pg, size.width() / pg.size.width());
    }
    // The returned reference points into m_cache, so callers use it before the next call to
    // rendered changes the list.
    m_cache.prepend({page, size, std::move(image)});
    while (m_cache.size() > CacheSize)
        m_cache.removeLast();
    return m_cache.front().image;
}

QImage PageView::pagePicture(int page, int widthPx) const
{
    if (!m_doc || page < 1 || page > m_doc->pageCount())
        return {};
    const QSizeF t = m_doc->pages[size_t(page - 1)].size;
    // The height follows the page's own aspect, rounded to the nearest pixel.
    return rendered(page, QSize(widthPx, int(std::lround(widthPx * t.height() / t.width()))));
}

void PageView::updateScrollBars()
{
    // Only the one-page view scrolls; the other views are laid out to fit the viewport.
    if (m_mode != ViewMode::OnePage || !m_doc) {
        horizontalScrollBar()->setRange(0, 0);
        verticalScrollBar()->setRange(0, 0);
        return;
    }
    const QSizeF t = pageTwips();
    const double k = scale();
    // The scrollable extent is the scaled page plus a gap on every side, minus what the viewport
    // already shows.
    const QSize full(int(t.width() * k) + 2 * Gap, int(t.height() * k) + 2 * Gap);
    horizontalScrollBar()->setRange(0, std::max(0, full.width() - viewport()->width()));
    verticalScrollBar()->setRange(0, std::max(0, full.height() - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

void PageView::ensureVisible(const QRectF &r)
{
    if (m_mode != ViewMode::OnePage)
        return;
    const double k = scale();
    // Twips are turned into content pixels. The view scrolls, putting the top edge at the top,
    // only when either edge is out of sight.
    const int top = int(r.top() * k) + Gap, bottom = int(r.bottom() * k) + Gap;
    QScrollBar *v = verticalScrollBar();
    if (top < v->value() || bottom > v->value() + viewport()->height())
        v->setValue(std::min(top, v->maximum()));
    viewport()->update();
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    if (!m_doc || m_doc->pageCount() == 0)
        return;
    const auto framed = [&](const QImage &image, const QRect &at) {
        p.fillRect(at.translated(3, 3), QColor(0, 0, 0, 90));
        p.drawImage(at.topLeft(), image);
        p.setPen(Qt::black);
        p.drawRect(at.adjusted(0, 0, -1, -1));
    };
    if (m_mode == ViewMode::OnePage) {
        const QSizeF t = pageTwips();
        const double k = scale();
        const QSize size(int(t.width() * k), int(t.height() * k));
        // A page that fits with its gaps is centred; a larger one is offset by the scroll
        // position.
        const int x = size.width() + 2 * Gap < viewport()->width()
                          ? (viewport()->width() - size.width()) / 2
                          : Gap - horizontalScrollBar()->value();
        const int y = size.height() + 2 * Gap < viewport()->height()
                          ? (viewport()->height() - size.height()) / 2
                          : Gap - verticalScrollBar()->value();
        const QRect at(QPoint(x, y), size);
        // Only pages up to twice the viewport's area go through the cache. At high zoom, a
        // full-page image would be large and would push useful entries out.
        if (qint64(size.width()) * size.height() <=
            2 * qint64(viewport()->width()) * viewport()->height()) {
            framed(rendered(m_page, size), at);
            return;
        }
        // a page much larger than the view: only what shows is drawn, straight onto the view
        p.fillRect(at.translated(3, 3), QColor(0, 0, 0, 90));
        p.fillRect(at, Qt::white);
        p.save();
        // Painting is clipped to the visible part of the page, so paintPage's work outside the
        // view is not shown.
        p.setClipRect(at & viewport()->rect());
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.translate(at.topLeft());
        report::paintPage(p, m_doc->pages[size_t(m_page - 1)], k);
        p.restore();
        p.setPen(Qt::black);
        p.drawRect(at.adjusted(0, 0, -1, -1));
        return;
    }
    for (const auto &[page, rect] : layoutPages()) {
        framed(rendered(page, rect.size()), rect);
        if (m_mode == ViewMode::Thumbnail) {
            p.setPen(palette().color(QPalette::BrightText));
            // The page number goes in the gap strip under each thumbnail.
            p.drawText(QRect(rect.left(), rect.bottom() + 1, rect.width(), Gap), Qt::AlignCenter,
                       QString::number(page));
        }
        // The current page is framed in the highlight colour in the two-page and thumbnail views.
        if (page == m_page) {
            p.setPen(QPen(palette().color(QPalette::Highlight), 3));
            p.drawRect(rect.adjusted(-2, -2, 1, 1));
        }
    }
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// paintEvent reads the scroll bar values itself, so a repaint is all that scrolling needs.
void PageView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void PageView::mousePressEvent(QMouseEvent *event)
{
    // Shift with the right button falls through to the base handling instead of opening the menu.
    if (event->button() == Qt::RightButton && !(event->modifiers() & Qt::ShiftModifier)) {
        emit contextMenuRequested(event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton && m_mode != ViewMode::OnePage)
        for (const auto &[page, rect] : layoutPages())
            if (rect.contains(event->position().toPoint())) {
                emit pageClicked(page);
                return;
            }
    QAbstractScrollArea::mousePressEvent(event);
}

void PageView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        if (m_mode == ViewMode::OnePage) {
            // Steps start from fitZoom when the zoom is below it. For example, with fit 43: zoom
            // 30 plus one step gives 68, and zoom 100 gives 125.
            const int current = std::max(m_zoom, fitZoom());
            const int step = event->angleDelta().y() > 0 ? 25 : -25;
            emit zoomRequested(ClampZoom(current + step, fitZoom()));
        }
        // Ctrl + wheel is consumed in every view, so it never scrolls.
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

} // namespace ruziv::reportui
