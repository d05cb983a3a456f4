// The Edit menu and toolbar states of the input windows: grid mode and text mode, Paste by the
// clipboard, the 200 ms look at the focused text field, and the grid-only commands (copy down,
// insert rows, delete rows) routed to the focused grid.
#pragma once

class QWidget;

namespace ruziv::shell {

class frmMain;
class InputGrid;

// Grid mode on: Copy, Cut, Clear ("消去"), Delete, Insert, Copy-down and Select All enabled and
// visible, Undo off; off: those items disabled, the grid-only ones hidden, Clear "削除".
void SetEditMenusForGrid(frmMain &m, bool on);
// Paste (menu and button) enabled exactly while the clipboard holds text.
void UpdatePasteEnabled(frmMain &m);
// The states that follow a grid's selection: Select All, Copy-down, Insert.
void SetGridSelectionStates(frmMain &m, const InputGrid &grid);
// The timer's look at a text field (or a grid's open cell editor): Copy, Cut and Clear by the
// selection, Undo, Paste by the clipboard, Select All by the text length.
void UpdateTextEditStates(frmMain &m, QWidget *focus);
// The Edit states after a grid's focus, selection or editing changed.
void RefreshGridEditStates(frmMain &m, InputGrid &grid);

// Proportional fill (比例計算) is enabled only in a grid that offers it (the pond-shape grid).
void UpdateCalcHireiEnabled(frmMain &m);
// Shows or hides "比例計算(&H)" and its separator (shown while the pond-shape grid has the focus).
void ShowCalcHireiItems(frmMain &m, bool show);

// Once per main window: the 200 ms edit-command timer and the grid-only menu items.
void InstallEditCommands(frmMain &m);

} // namespace ruziv::shell
