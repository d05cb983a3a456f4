// The input grid: editing with the check and the move after Enter, red failing cells, the grid's
// Edit commands.
#include "inputgrid.h"

#include "app/calc/checktexts.h"
#include "app/case/nmbrng.h"
#include "controls/numbertext.h"
#include "editcommands.h"
#include "fieldservices.h"
#include "frmmain.h"
#include "gridcommands.h"
#include "inputwindowbase.h"
#include "numberdelegate.h"

#include "controls/kolvexme.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

namespace ruziv::shell {

namespace {
constexpr int UndoSteps = 100; // changes of a grid that Ctrl+Z takes back, newest first

// The grid whose focus went to the menu bar (Alt, Alt+E) or to a pop-up menu: the Edit menu
// acts on it while it is open.
QPointer<InputGrid> g_menuGrid;

// Used by focusOutEvent: focus leaving for the menu bar or a pop-up keeps this grid as the Edit
// menu's target.
bool toMenu(Qt::FocusReason reason)
{
    return reason == Qt::MenuBarFocusReason || reason == Qt::PopupFocusReason;
}

// Fifteen significant digits in 'g' form, so a bound of 0.1 reads "0.1" and 1e20 reads "1e+20" in
// the balloon.
QString boundText(double v)
{
    return QString::number(v, 'g', 15);
}
} // namespace

// Walking up the parents finds the grid even when the focus sits in a cell editor inside it.
InputGrid *InputGrid::commandGrid()
{
    QWidget *focus = QApplication::focusWidget();
    for (QWidget *p = focus; p; p = p->parentWidget())
        if (auto *g = qobject_cast<InputGrid *>(p))
            return g;
    // g_menuGrid is a QPointer, so a grid deleted while a menu is open comes back as nullptr.
    if (qobject_cast<QMenuBar *>(focus) || qobject_cast<QMenu *>(focus) ||
        QApplication::activePopupWidget())
        return g_menuGrid;
    return nullptr;
}

QString NotNumericCellMessage(const QString &text)
{
    return kx::IsDecimalCommaText(text) ? kx::DecimalCommaMessage : checktext::NotEntered();
}

InputGrid::InputGrid(GridModel *model, InputWindowBase *window, QWidget *parent)
    : QTableView(parent), m_model(model), m_window(window)
{
    m_ime = new kx::KolvexME(this);
    m_ime->sethWnd(this);
    setModel(model);
    // The delegate accepts the typed text when the check finds no failure; only the edited cell is
    // checked, against the text before it reaches the model.
    m_delegate = new NumberDelegate(
        [this](const QModelIndex &index, const QString &text) {
            return !CheckAfterCellEdit(index.row(), index.column(), index.row(), index.column(),
                                       &text);
        },
        this);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->hide();
    // Without the focus the selection looks like ordinary cells.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Base));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::Text));
    setPalette(p);
    setTabKeyNavigation(true);
    // m_editing mirrors the delegate, and every Edit command refuses to act while it is true.
    connect(m_delegate, &NumberDelegate::editingChanged, this, [this](bool editing) {
        m_editing = editing;
        emit editStateChanged();
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &InputGrid::editStateChanged);
    // Each change of selection or editing state refreshes the main window's Edit menu; a detached
    // grid skips it.
    connect(this, &InputGrid::editStateChanged, this, [this] {
        if (m_window)
            RefreshGridEditStates(m_window->mainWindow(), *this);
    });
    // The first current cell skips the fixed row-number column; an empty grid, or one with no
    // scrollable column, is left without a current cell.
    const int first = FirstScrollableColumn(*model);
    if (model->rowCount() > 0 && first < model->columnCount())
        setCurrentIndex(model->index(0, first));
}

// With no selection the range is just the current cell; otherwise it is the bounding rectangle of
// every selected part, e.g. parts (1,2)-(3,2) and (5,1)-(5,1) give rows 1–5, columns 1–2.
CellRange InputGrid::selectionRange() const
{
    const QModelIndex cur = currentIndex();
    CellRange r{cur.row(), cur.column(), cur.row(), cur.column()};
    const QItemSelection sel = selectionModel()->selection();
    if (sel.isEmpty())
        return r;
    r = {sel.first().top(), sel.first().left(), sel.first().bottom(), sel.first().right()};
    for (const QItemSelectionRange &part : sel)
        r = {std::min(r.r1, part.top()), std::min(r.c1, part.left()), std::max(r.r2, part.bottom()),
             std::max(r.c2, part.right())};
    return r;
}

void InputGrid::setSelectionRange(int row, int col, int rowSel, int colSel)
{
    // NoUpdate moves the current cell without touching the selection; the next call then replaces
    // the selection, so (row, col) is both current cell and corner.
    selectionModel()->setCurrentIndex(m_model->index(row, col), QItemSelectionModel::NoUpdate);
    selectionModel()->select(
        QItemSelection(m_model->index(row, col), m_model->index(rowSel, colSel)),
        QItemSelectionModel::ClearAndSelect);
}

QString InputGrid::CellCheck(int row, int col, const QString &text) const
{
    // A window's own check replaces the whole shared form below.
    if (cellCheck)
        return cellCheck(row, col, text);
    const GridColumn &column = m_model->column(col);
    const QString t = text.trimmed();
    // Blank text, and any column that is not input, always passes.
    if (column.kind != ColumnKind::Input || t.isEmpty())
        return {};
    if (!kx::IsNumericText(t))
        return NotNumericCellMessage(t);
    const double v = kx::LocaleValue(t);
    // A column without a valid range-table row is only checked for being a number.
    if (column.rangeRow < 0 || column.rangeRow >= FieldRangeRows)
        return {};
    const FieldRange &range = NmbRng()[size_t(column.rangeRow)];
    // NoBound switches a side off; e.g. Min 0 and text "-1" fail with " I ≧ 0".
    if (range.Min != NoBound && v < range.Min)
        return checktext::OutOfRange(QStringLiteral(" I ≧ ") + boundText(range.Min));
    if (range.Max != NoBound && v > range.Max)
        return checktext::OutOfRange(QStringLiteral(" I ≦ ") + boundText(range.Max));
    return {};
}

bool InputGrid::CheckAfterCellEdit(int row, int col, int rowSel, int colSel, const QString *value)
{
    const CellRange range = CellRange::of(row, col, rowSel, colSel);
    QModelIndex firstBad;
    QString message;
    for (int r = range.r1; r <= range.r2; ++r)
        for (int c = range.c1; c <= range.c2; ++c) {
            if (m_model->kind(c) != ColumnKind::Input)
                continue;
            // The cell being edited is checked with the typed text, since the model does not hold
            // it yet.
            const QString text = value && r == row && c == col ? *value : m_model->cell(r, c);
            const QString msg = CellCheck(r, c, text);
            // Every checked cell's red mark is set or cleared, not only the failing ones.
            m_model->setBad(r, c, !msg.isEmpty());
            // Only the first failure in row order gets the balloon and the current cell.
            if (!msg.isEmpty() && !firstBad.isValid()) {
                firstBad = m_model->index(r, c);
                message = msg;
            }
        }
    if (!firstBad.isValid()) {
        if (value && m_window)
            m_window->ClearErrorTip(); // the value typed answers the balloon
        return false;
    }
    // The selection is left alone when the failing cell is already current.
    if (firstBad != currentIndex())
        setSelectionRange(firstBad.row(), firstBad.column(), firstBad.row(), firstBad.column());
    scrollTo(firstBad);
    showCellTip(firstBad, message);
    // True makes the delegate refuse the typed text.
    return true;
}

void InputGrid::ShowCellFailure(int row, int col, const QString &message)
{
    // Indices outside the grid are ignored.
    if (row < 0 || row >= m_model->rowCount() || col < 0 || col >= m_model->columnCount())
        return;
    setSelectionRange(row, col, row, col);
    m_model->setBad(row, col, true);
    // The row comes into view half-way down the visible rows.
    const int visible = std::max(1, viewport()->height() / std::max(1, rowHeight(0)));
    // E.g. a 200-pixel viewport with 20-pixel rows shows 10 rows; row 25 puts row 20 on top,
    // clamped so the last page stays full.
    const int top = std::clamp(row - visible / 2, 0, std::max(0, m_model->rowCount() - visible));
    verticalScrollBar()->setValue(top);
    scrollTo(m_model->index(row, col));
    showCellTip(m_model->index(row, col), message);
}

void InputGrid::showCellTip(const QModelIndex &index, const QString &message)
{
    if (!m_window)
        return;
    const QRect cellRect = visualRect(index);
    // The cell rectangle is moved from viewport to window coordinates, where the balloon is
    // placed.
    const QRect rect(viewport()->mapTo(m_window, cellRect.topLeft()), cellRect.size());
    // While an editor is open the balloon is tied to the focused editor, else to the grid.
    QWidget *focus = m_editing ? QApplication::focusWidget() : this;
    m_window->ShowErrorTip(2, this, message, rect, focus);
}

void InputGrid::recolour()
{
    // Rechecks every input cell of every row, so marks always match the current texts.
    for (int r = 0; r < m_model->rowCount(); ++r)
        for (int c = 0; c < m_model->columnCount(); ++c)
            if (m_model->kind(c) == ColumnKind::Input)
                m_model->setBad(r, c, !CellCheck(r, c, m_model->cell(r, c)).isEmpty());
}

void InputGrid::GridAfterAction()
{
    // The cells are recoloured before the derived columns are recomputed and the window is marked
    // changed.
    recolour();
    if (recomputeDerived)
        recomputeDerived();
    if (m_window)
        m_window->MarkChanged();
}

bool InputGrid::canSelectAll() const
{
    const CellRange s = selectionRange();
    // False only when the selection already runs from row 0 and the first scrollable column (or
    // left of it) to the last row and last column.
    return !(s.r1 == 0 && s.c1 <= FirstScrollableColumn(*m_model) &&
             s.r2 == m_model->rowCount() - 1 && s.c2 == m_model->columnCount() - 1);
}

bool InputGrid::canCopyDown() const
{
    const CellRange s = selectionRange();
    // Copy down needs a single-row selection with a row below it.
    return s.rows() == 1 && s.r1 < m_model->rowCount() - 1;
}

bool InputGrid::canInsert() const
{
    // Insertion needs a row below the selection's bottom.
    return selectionRange().r2 < m_model->rowCount() - 1;
}

// ------------------------------------------------------------------- editing

bool InputGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Programmatic and current-changed triggers go straight to the view.
    if (trigger != NoEditTriggers && trigger != CurrentChanged && index.isValid()) {
        if (m_window)
            m_window->ClearErrorTip();
        // Non-input columns never open an editor.
        if (m_model->kind(index.column()) != ColumnKind::Input)
            return false;
        m_model->setBad(index.row(), index.column(), false);
        // Resets the delegate's last key, so closeEditor sees the key that ended this edit only.
        m_delegate->resetLastKey();
    }
    return QTableView::edit(index, trigger, event);
}

void InputGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // A reverted edit counts as code 27, which below skips the change mark; otherwise the
    // delegate's last key decides, and 13 makes the move after Enter.
    const int key = hint == QAbstractItemDelegate::RevertModelCache ? 27 : m_delegate->lastKey();
    // Kept before the base call, which can move the current cell on Tab.
    const QModelIndex was = currentIndex();
    QTableView::closeEditor(editor, hint);
    if (hint == QAbstractItemDelegate::RevertModelCache && was.isValid() &&
        CellCheck(was.row(), was.column(), m_model->cell(was.row(), was.column())).isEmpty()) {
        // Esc dropped a refused entry: the cell holds what passed before, the balloon goes
        m_model->setBad(was.row(), was.column(), false);
        if (m_window)
            m_window->ClearErrorTip();
    }
    // Tab in the last input cell (Shift+Tab in the first) leaves the grid
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    if ((next || hint == QAbstractItemDelegate::EditPreviousItem) &&
        !nextInputCell(was, next).isValid()) {
        // Cleared before leaving, so the focus-out that follows takes the balloon away.
        m_editing = false;
        if (m_window)
            m_window->MarkChanged();
        emit editStateChanged();
        leaveGrid(next);
        return;
    }
    m_editing = false;
    if (key == 13)
        moveAfterEnter();
    // Every close but a reverted one marks the window changed.
    if (key != 27 && m_window)
        m_window->MarkChanged();
    emit editStateChanged();
}

