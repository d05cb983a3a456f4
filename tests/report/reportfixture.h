// A report begun on a fresh surface with a recording message sink, for the engine's tests.
#pragma once

#include "app/messagesink.h"
#include "app/report/printermodule.h"

#include <gtest/gtest.h>

namespace ruziv::report::test {

// Records every message and answers with a chosen button.
class RecordingSink : public ruziv::MessageSink {
public:
    int answer = 6; // IDYES
    QStringList texts, titles;
    int message(const QString &text, int, const QString &title) override
    {
        texts << text;
        titles << title;
        return answer;
    }
};

class ReportTest : public ::testing::Test {
protected:
    RecordingSink sink;
    PrinterModule pm{sink};
    PrintSurface surface;
    ReportPageSetup setup;

    void begin() { ASSERT_EQ(pm.BeginReport(surface, setup), ReportStart::Ready); }
    SurfaceState &st() { return surface.state; }
    const Page &page(int p = 0) const { return surface.document().pages.at(size_t(p)); }
    // The text runs of a page in the order they were printed.
    std::vector<TextOp> runs(int p = 0) const
    {
        std::vector<TextOp> out;
        for (const PageOp &op : page(p).ops)
            if (const auto *t = std::get_if<TextOp>(&op))
                out.push_back(*t);
        return out;
    }
    // The first run whose text is exactly text.
    TextOp run(const QString &text, int p = 0) const
    {
        for (const TextOp &t : runs(p))
            if (t.text == text)
                return t;
        ADD_FAILURE() << "no run " << text.toStdString();
        return {};
    }
    std::vector<LineOp> lines(int p = 0) const
    {
        std::vector<LineOp> out;
        for (const PageOp &op : page(p).ops)
            if (const auto *l = std::get_if<LineOp>(&op))
                out.push_back(*l);
        return out;
    }
};

} // namespace ruziv::report::test
