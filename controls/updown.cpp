// The arrow pair of a numeric entry box and its two-way following of the box.
#include "updown.h"

#include "errortipbox.h"
#include "numberbox.h"

#include "general/strings.h"

#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace kx {

namespace {
const char *SyncGuard = "ruzivSyncGuard";

double fieldValue(const NumberBox *field)
{
    QString text = field->Number();
    text.remove(QLatin1Char(','));
    return Val(text);
}
} // namespace

void SetUpDownLimits(const NumberBox *field, QSpinBox *upDown, double scale)
{
    const QVariant lo = field->MinNumber(), hi = field->MaxNumber();
    const double maxV = hi.isValid() ? hi.toDouble() * scale : 32767;
    const double minV = lo.isValid() ? lo.toDouble() * scale : 0;
    // New limits can move the arrows' value; that is no value for the field.
    const QVariant guard = upDown->property(SyncGuard);
    upDown->setProperty(SyncGuard, true);
    upDown->setRange(int(std::min(minV, 32767.0)), int(std::min(maxV, 32767.0)));
    upDown->setProperty(SyncGuard, guard);
}

void SyncUpDownFromField(NumberBox *field, QSpinBox *upDown, double scale, const QStringList &list)
{
    if (field->Locked())
        return; // the field is being set from the up-down
    upDown->setProperty(SyncGuard, true);
    upDown->setEnabled(false);
    const double v = fieldValue(field);
    if (v > 32767)
        return; // stays disabled until the field holds a value in range
    int value;
    if (!list.isEmpty()) {
        value = int(list.indexOf(field->Number().trimmed()));
        if (value < 0)
            value = int(v);
    } else {
        const int step = std::max(1, upDown->singleStep());
        value = int(std::trunc(v * scale / step)) * step;
    }
    upDown->setValue(std::clamp(value, upDown->minimum(), upDown->maximum()));
    upDown->setEnabled(!field->testAttribute(Qt::WA_ForceDisabled));
    upDown->setProperty(SyncGuard, false);
}

bool SyncFieldFromUpDown(NumberBox *field, QSpinBox *upDown, double scale, const QStringList &list)
{
    if (upDown->property(SyncGuard).toBool())
        return false;
    if (auto *box = field->resolvedErrorTipBox())
        box->ClearErrorTipBox(QStringLiteral("All"));
    field->setLocked(true);
    // An empty field starts from the arrows' minimum, whichever arrow was pressed.
    const int v = field->Number().trimmed().isEmpty() ? upDown->minimum() : upDown->value();
    if (!list.isEmpty())
        field->setNumber(v >= 0 && v < list.size() ? list[v] : QString());
    else
        field->setNumber(QString::number(v / scale));
    field->setLocked(false);
    field->setFocus();
    return true;
}

UpDown::UpDown(NumberBox *buddy, const QString &name, QWidget *parent, double scale, int step)
    : QSpinBox(parent), m_buddy(buddy), m_scale(scale)
{
    setObjectName(name);
    setSingleStep(step);
    setFixedWidth(18);
    setFocusPolicy(Qt::NoFocus);
    lineEdit()->hide(); // only the arrows show: the number is the buddy's
    setProperty("prompt", buddy->property("prompt"));
    connect(buddy, &NumberBox::Change, this,
            [this] { SyncUpDownFromField(m_buddy, this, m_scale); });
    connect(this, &QSpinBox::valueChanged, this, [this] {
        if (SyncFieldFromUpDown(m_buddy, this, m_scale))
            emit stepped();
    });
}

void UpDown::takeBuddyLimits()
{
    SetUpDownLimits(m_buddy, this, m_scale);
}

void UpDown::stepBy(int steps)
{
    if (!m_buddy->Locked() && !property(SyncGuard).toBool())
        SyncUpDownFromField(m_buddy, this, m_scale);
    QSpinBox::stepBy(steps);
}

} // namespace kx
