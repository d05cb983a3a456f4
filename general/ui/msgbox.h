// The library's own message box: "|" breaks lines, the button set, icon and default button come
// from the style flags as in the platform's message box, and the answer values are the platform's.
#pragma once

#include "general/message.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;

namespace kx {

// The message-box window, one per call. Measures are laid out in twips as designed and converted
// with the screen's twips-per-pixel factors.
class KxMsgBoxForm : public QDialog {
    Q_OBJECT
public:
    KxMsgBoxForm(const QString &prompt, int buttons, const QString &title, QWidget *owner);

    int result() const { return m_result; }
    int lineCount() const { return m_lines; }
    QLabel *label() const { return m_label; }
    QList<QPushButton *> shownButtons() const;
    QPushButton *defaultButton() const { return m_default; }
    QPushButton *cancelButton() const { return m_cancel; }
    int iconIndex() const
    {
        return m_icon;
    } // 0 stop, 1 question, 2 exclamation, 3 information, −1 none

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void layOut(const QList<QString> &lines, int buttons);

    QLabel *m_label = nullptr;
    QLabel *m_picture = nullptr;
    QList<QPushButton *> m_buttons;
    QPushButton *m_default = nullptr;
    QPushButton *m_cancel = nullptr;
    int m_result = 0;
    int m_lines = 1;
    int m_icon = -1;
    bool m_modal = false;
};

// Shows the box modally (owned by ofrm when given) and returns the value of the clicked button.
int kx_MsgBox(const QString &prompt = {}, int buttons = 0,
              const QString &Title = QStringLiteral(" "), QWidget *ofrm = nullptr);
void kx_ErrorCritical(const QString &msg);
void kx_ErrorWarning(const QString &msg);
// The system sound of a message kind (16, 32, 48, 64 or 0): the desktop's beep.
void MsgBeep(int SoundKind = 0);
// Makes the library's Qt Core functions (folder and disk messages) ask through kx_MsgBox.
void InstallMessageBoxHandler();

} // namespace kx
