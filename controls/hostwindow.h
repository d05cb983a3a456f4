// What a control asks of the window it sits on: which window that is (an input form, also inside
// an MDI sub-window), which control now has the focus there, and a control's tag.
#pragma once

#include <QString>

class QWidget;

namespace kx {

// The window a control belongs to: the nearest ancestor that is a top-level window or the form
// inside an MDI sub-window. A widget without parent is its own host.
QWidget *HostWindow(QWidget *w);

// The control a widget is part of: inner parts (focus proxies, unnamed widgets and Qt's own
// "qt_…" children) stand for the nearest named ancestor below the host window.
QWidget *HostControl(QWidget *w);

// The control of host that has the keyboard focus now; nullptr when the focus is elsewhere
// (another window, or none because the window is closing or inactive).
QWidget *FocusedControl(QWidget *host);

// A control's tag: its "tag" property, "" when it has none.
QString ControlTag(const QWidget *w);

} // namespace kx
