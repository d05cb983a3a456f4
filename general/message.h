// How the Qt Core part of the library asks the user something: through a handler that the
// window library installs (its kx_MsgBox). Without a handler the text goes to stderr and the
// default button is taken.
#pragma once

#include <QString>
#include <functional>

namespace kx {

// Message-box style flags and answers, with the values of the platform's message box.
enum MsgBp : int {
    MB_OK = 0,
    MB_OKCANCEL = 1,
    MB_ABORTRETRYIGNORE = 2,
    MB_YESNOCANCEL = 3,
    MB_YESNO = 4,
    MB_RETRYCANCEL = 5,
    MB_ICONHAND = 16,
    MB_ICONQUESTION = 32,
    MB_ICONEXCLAMATION = 48,
    MB_ICONASTERISK = 64,
    MB_DEFBUTTON2 = 256,
    MB_DEFBUTTON3 = 512,
    MB_SYSTEMMODAL = 4096,
};

enum MsgAnswer : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7
};

using MessageHandler = std::function<int(const QString &prompt, int buttons, const QString &title)>;

// Installs the handler (an empty one restores the stderr fallback).
void SetMessageHandler(MessageHandler handler);
// Shows prompt ("|" = line break) with the buttons and icon of `buttons`; returns the answer.
int ShowMessage(const QString &prompt, int buttons, const QString &title);
// The answer of the default button of a button set (what the stderr fallback returns).
int DefaultAnswer(int buttons);

} // namespace kx
