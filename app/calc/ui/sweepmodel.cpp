// The design sweep's table model: rows appended as variants finish, cells from the sweep's one
// table of columns.
#include "sweepmodel.h"

#include <QBrush>
#include <QColor>

namespace ruziv::calcui {

namespace {
// Every cell of a row shares one background, chosen by whether that row's variant passes.
const QColor PassBackground(215, 245, 215);
const QColor FailBackground(250, 225, 225);
} // namespace

void SweepModel::setRunner(const SweepRunner *runner)
{
    // A full reset, because both the column set and the row count change with the runner.
    beginResetModel();
    m_runner = runner;
    m_columns = runner ? SweepColumns(runner->settings()) : std::vector<SweepColumn>{};
    m_rows.clear();
    // One slot per planned variant, all -1 until takeFinished shows that variant.
    m_rowOf.assign(runner ? size_t(runner->total()) : 0, -1);
    m_scan = 0;
    endResetModel();
}

void SweepModel::takeFinished()
{
    if (!m_runner)
        return;
    std::vector<qint64> fresh;
    // Read once before the scan, so a single call either stops at the first unfinished variant or
    // takes every ready one.
    const bool ended = m_runner->finished();
    // While running, rows stay in variant order: with 0, 1 and 3 ready but not 2, only 0 and 1 are
    // taken and m_scan stops at 2. Once ended, the scan moves past 2, which never became ready,
    // and takes 3.
    for (; m_scan < m_runner->total(); ++m_scan) {
        if (m_runner->ready(m_scan))
            fresh.push_back(m_scan);
        else if (!ended)
            break;
    }
    if (fresh.empty())
        return;
    // New rows are only ever appended at the end: with 5 rows shown and 3 fresh, rows 5..7 are
    // inserted.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + fresh.size()) - 1);
    for (qint64 n : fresh) {
        m_rowOf[size_t(n)] = int(m_rows.size());
        m_rows.push_back(n);
    }
    endInsertRows();
}

int SweepModel::rowOf(qint64 variant) const
{
    // Out-of-range variants, including negative ones, read as not shown rather than indexing
    // outside m_rowOf.
    return variant >= 0 && variant < qint64(m_rowOf.size()) ? m_rowOf[size_t(variant)] : -1;
}

int SweepModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SweepModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant SweepModel::data(const QModelIndex &index, int role) const
{
    if (!m_runner || !index.isValid())
        return {};
    // View rows map to variant numbers through m_rows, since shown rows need not be consecutive
    // variants.
    const qint64 n = m_rows[size_t(index.row())];
    const SweepRow &row = m_runner->row(n);
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        QString text = SweepCellText(row, m_runner->values(n), m_columns, column);
        // A '|' inside a cell text becomes a space here and a line break in the message tooltip
        // below.
        return text.replace(QLatin1Char('|'), QLatin1Char(' '));
    }
    case Qt::ToolTipRole:
        // Value columns come first, so the message column sits after one column per setting.
        if (column == int(m_runner->settings().size()) + ColMessage && !row.message.isEmpty())
            return QString(row.message).replace(QLatin1Char('|'), QLatin1Char('\n'));
        return {};
    case SortRole:
        // Numeric cells sort by their number rather than their text, so 10 sorts after 9.
        if (const auto v = SweepCellNumber(row, m_runner->values(n), column))
            return *v;
        return SweepCellText(row, m_runner->values(n), m_columns, column);
    case VariantRole:
        return n;
    case Qt::BackgroundRole:
        return QBrush(row.passes() ? PassBackground : FailBackground);
    case Qt::TextAlignmentRole:
        // Numbers are right-aligned and text left-aligned, decided by the same test that SortRole
        // uses.
        return int(
            (SweepCellNumber(row, m_runner->values(n), column) ? Qt::AlignRight : Qt::AlignLeft) |
            Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant SweepModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section < int(m_columns.size()) ? m_columns[size_t(section)].title : QString();
}

} // namespace ruziv::calcui