// Goes to the next input column to the right; past the last it wraps to the first input column of
// the next row, and past the last row it wraps to row 0 and leaves the grid. E.g. a 5-row grid at
// the last input cell of row 4 selects row 0, then gives the focus away.
void InputGrid::moveAfterEnter()
{
    const QModelIndex cur = currentIndex();
    int row = cur.row(), col = cur.column() + 1;
    while (col < m_model->columnCount() && m_model->kind(col) != ColumnKind::Input)
        ++col;
    bool leave = false;
    if (col >= m_model->columnCount()) {
        col = FirstScrollableColumn(*m_model);
        while (col < m_model->columnCount() && m_model->kind(col) != ColumnKind::Input)
            ++col;
        if (++row >= m_model->rowCount()) {
            row = 0;
            leave = true;
        }
    }
    // A grid without input columns stays where it is.
    if (col >= m_model->columnCount())
        return;
    setSelectionRange(row, col, row, col);
    scrollTo(m_model->index(row, col));
    if (!leave)
        return;
    if (nextField)
        nextField->setFocus(Qt::TabFocusReason);
    else if (m_window)
        FocusNextControl(m_window);
}

QModelIndex InputGrid::nextInputCell(const QModelIndex &from, bool forward) const
{
    const int rows = m_model->rowCount(), cols = m_model->columnCount();
    // An invalid start begins before the first cell (forward) or after the last (backward).
    int r = from.isValid() ? from.row() : (forward ? 0 : rows - 1);
    int c = from.isValid() ? from.column() : (forward ? -1 : cols);
    for (;;) {
        // E.g. three columns: forward from (2,2) gives (3,0), invalid in a three-row grid, so the
        // grid is left.
        c += forward ? 1 : -1;
        if (c >= cols) {
            c = 0;
            ++r;
        } else if (c < 0) {
            c = cols - 1;
            --r;
        }
        if (r < 0 || r >= rows)
            return {};
        if (m_model->kind(c) == ColumnKind::Input)
            return m_model->index(r, c);
    }
}

