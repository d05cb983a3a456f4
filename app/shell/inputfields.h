// The fields of the input windows, made by the one maker of fields (controls/fieldmaker.h) with
// the window's balloon and change marking; a numeric field takes its name and display format from
// its row of the range table. And the balloon's text for a failure a check found at a field.
#pragma once

#include "controls/fieldmaker.h"

namespace kx {
class NumberBox;
}

namespace ruziv {
struct CheckResult;
}

namespace ruziv::shell {

class InputWindowBase;

// The maker of the fields of window placed in parent: the window's balloon and, unless style
// names another, its change marking for every change a user makes.
kx::FieldMaker InputFieldMaker(InputWindowBase *window, QWidget *parent, kx::FieldStyle style = {});

// The numeric field of range-table row `field` ("nmb" + its control name, its display format).
kx::NumberBox *NewNumberBox(const kx::FieldMaker &make, int field, const QString &prompt = {});
// The same for the first row of the range table with that control name ("HG" → "nmbHG").
kx::NumberBox *NewNumberBox(const kx::FieldMaker &make, const char *key,
                            const QString &prompt = {});

// The text the balloon shows for a failure at field: the field's own range message for a value
// out of range (the check's text when the field finds none), else the check's message.
QString FailureText(const CheckResult &r, const kx::NumberBox *field);

} // namespace ruziv::shell
