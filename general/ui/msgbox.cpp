// The library's message box.
#include "msgbox.h"

#include "general/ui/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace kx {

namespace {

// Design measures in twips.
constexpr int LabelLeft = 960;
// Top of the text and of the icon. It is also the base from which the button row is placed below
// the text.
constexpr int LabelTop = 120;
// Left edge of the icon. When no icon is shown, the text moves here.
constexpr int PictureLeft = 240;
constexpr int ButtonWidth = 1200;
constexpr int ButtonHeight = 320;
constexpr int ButtonGap = 120;

struct ButtonSpec {
    const char *caption;
    int value;
};

// The low four bits of the button flags pick the set. 0 and any value from 6 to 15 give a lone OK.
// Buttons appear left to right in list order.
QList<ButtonSpec> ButtonSet(int set)
{
    switch (set) {
    case 1:
        return {{"OK", IDOK}, {"ｷｬﾝｾﾙ", IDCANCEL}};
    case 2:
        return {{"中止(&A)", IDABORT}, {"再試行(&R)", IDRETRY}, {"無視(&I)", IDIGNORE}};
    case 3:
        return {{"はい(&Y)", IDYES}, {"いいえ(&N)", IDNO}, {"ｷｬﾝｾﾙ", IDCANCEL}};
    case 4:
        return {{"はい(&Y)", IDYES}, {"いいえ(&N)", IDNO}};
    case 5:
        return {{"再試行(&R)", IDRETRY}, {"ｷｬﾝｾﾙ", IDCANCEL}};
    default:
        return {{"OK", IDOK}};
    }
}

// The access-key letter a typed character stands for: the letter itself in either width, or
// the kana that the same key gives on a Japanese keyboard with kana input on (Y ん, N み, A ち,
// R す, I に); 0 for any other.
QChar AccessLetter(const QString &typed)
{
    // Reads one typed character, so input-method text of several characters yields no letter.
    if (typed.size() != 1)
        return {};
    char16_t u = typed[0].unicode();
    // Full-width letters become ASCII letters: Ｙ (0xFF39) becomes 'Y'. Lowercase full-width
    // letters become lowercase here and are raised to uppercase on return.
    if (u >= 0xFF21 && u <= 0xFF3A)
        u = char16_t(u - 0xFF21 + 'A');
    else if (u >= 0xFF41 && u <= 0xFF5A)
        u = char16_t(u - 0xFF41 + 'a');
    static const struct {
        char16_t kana[3];
        char letter;
    } kanaKeys[] = {{{u'ん', u'ン', u'ﾝ'}, 'Y'},
                    {{u'み', u'ミ', u'ﾐ'}, 'N'},
                    {{u'ち', u'チ', u'ﾁ'}, 'A'},
                    {{u'す', u'ス', u'ｽ'}, 'R'},
                    {{u'に', u'ニ', u'ﾆ'}, 'I'}};
    for (const auto &k : kanaKeys)
        for (char16_t c : k.kana)
            if (u == c)
                return QLatin1Char(k.letter);
    const QChar c(u);
    // Only ASCII letters count, so other scripts give no access key.
    return c.isLetter() && u < 0x80 ? c.toUpper() : QChar();
}

} // namespace

KxMsgBoxForm::KxMsgBoxForm(const QString &prompt, int buttons, const QString &title, QWidget *owner)
    : QDialog(owner)
{
    setWindowTitle(title);
    setModal(true);
    // Takes away the close button and the help button, so the title bar offers no way to dismiss
    // the box.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                   ~Qt::WindowContextHelpButtonHint & ~Qt::WindowCloseButtonHint);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setTextFormat(Qt::PlainText);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->hide();
    // All of the MB_SYSTEMMODAL bits must be set. When they are, the box keeps itself on top while
    // it is shown.
    m_modal = (buttons & MB_SYSTEMMODAL) == MB_SYSTEMMODAL;

    // Lines break at "|"; "||" gives an empty line.
    QList<QString> lines = prompt.split(QLatin1Char('|'));
    // The line count sets the label's height in layOut: "a||b" counts 3 lines.
    m_lines = int(lines.size());
    m_label->setText(lines.join(QLatin1Char('\n')));
    layOut(lines, buttons);
}

