// UpDown: the small pair of arrow buttons beside a numeric entry box; each press steps the box's
// number by one within the limits, which are also the entry box's own limits.
#pragma once

#include <QWidget>

namespace kx {
class NumberBox;
}

namespace ruziv::reportui {

class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(kx::NumberBox *buddy, int min, int max, QWidget *parent = nullptr);
    void setRange(int min, int max);
    void step(int delta);

private:
    kx::NumberBox *m_buddy;
    int m_min, m_max;
};

} // namespace ruziv::reportui
