// The numeric cell editor: free typing, the cell check before the edit is taken.
#include "numberdelegate.h"

#include "controls/kolvexme.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace ruziv::shell {

namespace {
const char *const Filled = "ruzivEditorFilled"; // the editor has taken the cell's text
} // namespace

NumberDelegate::NumberDelegate(Validator validator, QObject *parent)
    : QStyledItemDelegate(parent), m_validator(std::move(validator))
{
}

QWidget *NumberDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                      const QModelIndex &index) const
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("NumbBoxText1"));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFrame(false);
    // The cell editor takes digits with the input method closed, like its grid.
    auto *ime = new kx::KolvexME(edit);
    ime->sethWnd(edit);
    ime->setIMEMode(kx::kxIMEModeOff);
    m_editing = index;
    emit const_cast<NumberDelegate *>(this)->editingChanged(true);
    return edit;
}

void NumberDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Only as the editor opens: the view hands every later change of the cell on to an open
    // editor, and the red colour of a refused cell would put the old value over what was typed.
    if (editor->property(Filled).toBool())
        return;
    editor->setProperty(Filled, true);
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setText(index.data(Qt::EditRole).toString());
}

void NumberDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                  const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        model->setData(index, edit->text().trimmed(), Qt::EditRole);
}

bool NumberDelegate::eventFilter(QObject *editor, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!edit)
        return QStyledItemDelegate::eventFilter(editor, event);
    bool taking = false;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape)
            m_lastKey = 27;
        else if (key == Qt::Key_Return || key == Qt::Key_Enter)
            m_lastKey = 13, taking = true;
        else if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            m_lastKey = 0, taking = true;
    } else if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false; // a menu or a message box: the edit goes on
        m_lastKey = 0;
        taking = true;
    }
    if (taking && m_validator && !m_validator(m_editing, edit->text().trimmed())) {
        // The editor stays open with its text marked and the balloon at its cell, so that the
        // value typed next replaces it; a click elsewhere gives the focus back to it.
        edit->selectAll();
        if (event->type() == QEvent::FocusOut)
            QTimer::singleShot(0, edit, [edit] {
                if (edit->isVisible()) {
                    edit->setFocus(Qt::OtherFocusReason);
                    edit->selectAll();
                }
            });
        return true;
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

} // namespace ruziv::shell
