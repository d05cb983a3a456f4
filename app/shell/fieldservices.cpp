// The shared field services of the input windows: focus walk, ranges, controls and blank flags
// from the range table, greying out.
#include "fieldservices.h"

#include "app/case/casedata.h"
#include "app/case/nmbrng.h"
#include "controls/errortipbox.h"
#include "controls/numberbox.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

namespace ruziv::shell {

namespace {
// The control that owns a focus widget: a NumberBox for its inner text field.
QWidget *controlOf(QWidget *w)
{
    // Returns the nearest NumberBox ancestor, or the widget itself when there is none, so an inner
    // field and its box compare as one control.
    for (QWidget *p = w; p; p = p->parentWidget())
        if (qobject_cast<kx::NumberBox *>(p))
            return p;
    return w;
}

bool takesEnterFocus(QWidget *w, QWidget *form)
{
    // Only visible tab stops inside the form qualify; a widget reached through the chain from
    // another window is skipped.
    if (!form->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisible())
        return false;
    // command buttons, and tool buttons standing as tabs (the orifice tabs)
    if (qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w) ||
        qobject_cast<QLabel *>(w) || qobject_cast<QTabBar *>(w))
        return false;
    // Any widget inside a QSpinBox whose name begins with "upd" is passed over.
    for (QWidget *p = w; p && p != form; p = p->parentWidget())
        if (qobject_cast<QSpinBox *>(p) && p->objectName().startsWith(QLatin1String("upd")))
            return false; // an up-down (its arrows and its text)
    // Of radio buttons only the checked, enabled one takes the focus, so Enter stops once per
    // option group.
    if (auto *option = qobject_cast<QRadioButton *>(w))
        return option->isChecked() && option->isEnabled();
    return w->isEnabled();
}
} // namespace

