// UpDown: the arrow pair beside a numeric entry box. The arrows hold the box's number (× scale, cut
// to whole steps); a press puts the arrows' value ÷ scale into the box, within the box's range;
// a number above 32767 rests the arrows until the box holds one in range.
#pragma once

#include <QSpinBox>
#include <QStringList>

namespace kx {

class NumberBox;

// The up-down's limits from its field's range times scale (0 and 32767 where the field has none).
void SetUpDownLimits(const NumberBox *field, QSpinBox *upDown, double scale = 1);

// Field → up-down: the up-down shows the field's value (times scale, cut to whole steps, clamped
// to its limits, or the value's place in list); a value above 32767, or a field disabled itself,
// leaves the up-down disabled.
void SyncUpDownFromField(NumberBox *field, QSpinBox *upDown, double scale = 1,
                         const QStringList &list = {});
// Up-down → field: the field takes the list item at the up-down's value, or value ÷ scale, and
// the focus. False when the change came from SyncUpDownFromField (nothing to do).
bool SyncFieldFromUpDown(NumberBox *field, QSpinBox *upDown, double scale = 1,
                         const QStringList &list = {});

// The arrows only (no text of their own), 18 pixels wide, never taking the focus.
class UpDown : public QSpinBox {
    Q_OBJECT
public:
    UpDown(NumberBox *buddy, const QString &name, QWidget *parent, double scale = 1, int step = 1);
    NumberBox *buddy() const { return m_buddy; }
    // The limits from the buddy's range (after its range is set or changed).
    void takeBuddyLimits();
    void stepBy(int steps) override; // from the buddy's number as it stands

signals:
    // A press put a new number into the buddy.
    void stepped();

private:
    NumberBox *m_buddy;
    double m_scale;
};

} // namespace kx
