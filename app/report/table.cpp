// Table cells, merges and rules, and drawing a table onto the print surface.
#include "table.h"

#include "fonts.h"

namespace ruziv::report {

namespace {

// Left- and right-aligned lines are inset by this from the box edge. Centred lines are placed
// without it, so a line wider than the box can run past its rules.
constexpr double CellPadding = 60.0;  // twips between a cell's text and its left or right rule
// Top- and bottom-aligned text is inset by this. Middle alignment centres the whole text block
// without it.
constexpr double CellPaddingV = 40.0; // twips between a cell's text and its top or bottom rule

// One piece of a cell line in one size (the cell's "{\fsNN" groups).
struct CellRun {
    QString text;
    double size;
};

// Splits a cell line into runs at the "{\fsNN" and "}" of the surface's rich cell text.
std::vector<CellRun> CellRuns(const QString &line, double baseSize)
{
    std::vector<CellRun> runs;
    // A stack of sizes with the base size at the bottom. Each "{\fsNN" pushes a size and each "}"
    // pops one, but the base is never popped. For example, "A{\fs16 B}C" with base 10.5 gives the
    // runs A at 10.5, B at 8 and C at 10.5.
    std::vector<double> sizes{baseSize};
    QString text;
    // Closes the text gathered so far as one run at the size on top of the stack. Empty text makes
    // no run, so adjacent markers leave no empty pieces.
    auto flush = [&] {
        if (!text.isEmpty())
            runs.push_back(CellRun{text, sizes.back()});
        text.clear();
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A "{" that is not followed by "\fs" is kept as ordinary text.
        if (line.at(i) == u'{' && line.mid(i + 1, 3) == QLatin1String("\\fs")) {
            flush();
            qsizetype j = i + 4;
            // Reads at most three digits after "\fs". In "{\fs2000 X" the size is 200 half-points,
            // and the fourth "0" becomes text, because the space check below then sees that "0"
            // instead of the space.
            while (j < line.size() && line.at(j).isDigit() && j < i + 7)
                ++j;
            const double half = line.mid(i + 4, j - i - 4).toDouble();
            // Half-points become points. A marker with no digits, or with zero, repeats the
            // enclosing size, so its "}" still pops the matching entry.
            sizes.push_back(half > 0 ? half / 2.0 : sizes.back());
            // One space after the digits is the delimiter and is dropped. The position is set to j
            // - 1 because the loop's ++i follows.
            if (j < line.size() && line.at(j) == u' ')
                ++j;
            i = j - 1;
        } else if (line.at(i) == u'}' && sizes.size() > 1) {
            flush();
            sizes.pop_back();
        } else {
            text += line.at(i);
        }
    }
    // An empty line yields no runs at all. DrawCellText still gives it the base line height.
    flush();
    return runs;
}

void DrawCellText(PrintSurface &surface, const TableCell &cell, const QRectF &box)
{
    // Starts from the surface's current font, so the family and base size come from whatever font
    // was last set before RenderTable. Only the three attributes are taken from the cell.
    TextStyle style = surface.state.font;
    style.bold = cell.bold;
    style.italic = cell.italic;
    style.underline = cell.underline;
    const QStringList lines = cell.text.split(u'\n');
    std::vector<std::vector<CellRun>> runs;
    double total = 0.0;
    std::vector<double> heights;
    for (const QString &line : lines) {
        runs.push_back(CellRuns(line, style.size));
        // A line is at least as tall as the base style. Any run in a larger size raises that
        // line's height.
        double h = LineHeight(style);
        for (const CellRun &r : runs.back())
            h = std::max(h, LineHeight(TextStyle{style.family, r.size, style.bold, style.italic,
                                                 style.underline, false}));
        heights.push_back(h);
        total += h;
    }
    // Decodes the h + 3v alignment code. For example, 7 gives h = 1 (centre) and v = 2 (middle).
    // The code is taken modulo 3, so any value maps to one of the nine positions.
    const int h = cell.align % 3, v = (cell.align / 3) % 3;
    // Top alignment (v = 0) is the default. Bottom is v = 1 and middle is v = 2, which is the
    // order the code uses, not top/middle/bottom.
    double y = box.top() + CellPaddingV;
    if (v == 1)
        y = box.bottom() - total - CellPaddingV;
    else if (v == 2)
        y = box.top() + (box.height() - total) / 2.0;
    for (size_t l = 0; l < runs.size(); ++l) {
        // The line's width is the sum of each run's advance in its own size. Only this sum is used
        // for centring or right alignment.
        double w = 0.0;
        for (const CellRun &r : runs[l])
            w += TextAdvance(
                TextStyle{style.family, r.size, style.bold, style.italic, style.underline, false},
                r.text);
        double x = box.left() + CellPadding;
        if (h == 1)
            x = box.left() + (box.width() - w) / 2.0;
        else if (h == 2)
            x = box.right() - w - CellPadding;
        for (const CellRun &r : runs[l]) {
            TextStyle rs{style.family, r.size, style.bold, style.italic, style.underline, false};
            const double rw = TextAdvance(rs, r.text);
            // runs of a smaller size share the line's baseline
            const double top = y + Ascent(TextStyle{style.family, style.size}) - Ascent(rs);
            // Each run is one text op at the running x. The run's own advance and line height are
            // passed with it.
            surface.addOp(TextOp{QPointF(x, top), WithStandIns(rs, r.text), rs, cell.color, 0, rw,
                                 LineHeight(rs)});
            x += rw;
        }
        // Lines stack by their own heights, so a line holding a large run pushes the following
        // lines down.
        y += heights[l];
    }
}

} // namespace

// Counts below zero become 0. Every cell, width, height and hidden rule is reset and all merges
// are dropped, so this must come before any content is set.
void SurfaceTable::resize(int rowCount, int colCount)
{
    rows = std::max(0, rowCount);
    cols = std::max(0, colCount);
    colWidths.assign(size_t(cols), 0.0);
    rowHeights.assign(size_t(rows), 0.0);
    cells.assign(size_t(rows) * size_t(cols), TableCell{});
    ruleHidden.assign(size_t(rows) * size_t(cols), 0);
    merges.clear();
}

TableCell *SurfaceTable::cell(int r, int c)
{
    // Out-of-range indices give nullptr. setText therefore ignores them silently.
    return valid(r, c) ? &cells[size_t(r) * size_t(cols) + size_t(c)] : nullptr;
}

const TableCell *SurfaceTable::cell(int r, int c) const
{
    return valid(r, c) ? &cells[size_t(r) * size_t(cols) + size_t(c)] : nullptr;
}

void SurfaceTable::setText(int r, int c, const QString &text)
{
    if (TableCell *cl = cell(r, c))
        cl->text = text;
}

void SurfaceTable::setAlign(int r1, int c1, int r2, int c2, int code)
{
    // The range is clipped to the table, and an inverted range (r1 > r2) does nothing. This keeps
    // cell() non-null inside the loop.
    for (int r = std::max(0, r1); r <= std::min(r2, rows - 1); ++r)
        for (int c = std::max(0, c1); c <= std::min(c2, cols - 1); ++c)
            cell(r, c)->align = code;
}

void SurfaceTable::setBackground(int r1, int c1, int r2, int c2, const QColor &color)
{
    for (int r = std::max(0, r1); r <= std::min(r2, rows - 1); ++r)
        for (int c = std::max(0, c1); c <= std::min(c2, cols - 1); ++c)
            cell(r, c)->background = color;
}

void SurfaceTable::setColor(int r1, int c1, int r2, int c2, const QColor &color)
{
    for (int r = std::max(0, r1); r <= std::min(r2, rows - 1); ++r)
        for (int c = std::max(0, c1); c <= std::min(c2, cols - 1); ++c)
            cell(r, c)->color = color;
}

void SurfaceTable::merge(int r, int c, int rowCount, int colCount)
{
    // An anchor outside the table, or a zero or negative extent, is ignored.
    if (!valid(r, c) || rowCount < 1 || colCount < 1)
        return;
    // The extent is clipped at the table's edge: with 5 rows, merge(3, 0, 4, 1) stores 2 rows.
    // Overlapping merges are accepted, and lookups use the first one that covers a cell.
    merges.push_back(TableMerge{r, c, std::min(rowCount, rows - r), std::min(colCount, cols - c)});
}

void SurfaceTable::hideRuleAbove(int r, int c1, int c2)
{
    // The row must be valid. Hiding the rule above row 0 has no visible effect, because
    // RenderTable draws no rule there and its outline covers that edge.
    for (int c = std::max(0, c1); c <= std::min(c2, cols - 1); ++c)
        if (valid(r, c))
            ruleHidden[size_t(r) * size_t(cols) + size_t(c)] = 1;
}

TableMerge SurfaceTable::blockOf(int r, int c) const
{
    // A linear search over the merges. The first block containing the cell wins.
    for (const TableMerge &m : merges)
        if (r >= m.row && r < m.row + m.rows && c >= m.col && c < m.col + m.cols)
            return m;
    return TableMerge{r, c, 1, 1};
}

double SurfaceTable::width() const
{
    double w = 0.0;
    for (double cw : colWidths)
        w += cw;
    return w;
}

double SurfaceTable::columnLeft(int c) const
{
    double x = 0.0;
    // c is clipped to the column count, so a c past the last column gives the full width, and 0 or
    // less gives 0.
    for (int i = 0; i < std::min(c, cols); ++i)
        x += colWidths[size_t(i)];
    return x;
}

double SurfaceTable::rowTop(int r) const
{
    return height(0, r);
}

double SurfaceTable::height(int fromRow, int toRow) const
{
    double h = 0.0;
    // A half-open range clipped to the table: height(0, r) is the top of row r, and an empty or
    // inverted range gives 0.
    for (int i = std::max(0, fromRow); i < std::min(toRow, rows); ++i)
        h += rowHeights[size_t(i)];
    return h;
}

namespace {

// The table's geometry worked out once, so that drawing stays linear in its cells: the left edge
// of every column, the top of every row, and the merged block each cell belongs to.
struct TableLayout {
    std::vector<double> left; // cols + 1 edges
    std::vector<double> top;  // rows + 1 edges
    std::vector<int> block;   // row-major: index into merges, -1 when not merged

