// The preview's rules without a window: paging in the three views, the zoom steps, the first page
// of the thumbnail view, the status-line text, the heading of a page in the index tree and the
// limits of the tree pane.
#pragma once

#include "app/report/page.h"

#include <QString>

namespace ruziv::reportui {

enum class ViewMode { OnePage, TwoPage, Thumbnail };

constexpr int MaxZoom = 400;

// Pages are 1-based. Next: Ctrl → last page; thumbnails advance by pagesShown while that stays
// before the last page; otherwise by one (never past the last page).
int NextPage(int page, int count, ViewMode mode, int pagesShown, bool ctrl);
// Previous: Ctrl → page 1; thumbnails go back by pagesShown; otherwise by one (never below 1).
int PreviousPage(int page, int count, ViewMode mode, int pagesShown, bool ctrl);

// The zoom steps are fitZoom, 75, 100, 150, 200, 300 and 400 %. ZoomIn: the smallest step above
// zoom; ZoomOut: the largest below it, never below fitZoom.
int ZoomInStep(int zoom, int fitZoom);
int ZoomOutStep(int zoom, int fitZoom);
// A zoom made with the mouse on the page: at least fitZoom, at most 400.
int ClampZoom(int zoom, int fitZoom);

// The first page the thumbnail view shows so that page stays visible.
int ThumbnailFirstPage(int page, int count, int pagesShown);

// "印刷ﾌﾟﾚﾋﾞｭｰ : " and the page, the zoom or the range of thumbnails.
QString PreviewStatus(ViewMode mode, int page, int count, int zoom, int fitZoom, int pagesShown);

// The row of the index (0 = the case title) whose heading belongs to page (1-based): the first
// row whose key occurs on the page, else the last heading found on the pages before it; -1 when
// none.
int HeadingRowOfPage(const report::ReportDocument &doc, int page);

// The tree pane's width (twips) kept between 1500 and windowWidth − 3000, and its ratio of the
// inner width rounded to three decimals.
int ClampTreeWidth(int widthTwips, int windowWidthTwips);
double TreeWidthRatioOf(int widthTwips, int innerWidthTwips);

} // namespace ruziv::reportui
