// The arrow pair of a numeric entry box.
#include "updown.h"

#include "controls/errortipbox.h"
#include "controls/numberbox.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ruziv::reportui {

// The arrows take no focus, so the keys stay in the entry box; auto-repeat keeps stepping while an
// arrow is held.
UpDown::UpDown(kx::NumberBox *buddy, int min, int max, QWidget *parent)
    : QWidget(parent), m_buddy(buddy)
{
    setObjectName(buddy->objectName() + QStringLiteral("UpDown"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int delta : {1, -1}) {
        auto *b = new QToolButton(this);
        b->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(18, 12);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, delta] { step(delta); });
        layout->addWidget(b);
    }
    setRange(min, max);
}

// The limits are kept here for step and also given to the entry box, so typing and the arrows
// share one range; min must not exceed max, as std::clamp needs.
void UpDown::setRange(int min, int max)
{
    m_min = min;
    m_max = max;
    m_buddy->setMinNumber(min);
    m_buddy->setMaxNumber(max);
}

// With limits 1 to 10 and the text "10", +1 gives 11, which is clamped to 10; text that is not a
// whole number restarts at min.
void UpDown::step(int delta)
{
    bool ok = false;
    const int value = m_buddy->Number().toInt(&ok);
    m_buddy->setNumber(QString::number(std::clamp(ok ? value + delta : m_min, m_min, m_max)));
}

} // namespace ruziv::reportui
