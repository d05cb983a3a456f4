// KolvexME: an invisible control that switches the input method of one widget into a chosen
// mode (on, off, hiragana, katakana, alphanumeric …) and answers the reading of the last
// conversion where the input method tells it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace kx {

enum kxIMEStatus {
    kxIMEModeNoControl = 0,
    kxIMEModeOn = 1,
    kxIMEModeOff = 2,
    kxIMEModeDisable = 3,
    kxIMEModeHiragana = 4,
    kxIMEModeKatakana = 5,
    kxIMEModeKatakanaHalf = 6,
    kxIMEModeAlphaFull = 7,
    kxIMEModeAlpha = 8,
};

// The input-method state a mode asks for: open or closed, and the conversion bits NATIVE 1,
// KATAKANA 2, FULLSHAPE 8 (other bits of `before` are kept). NoControl and values outside 1–8
// leave `before` unchanged.
struct ImeState {
    bool open = false;
    int conversion = 0;
    bool operator==(const ImeState &) const = default;
};
ImeState ApplyIMEMode(int mode, ImeState before);

class KolvexME : public QObject {
    Q_OBJECT
public:
    explicit KolvexME(QObject *parent = nullptr);

    // Stores the mode and applies it to the widget hWnd: a closed input method (Off, Disable)
    // turns input-method composition off for the widget; the open modes turn it on, Alpha with
    // the hint to prefer Latin input. Without a widget nothing changes.
    int IMEMode() const { return m_mode; }
    void setIMEMode(int mode);
    // The widget whose input method is controlled (nullptr: none).
    QWidget *hWnd() const { return m_target; }
    void sethWnd(QWidget *w);
    // The state last applied to the widget.
    ImeState state() const { return m_state; }
    // The reading of the last conversion. Input methods on this system do not report it to the
    // application, so this is always "" (the answer for a window without one).
    QString Phonetic() const { return {}; }

private:
    void apply();

    int m_mode = kxIMEModeNoControl;
    QPointer<QWidget> m_target;
    ImeState m_state;
};

} // namespace kx
