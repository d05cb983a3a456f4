// The pictures beside the calculation options: the two flow treatments (mean of the previous and
// current flow, or the current flow only) and the two volume formulas with their shapes, drawn as
// vector lines so that they are clean at any size. A click on a picture selects its option.
#pragma once

#include <QWidget>

namespace ruziv::shell {

class OptionPicture : public QWidget {
    Q_OBJECT
public:
    enum class Kind { CentralDifference, CurrentOnly, Frustum, Prism };
    OptionPicture(Kind kind, QWidget *parent = nullptr);
    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Kind m_kind;
};

} // namespace ruziv::shell