void FocusNextControl(QWidget *form)
{
    QWidget *start = QApplication::focusWidget();
    // With no focus in the form, the walk starts at the form itself and so reaches its first
    // eligible control.
    if (!start || !form->isAncestorOf(start))
        start = form;
    // Leave a NumberBox as a whole: walk on from its inner field.
    QWidget *w = start->nextInFocusChain();
    // The guard of 10000 steps ends a walk on a chain that never returns to the start; coming back
    // to the start means no other control qualifies, and the focus stays put.
    for (int guard = 0; w && w != start && guard < 10000; ++guard, w = w->nextInFocusChain())
        if (takesEnterFocus(w, form) && controlOf(w) != controlOf(start)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
}

void FocusIntoWindow(QWidget *form, bool first)
{
    // the field it had last, while that can still take the focus
    QWidget *last = first ? nullptr : form->focusWidget();
    // A last field that is now hidden, disabled or otherwise ineligible falls through to the
    // first-field search.
    if (last && takesEnterFocus(last, form)) {
        last->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Walks the focus chain from the form and stops at the first widget the Enter walk would take;
    // when there is none, the focus is unchanged.
    for (QWidget *w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
        if (takesEnterFocus(w, form)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
}

QWidget *ControlOfField(const QWidget *form, int field)
{
    const QString name = FieldControlName(field);
    // A field with no control name gives null without a search.
    return name.isEmpty() ? nullptr : form->findChild<QWidget *>(name);
}

QString FieldKey(const QWidget *field)
{
    const QString name = field->objectName();
    // Only a leading "nmb" is cut; a name without it comes back whole.
    return name.startsWith(QLatin1String("nmb")) ? name.mid(3) : name;
}

void ApplyFieldRanges(QWidget *form)
{
    const auto &table = NmbRng();
    for (kx::NumberBox *box : form->findChildren<kx::NumberBox *>()) {
        const QString key = FieldKey(box);
        // Rows are searched in order and the break keeps the first NumberBox row with the key; a
        // box with no row keeps the ranges it had.
        for (const FieldRange &row : table) {
            if (row.Control != FieldControl::NumberBox || row.ControlName != key)
                continue;
            // A NoBound end is passed as an empty QVariant instead of a number.
            box->setMinNumber(row.Min == NoBound ? QVariant() : QVariant(row.Min));
            box->setMaxNumber(row.Max == NoBound ? QVariant() : QVariant(row.Max));
            box->setPermissionEmpty(row.BlankAllowed);
            break;
        }
    }
}

void MarkEmptyFields(QWidget *form, BlankFlags &flags)
{
    const auto &table = NmbRng();
    // Rows are read by index, so rows 1–80 are consulted and row 0 never is.
    const auto named = [&](int n, const kx::NumberBox *box) {
        const FieldRange &row = table[size_t(n)];
        return row.Control == FieldControl::NumberBox && row.ControlName == FieldKey(box);
    };
    const QList<kx::NumberBox *> boxes = form->findChildren<kx::NumberBox *>();
    // The first pass clears every flag named by a box of the form, hidden or not, so no flag from
    // an earlier look remains.
    for (kx::NumberBox *box : boxes)
        for (int n = 1; n <= 80; ++n)
            if (named(n, box))
                flags.set(n, false);
    for (kx::NumberBox *box : boxes) {
        // The second pass sets flags only for boxes that are visible within the form, enabled and
        // holding nothing but blanks: "  " counts as empty, "0" does not.
        if (!box->isVisibleTo(form) || !box->isEnabled() || !box->Number().trimmed().isEmpty())
            continue;
        for (int n = 1; n <= 80; ++n)
            if (named(n, box))
                flags.set(n, true);
    }
}

QString TcDecimalFormat(int tcKeta)
{
    if (tcKeta == 1)
        return QStringLiteral("0.0");
    if (tcKeta == 2)
        return QStringLiteral("0.00");
    // Any other value, such as 3 or -1, gives whole numbers.
    return QStringLiteral("0");
}

void EnableControls(bool enabled, const QList<QWidget *> &controls)
{
    const QPalette app = QApplication::palette();
    for (QWidget *w : controls) {
        // Null entries are skipped, so a caller may pass controls that a form lacks.
        if (!w)
            continue;
        w->setEnabled(enabled);
        // A table view is coloured through its own palette and its two headers, then skips the
        // general colouring below.
        if (auto *grid = qobject_cast<QTableView *>(w)) {
            // Scrollable cells: window background or the scroll-bar grey, text in button text or
            // button shadow; fixed cells (the headers): button text or button face.
            QPalette cells = grid->palette();
            cells.setColor(QPalette::Base,
                           enabled ? app.color(QPalette::Base) : app.color(QPalette::Midlight));
            cells.setColor(QPalette::Text,
                           enabled ? app.color(QPalette::ButtonText) : app.color(QPalette::Dark));
            grid->setPalette(cells);
            for (QHeaderView *header : {grid->horizontalHeader(), grid->verticalHeader()}) {
                QPalette fixed = header->palette();
                // Disabled header text takes the Button colour, the same as the header face, so
                // the captions fade out.
                fixed.setColor(QPalette::ButtonText, enabled ? app.color(QPalette::ButtonText)
                                                             : app.color(QPalette::Button));
                header->setPalette(fixed);
            }
            continue;
        }
        QPalette p = w->palette();
        // Input-like controls take the Window colour as background when disabled.
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<kx::NumberBox *>(w) ||
            qobject_cast<QComboBox *>(w) || qobject_cast<QListWidget *>(w))
            p.setColor(QPalette::Base, enabled ? QApplication::palette().color(QPalette::Base)
                                               : QApplication::palette().color(QPalette::Window));
        // Buttons and labels keep their text colour; any other control gets grey 128,128,128 text
        // when disabled.
        if (!qobject_cast<QAbstractButton *>(w) && !qobject_cast<QLabel *>(w))
            p.setColor(QPalette::Text, enabled ? QApplication::palette().color(QPalette::Text)
                                               : QColor(128, 128, 128));
        w->setPalette(p);
    }
}

QVariant NzValue(const QVariant &value, const QVariant &fallback)
{
    // An invalid QVariant and a valid one holding null both give the fallback; any other value,
    // including 0 or "", is returned as it is.
    return value.isValid() && !value.isNull() ? value : fallback;
}

} // namespace ruziv::shell
