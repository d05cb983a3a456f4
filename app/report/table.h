// The surface's table facility: columns and rows with widths and heights in twips, per-cell text,
// alignment code, background and text attributes, merged cells, and rules between rows that can be
// hidden; rendered at a point onto the print surface.
#pragma once

#include "surface.h"

#include <optional>
#include <vector>

namespace ruziv::report {

// Alignment code h + 3v: h 0 left, 1 centre, 2 right; v 0 top, 1 bottom, 2 middle.
// 6 = left-middle, 7 = centre-middle, 8 = right-middle.
struct TableCell {
    QString text; // "\n" breaks the line; "{\fsNN …}" sets NN half-points inside the braces
    int align = 6;
    std::optional<QColor> background;
    QColor color = Qt::black;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct TableMerge {
    int row = 0, col = 0, rows = 1, cols = 1;
};

struct SurfaceTable {
    int rows = 0, cols = 0;
    std::vector<double> colWidths;  // twips
    std::vector<double> rowHeights; // twips
    std::vector<TableCell> cells;   // row-major
    std::vector<TableMerge> merges;
    std::vector<char> ruleHidden; // row-major: no rule above cell (r, c)
    double indent = 0.0;          // twips right of the left margin

    void resize(int rowCount, int colCount);
    bool valid(int r, int c) const { return r >= 0 && c >= 0 && r < rows && c < cols; }
    TableCell *cell(int r, int c);
    const TableCell *cell(int r, int c) const;
    void setText(int r, int c, const QString &text);
    // Applies to the cells r1..r2 × c1..c2 (inclusive, clipped to the table).
    void setAlign(int r1, int c1, int r2, int c2, int code);
    void setBackground(int r1, int c1, int r2, int c2, const QColor &color);
    void setColor(int r1, int c1, int r2, int c2, const QColor &color);
    void merge(int r, int c, int rowCount, int colCount);
    void hideRuleAbove(int r, int c1, int c2);
    // The merged block a cell belongs to (the cell itself when not merged).
    TableMerge blockOf(int r, int c) const;
    double width() const;
    double columnLeft(int c) const;              // from the table's left edge
    double rowTop(int r) const;                  // from the table's top edge
    double height(int fromRow, int toRow) const; // rows fromRow..toRow-1
};

// Draws the table with its top-left at topLeft in the surface's current font; leaves the print
// position unchanged.
void RenderTable(PrintSurface &surface, const SurfaceTable &table, QPointF topLeft);

} // namespace ruziv::report
