// The preview's paging, zoom, status and index rules.
#include "previewrules.h"

#include <algorithm>
#include <cmath>

namespace ruziv::reportui {

namespace {
constexpr int FixedSteps[] = {75, 100, 150, 200, 300, 400};
}

int NextPage(int page, int count, ViewMode mode, int pagesShown, bool ctrl)
{
    if (count < 1)
        return 1;
    if (ctrl)
        return count;
    // Thumbnails jump only while the jump lands before the last page. With count 10 and 6 shown,
    // page 1 goes to 7, but page 7 goes to 8.
    if (mode == ViewMode::Thumbnail && page + pagesShown < count)
        return page + pagesShown;
    return std::min(page + 1, count);
}

int PreviousPage(int page, int count, ViewMode mode, int pagesShown, bool ctrl)
{
    if (ctrl || count < 1)
        return 1;
    // The step is at least 1, even if pagesShown is 0.
    const int step = mode == ViewMode::Thumbnail ? std::max(1, pagesShown) : 1;
    return std::clamp(page - step, 1, count);
}

int ZoomInStep(int zoom, int fitZoom)
{
    // Below the fit zoom, zooming in goes to the fit zoom first, capped at 400.
    if (fitZoom > zoom)
        return std::min(fitZoom, MaxZoom);
    for (int step : FixedSteps)
        if (step > zoom)
            return std::max(step, fitZoom);
    return MaxZoom;
}

int ZoomOutStep(int zoom, int fitZoom)
{
    // best starts at fitZoom, so the result is never below it. With fit 43, zoom 150 goes to 100
    // and zoom 75 goes to 43.
    int best = fitZoom;
    for (int step : FixedSteps)
        if (step < zoom && step > best)
            best = step;
    return std::min(best, MaxZoom);
}

int ClampZoom(int zoom, int fitZoom)
{
    // The lower bound is capped at 400, so the clamp stays valid when fitZoom exceeds MaxZoom.
    return std::clamp(zoom, std::min(fitZoom, MaxZoom), MaxZoom);
}

int ThumbnailFirstPage(int page, int count, int pagesShown)
{
    // lastFirst keeps the final window full. With count 10 and 6 shown, lastFirst is 5, so page 8
    // gives first page 5.
    const int lastFirst = std::max(1, count - std::max(1, pagesShown) + 1);
    return std::clamp(page, 1, lastFirst);
}

QString PreviewStatus(ViewMode mode, int page, int count, int zoom, int fitZoom, int pagesShown)
{
    QString s = QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ : ");
    if (mode == ViewMode::Thumbnail) {
        const int first = ThumbnailFirstPage(page, count, pagesShown);
        const int last = std::min(first + pagesShown - 1, count);
        return s + QStringLiteral("%1 ～ %2　 (全%3 ﾍﾟｰｼﾞ中)").arg(first).arg(last).arg(count);
    }
    s += QStringLiteral("%1 / %2 ﾍﾟｰｼﾞ").arg(page).arg(count);
    if (mode == ViewMode::OnePage)
        s += QStringLiteral("      ｽﾞｰﾑ : ") + (zoom <= fitZoom
                                                    ? QStringLiteral("全体表示")
                                                    : QString::number(zoom) + QLatin1Char('%'));
    return s;
}

int HeadingRowOfPage(const report::ReportDocument &doc, int page)
{
    const auto &rows = doc.index;
    const auto rowOn = [&](int p) {
        // Row 0, the case title, and rows with empty keys are skipped; pageContains takes a
        // 0-based page.
        for (int row = 1; row < int(rows.size()); ++row)
            if (!rows[size_t(row)].key.isEmpty() && doc.pageContains(p - 1, rows[size_t(row)].key))
                return row;
        return -1;
    };
    if (const int row = rowOn(page); row >= 0)
        return row;
    // the last heading printed on an earlier page
    for (int p = page - 1; p >= 1; --p) {
        int last = -1;
        for (int row = 1; row < int(rows.size()); ++row)
            if (!rows[size_t(row)].key.isEmpty() && doc.pageContains(p - 1, rows[size_t(row)].key))
                last = row;
        if (last >= 0)
            return last;
    }
    return -1;
}

int ClampTreeWidth(int widthTwips, int windowWidthTwips)
{
    // The 1500 floor wins even when the window minus 3000 is smaller.
    return std::max(1500, std::min(widthTwips, windowWidthTwips - 3000));
}

double TreeWidthRatioOf(int widthTwips, int innerWidthTwips)
{
    // A zero or negative inner width gives 0.15. For example, 2000 / 9000 rounds to 0.222.
    if (innerWidthTwips <= 0)
        return 0.15;
    return std::round(double(widthTwips) / innerWidthTwips * 1000.0) / 1000.0;
}

} // namespace ruziv::reportui
