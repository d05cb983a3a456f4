// ErrorTipBox: the error balloon of an input window. A coloured box with a drop shadow that
// appears below (or above) the control whose entry is wrong, shows a message with "|" as line
// break, and goes away when the user starts correcting, clicks it, or after a display time.
#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

namespace kx {

class ErrorTipBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QString ErrorTipBoxOwner READ ErrorTipBoxOwner)

public:
    enum AlignmentKind { kxcLeftJustify = 0, kxcRightJustify = 1, kxcCenter = 2 };
    enum BorderStyleKind { kxcBorderNone = 0, kxcBorderSingle = 1 };
    enum ShadowKind { kxcShadowNone = 0, kxcShadowUnder = 1, kxcShadowUpper = 2 };
    Q_ENUM(AlignmentKind)
    Q_ENUM(BorderStyleKind)
    Q_ENUM(ShadowKind)

    // Starts hidden; place one per window, as a child of the window.
    explicit ErrorTipBox(QWidget *parent = nullptr);

    // Shows msg for the control Owner of the same window. Top, Left, Height, Width (twips, the
    // window's client coordinates) give the rectangle to point at; −1 takes the value from the
    // owner. ClrTime: display time in ms, 0 until cleared. An empty msg shows nothing; an owner
    // that is not on the window only beeps.
    void DispErrorTipBox(QWidget *Owner, const QString &msg, double Top = -1, double Left = -1,
                         double Height = -1, double Width = -1, long ClrTime = 0);
    // Hides the balloon if it shows a message of Owner. Requests within 0.3 s of the display
    // are ignored (they come from the user action that caused the display).
    void ClearErrorTipBox(QWidget *Owner);
    // As above by name; "All" (any letter case) hides any message.
    void ClearErrorTipBox(const QString &Owner);
    // Name of the control whose message is shown (with "(index)" for an array member); "" when
    // nothing is shown.
    QString ErrorTipBoxOwner() const { return m_owner; }

    // Text of the label; until set, the balloon's own name.
    QString Caption() const { return m_caption.isNull() ? objectName() : m_caption; }
    void setCaption(const QString &text);
    QColor FillColor() const { return m_fillColor; }
    void setFillColor(const QColor &c);
    QColor BorderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &c);
    QColor ShadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor &c);
    // Text colour; invalid means the system button-text colour.
    QColor ForeColor() const { return m_foreColor; }
    void setForeColor(const QColor &c);
    BorderStyleKind BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(BorderStyleKind style);
    // Under or upper while a message is shown (set by every display); none keeps the balloon
    // without shadow for good.
    ShadowKind ShadowMode() const { return m_shadowMode; }
    void setShadowMode(ShadowKind mode);
    AlignmentKind Alignment() const { return m_alignment; }
    void setAlignment(AlignmentKind a);
    bool AvoidRectMode() const { return m_avoidRectMode; }
    void setAvoidRectMode(bool on) { m_avoidRectMode = on; }

    // Time after a display in which clear requests are ignored (ms).
    static constexpr qint64 ClearDeadTime = 300;
    // The clock of that rule: a monotonic time in ms (the system's until set; a test's own clock
    // lets it step past the rule without waiting).
    void setClock(std::function<qint64()> now) { m_now = std::move(now); }

    // Pieces of the balloon in pixels, for drawing and tests.
    QRect bodyRect() const;
    QRect shadowRect() const;
    QRect labelRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void clearByName(const QString &name, bool immediate);
    double shadowTwips() const;

    QString m_caption;
    QColor m_fillColor{255, 128, 128};
    QColor m_borderColor;
    QColor m_shadowColor{64, 64, 64};
    QColor m_foreColor;
    BorderStyleKind m_borderStyle = kxcBorderSingle;
    ShadowKind m_shadowMode = kxcShadowUnder;
    bool m_shadowWanted = true;
    AlignmentKind m_alignment = kxcLeftJustify;
    bool m_avoidRectMode = true;
    QString m_owner;
    QString m_timerOwner;
    std::function<qint64()> m_now;
    std::optional<qint64> m_shownAt; // ms on m_now's clock, of the last display
    QTimer m_timer;
};

} // namespace kx