void KxMsgBoxForm::layOut(const QList<QString> &lines, int buttons)
{
    const double tx = TwipsPerPixelX(this);
    const double ty = TwipsPerPixelY(this);
    // Converts a twips measure to whole pixels, rounding to the nearest.
    const auto px = [tx](double twips) { return int(twips / tx + 0.5); };
    const auto py = [ty](double twips) { return int(twips / ty + 0.5); };

    const QFontMetrics fm(m_label->font());
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, fm.horizontalAdvance(line));
    // The label is at least as wide as one button, plus a 20-twip margin.
    const double labelWidth = std::max(widest * tx, double(ButtonWidth)) + 20;
    const double labelHeight = m_lines * fm.lineSpacing() * ty + 20;

    // --- buttons
    const QList<ButtonSpec> specs = ButtonSet(buttons & 15);
    for (int k = 0; k < specs.size(); ++k) {
        auto *b = new QPushButton(QString::fromUtf8(specs[k].caption), this);
        b->setObjectName(QStringLiteral("Command1(%1)").arg(k));
        b->setProperty("value", specs[k].value);
        b->setAutoDefault(false);
        const int value = specs[k].value;
        // Stores the answer before done(), so closeEvent lets the box close and exec returns that
        // button's value.
        connect(b, &QPushButton::clicked, this, [this, value] {
            m_result = value;
            if (m_modal)
                WindowTopMost(this, false);
            done(value);
        });
        if (value == IDCANCEL)
            m_cancel = b;
        m_buttons.append(b);
    }
    const int n = int(m_buttons.size());
    // With three buttons the row is 3·1200 + 2·120 = 3840 twips wide.
    const double rowWidth = n * ButtonWidth + (n - 1) * ButtonGap;

    // --- picture
    double labelLeft = LabelLeft;
    // Bits 16–64 choose the icon: 16 critical, 32 question, 48 warning, 64 information.
    // iconFlag/16 − 1 indexes pixmaps, so 48 gives 2, the warning icon.
    const int iconFlag = buttons & 240;
    static const QStyle::StandardPixmap pixmaps[] = {
        QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxWarning,
        QStyle::SP_MessageBoxInformation};
    if (iconFlag == 16 || iconFlag == 32 || iconFlag == 48 || iconFlag == 64) {
        m_icon = iconFlag / 16 - 1;
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        m_picture->setPixmap(style()->standardIcon(pixmaps[m_icon], nullptr, this).pixmap(size));
        m_picture->setGeometry(px(PictureLeft), py(LabelTop), size, size);
        m_picture->show();
        MsgBeep(iconFlag);
    } else {
        labelLeft = PictureLeft;
        MsgBeep(0);
    }

    // --- default button
    const int def = buttons & 3840;
    // 256 makes the second button the default and 512 the third. Any other value, including 768,
    // gives the first. If the index is past the last button, the first is used: OK alone with 256
    // still defaults to OK.
    const int defIndex = def == 256 ? 1 : def == 512 ? 2 : 0;
    m_default = m_buttons.value(defIndex < n ? defIndex : 0);
    m_default->setDefault(true);
    m_default->setFocus();

    // --- geometry
    const double buttonTop = std::max(LabelTop + labelHeight + 120, 880.0);
    double windowWidth = labelLeft + labelWidth + 160;
    // The window is widened so the button row fits with 240 twips each side: three buttons need
    // 4320 twips.
    if (windowWidth < rowWidth + 480)
        windowWidth = rowWidth + 480;
    const double windowHeight = buttonTop + ButtonHeight + 430;
    m_label->setGeometry(px(labelLeft), py(LabelTop), px(labelWidth), py(labelHeight));
    // Centres the row, shifted 35 twips to the left.
    double left = (windowWidth - rowWidth) / 2 - 35;
    for (QPushButton *b : m_buttons) {
        b->setGeometry(px(left), py(buttonTop), px(ButtonWidth), py(ButtonHeight));
        left += ButtonWidth + ButtonGap;
    }
    // The designed window height includes the title bar; the client area is what Qt sizes.
    setFixedSize(px(windowWidth), py(windowHeight - 430 + 120));
}

QList<QPushButton *> KxMsgBoxForm::shownButtons() const
{
    return m_buttons;
}

// Esc and close requests arrive here. Clicking Cancel stores IDCANCEL and closes through the
// button handler. A box without Cancel stays open.
void KxMsgBoxForm::reject()
{
    // Esc answers only through a Cancel button.
    if (m_cancel)
        m_cancel->click();
}

void KxMsgBoxForm::closeEvent(QCloseEvent *event)
{
    // Closed only through its buttons.
    if (m_result == 0)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void KxMsgBoxForm::keyPressEvent(QKeyEvent *event)
{
    // Enter answers with the focused push button. If focus is elsewhere, it uses the default
    // button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QPushButton *focused = qobject_cast<QPushButton *>(focusWidget());
        (focused ? focused : m_default)->click();
        return;
    }
    // A button's access key works without Alt too: Y, N (also full-width, and the kana the
    // same keys give with a Japanese input method on)
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        QChar letter = AccessLetter(event->text());
        if (letter.isNull() && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
            letter = QLatin1Char(char('A' + (event->key() - Qt::Key_A))); // Alt+Y without text
        if (!letter.isNull())
            for (QPushButton *b : shownButtons()) {
                // The access key is the character after the first "&" in a caption: "はい(&Y)"
                // answers to Y.
                const qsizetype amp = b->text().indexOf(QLatin1Char('&'));
                if (amp >= 0 && amp + 1 < b->text().size() &&
                    b->text()[amp + 1].toUpper() == letter) {
                    b->click();
                    return;
                }
            }
    }
    // Keys that match no button go to QDialog, which sends Esc to reject().
    QDialog::keyPressEvent(event);
}

void KxMsgBoxForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_modal)
        WindowTopMost(this, true);
    // Focus is set again once the window is shown, so the default button holds it.
    m_default->setFocus();
}

int kx_MsgBox(const QString &prompt, int buttons, const QString &Title, QWidget *ofrm)
{
    // The box lives on the stack and exec blocks until a button closes it.
    KxMsgBoxForm box(prompt, buttons, Title, ofrm);
    box.exec();
    return box.result();
}

void kx_ErrorCritical(const QString &msg)
{
    // 16 gives a lone OK button with the critical icon.
    kx_MsgBox(msg, 16, QStringLiteral(" << 致命的 Error >>"));
}

void kx_ErrorWarning(const QString &msg)
{
    // 48 gives a lone OK button with the warning icon.
    kx_MsgBox(msg, 48, QStringLiteral(" << 警告 Error >>"));
}

void MsgBeep(int)
{
    // The icon flag is ignored: every box sounds the same system beep, including boxes without an
    // icon.
    QApplication::beep();
}

void InstallMessageBoxHandler()
{
    // Each request becomes a kx_MsgBox owned by the window that is active at that moment.
    SetMessageHandler([](const QString &prompt, int buttons, const QString &title) {
        return kx_MsgBox(prompt, buttons, title, QApplication::activeWindow());
    });
}

} // namespace kx
