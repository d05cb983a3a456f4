// The input windows' makers of fields and a numeric field from its range-table row.
#include "inputfields.h"

#include "app/calc/checks.h"
#include "app/case/nmbrng.h"
#include "controls/errortipbox.h"
#include "controls/numberbox.h"
#include "inputwindowbase.h"

#include <stdexcept>

namespace ruziv::shell {

kx::FieldMaker InputFieldMaker(InputWindowBase *window, QWidget *parent, kx::FieldStyle style)
{
    // Fields name their balloon by its object name, so each field made here reports failures to
    // this window's balloon.
    style.errorTip = window->errorTip()->objectName();
    // A change callback the caller put in style is kept; only when none is given does every user
    // change mark the window changed.
    if (!style.changed)
        style.changed = [window] { window->MarkChanged(); };
    return kx::FieldMaker(parent, std::move(style));
}

kx::NumberBox *NewNumberBox(const kx::FieldMaker &make, int field, const QString &prompt)
{
    return make.number(FieldControlName(field), FieldDisplayFormat(field, {}), prompt);
}

kx::NumberBox *NewNumberBox(const kx::FieldMaker &make, const char *key, const QString &prompt)
{
    const auto &table = NmbRng();
    // Only rows whose control is a NumberBox count, so a row of another control with the same name
    // is passed over; the first match wins.
    for (int n = 0; n < FieldRangeRows; ++n)
        if (table[size_t(n)].Control == FieldControl::NumberBox &&
            table[size_t(n)].ControlName == QLatin1String(key))
            return NewNumberBox(make, n, prompt);
    // A key with no matching row throws instead of returning a null field.
    throw std::invalid_argument(std::string("no range-table row for the field ") + key);
}

QString FailureText(const CheckResult &r, const kx::NumberBox *field)
{
    if (r.isRangeFailure() && field) {
        QString msg;
        // An empty message from the field falls through to the check's own text.
        if (field->NumberRangeError(&msg) && !msg.isEmpty())
            return msg;
    }
    return FailureMessage(r);
}

} // namespace ruziv::shell
