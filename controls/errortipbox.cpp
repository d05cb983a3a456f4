// The error balloon: placement below or above the target rectangle, the drop shadow, the
// "|" line breaks, the display time and the rules for hiding it.
#include "errortipbox.h"

#include "hostwindow.h"

#include "general/ui/controltool.h"
#include "general/ui/msgbox.h"
#include "general/ui/window.h"

#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace kx {

namespace {

constexpr double ShadowOffset = 120; // twips, shadow offset and the size it adds
constexpr double TextMargin = 60;    // twips between the body's edge and the text
constexpr double EdgeGap = 20;       // twips kept free at the window's bottom and right edges
constexpr double MinimumSide = 300;  // twips, smallest balloon

} // namespace

ErrorTipBox::ErrorTipBox(QWidget *parent)
    : QWidget(parent), m_now([] { return QDeadlineTimer::current().deadline(); })
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setMinimumSize(int(MinimumSide / TwipsPerPixelX(this)),
                   int(MinimumSide / TwipsPerPixelY(this)));
    connect(&m_timer, &QTimer::timeout, this, [this] { clearByName(m_timerOwner, false); });
    hide();
}

double ErrorTipBox::shadowTwips() const
{
    return m_shadowMode != kxcShadowNone ? ShadowOffset : 0.0;
}

void ErrorTipBox::DispErrorTipBox(QWidget *Owner, const QString &msg, double Top, double Left,
                                  double Height, double Width, long ClrTime)
{
    const QString ownerName = ControlExtendNmae(Owner);
    if (!m_owner.isEmpty() && m_owner == ownerName)
        clearByName(ownerName, true);

    // --- the rectangle to point at, completed from the owner where the caller gave −1
    QWidget *host = HostWindow(this);
    const double tx = TwipsPerPixelX(host);
    const double ty = TwipsPerPixelY(host);
    const bool found = Owner && host != this && HostWindow(Owner) == host;
    if (found) {
        const QPoint at = Owner->mapTo(host, QPoint(0, 0));
        if (Top == -1)
            Top = at.y() * ty;
        if (Left == -1)
            Left = at.x() * tx;
        if (Height == -1)
            Height = Owner->height() * ty;
        if (Width == -1)
            Width = Owner->width() * tx;
    }
    if (msg.isEmpty())
        return;
    MsgBeep();
    if (!found || Top < 0 || Left < 0 || Height <= 0 || Width <= 0 || host->isMinimized())
        return;

    // --- size of the text with the balloon's font
    m_owner = ownerName;
    const double cw = ClientWidth(host);
    const double ch = ClientHeight(host);
    m_caption = QString(msg).replace(QLatin1Char('|'), QLatin1Char('\n'));
    const double extra = shadowTwips();
    if (parentWidget() != host)
        setParent(host);
    raise();
    const QRect text = fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), 0, m_caption);
    const double width = text.width() * tx + 2 * TextMargin + extra;
    const double height = text.height() * ty + 2 * TextMargin + extra;

    // --- below the target, or above it when it would cross the bottom edge
    double top = Top + Height;
    double left = Left;
    ShadowKind direction = kxcShadowUnder;
    if (top + height > ch - EdgeGap) {
        direction = kxcShadowUpper;
        top = std::max(0.0, Top - height);
    }
    if (left + width > cw - EdgeGap)
        left = std::max(0.0, cw - width - EdgeGap);
    if (m_shadowWanted)
        m_shadowMode = direction;
    setGeometry(qRound(left / tx), qRound(top / ty), qRound(width / tx), qRound(height / ty));
    show();
    update();

    m_timerOwner = ownerName;
    m_shownAt = m_now();
    if (ClrTime > 0)
        m_timer.start(int(ClrTime));
    else
        m_timer.stop();
}

void ErrorTipBox::ClearErrorTipBox(QWidget *Owner)
{
    clearByName(ControlExtendNmae(Owner), false);
}

void ErrorTipBox::ClearErrorTipBox(const QString &Owner)
{
    const bool all = Owner.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0;
    clearByName(all ? QStringLiteral("All") : Owner, false);
}