void InputGrid::leaveGrid(bool forward)
{
    // Going back uses QWidget's own focus move, past the view's, which would walk cells with tab
    // navigation on.
    if (!forward)
        QWidget::focusNextPrevChild(false);
    else if (nextField)
        nextField->setFocus(Qt::TabFocusReason);
    else if (m_window)
        FocusNextControl(m_window);
    else
        QWidget::focusNextPrevChild(true);
}

QModelIndex InputGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Tab inside the view walks input cells only; an invalid index marks the end of the walk.
    if (action == MoveNext || action == MovePrevious)
        return nextInputCell(currentIndex(), action == MoveNext);
    return QTableView::moveCursor(action, modifiers);
}

void InputGrid::keyPressEvent(QKeyEvent *event)
{
    // Only plain Tab and Backtab are taken here; Tab with other modifiers goes to the view.
    if ((event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier) ||
        event->key() == Qt::Key_Backtab) {
        const bool forward = event->key() == Qt::Key_Tab;
        const QModelIndex next = nextInputCell(currentIndex(), forward);
        if (next.isValid()) {
            setSelectionRange(next.row(), next.column(), next.row(), next.column());
            scrollTo(next);
        } else {
            leaveGrid(forward);
        }
        return;
    }
    // Any key but the input-method keys takes the balloon away.
    if (m_window && event->key() != Qt::Key_Kanji && event->key() != Qt::Key_Henkan)
        m_window->ClearErrorTip();
    // Enter with no editor open makes the same move as Enter ending an edit.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !m_editing) {
        moveAfterEnter();
        return;
    }
    if (event == QKeySequence::Copy)
        return copy();
    if (event == QKeySequence::Cut)
        return cut();
    if (event == QKeySequence::Paste)
        return paste();
    if (event == QKeySequence::SelectAll)
        return selectAll();
    // While editing, Ctrl+Z is left to the cell editor.
    if (event == QKeySequence::Undo && !m_editing)
        return undo();
    // Delete clears the selected cells only without modifiers.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier)
        return del();
    // the grid's pop-up from the keyboard: the Menu key, Shift+F10
    if ((event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier) ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        showEditPopup(viewport()->mapToGlobal(visualRect(currentIndex()).center()));
        return;
    }
    if (event->key() == Qt::Key_Home && event->modifiers() == Qt::ControlModifier) {
        // the first cell that takes a value, not the row number
        const int first = FirstScrollableColumn(*m_model);
        if (m_model->rowCount() > 0 && first < m_model->columnCount()) {
            setSelectionRange(0, first, 0, first);
            scrollTo(m_model->index(0, first));
        }
        return;
    }
    QTableView::keyPressEvent(event);
}

