// SweepModel: the table of a design sweep over its runner, one row per variant shown so far (the
// rows fill in as the variants finish), the sweep's columns, numbers for sorting, passing rows
// marked in green and failing ones in red.
#pragma once

#include "app/calc/sweep.h"

#include <QAbstractTableModel>

#include <vector>

namespace ruziv::calcui {

class SweepModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The number of a cell for sorting (a text cell sorts by its text).
    static constexpr int SortRole = Qt::UserRole + 1;
    // The variant of a row.
    static constexpr int VariantRole = Qt::UserRole + 2;

    explicit SweepModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    // A new sweep (nullptr: none); the rows start empty.
    void setRunner(const SweepRunner *runner);
    // Appends the variants finished since the last call, in the order of their numbers (while
    // running, those before the first unfinished one; when the run has ended, all).
    void takeFinished();
    // The row of a variant, or -1 when it is not shown yet.
    int rowOf(qint64 variant) const;
    qint64 variantAt(int row) const { return m_rows[size_t(row)]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const SweepRunner *m_runner = nullptr;
    std::vector<SweepColumn> m_columns;
    std::vector<qint64> m_rows;
    std::vector<int> m_rowOf; // variant → row, -1 while not shown
    qint64 m_scan = 0;        // variants before it are shown or were never run
};

} // namespace ruziv::calcui
