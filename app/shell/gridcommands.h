// The grid editing commands on a model and a selection: the selection as tab/CR text, paste with
// its block rules, clear, insert rows, delete rows, copy down; refusals are shown with PrgMsgBox.
#pragma once

#include "gridmodel.h"

#include <QString>

class QWidget;

namespace ruziv::shell {

// The selection as text: tab between cells, carriage return between rows.
QString GridSelectionText(const GridModel &m, const CellRange &sel);

// Empties the cells of the selection outside computed columns. False (after the message
// "指定位置の消去はできません。") when the selection holds only computed columns.
bool GridClear(GridModel &m, const CellRange &sel, QWidget *owner = nullptr);

// Moves the cells below the selection up by its row count in the selected columns that are not
// computed and empties as many rows at the bottom; other columns do not move. False (after
// "指定位置の削除はできません。") when only computed columns are selected.
bool GridDeleteRows(GridModel &m, const CellRange &sel, QWidget *owner = nullptr);

// Moves the cells of the selected columns from the first selected row down by the selected row
// count and empties the selected rows; text pushed below the last row is lost.
void GridInsertRows(GridModel &m, const CellRange &sel);

// Copies the current row's cells of the selected columns to the row below; the new current row
// (the same when there is no row below).
int GridCopyDown(GridModel &m, const CellRange &sel, int currentRow);

// Pastes the clipboard text over the selection: the block repeated as often as it fits (at least
// once), computed cells unchanged. Lines end with CR LF, LF or CR, cells are split at tabs, and
// a line end at the very end adds no row. On a refusal shows its message and answers false; false
// without a message for an empty text. block (when given) receives the block written.
bool GridPaste(GridModel &m, const CellRange &sel, const QString &text, QWidget *owner = nullptr,
               CellRange *block = nullptr);

} // namespace ruziv::shell
