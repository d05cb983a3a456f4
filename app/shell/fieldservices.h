// Services the input windows share for their fields: the Enter-key focus walk, ranges, controls
// and blank flags from the range table, the up-downs (controls/updown.h) and greying out controls.
#pragma once

#include "controls/updown.h"

#include <QList>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace ruziv {
struct BlankFlags;
}

namespace ruziv::shell {

// Gives the focus to the next control in tab order after the focused one (wrapping): a tab stop
// that is visible and enabled; buttons, labels, frames, tab bars and up-downs are passed over,
// and of an option group only the selected option is taken.
void FocusNextControl(QWidget *form);

// Gives the focus to the field the window had last (with `first`: always), or else to its first
// field (as the Enter walk would find it); for a window that opens or is brought forward.
void FocusIntoWindow(QWidget *form, bool first = false);

// The control of the form that stands for range-table field `field` (by the row's control name);
// null when the form has none.
QWidget *ControlOfField(const QWidget *form, int field);

// The range-table key of a NumberBox: its name without the prefix "nmb" ("TeisuN(0)").
QString FieldKey(const QWidget *field);

// Sets MinNumber, MaxNumber and PermissionEmpty of every NumberBox of the form from the first
// range-table row with its key.
void ApplyFieldRanges(QWidget *form);

// Clears the blank flag of every range-table row 1–80 named by a NumberBox of the form, then sets
// it for each such field that is visible, enabled and empty.
void MarkEmptyFields(QWidget *form, BlankFlags &flags);

// The up-downs beside the fields (controls/updown.h).
using kx::SetUpDownLimits;
using kx::SyncFieldFromUpDown;
using kx::SyncUpDownFromField;

// The display format of the concentration time by the option "TcKeta": 0 "0", 1 "0.0", 2 "0.00".
QString TcDecimalFormat(int tcKeta);

// The default for a null (or missing) value.
QVariant NzValue(const QVariant &value, const QVariant &fallback);

// Enables or disables the controls and gives them the enabled or greyed colours.
void EnableControls(bool enabled, const QList<QWidget *> &controls);

} // namespace ruziv::shell
