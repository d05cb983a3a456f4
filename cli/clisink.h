// Where ruziv-cli's messages go: standard error with "|" shown as a line break; the core's
// messages through one sink that prints them, keeps their texts and answers with the defaults.
#pragma once

#include "app/messagesink.h"

#include <QString>

#include <cstdio>
#include <vector>

namespace ruziv::cli {

// Prints a message to stderr with "|" shown as a line break.
void PrintError(const QString &text);
// Writes text as UTF-8 to a stream, as it stands.
void PrintText(std::FILE *stream, const QString &text);

// The message sink of every command: prints each message (after its title when it has one) to
// stderr, keeps its text and answers with the default button.
class CliSink : public MessageSink {
public:
    explicit CliSink(bool quiet = false) : quiet_(quiet) {}
    std::vector<QString> texts;
    int message(const QString &text, int style, const QString &title) override;

private:
    bool quiet_; // keeps the texts without printing them (a sweep reports them in its rows)
};

} // namespace ruziv::cli
