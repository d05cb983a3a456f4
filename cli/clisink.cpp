// The message sink and the error printer of ruziv-cli.
#include "clisink.h"

#include "general/message.h"

namespace ruziv::cli {

void PrintText(std::FILE *stream, const QString &text)
{
    // The text is written as UTF-8 with no newline added and no flush, and the result of the write
    // is ignored.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

void PrintError(const QString &text)
{
    QString t = text;
    // "|" separates lines in messages, as in FailureText.
    t.replace(QLatin1Char('|'), QLatin1Char('\n'));
    PrintText(stderr, t + QLatin1Char('\n'));
}

int CliSink::message(const QString &text, int style, const QString &title)
{
    // The text is recorded even when quiet, so it still reaches the written outcome. The return
    // value is the default answer for the style.
    texts.push_back(text);
    if (!quiet_)
        PrintError(title.isEmpty() ? text : title + QStringLiteral(": ") + text);
    return kx::DefaultAnswer(style);
}

} // namespace ruziv::cli
