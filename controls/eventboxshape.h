// EventBoxShape: a box that shows its caption at the largest font height that fits, horizontal
// in a wide box and turned a quarter turn (reading upwards) in a tall one, and passes mouse
// clicks on to its container after reporting them.
#pragma once

#include <QColor>
#include <QWidget>

namespace kx {

class EventBoxShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)

public:
    enum BorderStyleKind { kxcBorderNone = 0, kxcBorderSingle = 1 };
    Q_ENUM(BorderStyleKind)

    explicit EventBoxShape(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &text);
    // Caption colour; invalid means the system button-text colour.
    QColor ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor &c);
    // Background behind the caption; invalid means the system window colour.
    QColor TextBackColor() const { return m_textBackColor; }
    void setTextBackColor(const QColor &c);
    BorderStyleKind BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(BorderStyleKind style);
    QString ToolTipText() const { return m_toolTipText; }
    void setToolTipText(const QString &text) { m_toolTipText = text; }
    // Repaints the box.
    void Refresh() { update(); }

    // Where and how the caption goes: pixel height of the fitted font, whether it is turned,
    // and the text area centred in the box. No area (empty) when nothing fits.
    struct CaptionLayout {
        int pixelHeight = 0;
        bool vertical = false;
        QRect area;
    };
    CaptionLayout layoutCaption() const;

signals:
    void Click();
    void DblClick();
    // Button 1 left, 2 right, 4 middle; Shift 1 Shift, 2 Ctrl, 4 Alt; x, Y in twips.
    void MouseUp(int Button, int Shift, double x, double Y);
    void MouseDown(int Button, int Shift, double x, double Y);
    void MouseMove(int Button, int Shift, double x, double Y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void passOn(QMouseEvent *event);
    double twipsX(double px) const;
    double twipsY(double px) const;
    QFont fittedFont(int pixelHeight) const;

    QString m_caption;
    QColor m_foreColor;
    QColor m_textBackColor;
    BorderStyleKind m_borderStyle = kxcBorderNone;
    QString m_toolTipText;
};

} // namespace kx
