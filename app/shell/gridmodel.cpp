// The grid table model: cells as text, column kinds, red failing cells.
#include "gridmodel.h"

#include "controls/numbertext.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

namespace ruziv::shell {

// Example: a current cell (5,3) with a selection end at (2,1) gives r1=2, c1=1, r2=5, c2=3.
CellRange CellRange::of(int row, int col, int rowSel, int colSel)
{
    return {std::min(row, rowSel), std::min(col, colSel), std::max(row, rowSel),
            std::max(col, colSel)};
}

// Each row starts with one empty string per column; setRowCount keeps that width, so
// m_cells[row][col] is valid for any in-range index.
GridModel::GridModel(QList<GridColumn> columns, int rowCount, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
    for (int r = 0; r < rowCount; ++r) {
        QStringList row;
        for (int c = 0; c < m_columns.size(); ++c)
            row << QString();
        m_cells << row;
    }
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cells.size());
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString GridModel::cell(int row, int col) const
{
    // An out-of-range row or column answers empty text instead of indexing past the lists.
    if (row < 0 || row >= m_cells.size() || col < 0 || col >= m_columns.size())
        return {};
    const QString &text = m_cells[row][col];
    // The row-number fallback applies only to column 0 when it is Fixed and its text is empty; row
    // index 4 shows "5".
    if (text.isEmpty() && m_columns[col].kind == ColumnKind::Fixed && col == 0)
        return QString::number(row + 1);
    return text;
}

void GridModel::setCell(int row, int col, const QString &text)
{
    if (row < 0 || row >= m_cells.size() || col < 0 || col >= m_columns.size())
        return;
    // Writing the same text emits no dataChanged, so moving empty cells onto empty cells costs no
    // repaint.
    if (m_cells[row][col] == text)
        return;
    m_cells[row][col] = text;
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i);
}

void GridModel::setRowCount(int rows)
{
    // A negative count is treated as zero.
    rows = std::max(rows, 0);
    const int now = int(m_cells.size());
    if (rows > now) {
        beginInsertRows({}, now, rows - 1);
        while (m_cells.size() < rows)
            m_cells << QStringList(QList<QString>(m_columns.size()));
        endInsertRows();
    } else if (rows < now) {
        beginRemoveRows({}, rows, now - 1);
        m_cells.resize(rows);
        // Red marks of removed rows are dropped. The row is stored in the upper 32 bits of the
        // key, so the shift recovers it.
        for (auto it = m_bad.begin(); it != m_bad.end();)
            it = int(*it >> 32) >= rows ? m_bad.erase(it) : std::next(it);
        endRemoveRows();
    }
}

void GridModel::setCells(const QList<QStringList> &cells)
{
    // Text is written directly without per-cell signals, only into input columns, and only where
    // both the list and the grid have that row and column; one dataChanged over the whole grid
    // follows.
    for (int r = 0; r < std::min(cells.size(), m_cells.size()); ++r)
        for (int c = 0; c < std::min(cells[r].size(), m_cells[r].size()); ++c)
            if (m_columns[c].kind == ColumnKind::Input)
                m_cells[r][c] = cells[r][c];
    if (!m_cells.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_cells.size()) - 1, int(m_columns.size()) - 1));
}

void GridModel::setBad(int row, int col, bool bad)
{
    // Setting the state a cell already has emits nothing; otherwise only the foreground role is
    // signalled, since only the text colour changes.
    const bool was = isBad(row, col);
    if (was == bad)
        return;
    if (bad)
        m_bad.insert(key(row, col));
    else
        m_bad.remove(key(row, col));
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i, {Qt::ForegroundRole});
}

void GridModel::cellsChanged(const CellRange &range)
{
    emit dataChanged(index(range.r1, range.c1), index(range.r2, range.c2));
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const ColumnKind k = kind(index.column());
    switch (role) {
    case Qt::DisplayRole:
        if (k == ColumnKind::Computed && !column(index.column()).format.isEmpty()) {
            // a computed value shows in its column's format (only typed digits are kept whole)
            const QString t = cell(index.row(), index.column());
            // Non-numeric text in a computed column is shown exactly as stored.
            return kx::IsNumericText(t)
                       ? kx::FormatValue(kx::LocaleValue(t), column(index.column()).format)
                       : t;
        }
        // Input columns with a format go through DisplayText; fixed columns always show cell()
        // unformatted, so the row-number fallback stays plain.
        if (k != ColumnKind::Fixed && !column(index.column()).format.isEmpty())
            return kx::DisplayText(cell(index.row(), index.column()),
                                   column(index.column()).format);
        return cell(index.row(), index.column());
    case Qt::EditRole:
        return cell(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    case Qt::ForegroundRole:
        if (isBad(index.row(), index.column()))
            return QBrush(QColor(255, 0, 0));
        return {};
    case Qt::BackgroundRole:
        if (k == ColumnKind::Fixed)
            return QBrush(QColor(212, 208, 200));
        return {};
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Edits are accepted only in input columns, and the text is trimmed before it is stored, so "
    // 12 " becomes "12".
    if (!index.isValid() || role != Qt::EditRole || kind(index.column()) != ColumnKind::Input)
        return false;
    setCell(index.row(), index.column(), value.toString().trimmed());
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Horizontal)
        return section >= 0 && section < m_columns.size() ? m_columns[section].header : QString();
    return QString::number(section + 1);
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every valid cell is enabled and selectable, but only input cells are editable.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (kind(index.column()) == ColumnKind::Input)
        f |= Qt::ItemIsEditable;
    return f;
}

// The scan stops at the first non-fixed column; for kinds Fixed, Fixed, Input the answer is 2.
int FirstScrollableColumn(const GridModel &m)
{
    int c = 0;
    while (c < m.columnCount() && m.kind(c) == ColumnKind::Fixed)
        ++c;
    return c;
}

int LastDataRow(const GridModel &m)
{
    // The scan runs bottom-up, and whitespace-only cells count as empty; if the last text is in
    // row index 6, the answer is 7.
    for (int r = m.rowCount() - 1; r >= 0; --r)
        for (int c = 0; c < m.columnCount(); ++c)
            if (m.kind(c) == ColumnKind::Input && !m.cell(r, c).trimmed().isEmpty())
                return r + 1;
    return 0;
}

int LastDataColumn(const GridModel &m)
{
    for (int c = m.columnCount() - 1; c >= 0; --c)
        if (m.kind(c) == ColumnKind::Input)
            return c;
    return -1;
}

} // namespace ruziv::shell
