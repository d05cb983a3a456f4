// InputGrid: the grid of an input window over its GridModel. Cell editing with the check and the
// move after Enter, the cell check in red, and the grid's Edit commands (copy and cut as text,
// paste, clear, select all, copy down, insert and delete rows) with the re-check afterwards.
#pragma once

#include "gridmodel.h"

#include <QTableView>

#include <functional>

namespace kx {
class KolvexME;
}

namespace ruziv::shell {

class InputWindowBase;
class NumberDelegate;

// The message for a cell text that is no number: a comma typed as the decimal point is told as
// such, anything else is "not entered".
QString NotNumericCellMessage(const QString &text);

class InputGrid : public QTableView {
    Q_OBJECT
public:
    InputGrid(GridModel *model, InputWindowBase *window, QWidget *parent = nullptr);

    using QTableView::edit;
    GridModel *gridModel() const { return m_model; }
    // Current cell and selection end as a normalised range.
    CellRange selectionRange() const;
    void setSelectionRange(int row, int col, int rowSel, int colSel);
    bool isEditing() const { return m_editing; }
    // The window is going away: the grid no longer reports to it.
    void detachWindow() { m_window = nullptr; }

    // The cell check: "" when the text passes, else the balloon's message. The shared form takes
    // the bounds of the column's range-table row; a window may replace it.
    std::function<QString(int row, int col, const QString &text)> cellCheck;
    // Recomputes the window's derived (computed) columns.
    std::function<void()> recomputeDerived;
    // The Edit menu offers proportional fill while this grid has the focus, enabled while
    // canProportionalFill answers true (always when it is not set).
    bool offersProportionalFill = false;
    std::function<bool()> canProportionalFill;
    // The field the focus goes to after Enter in the last cell (none: the next in tab order).
    QWidget *nextField = nullptr;

    QString CellCheck(int row, int col, const QString &text) const;
    // Checks the cells of the rows and input columns of the range (value: the text of the cell
    // (row, col) being edited); colours failing cells red, shows the balloon at the first and
    // makes it current. True when a cell failed.
    bool CheckAfterCellEdit(int row, int col, int rowSel, int colSel,
                            const QString *value = nullptr);
    // A failure found by the window's check at a cell: the cell becomes current and red, its row
    // comes into view and the balloon points at it.
    void ShowCellFailure(int row, int col, const QString &message);
    // Recolours every cell, recomputes the derived columns and marks the window changed.
    void GridAfterAction();

    // The Edit states of the selection.
    bool canSelectAll() const;
    bool canCopyDown() const;
    bool canInsert() const;
    // A change of the cells to take back with Ctrl+Z.
    bool canUndo() const { return !m_undo.isEmpty(); }
    // The cells before a change made outside the grid's own commands (比例計算): one undo step,
    // kept only when the cells did change.
    void keepUndoStep(const QList<QStringList> &before);
    // The Edit menu as the grid's pop-up, at a point on the screen (right click, Menu key,
    // Shift+F10).
    void showEditPopup(const QPoint &globalPos);
    // The grid the Edit commands act on: the focused one, or the one whose focus went to the
    // menu bar or a pop-up menu while a menu is open; nullptr when none.
    static InputGrid *commandGrid();

public slots:
    // The Edit commands (the Edit menu calls them on the focused grid).
    void copy();
    void cut();
    void paste();
    void del();
    void selectAll() override;
    void underCopy();
    void insertRows();
    void deleteRows();
    // Takes the last change of the cells back (a cell typed, a paste, a clear, rows inserted or
    // deleted, a copy down).
    void undo();

signals:
    // The selection or the editing state changed: the Edit menu states follow.
    void editStateChanged();

protected:
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Tab and Shift+Tab walk the input cells only (never the row number or the elapsed time).
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void commitData(QWidget *editor) override;

private:
    void moveAfterEnter();
    // The input cell after (before) from in reading order; invalid past the last (first).
    QModelIndex nextInputCell(const QModelIndex &from, bool forward) const;
    // The focus leaves the grid: forward to the field after it (as Enter does), else back.
    void leaveGrid(bool forward);
    void showPrompt();
    void recolour();
    void showCellTip(const QModelIndex &index, const QString &message);

    GridModel *m_model;
    InputWindowBase *m_window;
    NumberDelegate *m_delegate;
    kx::KolvexME *m_ime = nullptr;
    bool m_editing = false;
    QList<QList<QStringList>> m_undo; // the cells before each change, last change last
};

} // namespace ruziv::shell