    // left and top are prefix sums of the widths and heights. Edge k is the sum of the first k
    // columns or rows.
    explicit TableLayout(const SurfaceTable &t)
        : left(size_t(t.cols) + 1, 0.0), top(size_t(t.rows) + 1, 0.0),
          block(size_t(t.rows) * size_t(t.cols), -1)
    {
        for (int c = 0; c < t.cols; ++c)
            left[size_t(c) + 1] = left[size_t(c)] + t.colWidths[size_t(c)];
        for (int r = 0; r < t.rows; ++r)
            top[size_t(r) + 1] = top[size_t(r)] + t.rowHeights[size_t(r)];
        // the first merge that covers a cell wins, as blockOf finds it
        for (int k = int(t.merges.size()) - 1; k >= 0; --k) {
            const TableMerge &m = t.merges[size_t(k)];
            // A merge is written only over the part of it that lies inside the table.
            for (int r = std::max(0, m.row); r < std::min(t.rows, m.row + m.rows); ++r)
                for (int c = std::max(0, m.col); c < std::min(t.cols, m.col + m.cols); ++c)
                    block[size_t(r) * size_t(t.cols) + size_t(c)] = k;
        }
    }
    // Block edges are clamped to the outer edges, so an index past the table maps to the table's
    // right or bottom edge.
    double x(int c, int cols) const { return left[size_t(std::clamp(c, 0, cols))]; }
    double y(int r, int rows) const { return top[size_t(std::clamp(r, 0, rows))]; }
};

} // namespace

void RenderTable(PrintSurface &surface, const SurfaceTable &t, QPointF topLeft)
{
    const PenSpec hair{0.0, PenStyle::Solid, Qt::black};
    const TableLayout layout(t);
    // Looks up the block in O(1) from the layout, unlike SurfaceTable::blockOf, and with the same
    // first-merge-wins result.
    auto blockOf = [&](int r, int c) {
        const int k = layout.block[size_t(r) * size_t(t.cols) + size_t(c)];
        return k < 0 ? TableMerge{r, c, 1, 1} : t.merges[size_t(k)];
    };
    auto blockRect = [&](const TableMerge &m) {
        const double x0 = layout.x(m.col, t.cols), x1 = layout.x(m.col + m.cols, t.cols);
        const double y0 = layout.y(m.row, t.rows), y1 = layout.y(m.row + m.rows, t.rows);
        return QRectF(topLeft.x() + x0, topLeft.y() + y0, x1 - x0, y1 - y0);
    };
    // --- backgrounds and texts, once per merged block
    for (int r = 0; r < t.rows; ++r) {
        for (int c = 0; c < t.cols; ++c) {
            const TableMerge m = blockOf(r, c);
            // Only a block's anchor cell is drawn. The text and background of the other cells a
            // merge covers are never shown.
            if (m.row != r || m.col != c)
                continue;
            const TableCell &cell = *t.cell(r, c);
            const QRectF box = blockRect(m);
            // Only a cell with a background gets a fill, drawn with an invisible pen so it does
            // not double the rules. The fill comes before the text, so the text sits on top of it.
            if (cell.background)
                surface.addOp(RectOp{box, PenSpec{0.0, PenStyle::Invisible, Qt::black},
                                     BrushSpec{FillStyle::Solid, *cell.background}});
            // An empty cell or a zero-width block draws no text.
            if (!cell.text.isEmpty() && box.width() > 0)
                DrawCellText(surface, cell, box);
        }
    }
    // --- rules: above each row (unless hidden or inside a merged block), between columns
    for (int r = 1; r < t.rows; ++r) {
        const double y = topLeft.y() + layout.y(r, t.rows);
        for (int c = 0; c < t.cols; ++c) {
            const TableMerge m = blockOf(r, c);
            // No rule is drawn where it is hidden, where the cell lies inside a block that started
            // on an earlier row, or where the column has no width.
            if (t.ruleHidden[size_t(r) * size_t(t.cols) + size_t(c)] || m.row < r ||
                t.colWidths[size_t(c)] <= 0)
                continue;
            const double x = topLeft.x() + layout.x(c, t.cols);
            surface.addOp(LineOp{QPointF(x, y), QPointF(x + t.colWidths[size_t(c)], y), hair});
        }
    }
    // Vertical rules are not affected by ruleHidden. They are left out only inside blocks that
    // span from an earlier column, or for rows with no height.
    for (int c = 1; c < t.cols; ++c) {
        const double x = topLeft.x() + layout.x(c, t.cols);
        for (int r = 0; r < t.rows; ++r) {
            const TableMerge m = blockOf(r, c);
            if (m.col < c || t.rowHeights[size_t(r)] <= 0)
                continue;
            const double y = topLeft.y() + layout.y(r, t.rows);
            surface.addOp(LineOp{QPointF(x, y), QPointF(x, y + t.rowHeights[size_t(r)]), hair});
        }
    }
    // The outline is drawn last and without a fill. It gives the outer edges, including the top of
    // row 0 and the left of column 0, which the loops above never draw.
    surface.addOp(RectOp{
        QRectF(topLeft, QSizeF(layout.x(t.cols, t.cols), layout.y(t.rows, t.rows))), hair, {}});
}

} // namespace ruziv::report
