// The tables of the report pages: starting a table from width and header lists, finishing it with
// its frame and header rule, and the cells whose text needs the mark-up (printed over the table).
#include "printermodule.h"

#include "reportmessages.h"

#include "general/message.h"
#include "general/strings.h"

namespace ruziv::report {

namespace {

constexpr double HeaderRowHeight = 310.0; // twips
constexpr double DataRowHeight = 280.0;   // twips
constexpr double FramePenWidth = 24.0;    // twips
constexpr double OverlayPadding = 60.0;   // twips from the left or right rule
constexpr double PageTopGap = 120.0;      // twips between the page's top rule and a table
const QColor HeaderBackground(224, 224, 224);

} // namespace

SurfaceTable &PrinterModule::SnikPrint0(int cols, int rows, const QString &widths,
                                        const QString &headers, double indentCells)
{
    const SurfaceState &st = surface().state;
    CellOverlays.clear();
    if (rows > MaxTableRows || cols > MaxTableColumns) {
        sink_.message(TableTooLarge(rows, cols, MaxTableRows, MaxTableColumns),
                      kx::MB_OK | kx::MB_ICONHAND, ProgramTitle);
        rows = cols = 0; // nothing of it is printed; its cell directives fall outside
    }
    table_.resize(std::max(rows, 0), std::max(cols, 0));
    const QStringList w = widths.split(u'|');
    for (int c = 0; c < table_.cols && c < w.size(); ++c)
        table_.colWidths[size_t(c)] = std::max(0.0, kx::Val(w[c]));
    for (int r = 0; r < table_.rows; ++r)
        table_.rowHeights[size_t(r)] = r == 0 ? HeaderRowHeight : DataRowHeight;
    const QStringList h = headers.split(u'|');
    for (int c = 0; c < table_.cols && c < h.size(); ++c)
        table_.setText(0, c, QString(h[c]).replace(u'~', u'\n'));
    table_.setBackground(0, 0, 0, table_.cols - 1, HeaderBackground);
    table_.setAlign(0, 0, 0, table_.cols - 1, 7);
    table_.indent = indentCells * 10 * st.font.size;
    // a table that starts a page keeps clear of the page's top rule
    tableTop_ = std::max(st.y, st.marginTop + PageTopGap);
    tableLeft_ = st.marginLeft + table_.indent;
    return table_;
}

void PrinterModule::FinishTable(int headerRows)
{
    FlushText();
    SurfaceState &st = surface().state;
    // --- 1. geometry
    const double width = table_.width();
    const double headerHeight = table_.height(0, headerRows);
    const QPointF topLeft(tableLeft_, tableTop_);
    // --- 2. the table
    RenderTable(surface(), table_, topLeft);
    st.y = tableTop_ + table_.height(0, table_.rows);
    st.x = st.marginLeft;
    // --- 3. frame and the rule under the headers
    surface().addOp(RectOp{QRectF(topLeft, QPointF(tableLeft_ + width, st.y)),
                           PenSpec{FramePenWidth, PenStyle::Solid, Qt::black}, BrushSpec{}});
    const double ruleY = tableTop_ + headerHeight - 20;
    surface().addOp(
        LineOp{QPointF(tableLeft_, ruleY), QPointF(tableLeft_ + width, ruleY), PenSpec{}});
    // --- 4. the mark-up cells
    const double x = st.x, y = st.y;
    for (const CellOverlay &o : CellOverlays) {
        st.x = o.x;
        st.y = o.y;
        PrintMarkup(o.text, 0, 111);
    }
    st.x = x;
    st.y = y;
    CellOverlays.clear();
}

void PrinterModule::AddCellOverlay(int row, int col, const QString &text)
{
    const TableCell *cell = table_.cell(row, col);
    if (!cell)
        return;
    const TableMerge m = table_.blockOf(row, col);
    const double cw = table_.columnLeft(m.col + m.cols) - table_.columnLeft(m.col);
    const double rh = table_.height(m.row, m.row + m.rows);
    const double w = MeasureMarkup(text);
    const double th = surface().textHeight();
    const int h = cell->align % 3, v = (cell->align / 3) % 3;
    const double dx = h == 1 ? (cw - w) / 2 : h == 2 ? cw - w - OverlayPadding : OverlayPadding;
    const double dy = v == 2 ? (rh - th) / 2 : v == 1 ? rh - th : 0.0;
    CellOverlays.push_back(CellOverlay{tableLeft_ + table_.columnLeft(m.col) + dx,
                                       tableTop_ + table_.rowTop(m.row) + dy, text});
}

} // namespace ruziv::report