void InputGrid::contextMenuEvent(QContextMenuEvent *event)
{
    // a right click shows the pop-up when the button goes down (mousePressEvent)
    if (event->reason() == QContextMenuEvent::Mouse)
        return;
    // A keyboard request puts the pop-up at the centre of the current cell.
    showEditPopup(viewport()->mapToGlobal(visualRect(currentIndex()).center()));
}

void InputGrid::showEditPopup(const QPoint &globalPos)
{
    if (!m_window)
        return;
    // The grid takes the focus first, so the focus the pop-up then takes records it as the menu's
    // grid.
    setFocus(Qt::OtherFocusReason);
    frmMain &main = m_window->mainWindow();
    RefreshGridEditStates(main, *this);
    UpdatePasteEnabled(main);
    // The pop-up is the main window's Edit menu, found by object name; without it nothing shows.
    if (QMenu *edit = main.findChild<QMenu *>(QStringLiteral("mnuEdit")))
        edit->popup(globalPos);
}

void InputGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex hit = indexAt(event->position().toPoint());
    const CellRange sel = selectionRange();
    const int first = FirstScrollableColumn(*m_model);
    const int lastCol = m_model->columnCount() - 1;
    if (event->button() == Qt::LeftButton && hit.isValid() &&
        m_model->kind(hit.column()) == ColumnKind::Fixed && first <= lastCol) {
        // A row number selects its whole row (with Shift, the rows from the current one).
        if (m_window)
            m_window->ClearErrorTip();
        // E.g. current row 2 and Shift-click on row 5's number selects rows 2–5 across every
        // scrollable column, with row 2 current.
        const int from = event->modifiers() & Qt::ShiftModifier ? currentIndex().row() : hit.row();
        setSelectionRange(from, first, from, first);
        selectionModel()->select(QItemSelection(m_model->index(std::min(from, hit.row()), first),
                                                m_model->index(std::max(from, hit.row()), lastCol)),
                                 QItemSelectionModel::ClearAndSelect);
        setFocus(Qt::MouseFocusReason);
        return;
    }
    if (event->button() != Qt::RightButton || !hit.isValid()) {
        QTableView::mousePressEvent(event);
        return;
    }
    // A right click inside the selection keeps it, so the pop-up acts on what was selected.
    const bool inRows = hit.row() >= sel.r1 && hit.row() <= sel.r2;
    if (m_model->kind(hit.column()) == ColumnKind::Fixed) {
        // The row-number column: the whole row, unless it lies in a whole-row selection.
        if (!(inRows && sel.c1 <= first && sel.c2 == lastCol))
            setSelectionRange(hit.row(), first, hit.row(), lastCol);
    } else if (!inRows || hit.column() < sel.c1 || hit.column() > sel.c2) {
        setSelectionRange(hit.row(), hit.column(), hit.row(), hit.column());
    }
    setFocus(Qt::MouseFocusReason);
    showEditPopup(event->globalPosition().toPoint());
}

void InputGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    // The grid holds the focus itself, so no menu target is needed.
    g_menuGrid = nullptr;
    // The input method closes for the grid, so that digits never arrive full-width.
    QGuiApplication::inputMethod()->reset();
    // Closes the input method for the grid and updates the status prompt.
    m_ime->setIMEMode(kx::kxIMEModeOff);
    showPrompt();
    emit editStateChanged();
}

void InputGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    if (toMenu(event->reason())) {
        // Alt+E or a pop-up: the Edit menu shows and runs this grid's commands
        g_menuGrid = this;
        return;
    }
    if (g_menuGrid == this)
        g_menuGrid = nullptr;
    // While a cell editor is open the balloon stays.
    if (m_window && !m_editing)
        m_window->ClearErrorTip();
    emit editStateChanged();
}

void InputGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (m_ime)
        m_ime->setIMEMode(kx::kxIMEModeOff); // the view opens it again for an editable cell
    // The prompt follows the current cell only while the grid has the focus.
    if (hasFocus())
        showPrompt();
    emit editStateChanged();
}

void InputGrid::showPrompt()
{
    const QModelIndex cur = currentIndex();
    // The prompt is shown only when this window is the active child.
    if (m_window && cur.isValid() && m_window->isActiveChild())
        m_window->mainWindow().SetStatusText(m_model->column(cur.column()).prompt);
}

// ------------------------------------------------------------------- Edit commands

void InputGrid::copy()
{
    if (m_editing)
        return;
    // Cleared first, so the copied text is the clipboard's only content.
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(GridSelectionText(*m_model, selectionRange()));
    emit editStateChanged();
}

