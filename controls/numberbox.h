// NumberBox: the numeric entry field of the input windows. The user types freely; the value is
// formatted for display and checked against its range when the focus leaves it for another
// control of the same window, and a failed check shows the window's error balloon.
#pragma once

#include <QColor>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class QLineEdit;

namespace kx {

class ErrorTipBox;
class NumbBoxText;

class NumberBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Number READ Number WRITE setNumber NOTIFY Change)
    Q_PROPERTY(QString FormatType READ FormatType WRITE setFormatType)
    Q_PROPERTY(QVariant MaxNumber READ MaxNumber WRITE setMaxNumber)
    Q_PROPERTY(QVariant MinNumber READ MinNumber WRITE setMinNumber)
    Q_PROPERTY(bool PermissionEmpty READ PermissionEmpty WRITE setPermissionEmpty)
    Q_PROPERTY(QString ErrorTipBox READ ErrorTipBox WRITE setErrorTipBox)
    Q_PROPERTY(QString ErrorSkipControls READ ErrorSkipControls WRITE setErrorSkipControls)
    Q_PROPERTY(QString MinErrorMessage READ MinErrorMessage WRITE setMinErrorMessage)
    Q_PROPERTY(QString MaxErrorMessage READ MaxErrorMessage WRITE setMaxErrorMessage)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)

public:
    explicit NumberBox(QWidget *parent = nullptr);

    // The text of the field exactly; writing replaces it (only when different) and formats it.
    QString Number() const;
    void setNumber(const QString &text);
    // Display pattern such as "0.000"; empty means the general number format.
    QString FormatType() const { return m_formatType; }
    void setFormatType(const QString &pattern);
    // Range limits; an invalid QVariant or a blank text means none. A value equal to a limit is
    // accepted.
    QVariant MaxNumber() const { return m_maxNumber; }
    void setMaxNumber(const QVariant &limit) { m_maxNumber = limit; }
    QVariant MinNumber() const { return m_minNumber; }
    void setMinNumber(const QVariant &limit) { m_minNumber = limit; }
    // Whether an empty field is accepted (default true).
    bool PermissionEmpty() const { return m_permissionEmpty; }
    void setPermissionEmpty(bool allowed) { m_permissionEmpty = allowed; }
    // Name of the window's balloon that shows this field's errors ("(なし)": none); a member of a
    // balloon array as "name(index)".
    QString ErrorTipBox() const { return m_errorTipBox; }
    void setErrorTipBox(const QString &name) { m_errorTipBox = name; }
    // Comma-separated names of controls the focus may move to without the check:
    // "cmdCalcSize,optOrifice(0),optOrifice(2)".
    QString ErrorSkipControls() const { return m_errorSkipControls; }
    void setErrorSkipControls(const QString &names) { m_errorSkipControls = names; }
    // Messages used instead of the standard ones below the minimum / above the maximum.
    QString MinErrorMessage() const { return m_minErrorMessage; }
    void setMinErrorMessage(const QString &msg) { m_minErrorMessage = msg; }
    QString MaxErrorMessage() const { return m_maxErrorMessage; }
    void setMaxErrorMessage(const QString &msg) { m_maxErrorMessage = msg; }
    // Longest text the field takes; 0 means no limit.
    int MaxLength() const;
    void setMaxLength(int length);

    // Properties of the inner text field.
    bool Locked() const;
    void setLocked(bool locked);
    QColor BackColor() const;
    void setBackColor(const QColor &color);
    QColor ForeColor() const;
    void setForeColor(const QColor &color);
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const;
    void setSelText(const QString &text);
    QString ToolTipText() const;
    void setToolTipText(const QString &text);
    // The inner one-line field "NumbBoxText1", for anything else of QLineEdit.
    QLineEdit *textBox() const;

    // Runs the range check on the current text. True when there is an error; msg (when given)
    // receives the message, "" when there is none. Shows nothing. A field disabled or hidden by
    // its own switch never has an error; a disabled or hidden container does not count.
    bool NumberRangeError(QString *msg = nullptr) const;

    // The balloon resolved when the field last got the focus (nullptr: none).
    kx::ErrorTipBox *resolvedErrorTipBox() const { return m_balloon; }

signals:
    // Every change of the text, including the changes made by the display format.
    void Change();
    void Click();
    void DblClick();
    // KeyCode is the platform's virtual-key code, Shift the mask 1 Shift, 2 Ctrl, 4 Alt.
    void KeyDown(int KeyCode, int Shift);
    void KeyPress(int KeyAscii);
    void KeyUp(int KeyCode, int Shift);
    // Button 1 left, 2 right, 4 middle; X and Y in twips from the field's top left.
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class NumbBoxText;
    void applyDisplayFormat();
    void gotFocus();
    void lostFocus(Qt::FocusReason reason);
    bool leaveIsExempt(QWidget *next) const;
    void resolveBalloon();
    void clearOwnBalloonEntry();
    void updateMinimumHeight();

    NumbBoxText *m_text = nullptr;
    QPointer<kx::ErrorTipBox> m_balloon;
    QString m_formatType;
    QVariant m_maxNumber;
    QVariant m_minNumber;
    bool m_permissionEmpty = true;
    QString m_errorTipBox = QStringLiteral("(なし)");
    QString m_errorSkipControls;
    QString m_minErrorMessage;
    QString m_maxErrorMessage;
    bool m_loaded = false;
};

} // namespace kx
