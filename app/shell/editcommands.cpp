// Edit menu states, the 200 ms edit-command timer and the grid-only Edit commands.
#include "editcommands.h"

#include "frmmain.h"
#include "inputgrid.h"
#include "inputwindowbase.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

namespace ruziv::shell {

namespace {
// Changes the enabled state only when it differs, so an action that already matches emits no
// change; a null action (an item the window lacks) is passed over.
void setOn(QAction *a, bool on)
{
    if (a && a->isEnabled() != on)
        a->setEnabled(on);
}

// True only for non-empty text: a clipboard holding only an image, or empty text, leaves Paste
// off.
bool clipboardHasText()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    return data && data->hasText() && !data->text().isEmpty();
}

// Walks up through the parents, so a cell editor inside a grid reports that grid; a widget outside
// any grid, or null, gives null.
InputGrid *gridOf(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget())
        if (auto *g = qobject_cast<InputGrid *>(p))
            return g;
    return nullptr;
}

// The separator above Copy-down in the Edit menu.
QAction *separatorBeforeCopyDown(frmMain &m)
{
    // The Edit menu is found by object name; without it there is no separator to show or hide.
    QMenu *edit = m.findChild<QMenu *>(QStringLiteral("mnuEdit"));
    if (!edit)
        return nullptr;
    QAction *previous = nullptr;
    for (QAction *a : edit->actions()) {
        // Returns the action just above Copy-down only when it is a separator; with Copy-down
        // first in the menu, or not found, the result is null.
        if (a == m.menuItem(QStringLiteral("mnuEditUnderCopy")))
            return previous && previous->isSeparator() ? previous : nullptr;
        previous = a;
    }
    return nullptr;
}

// The timer runs while an input window is active and no grid browses (or a cell editor is open).
void timerTick(frmMain &m)
{
    // Only an active sub-window holding an input window counts; another sub-window, or none,
    // leaves the states as they are.
    QMdiSubWindow *sub = m.mdiArea()->activeSubWindow();
    if (!sub || !qobject_cast<InputWindowBase *>(sub->widget()))
        return;
    QWidget *focus = QApplication::focusWidget();
    // A focus outside that sub-window (the menu bar, another window) is skipped, so the states set
    // when the menu opened are not overwritten.
    if (!focus || !sub->isAncestorOf(focus))
        return;
    InputGrid *grid = gridOf(focus);
    // A grid without an open cell editor sets its own states through RefreshGridEditStates; the
    // tick would replace them with text-field states.
    if (grid && !grid->isEditing())
        return;
    UpdateTextEditStates(m, focus);
}
} // namespace

void SetEditMenusForGrid(frmMain &m, bool on)
{
    // With the mode on, Copy, Cut, Clear and Select All are all enabled here;
    // SetGridSelectionStates may narrow Select All afterwards.
    for (const char *name : {"mnuEditCopy", "mnuEditCut", "mnuEditClear", "mnuEditSelectAll"})
        setOn(m.menuItem(QLatin1String(name)), on);
    for (const char *key : {"Copy", "Cut"})
        setOn(m.mainButton(QLatin1String(key)), on);
    // Undo goes off in both modes; in grid mode SetGridSelectionStates turns it on again by the
    // grid's own undo.
    setOn(m.menuItem(QStringLiteral("mnuEditUndo")), false);
    if (QAction *clear = m.menuItem(QStringLiteral("mnuEditClear")))
        clear->setText(on ? QStringLiteral("消去") : QStringLiteral("削除"));
    // These grid-only items are set directly rather than through setOn, since their visibility
    // changes with them.
    for (const char *name : {"mnuEditDelete", "mnuEditInsert", "mnuEditUnderCopy"})
        if (QAction *a = m.menuItem(QLatin1String(name))) {
            a->setEnabled(on);
            a->setVisible(on);
        }
    if (QAction *sep = separatorBeforeCopyDown(m))
        sep->setVisible(on);
    // In grid mode Paste follows the clipboard; out of it Paste stays off until the next
    // text-field look sets it.
    if (on)
        UpdatePasteEnabled(m);
    else {
        setOn(m.menuItem(QStringLiteral("mnuEditPaste")), false);
        setOn(m.mainButton(QStringLiteral("Paste")), false);
    }
}

void UpdatePasteEnabled(frmMain &m)
{
    const bool text = clipboardHasText();
    setOn(m.menuItem(QStringLiteral("mnuEditPaste")), text);
    // The toolbar's Paste button is left alone while the main window itself is disabled; the menu
    // item is set either way.
    if (m.isEnabled())
        setOn(m.mainButton(QStringLiteral("Paste")), text);
}

void SetGridSelectionStates(frmMain &m, const InputGrid &grid)
{
    // Undo, Select All, Copy-down and Insert each follow what the grid reports; Copy, Cut and
    // Delete keep what SetEditMenusForGrid gave them.
    setOn(m.menuItem(QStringLiteral("mnuEditUndo")), grid.canUndo());
    setOn(m.menuItem(QStringLiteral("mnuEditSelectAll")), grid.canSelectAll());
    setOn(m.menuItem(QStringLiteral("mnuEditUnderCopy")), grid.canCopyDown());
    setOn(m.menuItem(QStringLiteral("mnuEditInsert")), grid.canInsert());
}

