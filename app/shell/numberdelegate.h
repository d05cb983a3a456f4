// NumberDelegate: the cell editor of a grid's numeric columns. The user types freely; when the
// edit is to be taken (Enter, Tab, leaving the cell) the grid's cell check runs, and a failing
// value keeps the editor open with the balloon at the cell.
#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace ruziv::shell {

class NumberDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Validator = std::function<bool(const QModelIndex &index, const QString &text)>;
    // validator answers true when the text passes (the grid shows the balloon otherwise).
    explicit NumberDelegate(Validator validator, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

    // Character code of the key that ended the last edit: 13 Enter, 27 Esc, 0 other.
    int lastKey() const { return m_lastKey; }
    void resetLastKey() { m_lastKey = 0; }

signals:
    // A cell editor opened (the grid sees it close in closeEditor).
    void editingChanged(bool editing);

protected:
    bool eventFilter(QObject *editor, QEvent *event) override;

private:
    Validator m_validator;
    mutable QModelIndex m_editing;
    int m_lastKey = 0;
};

} // namespace ruziv::shell
