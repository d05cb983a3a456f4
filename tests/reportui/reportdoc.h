// A hand-made composed report for the window tests: n A4 pages, each with a heading line and a
// page line, and the index of the headings (one of them never printed).
#pragma once

#include "app/report/page.h"

namespace ruziv::reportui::test {

// Headings "見出し1" … on the pages listed in headingPages (1-based), every other page only
// "本文 p"; the index holds the case title, each heading, and "存在しない見出し" last.
inline report::ReportDocument SampleReport(int n, const std::vector<int> &headingPages)
{
    report::ReportDocument doc;
    for (int p = 1; p <= n; ++p) {
        report::Page page;
        report::TextOp body;
        body.origin = QPointF(1440, 3000);
        body.text = QStringLiteral("本文 %1").arg(p);
        body.width = 1200;
        body.height = 240;
        page.ops.emplace_back(body);
        doc.pages.push_back(page);
    }
    report::IndexEntry root;
    root.title = QStringLiteral("試験調整池");
    root.key = QStringLiteral("$");
    doc.index.push_back(root);
    int k = 0;
    for (int p : headingPages) {
        ++k;
        report::TextOp h;
        h.origin = QPointF(1440, 1440 + 600 * k);
        h.text = QStringLiteral("見出し%1").arg(k);
        h.width = 1400;
        h.height = 280;
        doc.pages[size_t(p - 1)].ops.emplace_back(h);
        report::IndexEntry e;
        e.title = h.text;
        e.key = h.text;
        e.level = 1;
        e.page = p - 1;
        doc.index.push_back(e);
    }
    report::IndexEntry missing;
    missing.title = QStringLiteral("存在しない見出し");
    missing.key = missing.title;
    missing.level = 1;
    doc.index.push_back(missing);
    return doc;
}

} // namespace ruziv::reportui::test
