// The numeric field: display formatting, select-all on entry, the check on leaving with its
// exemptions and the balloon, the range check, and the keyboard and mouse events.
#include "numberbox.h"

#include "errortipbox.h"
#include "hostwindow.h"
#include "numbertext.h"

#include "general/strings.h"
#include "general/ui/controltool.h"
#include "general/ui/msgbox.h"
#include "general/ui/window.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace kx {

namespace {

// Set while a field puts the focus back after a failed check: the control that held the focus
// for that moment gets a focus-out without ever having had the focus, and must not check.
bool g_puttingFocusBack = false;

constexpr int UnlimitedLength = 32767; // QLineEdit's own limit, standing for "no limit"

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

// The platform's virtual-key code of a Qt key (letters and digits are their upper-case ASCII).
int VirtualKey(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    static const QHash<int, int> Codes = {
        {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},     {Qt::Key_Backtab, 9},
        {Qt::Key_Return, 13},   {Qt::Key_Enter, 13},  {Qt::Key_Shift, 16},
        {Qt::Key_Control, 17},  {Qt::Key_Alt, 18},    {Qt::Key_Escape, 27},
        {Qt::Key_Space, 32},    {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34},
        {Qt::Key_End, 35},      {Qt::Key_Home, 36},   {Qt::Key_Left, 37},
        {Qt::Key_Up, 38},       {Qt::Key_Right, 39},  {Qt::Key_Down, 40},
        {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46}, {Qt::Key_Minus, 189},
        {Qt::Key_Period, 190},
    };
    return Codes.value(key, key & 0xffff);
}

} // namespace

