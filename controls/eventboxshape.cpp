// The caption box: fitting the caption's font height to the box, turning it in a tall box,
// and the mouse events it reports before handing them to its container.
#include "eventboxshape.h"

#include "general/ui/window.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace kx {

namespace {

int ShiftMask(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

int ButtonMask(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
           (b & Qt::MiddleButton ? 4 : 0);
}

} // namespace

EventBoxShape::EventBoxShape(QWidget *parent) : QWidget(parent) {}

void EventBoxShape::setCaption(const QString &text)
{
    m_caption = text;
    update();
}

void EventBoxShape::setForeColor(const QColor &c)
{
    m_foreColor = c;
    update();
}

void EventBoxShape::setTextBackColor(const QColor &c)
{
    m_textBackColor = c;
    update();
}

void EventBoxShape::setBorderStyle(BorderStyleKind style)
{
    m_borderStyle = style;
    update();
}

QFont EventBoxShape::fittedFont(int pixelHeight) const
{
    QFont f(font().family());
    f.setPixelSize(pixelHeight);
    return f;
}

// Tries character heights from the Font's size downwards until the caption's extent is below
// the long side of the box in width and below its short side in height.
EventBoxShape::CaptionLayout EventBoxShape::layoutCaption() const
{
    CaptionLayout layout;
    if (m_caption.isEmpty())
        return layout;
    const bool vertical = width() < height();
    const int longSide = vertical ? height() : width();
    const int shortSide = vertical ? width() : height();
    const double points = font().pointSizeF() > 0 ? font().pointSizeF() : 9.0;
    const int start = int(points * 20 / TwipsPerPixelY(this));
    for (int n = start; n >= 1; --n) {
        const QFontMetrics fm(fittedFont(n));
        const int w = fm.horizontalAdvance(m_caption);
        const int h = fm.height();
        if (w < longSide && h < shortSide) {
            layout.pixelHeight = n;
            layout.vertical = vertical;
            const QSize area = vertical ? QSize(h, w) : QSize(w, h);
            layout.area =
                QRect(QPoint((width() - area.width()) / 2, (height() - area.height()) / 2), area);
            return layout;
        }
    }
    return layout;
}

void EventBoxShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_borderStyle == kxcBorderSingle) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    const CaptionLayout layout = layoutCaption();
    if (layout.area.isEmpty())
        return;
    p.fillRect(layout.area,
               m_textBackColor.isValid() ? m_textBackColor : palette().color(QPalette::Base));
    p.setFont(fittedFont(layout.pixelHeight));
    p.setPen(m_foreColor.isValid() ? m_foreColor : palette().color(QPalette::ButtonText));
    if (layout.vertical) {
        // Reading upwards: the text starts at the area's bottom edge.
        p.translate(layout.area.left(), layout.area.bottom() + 1);
        p.rotate(-90);
        p.drawText(QRect(0, 0, layout.area.height(), layout.area.width()),
                   Qt::AlignLeft | Qt::AlignTop, m_caption);
    } else {
        p.drawText(layout.area, Qt::AlignLeft | Qt::AlignTop, m_caption);
    }
}

// The box reports a mouse event, then hands a copy to its container.
void EventBoxShape::passOn(QMouseEvent *event)
{
    event->accept();
    QWidget *container = parentWidget();
    if (!container)
        return;
    QMouseEvent copy(event->type(), mapToParent(event->position()), event->scenePosition(),
                     event->globalPosition(), event->button(), event->buttons(),
                     event->modifiers());
    QCoreApplication::sendEvent(container, &copy);
}

double EventBoxShape::twipsX(double px) const
{
    return px * TwipsPerPixelX(this);
}

double EventBoxShape::twipsY(double px) const
{
    return px * TwipsPerPixelY(this);
}

void EventBoxShape::mousePressEvent(QMouseEvent *event)
{
    emit MouseDown(ButtonMask(event->button()), ShiftMask(event->modifiers()),
                   twipsX(event->position().x()), twipsY(event->position().y()));
    passOn(event);
}

void EventBoxShape::mouseReleaseEvent(QMouseEvent *event)
{
    emit MouseUp(ButtonMask(event->button()), ShiftMask(event->modifiers()),
                 twipsX(event->position().x()), twipsY(event->position().y()));
    if (rect().contains(event->position().toPoint()))
        emit Click();
    passOn(event);
}

void EventBoxShape::mouseDoubleClickEvent(QMouseEvent *event)
{
    emit DblClick();
    passOn(event);
}

void EventBoxShape::mouseMoveEvent(QMouseEvent *event)
{
    emit MouseMove(ButtonMask(event->buttons()), ShiftMask(event->modifiers()),
                   twipsX(event->position().x()), twipsY(event->position().y()));
    passOn(event);
}

void EventBoxShape::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A disabled box lets the mouse through to whatever lies beneath it.
    if (event->type() == QEvent::EnabledChange)
        setAttribute(Qt::WA_TransparentForMouseEvents, !isEnabled());
    if (event->type() == QEvent::FontChange)
        update();
}

void EventBoxShape::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

} // namespace kx
