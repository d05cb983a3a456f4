// The library's message hook.
#include "message.h"

#include <cstdio>

namespace kx {

namespace {

MessageHandler &Handler()
{
    // A function-local static, built on first use and shared by every caller.
    static MessageHandler handler;
    return handler;
}

} // namespace

void SetMessageHandler(MessageHandler handler)
{
    Handler() = std::move(handler);
}

int DefaultAnswer(int buttons)
{
    static const int answers[6][3] = {{IDOK, IDOK, IDOK},           {IDOK, IDCANCEL, IDOK},
                                      {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL},
                                      {IDYES, IDNO, IDYES},         {IDRETRY, IDCANCEL, IDRETRY}};
    // The low four bits select the button set; an unknown set answers IDOK.
    const int set = buttons & 15;
    if (set > 5)
        return IDOK;
    // Bits 8–11 choose the default button. MB_YESNO | MB_DEFBUTTON2 = 260 gives set 4 and default
    // 1, so the answer is IDNO.
    const int def = (buttons & 3840) == 256 ? 1 : (buttons & 3840) == 512 ? 2 : 0;
    return answers[set][def];
}

int ShowMessage(const QString &prompt, int buttons, const QString &title)
{
    if (Handler())
        return Handler()(prompt, buttons, title);
    QString text = prompt;
    // The stderr fallback turns "|" into line breaks, matching how the prompt is shown.
    text.replace(QLatin1Char('|'), QLatin1Char('\n'));
    std::fprintf(stderr, "%s: %s\n", qPrintable(title.trimmed()), qPrintable(text));
    return DefaultAnswer(buttons);
}

} // namespace kx
