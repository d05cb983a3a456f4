// A message sink for the tests: records every message (text, style, title) and answers OK.
#pragma once

#include "app/messagesink.h"

#include <QString>

#include <vector>

namespace ruziv::test {

struct RecordingSink : MessageSink {
    std::vector<QString> texts;
    std::vector<int> styles;
    std::vector<QString> titles;
    int message(const QString &text, int style, const QString &title) override
    {
        texts.push_back(text);
        styles.push_back(style);
        titles.push_back(title);
        return 1;
    }
};

} // namespace ruziv::test
