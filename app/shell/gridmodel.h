// GridModel: the table behind one input grid. Each column has a kind (fixed, input, computed),
// an optional range row of NmbRng for its cell check, and text cells; failing cells are red.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace ruziv::shell {

// Column kinds: only input columns are typed into; clearing, deleting and pasting leave computed
// columns alone; fixed columns show the row number (or the elapsed time).
enum class ColumnKind { Fixed = 0, Input = 1, Computed = -1 };

struct GridColumn {
    GridColumn(QString header_, ColumnKind kind_ = ColumnKind::Input, int rangeRow_ = -1,
               QString prompt_ = {}, QString format_ = {})
        : header(std::move(header_)), kind(kind_), rangeRow(rangeRow_), prompt(std::move(prompt_)),
          format(std::move(format_))
    {
    }
    QString header;
    ColumnKind kind = ColumnKind::Input;
    int rangeRow = -1; // NmbRng row whose bounds and blank rule the cells take; −1: no bounds
    QString prompt;    // the status-bar prompt while this column is current
    QString format;    // display pattern of its numbers ("0.00"); "" shows the text as typed
};

// A rectangle of cells, rows and columns inclusive (0-based model indexes).
struct CellRange {
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    int rows() const { return r2 - r1 + 1; }
    int cols() const { return c2 - c1 + 1; }
    // Normalised so that r1 ≤ r2 and c1 ≤ c2.
    static CellRange of(int row, int col, int rowSel, int colSel);
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridModel(QList<GridColumn> columns, int rowCount, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    const GridColumn &column(int col) const { return m_columns[col]; }
    ColumnKind kind(int col) const { return m_columns[col].kind; }
    // Cell text (fixed columns: the row number unless set).
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString &text);
    // Red text for a cell that failed its check.
    bool isBad(int row, int col) const { return m_bad.contains(key(row, col)); }
    void setBad(int row, int col, bool bad);
    // Rows added at the end (empty) or taken from the end; the cells of the rows kept stay.
    void setRowCount(int rows);
    // Several cells changed at once (one repaint).
    void cellsChanged(const CellRange &range);
    // The cells as they stand (for undo), and put back; rows the grid no longer has are left out.
    QList<QStringList> cells() const { return m_cells; }
    void setCells(const QList<QStringList> &cells);

private:
    static quint64 key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }

    QList<GridColumn> m_columns;
    QList<QStringList> m_cells;
    QSet<quint64> m_bad;
};

// The first non-fixed column; columnCount() when there is none.
int FirstScrollableColumn(const GridModel &m);
// Row count of data: 1 + the last row holding a non-empty cell of an input column, 0 when none.
int LastDataRow(const GridModel &m);
// The last input column (−1 when none).
int LastDataColumn(const GridModel &m);

} // namespace ruziv::shell