void InputGrid::cut()
{
    if (m_editing)
        return;
    const CellRange sel = selectionRange();
    QApplication::clipboard()->setText(GridSelectionText(*m_model, sel));
    const QList<QStringList> before = m_model->cells();
    // An undo step and re-check only when the clear went ahead.
    if (GridClear(*m_model, sel, m_window)) {
        keepUndoStep(before);
        GridAfterAction();
    }
    emit editStateChanged();
}

void InputGrid::paste()
{
    if (m_editing)
        return;
    const QString text = QApplication::clipboard()->text();
    // An empty clipboard only beeps.
    if (text.isEmpty()) {
        QApplication::beep();
        emit editStateChanged();
        return;
    }
    const CellRange sel = selectionRange();
    CellRange block;
    const QList<QStringList> before = m_model->cells();
    // block receives the area the paste filled; only that area is re-checked, after the undo step
    // is kept.
    if (!GridPaste(*m_model, sel, text, m_window, &block))
        return;
    keepUndoStep(before);
    CheckAfterCellEdit(block.r1, block.c1, block.r2, block.c2);
    GridAfterAction();
}

void InputGrid::del()
{
    if (m_editing)
        return;
    const QList<QStringList> before = m_model->cells();
    if (GridClear(*m_model, selectionRange(), m_window)) {
        keepUndoStep(before);
        GridAfterAction();
    }
}

void InputGrid::keepUndoStep(const QList<QStringList> &before)
{
    // A command that changed nothing leaves no step, so Ctrl+Z never takes back nothing.
    if (before == m_model->cells())
        return;
    m_undo << before;
    // Past 100 steps the oldest is dropped.
    if (m_undo.size() > UndoSteps)
        m_undo.removeFirst();
    emit editStateChanged();
}

void InputGrid::undo()
{
    if (m_editing)
        return; // the cell editor takes its own Ctrl+Z
    if (m_undo.isEmpty()) {
        QApplication::beep();
        return;
    }
    // The newest step is restored and taken off; undo itself leaves no step, so there is no redo.
    m_model->setCells(m_undo.takeLast());
    GridAfterAction();
    emit editStateChanged();
}

void InputGrid::commitData(QWidget *editor)
{
    // The snapshot comes before the editor's text reaches the model, so each typed cell is its own
    // undo step.
    const QList<QStringList> before = m_model->cells();
    QTableView::commitData(editor);
    keepUndoStep(before);
}

void InputGrid::selectAll()
{
    if (m_editing)
        return;
    const int first = FirstScrollableColumn(*m_model);
    const int lastCol = m_model->columnCount() - 1;
    if (m_model->rowCount() == 0 || first > lastCol)
        return;
    // An empty grid: the first row only.
    const int lastRow = std::max(LastDataRow(*m_model), 1) - 1;
    setSelectionRange(0, first, lastRow, lastCol);
}

void InputGrid::underCopy()
{
    if (m_editing) {
        QApplication::beep();
        return;
    }
    const CellRange sel = selectionRange();
    const int col = currentIndex().column();
    const QList<QStringList> before = m_model->cells();
    // GridCopyDown returns the row the current cell moves to; when it moved, that row is checked
    // over the selected columns.
    const int row = GridCopyDown(*m_model, sel, currentIndex().row());
    // Kept unconditionally, since keepUndoStep drops an unchanged snapshot.
    keepUndoStep(before);
    if (row != currentIndex().row()) {
        setSelectionRange(row, col, row, col);
        scrollTo(m_model->index(row, col));
        CheckAfterCellEdit(row, sel.c1, row, sel.c2);
    }
    GridAfterAction();
}

void InputGrid::insertRows()
{
    if (m_editing) {
        QApplication::beep();
        return;
    }
    const QList<QStringList> before = m_model->cells();
    // An insertion always re-runs the after-action work; a deletion below does so only when
    // GridDeleteRows succeeds.
    GridInsertRows(*m_model, selectionRange());
    keepUndoStep(before);
    GridAfterAction();
}

void InputGrid::deleteRows()
{
    if (m_editing) {
        QApplication::beep();
        return;
    }
    const QList<QStringList> before = m_model->cells();
    if (GridDeleteRows(*m_model, selectionRange(), m_window)) {
        keepUndoStep(before);
        GridAfterAction();
    }
}

} // namespace ruziv::shell