void ErrorTipBox::clearByName(const QString &name, bool immediate)
{
    if (!immediate && m_shownAt && m_now() - *m_shownAt < ClearDeadTime)
        return;
    if (m_owner.isEmpty())
        return;
    if (name.toUpper() == QLatin1String("ALL") || name == m_owner) {
        hide();
        m_owner.clear();
        // Only the shown message's own display time ends here: a clear for another control
        // leaves a timed message to go at its time.
        m_timer.stop();
    }
}

void ErrorTipBox::setCaption(const QString &text)
{
    m_caption = text;
    update();
}

void ErrorTipBox::setFillColor(const QColor &c)
{
    m_fillColor = c;
    update();
}

void ErrorTipBox::setBorderColor(const QColor &c)
{
    m_borderColor = c;
    update();
}

void ErrorTipBox::setShadowColor(const QColor &c)
{
    m_shadowColor = c;
    update();
}

void ErrorTipBox::setForeColor(const QColor &c)
{
    m_foreColor = c;
    update();
}

void ErrorTipBox::setBorderStyle(BorderStyleKind style)
{
    m_borderStyle = style;
    update();
}

void ErrorTipBox::setShadowMode(ShadowKind mode)
{
    m_shadowMode = mode;
    m_shadowWanted = mode != kxcShadowNone;
    update();
}

void ErrorTipBox::setAlignment(AlignmentKind a)
{
    m_alignment = a;
    update();
}

// Body, shadow and label, laid out in twips: s = 120 with a shadow, body (0, s if upper, W − s,
// H − s), shadow (120, 0 if upper else s, W − 120, H − s), label inset 60 in the body.
QRect ErrorTipBox::bodyRect() const
{
    const double tx = TwipsPerPixelX(this), ty = TwipsPerPixelY(this);
    const double s = shadowTwips();
    const double top = m_shadowMode == kxcShadowUpper ? s : 0.0;
    return QRect(0, qRound(top / ty), qRound((width() * tx - s) / tx),
                 qRound((height() * ty - s) / ty));
}

QRect ErrorTipBox::shadowRect() const
{
    if (m_shadowMode == kxcShadowNone)
        return {};
    const double tx = TwipsPerPixelX(this), ty = TwipsPerPixelY(this);
    const double s = shadowTwips();
    const double top = m_shadowMode == kxcShadowUpper ? 0.0 : s;
    return QRect(qRound(ShadowOffset / tx), qRound(top / ty),
                 qRound((width() * tx - ShadowOffset) / tx), qRound((height() * ty - s) / ty));
}

QRect ErrorTipBox::labelRect() const
{
    const double tx = TwipsPerPixelX(this), ty = TwipsPerPixelY(this);
    const double s = shadowTwips();
    const double top = (m_shadowMode == kxcShadowUpper ? s : 0.0) + TextMargin;
    return QRect(qRound(TextMargin / tx), qRound(top / ty),
                 qRound((width() * tx - s - 2 * TextMargin) / tx),
                 qRound((height() * ty - s - 2 * TextMargin) / ty));
}

void ErrorTipBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect shadow = shadowRect();
    if (!shadow.isEmpty())
        p.fillRect(shadow, m_shadowColor);
    const QRect body = bodyRect();
    p.fillRect(body, m_fillColor);
    if (m_borderStyle == kxcBorderSingle) {
        p.setPen(m_borderColor.isValid() ? m_borderColor : palette().color(QPalette::WindowText));
        p.drawRect(body.adjusted(0, 0, -1, -1));
    }
    p.setPen(m_foreColor.isValid() ? m_foreColor : palette().color(QPalette::ButtonText));
    const int align = m_alignment == kxcCenter         ? Qt::AlignHCenter
                      : m_alignment == kxcRightJustify ? Qt::AlignRight
                                                       : Qt::AlignLeft;
    p.drawText(labelRect(), align | Qt::AlignTop, Caption());
}

void ErrorTipBox::mousePressEvent(QMouseEvent *event)
{
    // A click on the balloon hides it at once, whoever it belongs to.
    clearByName(QStringLiteral("All"), true);
    event->accept();
}

} // namespace kx
