// Grid commands over a GridModel: copy text, paste, clear, insert, delete, copy down.
#include "gridcommands.h"

#include "general/strings.h"
#include "general/ui/msgbox.h"
#include "prgmsgbox.h"
#include "shelltexts.h"

#include <algorithm>

namespace ruziv::shell {

namespace {
// True when at least one of the columns c1..c2 (both inclusive) is an input column; each command
// checks this first, so a selection of only fixed or computed columns is refused before any cell
// changes.
bool anyEditableColumn(const GridModel &m, int c1, int c2)
{
    for (int c = c1; c <= c2; ++c)
        if (m.kind(c) == ColumnKind::Input)
            return true;
    return false;
}

// Shows the refusal as a hand-icon OK box titled "ruziv" followed by the given suffix.
void refuse(const QString &text, const QString &suffix, QWidget *owner)
{
    PrgMsgBox(text, kx::MB_OK | kx::MB_ICONHAND, QStringLiteral("ruziv") + suffix, owner);
}

const QString ClearTitle = shelltext::ClearTitleSuffix();
const QString PasteTitle = shelltext::PasteTitleSuffix();
} // namespace

// Rows are joined by a lone CR with no line end after the last, e.g. a 2×2 selection gives
// "a\tb\rc\td"; GridPaste takes CR as a line end, so this text pastes back as the same block.
QString GridSelectionText(const GridModel &m, const CellRange &sel)
{
    QStringList rows;
    for (int r = sel.r1; r <= sel.r2; ++r) {
        QStringList cells;
        for (int c = sel.c1; c <= sel.c2; ++c)
            cells << m.cell(r, c);
        rows << cells.join(QLatin1Char('\t'));
    }
    return rows.join(QLatin1Char('\r'));
}

bool GridClear(GridModel &m, const CellRange &sel, QWidget *owner)
{
    if (!anyEditableColumn(m, sel.c1, sel.c2)) {
        refuse(shelltext::ClearRefused(), ClearTitle, owner);
        return false;
    }
    // Only input cells are emptied; fixed and computed cells inside the selection keep their text.
    for (int r = sel.r1; r <= sel.r2; ++r)
        for (int c = sel.c1; c <= sel.c2; ++c)
            if (m.kind(c) == ColumnKind::Input)
                m.setCell(r, c, QString());
    return true;
}

bool GridDeleteRows(GridModel &m, const CellRange &sel, QWidget *owner)
{
    if (!anyEditableColumn(m, sel.c1, sel.c2)) {
        refuse(shelltext::DeleteRefused(), ClearTitle, owner);
        return false;
    }
    // The rows are walked top-down, so each source row i+t is read before it is overwritten.
    // Example: rows 2..3 selected (t = 2) in a 10-row grid: rows 2..7 take rows 4..9, and rows 8
    // and 9 become empty.
    const int t = sel.rows();
    const int last = m.rowCount() - 1;
    for (int c = sel.c1; c <= sel.c2; ++c) {
        if (m.kind(c) != ColumnKind::Input)
            continue;
        for (int i = sel.r1; i <= last; ++i)
            m.setCell(i, c, i + t <= last ? m.cell(i + t, c) : QString());
    }
    return true;
}

void GridInsertRows(GridModel &m, const CellRange &sel)
{
    const int t = sel.rows();
    for (int c = sel.c1; c <= sel.c2; ++c) {
        if (m.kind(c) != ColumnKind::Input)
            continue;
        // The rows are walked bottom-up, so each source row i−t is read before it is overwritten.
        // Example: rows 2..3 selected (t = 2) in a 10-row grid: rows 4..9 take rows 2..7, then
        // rows 2 and 3 are emptied.
        for (int i = m.rowCount() - 1; i > sel.r2; --i)
            m.setCell(i, c, i - t >= 0 ? m.cell(i - t, c) : QString());
        for (int i = sel.r1; i <= sel.r2; ++i)
            m.setCell(i, c, QString());
    }
}

int GridCopyDown(GridModel &m, const CellRange &sel, int currentRow)
{
    // On the last row nothing is copied, and the caller's row is returned unchanged.
    if (currentRow + 1 >= m.rowCount())
        return currentRow;
    for (int c = sel.c1; c <= sel.c2; ++c)
        if (m.kind(c) == ColumnKind::Input)
            m.setCell(currentRow + 1, c, m.cell(currentRow, c));
    return currentRow + 1;
}

bool GridPaste(GridModel &m, const CellRange &sel, const QString &text, QWidget *owner,
               CellRange *block)
{
    if (text.isEmpty())
        return false;
    // Lines end with CR LF (spreadsheets), LF (editors and browsers on Linux) or CR.
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = kx::ExpandArray(body, QStringLiteral("\n"));
    // A copied block ends with a line break; that last empty line is not a row.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    const int nLines = int(lines.size());
    // The block's width comes from the first line only; a shorter later line leaves its missing
    // cells empty, and extra fields on a line are ignored.
    const int nFields = int(lines.first().split(QLatin1Char('\t')).size());
    const int c = sel.rows(), d = sel.cols();
    // A selection wider or taller than one cell must be a whole multiple of the block in that
    // direction; a single row or column takes the block's own size. For a 2-line, 3-field block, a
    // 4×6 selection is accepted and a 4×5 one is refused.
    if ((d > 1 && d % nFields != 0) || (c > 1 && c % nLines != 0)) {
        refuse(shelltext::PasteShapeDiffers(), PasteTitle, owner);
        return false;
    }
    // The block is repeated max(selection/block, 1) times in each direction. For a 2-line text at
    // row 3: a 4-row selection gives r2 = 3 + 2·2 − 1 = 6, and a 1-row selection gives r2 = 3 +
    // 1·2 − 1 = 4.
    const CellRange b{sel.r1, sel.c1, sel.r1 + std::max(c / nLines, 1) * nLines - 1,
                      sel.c1 + std::max(d / nFields, 1) * nFields - 1};
    // The whole repeated block must fit inside the grid; otherwise nothing is written.
    if (b.r2 >= m.rowCount() || b.c2 >= m.columnCount()) {
        refuse(shelltext::PasteBeyondGrid(), PasteTitle, owner);
        return false;
    }
    if (!anyEditableColumn(m, b.c1, b.c2)) {
        refuse(shelltext::PasteRefused(), PasteTitle, owner);
        return false;
    }
    for (int r = b.r1; r <= b.r2; ++r) {
        // The modulo indexing repeats the clipboard lines and fields across each copy of the
        // block.
        const QStringList fields = lines[(r - b.r1) % nLines].split(QLatin1Char('\t'));
        for (int col = b.c1; col <= b.c2; ++col) {
            if (m.kind(col) != ColumnKind::Input)
                continue;
            const int f = (col - b.c1) % nFields;
            m.setCell(r, col, f < fields.size() ? fields[f] : QString());
        }
    }
    if (block)
        *block = b;
    return true;
}

} // namespace ruziv::shell
