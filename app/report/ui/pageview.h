// PageView: the pages of a composed report on screen, drawn by the same page painter that prints
// and writes PDF, in the one-page view (at a zoom, scrolled), the two-page view and the thumbnail
// view. Rendered pages are kept in a small cache so that paging and zoom stay quick.
#pragma once

#include "previewrules.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QList>

namespace ruziv::reportui {

class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr);

    void setDocument(const report::ReportDocument *doc);
    const report::ReportDocument *document() const { return m_doc; }

    // The page on display (1-based), the view and the zoom of the one-page view (percent).
    int page() const { return m_page; }
    void setPage(int page);
    ViewMode mode() const { return m_mode; }
    void setMode(ViewMode mode);
    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    // The zoom at which a whole page fits the view, rounded up.
    int fitZoom() const;
    // Pages shown at once in the thumbnail view.
    int pagesShown() const;
    // Scrolls the one-page view so that rect (twips on the current page) is in sight.
    void ensureVisible(const QRectF &rectTwips);

    // A page (1-based) as a picture of the given width in pixels.
    QImage pagePicture(int page, int widthPx) const;

signals:
    // A page was clicked in the two-page or thumbnail view.
    void pageClicked(int page);
    // Ctrl + wheel asked for a zoom (already kept within its limits).
    void zoomRequested(int percent);
    void contextMenuRequested(const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Pixels per twip at 100 %, the factor at which a page fits, and pixels per twip now.
    double pixelsPerTwip() const;
    double fitFactor() const;
    double scale() const;
    QSizeF pageTwips() const;
    // Pages drawn in the two-page and thumbnail views: their rectangles and numbers.
    QList<QPair<int, QRect>> layoutPages() const;
    void thumbnailGrid(int *columns, int *rows) const;
    void updateScrollBars();
    const QImage &rendered(int page, QSize size) const;

    const report::ReportDocument *m_doc = nullptr;
    int m_page = 1;
    int m_zoom = 100;
    ViewMode m_mode = ViewMode::OnePage;
    struct Cached {
        int page;
        QSize size;
        QImage image;
    };
    mutable QList<Cached> m_cache; // most recent first
};

} // namespace ruziv::reportui
