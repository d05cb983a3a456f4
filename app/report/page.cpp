// Text search over the page model: the preview finds a heading's page by its key text.
#include "page.h"

namespace ruziv::report {

namespace {

// A line of a page as it reads: the text of consecutive runs that sit on one line, and the run
// that each character came from.
struct ReadLine {
    QString text;
    std::vector<const TextOp *> runOfChar;
};

std::vector<ReadLine> LinesOf(const Page &page)
{
    std::vector<ReadLine> lines;
    const TextOp *first = nullptr; // first run of the line being collected
    const TextOp *last = nullptr;
    for (const PageOp &op : page.ops) {
        const auto *run = std::get_if<TextOp>(&op);
        if (!run || run->text.isEmpty())
            continue;
        const bool sameLine = first && run->angle == 0 && first->angle == 0 &&
                              run->origin.y() > first->origin.y() - first->height * 0.5 &&
                              run->origin.y() < first->origin.y() + first->height &&
                              run->origin.x() >= last->origin.x() - 1.0;
        if (!sameLine) {
            lines.emplace_back();
            first = run;
        }
        last = run;
        lines.back().text += run->text;
        lines.back().runOfChar.insert(lines.back().runOfChar.end(), run->text.size(), run);
    }
    return lines;
}

} // namespace

std::optional<TextHit> ReportDocument::findText(const QString &text, int fromPage) const
{
    if (text.isEmpty())
        return std::nullopt;
    for (int p = std::max(0, fromPage); p < pageCount(); ++p) {
        for (const ReadLine &line : LinesOf(pages[size_t(p)])) {
            const qsizetype at = line.text.indexOf(text);
            if (at < 0)
                continue;
            QRectF rect;
            const TextOp *previous = nullptr;
            for (qsizetype i = at; i < at + text.size(); ++i) {
                const TextOp *run = line.runOfChar[size_t(i)];
                if (run != previous)
                    rect |= QRectF(run->origin, QSizeF(run->width, run->height));
                previous = run;
            }
            return TextHit{p, rect};
        }
    }
    return std::nullopt;
}

bool ReportDocument::pageContains(int page, const QString &text) const
{
    if (page < 0 || page >= pageCount() || text.isEmpty())
        return false;
    for (const ReadLine &line : LinesOf(pages[size_t(page)]))
        if (line.text.contains(text))
            return true;
    return false;
}

} // namespace ruziv::report