void UpdateTextEditStates(frmMain &m, QWidget *focus)
{
    auto *edit = qobject_cast<QLineEdit *>(focus);
    // A focus that is not a QLineEdit (a combo box, a button) leaves every state as it was.
    if (!edit)
        return;
    // Copy, Cut and Clear need a selection: with the cursor inside "12.5" but nothing selected
    // they are off.
    const bool selected = edit->hasSelectedText();
    for (const char *name : {"mnuEditCopy", "mnuEditCut", "mnuEditClear"})
        setOn(m.menuItem(QLatin1String(name)), selected);
    for (const char *key : {"Copy", "Cut"})
        setOn(m.mainButton(QLatin1String(key)), selected);
    setOn(m.menuItem(QStringLiteral("mnuEditUndo")),
          edit->isUndoAvailable() && !edit->isReadOnly());
    const bool text = clipboardHasText();
    setOn(m.menuItem(QStringLiteral("mnuEditPaste")), text);
    setOn(m.mainButton(QStringLiteral("Paste")), text);
    // Select All is on as soon as the field holds any text, selected or not.
    setOn(m.menuItem(QStringLiteral("mnuEditSelectAll")), !edit->text().isEmpty());
}

void RefreshGridEditStates(frmMain &m, InputGrid &grid)
{
    // An open cell editor counts as a text field: the grid-only items go off and the editor's own
    // states take over.
    if (grid.isEditing()) {
        SetEditMenusForGrid(m, false);
        UpdateTextEditStates(m, QApplication::focusWidget());
        return;
    }
    // the grid keeps its commands while its focus is with the menu bar or its pop-up
    const bool focused = grid.hasFocus() || InputGrid::commandGrid() == &grid;
    SetEditMenusForGrid(m, focused);
    if (grid.offersProportionalFill)
        ShowCalcHireiItems(m, focused);
    if (focused)
        SetGridSelectionStates(m, grid);
}

void UpdateCalcHireiEnabled(frmMain &m)
{
    InputGrid *grid = InputGrid::commandGrid();
    // An unset canProportionalFill counts as able; when set, its answer decides.
    setOn(m.menuItem(QStringLiteral("mnuEditCalcHirei")),
          grid && grid->offersProportionalFill &&
              (!grid->canProportionalFill || grid->canProportionalFill()));
}

void ShowCalcHireiItems(frmMain &m, bool show)
{
    QAction *item = m.menuItem(QStringLiteral("mnuEditCalcHirei"));
    // Nothing happens when the item is missing or already shown or hidden as asked, so the
    // separator is not toggled again.
    if (!item || item->isVisible() == show)
        return;
    item->setVisible(show);
    // and the separator before it
    if (auto *menu = m.findChild<QMenu *>(QStringLiteral("mnuEdit"))) {
        const QList<QAction *> items = menu->actions();
        const qsizetype i = items.indexOf(item);
        // The separator is taken only when it stands directly above the item; at index 0, or below
        // a non-separator, nothing else changes.
        if (i > 0 && items[i - 1]->isSeparator())
            items[i - 1]->setVisible(show);
    }
}

void InstallEditCommands(frmMain &m)
{
    // The property marks a window already set up, so a second call adds no second timer and no
    // second set of connections.
    if (m.property("ruzivEditCommands").toBool())
        return;
    m.setProperty("ruzivEditCommands", true);
    m.IsGridCellEditing = [] {
        InputGrid *grid = gridOf(QApplication::focusWidget());
        return grid && grid->isEditing();
    };
    // The timer is a child of the main window and ends with it.
    auto *timer = new QTimer(&m);
    timer->setObjectName(QStringLiteral("tmrEditCommand"));
    timer->setInterval(200);
    QObject::connect(timer, &QTimer::timeout, &m, [&m] { timerTick(m); });
    timer->start();
    // Each routed item acts on whichever grid is the command grid when it is triggered; with its
    // cell editor open the user hears a beep instead, and with no command grid nothing happens.
    auto route = [&m](const char *name, void (InputGrid::*command)()) {
        if (QAction *a = m.menuItem(QLatin1String(name)))
            QObject::connect(a, &QAction::triggered, &m, [command] {
                if (InputGrid *grid = InputGrid::commandGrid()) {
                    if (grid->isEditing())
                        QApplication::beep();
                    else
                        (grid->*command)();
                }
            });
    };
    // Opening the Edit menu (or its pop-up) refreshes proportional fill and Paste.
    if (QMenu *edit = m.findChild<QMenu *>(QStringLiteral("mnuEdit")))
        QObject::connect(edit, &QMenu::aboutToShow, &m, [&m] {
            UpdateCalcHireiEnabled(m);
            // Only a command grid that is not editing sets the grid states here; while a cell
            // editor is open, the timer's text-field look stands.
            if (InputGrid *grid = InputGrid::commandGrid(); grid && !grid->isEditing()) {
                RefreshGridEditStates(m, *grid); // Alt+E: the grid's states, not a text field's
                UpdatePasteEnabled(m);
            }
        });
    // Clear in a text field: a line edit has no invokable "del", so the menu's call by name does
    // not reach it; delete the selection here.
    if (QAction *clear = m.menuItem(QStringLiteral("mnuEditClear")))
        QObject::connect(clear, &QAction::triggered, &m, [] {
            // Grid cell editors, read-only fields and editors whose meta-object lists a del()
            // method are all left alone.
            auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            if (edit && !gridOf(edit) && edit->metaObject()->indexOfMethod("del()") < 0 &&
                !edit->isReadOnly())
                edit->del();
        });
    route("mnuEditUnderCopy", &InputGrid::underCopy);
    route("mnuEditInsert", &InputGrid::insertRows);
    route("mnuEditDelete", &InputGrid::deleteRows);
}

} // namespace ruziv::shell
