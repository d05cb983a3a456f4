// The table of the input windows: for each Tag its captions, tool tip, change flag, help page,
// blank marking, check group and what storing does. The menus, the toolbars, the run state, the
// input-window base and the checks before calculation all read it.
#pragma once

#include "app/calc/checks.h"
#include "runstate.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace ruziv::shell {

// What storing a window's values does besides writing them into the case.
enum class StoreEffect {
    WithdrawResults, // results, prepared report and the stored result table are withdrawn
    ReportOnly,      // only the prepared report pages go out of date (graph settings)
};

// How the window is shown.
enum class WindowKind {
    Child, // a child of the main window, with its Data menu item and input-toolbar buttons
    Modal, // a modal dialog opened from its menu item (the options window)
};

struct InputWindowEntry {
    QString tag;                // key in OpenInputWindows and of the input-toolbar buttons
    WindowKind kind;            //
    QString caption;            // window caption
    QString menuName;           // its menu item ("mnuDataShoki", "mnuToolOption")
    QString menuCaption;        // menu caption with its access key
    QString shortCaption;       // input-toolbar caption ("" for a modal window)
    QString toolTip;            // input-toolbar tool tip
    bool RunState::*changeFlag; // the run state's change flag; nullptr when storing marks none
    QString helpPage;           // page of the manual
    bool marksBlank;            // storing marks the blank fields (MarkEmptyFields)
    CheckGroup checkGroup;      // the check group before calculation it shows
    StoreEffect store;

    bool isChild() const { return kind == WindowKind::Child; }
};

// Every entry: the five child windows in the order of the Data menu, then the options window.
const std::vector<InputWindowEntry> &InputWindowTable();
// The entry of a Tag, or nullptr when there is none (a Tag read from a case file).
const InputWindowEntry *FindInputWindow(const QString &tag);
// The entry of a Tag; throws std::invalid_argument naming the Tag when there is none.
const InputWindowEntry &InputWindowOf(const QString &tag);
// The entry that shows a check group's failures; throws for CheckGroup::None.
const InputWindowEntry &InputWindowOfGroup(CheckGroup group);

// The Tags of the five child windows, in the order of the Data menu.
const QStringList &InputWindowTags();
// The caption of a Tag's window.
QString InputWindowCaption(const QString &tag);

} // namespace ruziv::shell
