// Host-window queries of the controls: host form, control of a focused inner widget, tags.
#include "hostwindow.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>

namespace kx {

QWidget *HostWindow(QWidget *w)
{
    while (w && !w->isWindow()) {
        QWidget *parent = w->parentWidget();
        // A widget whose parent is an MDI sub-window is the form inside it, so it is the host;
        // otherwise the walk stops at a top-level window or at null.
        if (qobject_cast<QMdiSubWindow *>(parent))
            return w;
        w = parent;
    }
    return w;
}

QWidget *HostControl(QWidget *w)
{
    QWidget *host = HostWindow(w);
    while (w && w != host) {
        QWidget *parent = w->parentWidget();
        const QString name = w->objectName();
        const bool innerPart = name.isEmpty() || name.startsWith(QLatin1String("qt_")) ||
                               (parent && parent->focusProxy() == w);
        // The walk stops at the first named widget that is not its parent's focus proxy, or at one
        // directly under the host, even when unnamed.
        if (!innerPart || !parent || parent == host)
            return w;
        w = parent;
    }
    return w;
}

QWidget *FocusedControl(QWidget *host)
{
    QWidget *focus = QApplication::focusWidget();
    // Focus in another window, or no focus at all, gives nullptr.
    if (!focus || !host || HostWindow(focus) != host)
        return nullptr;
    return HostControl(focus);
}

QString ControlTag(const QWidget *w)
{
    return w ? w->property("tag").toString() : QString();
}

} // namespace kx
