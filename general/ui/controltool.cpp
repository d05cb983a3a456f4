// Option-button and combo-box helpers.
#include "controltool.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>

namespace kx {

// Null entries are skipped but still count toward the position: {null, checked} gives 2.
int ValidOptCtrlNumb(const QList<QAbstractButton *> &Opt)
{
    for (int i = 0; i < Opt.size(); ++i)
        if (Opt[i] && Opt[i]->isChecked())
            return i + 1;
    return 0;
}

void NumbOptCtrlValid(const QList<QAbstractButton *> &Opt, int nmb)
{
    // Checking one button of an exclusive set unchecks the others in the same step.
    if (nmb >= 1 && nmb <= Opt.size()) {
        Opt[nmb - 1]->setChecked(true);
        return;
    }
    // Reached for 0, a negative nmb or one past the list size: every button is unchecked.
    for (QAbstractButton *b : Opt) {
        if (!b)
            continue;
        // Exclusive groups refuse to clear their checked button: lift that for the moment.
        const bool exclusive = b->autoExclusive();
        QButtonGroup *group = b->group();
        const bool groupExclusive = group && group->exclusive();
        // Exclusivity is lifted just around setChecked(false) and then restored, so each button
        // ends with the settings it had before.
        b->setAutoExclusive(false);
        if (group)
            group->setExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(exclusive);
        if (group)
            group->setExclusive(groupExclusive);
    }
}

QString ControlExtendNmae(const QObject *ctrl)
{
    if (!ctrl)
        return {};
    const QVariant index = ctrl->property("index");
    // A missing or negative "index" property means the control is not in an array and gets its
    // plain name.
    if (index.isValid() && index.toInt() >= 0)
        return ctrl->objectName() + QStringLiteral("(%1)").arg(index.toInt());
    return ctrl->objectName();
}

void SetComboListIndex(const QString &Sel, QComboBox *cmb, int Default)
{
    if (!cmb)
        return;
    // The comparison is exact and case-sensitive. The first match wins.
    for (int i = 0; i < cmb->count(); ++i) {
        if (cmb->itemText(i) == Sel) {
            cmb->setCurrentIndex(i);
            return;
        }
    }
    cmb->setCurrentIndex(Default);
}

} // namespace kx
