// Making the fields of the input windows: numeric fields, up-downs, text fields, labels.
#include "inputfields.h"

#include "app/calc/checks.h"
#include "controls/errortipbox.h"
#include "controls/numberbox.h"
#include "fieldservices.h"
#include "inputwindowbase.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace ruziv::shell {

kx::NumberBox *NewNumberBox(InputWindowBase *window, QWidget *parent, const QString &name,
                            const QString &format, const QString &prompt)
{
    auto *box = new kx::NumberBox(parent);
    box->setObjectName(name);
    box->setFormatType(format);
    box->setErrorTipBox(window->errorTip()->objectName());
    box->setNumber(QString());
    if (!prompt.isEmpty())
        box->setProperty("prompt", prompt);
    QObject::connect(box, &kx::NumberBox::Change, window, &InputWindowBase::MarkChanged);
    return box;
}

QSpinBox *NewUpDown(InputWindowBase *window, QWidget *parent, kx::NumberBox *field,
                    const QString &name, double scale, int step)
{
    auto *upDown = new QSpinBox(parent);
    upDown->setObjectName(name);
    upDown->setSingleStep(step);
    upDown->setFixedWidth(18);
    upDown->setFocusPolicy(Qt::NoFocus);
    // Only the arrows show: the number is the field's.
    for (QWidget *child : upDown->findChildren<QWidget *>())
        if (child->inherits("QLineEdit"))
            child->hide();
    upDown->setProperty("prompt", field->property("prompt"));
    QObject::connect(field, &kx::NumberBox::Change, upDown,
                     [=] { SyncUpDownFromField(field, upDown, scale); });
    QObject::connect(upDown, &QSpinBox::valueChanged, window, [=] {
        if (SyncFieldFromUpDown(field, upDown, scale))
            window->MarkChanged();
    });
    return upDown;
}

QLineEdit *NewTextField(InputWindowBase *window, QWidget *parent, const QString &name,
                        int maxLength, const QString &prompt)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    edit->setProperty("prompt", prompt);
    QObject::connect(edit, &QLineEdit::textEdited, window, &InputWindowBase::MarkChanged);
    return edit;
}

QLabel *NewLabel(QWidget *parent, const QString &text, const QString &name)
{
    auto *label = new QLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

QString FailureText(const CheckResult &r, const kx::NumberBox *field)
{
    if (r.isRangeFailure() && field) {
        QString msg;
        if (field->NumberRangeError(&msg) && !msg.isEmpty())
            return msg;
    }
    return FailureMessage(r);
}

} // namespace ruziv::shell
