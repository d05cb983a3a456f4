// The calculation report composed on a fresh surface from a case with hand-made results, and
// the look-ups the report tests make in its pages: texts, runs, their pages and index entries.
#pragma once

#include "reportcase.h"
#include "reportfixture.h"

#include "app/report/makereport.h"

#include <QRegularExpression>

#include <stdexcept>

namespace ruziv::report::test {

// Records progress; can cancel after a number of questions or fail at a progress value.
struct Watch : ProgressObserver {
    std::vector<int> values;
    int cancelAfter = -1;
    int asked = 0;
    int failAt = -1;
    void progress(int p) override
    {
        if (p == failAt)
            throw std::runtime_error("boom");
        values.push_back(p);
    }
    bool cancelRequested() override { return cancelAfter >= 0 && ++asked > cancelAfter; }
};

class Report : public ::testing::Test {
protected:
    RecordingSink sink;
    Watch watch;
    PrintSurface surface;
    ReportStatus status;

    void make(const CaseData &c, const CalcResults &r)
    {
        status = MakeReport(c, r, surface, sink, watch);
    }
    void make(const CaseData &c, int steps) { make(c, MadeResults(c, steps)); }
    const ReportDocument &doc() const { return surface.document(); }
    int pageOf(const QString &text) const
    {
        const auto hit = doc().findText(text);
        return hit ? hit->page : -1;
    }
    bool indexed(const QString &title) const
    {
        for (const IndexEntry &e : doc().index)
            if (e.title == title)
                return true;
        return false;
    }
    // The operations of one kind on a page.
    template <typename Op> std::vector<Op> opsOf(int p) const
    {
        std::vector<Op> out;
        if (p < 0 || p >= doc().pageCount())
            return out;
        for (const PageOp &op : doc().pages[size_t(p)].ops)
            if (const auto *o = std::get_if<Op>(&op))
                out.push_back(*o);
        return out;
    }
    std::vector<TextOp> runs(int p) const { return opsOf<TextOp>(p); }
    std::optional<TextOp> run(int p, const QString &text) const
    {
        for (const TextOp &t : runs(p))
            if (t.text == text)
                return t;
        return std::nullopt;
    }
    // The first run whose text is exactly text, with its page.
    std::optional<std::pair<int, TextOp>> findRun(const QString &text, int from = 0) const
    {
        for (int p = from; p < doc().pageCount(); ++p)
            if (const auto t = run(p, text))
                return std::make_pair(p, *t);
        return std::nullopt;
    }
    // Runs that are step times (whole multiples of 10 min from 10 on) on a page.
    int timeRuns(int p) const
    {
        static const QRegularExpression whole(QStringLiteral("^\\d+$"));
        int n = 0;
        for (const TextOp &t : runs(p))
            if (whole.match(t.text).hasMatch() && t.text.toInt() >= 10 && t.text.toInt() % 10 == 0)
                ++n;
        return n;
    }
};

inline CaseData WithoutGraphs(CaseData c)
{
    c.Graph.Qplt = c.Graph.Vplt = c.Graph.Hplt = c.Graph.Oplt = false;
    return c;
}

} // namespace ruziv::report::test