// The inner one-line field: hands focus, key and mouse events to its NumberBox.
class NumbBoxText : public QLineEdit {
public:
    explicit NumbBoxText(NumberBox *box) : QLineEdit(box), m_box(box)
    {
        setObjectName(QStringLiteral("NumbBoxText1"));
    }

protected:
    void focusInEvent(QFocusEvent *e) override
    {
        QLineEdit::focusInEvent(e);
        m_box->gotFocus();
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        QLineEdit::focusOutEvent(e);
        m_box->lostFocus(e->reason());
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        m_box->clearOwnBalloonEntry();
        emit m_box->KeyDown(VirtualKey(e->key()), ShiftMask(e->modifiers()));
        const QString typed = e->text();
        const bool lineBreak = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter ||
                               typed == QLatin1String("\r") || typed == QLatin1String("\n");
        // Characters and the control characters keys produce (Backspace 8, Ctrl+letter), not
        // Delete.
        if (lineBreak || (typed.size() == 1 && typed[0].unicode() != 127))
            emit m_box->KeyPress(lineBreak ? 13 : typed[0].unicode());
        if (lineBreak) {
            // The field takes no line break, and Enter does not reach the window's default button.
            MsgBeep();
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent *e) override
    {
        emit m_box->KeyUp(VirtualKey(e->key()), ShiftMask(e->modifiers()));
        QLineEdit::keyReleaseEvent(e);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        QLineEdit::mousePressEvent(e);
        emit m_box->MouseDown(ButtonMask(e->button()), ShiftMask(e->modifiers()),
                              twipsX(e->position().x()), twipsY(e->position().y()));
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        QLineEdit::mouseMoveEvent(e);
        emit m_box->MouseMove(ButtonMask(e->buttons()), ShiftMask(e->modifiers()),
                              twipsX(e->position().x()), twipsY(e->position().y()));
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        QLineEdit::mouseReleaseEvent(e);
        m_box->clearOwnBalloonEntry();
        emit m_box->MouseUp(ButtonMask(e->button()), ShiftMask(e->modifiers()),
                            twipsX(e->position().x()), twipsY(e->position().y()));
        if (rect().contains(e->position().toPoint()))
            emit m_box->Click();
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        QLineEdit::mouseDoubleClickEvent(e);
        emit m_box->DblClick();
    }

private:
    double twipsX(double px) const { return px * TwipsPerPixelX(this); }
    double twipsY(double px) const { return px * TwipsPerPixelY(this); }

    NumberBox *m_box;
};

NumberBox::NumberBox(QWidget *parent) : QWidget(parent), m_text(new NumbBoxText(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    setFocusProxy(m_text);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_text, &QLineEdit::textChanged, this, &NumberBox::Change);
    updateMinimumHeight();
    m_loaded = true;
}

QString NumberBox::Number() const
{
    return m_text->text();
}

void NumberBox::setNumber(const QString &text)
{
    if (m_text->text() != text)
        m_text->setText(text);
    applyDisplayFormat();
}

void NumberBox::setFormatType(const QString &pattern)
{
    m_formatType = pattern;
    applyDisplayFormat();
}

int NumberBox::MaxLength() const
{
    const int n = m_text->maxLength();
    return n == UnlimitedLength ? 0 : n;
}

void NumberBox::setMaxLength(int length)
{
    m_text->setMaxLength(length > 0 ? length : UnlimitedLength);
}

bool NumberBox::Locked() const
{
    return m_text->isReadOnly();
}

void NumberBox::setLocked(bool locked)
{
    m_text->setReadOnly(locked);
}

QColor NumberBox::BackColor() const
{
    return m_text->palette().color(QPalette::Base);
}

QColor NumberBox::ForeColor() const
{
    return m_text->palette().color(QPalette::Text);
}

int NumberBox::SelStart() const
{
    return m_text->hasSelectedText() ? m_text->selectionStart() : m_text->cursorPosition();
}

int NumberBox::SelLength() const
{
    return int(m_text->selectedText().size());
}

QString NumberBox::SelText() const
{
    return m_text->selectedText();
}

void NumberBox::setSelText(const QString &text)
{
    m_text->insert(text);
}

QString NumberBox::ToolTipText() const
{
    return m_text->toolTip();
}

void NumberBox::setToolTipText(const QString &text)
{
    m_text->setToolTip(text);
}

QLineEdit *NumberBox::textBox() const
{
    return m_text;
}

void NumberBox::setBackColor(const QColor &color)
{
    QPalette p = m_text->palette();
    p.setColor(QPalette::Base, color);
    m_text->setPalette(p);
}

void NumberBox::setForeColor(const QColor &color)
{
    QPalette p = m_text->palette();
    p.setColor(QPalette::Text, color);
    m_text->setPalette(p);
}

void NumberBox::setSelStart(int start)
{
    m_text->deselect();
    m_text->setCursorPosition(start);
}

void NumberBox::setSelLength(int length)
{
    const int start = SelStart();
    m_text->setSelection(start, length);
}

bool NumberBox::NumberRangeError(QString *msg) const
{
    QString message;
    const QString t = Number();
    // The field's own switches count, not those of its containers: the window's checks ask
    // fields on tab pages that are not shown for their message.
    const bool disabled = testAttribute(Qt::WA_ForceDisabled);
    const bool exempt = disabled || isHidden() || (t.isEmpty() && m_permissionEmpty);
    if (!exempt) {
        const bool numeric = IsNumericText(t);
        const double d = numeric ? LocaleValue(t) : 0.0;
        const std::optional<double> max = LimitValue(m_maxNumber);
        const std::optional<double> min = LimitValue(m_minNumber);
        if (!numeric)
            message = IsDecimalCommaText(t) ? DecimalCommaMessage : NotNumericMessage;
        else if (max && d > *max)
            message = !m_maxErrorMessage.isEmpty()
                          ? m_maxErrorMessage
                          : AboveMaxMessage + FormatValue(*max, m_formatType).trimmed();
        else if (min && d < *min)
            message = !m_minErrorMessage.isEmpty()
                          ? m_minErrorMessage
                          : BelowMinMessage + FormatValue(*min, m_formatType).trimmed();
    }
    if (msg)
        *msg = message;
    return !message.isEmpty();
}

void NumberBox::applyDisplayFormat()
{
    if (!m_loaded)
        return;
    const QString shown = DisplayText(m_text->text(), m_formatType);
    if (shown != m_text->text())
        m_text->setText(shown);
}

void NumberBox::resolveBalloon()
{
    QList<kx::ErrorTipBox *> candidates;
    const QWidget *host = HostWindow(this);
    for (kx::ErrorTipBox *b : host->findChildren<kx::ErrorTipBox *>()) {
        if (!b->objectName().isEmpty() && m_errorTipBox.startsWith(b->objectName()) &&
            HostWindow(b) == host)
            candidates.append(b);
    }
    if (candidates.isEmpty()) {
        m_balloon = nullptr;
    } else if (candidates.size() == 1) {
        m_balloon = candidates.first();
    } else {
        // A balloon array: the member whose "name(index)" is the property; else keep the last.
        for (kx::ErrorTipBox *b : candidates) {
            if (ControlExtendNmae(b) == m_errorTipBox) {
                m_balloon = b;
                break;
            }
        }
    }
}

void NumberBox::gotFocus()
{
    resolveBalloon();
    applyDisplayFormat();
    m_text->selectAll();
}

void NumberBox::clearOwnBalloonEntry()
{
    if (m_balloon)
        m_balloon->ClearErrorTipBox(this);
}

// The leave check is skipped for a control tagged "cancel"/"nocheck" and for the controls named
// in ErrorSkipControls.
bool NumberBox::leaveIsExempt(QWidget *next) const
{
    const QString tag = ControlTag(next);
    if (tag.contains(QLatin1String("cancel"), Qt::CaseInsensitive) ||
        tag.contains(QLatin1String("nocheck"), Qt::CaseInsensitive))
        return true;
    if (m_errorSkipControls.isEmpty())
        return false;
    return ExpandArray(m_errorSkipControls, QStringLiteral(",")).contains(ControlExtendNmae(next));
}

void NumberBox::lostFocus(Qt::FocusReason reason)
{
    // A pop-up (the field's context menu) does not take the focus away from the field.
    if (reason == Qt::PopupFocusReason || g_puttingFocusBack)
        return;
    QWidget *next = FocusedControl(HostWindow(this));
    if (!next)
        return; // the window is closing or inactive
    clearOwnBalloonEntry();
    if (leaveIsExempt(next))
        return;
    setNumber(Number());
    const QString myName = ControlExtendNmae(this);
    if (next == this || (!myName.isEmpty() && ControlExtendNmae(next) == myName))
        return;

    // --- check, unless the balloon is busy with another control's message
    bool error = false;
    const bool balloonBusy = m_balloon && !m_balloon->ErrorTipBoxOwner().isEmpty() &&
                             m_balloon->ErrorTipBoxOwner() != myName;
    if (!balloonBusy) {
        clearOwnBalloonEntry();
        QString msg;
        error = NumberRangeError(&msg);
        if (error) {
            if (m_balloon)
                m_balloon->DispErrorTipBox(this, msg);
            else
                MsgBeep();
        }
    }
    if (m_balloon && !myName.isEmpty() && m_balloon->ErrorTipBoxOwner() == myName)
        error = true;

    // --- an entry in error keeps the focus
    if (error) {
        g_puttingFocusBack = true;
        m_text->setFocus(Qt::OtherFocusReason);
        g_puttingFocusBack = false;
    } else {
        applyDisplayFormat();
    }
}

void NumberBox::updateMinimumHeight()
{
    setMinimumHeight(QFontMetrics(font()).height() + 6);
}

void NumberBox::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateMinimumHeight();
        applyDisplayFormat();
    }
}

void NumberBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyDisplayFormat();
}

} // namespace kx
