// The default message sink answers through the general library (stderr without a window).
#include "messagesink.h"

#include "general/message.h"

namespace ruziv {

int MessageSink::message(const QString &text, int style, const QString &title)
{
    return kx::ShowMessage(text, style, title);
}

int SilentSink::message(const QString &, int style, const QString &)
{
    return kx::DefaultAnswer(style);
}

} // namespace ruziv
