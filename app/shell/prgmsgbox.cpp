// PrgMsgBox and its message sink.
#include "prgmsgbox.h"

#include "general/ui/msgbox.h"

#include <QApplication>
#include <QPointer>

namespace ruziv::shell {

namespace {
PrgMsgBoxHandler &handlerRef()
{
    static PrgMsgBoxHandler handler;
    return handler;
}
} // namespace

void SetPrgMsgBoxHandler(PrgMsgBoxHandler handler)
{
    handlerRef() = std::move(handler);
}

int PrgMsgBox(const QString &prompt, int style, const QString &title, QWidget *owner)
{
    // The control that had the focus gets it back when the box has closed.
    QPointer<QWidget> focused = QApplication::focusWidget();
    const int answer = handlerRef() ? handlerRef()(prompt, style, title, owner)
                                    : kx::kx_MsgBox(prompt, style, title, owner);
    if (focused && focused->isVisible() && focused->isEnabled()) {
        focused->window()->activateWindow();
        focused->setFocus(Qt::OtherFocusReason);
    }
    return answer;
}

int PrgMsgBoxSink::message(const QString &text, int style, const QString &title)
{
    return PrgMsgBox(text, style, title, m_owner);
}

} // namespace ruziv::shell

namespace ruziv::shell {

void ErrorCritical(const QString &msg, QWidget *owner)
{
    PrgMsgBox(msg, kx::MB_OK | kx::MB_ICONHAND, QStringLiteral(" << 致命的 Error >>"), owner);
}

} // namespace ruziv::shell
