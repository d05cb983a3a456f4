// The controls of the input windows made the same way everywhere: numeric fields wired to the
// window's balloon and change marking, up-down arrows beside them, text fields, captions with
// units, and the balloon for a failure that one of the core's checks found at a field.
#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace kx {
class NumberBox;
}

namespace ruziv {
struct CheckResult;
}

namespace ruziv::shell {

class InputWindowBase;

// A numeric field named name (its range-table key follows from it) with the display format and
// the status-bar prompt; its changes mark the window changed.
kx::NumberBox *NewNumberBox(InputWindowBase *window, QWidget *parent, const QString &name,
                            const QString &format, const QString &prompt = {});

// Up-down arrows for field (scale: the field's value × scale is the arrows' value, step the
// arrows' step); both follow each other and an arrow click marks the window changed.
QSpinBox *NewUpDown(InputWindowBase *window, QWidget *parent, kx::NumberBox *field,
                    const QString &name, double scale = 1, int step = 1);

// A one-line text field of at most maxLength characters with its prompt.
QLineEdit *NewTextField(InputWindowBase *window, QWidget *parent, const QString &name,
                        int maxLength, const QString &prompt);

// A caption label (named when name is not empty).
QLabel *NewLabel(QWidget *parent, const QString &text, const QString &name = {});

// The text the balloon shows for a failure at field: the field's own range message for a value
// out of range (the check's text when the field finds none), else the check's message.
QString FailureText(const CheckResult &r, const kx::NumberBox *field);

} // namespace ruziv::shell
