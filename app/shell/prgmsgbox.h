// PrgMsgBox: the program's message box (the library's box with the title "ruziv"), and the
// message sink through which the core's messages reach it.
#pragma once

#include "app/messagesink.h"

#include <QString>

#include <functional>

class QWidget;

namespace ruziv::shell {

// Shows prompt ("|" = line break) with the buttons and icon of style; returns the answer. The
// control that had the focus gets it back afterwards.
int PrgMsgBox(const QString &prompt, int style, const QString &title = QStringLiteral("ruziv"),
              QWidget *owner = nullptr);

// The library's critical error box (title " << 致命的 Error >>") through the same path.
void ErrorCritical(const QString &msg, QWidget *owner = nullptr);

// Replaces the box for tests: the handler gets the text, style, title and owner window and gives
// the answer.
using PrgMsgBoxHandler =
    std::function<int(const QString &text, int style, const QString &title, QWidget *owner)>;
void SetPrgMsgBoxHandler(PrgMsgBoxHandler handler);

// Answers every question through PrgMsgBox.
class PrgMsgBoxSink : public MessageSink {
public:
    explicit PrgMsgBoxSink(QWidget *owner = nullptr) : m_owner(owner) {}
    int message(const QString &text, int style, const QString &title) override;

private:
    QWidget *m_owner;
};

} // namespace ruziv::shell
