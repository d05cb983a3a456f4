// Input-method modes: the open state and conversion bits of each mode, and applying them to
// a widget through Qt's input-method switches and hints.
#include "kolvexme.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>

namespace kx {

namespace {

// Conversion bits that ApplyIMEMode sets and clears; bits outside these three pass through
// unchanged.
constexpr int Native = 1;
constexpr int Katakana = 2;
constexpr int FullShape = 8;

} // namespace

ImeState ApplyIMEMode(int mode, ImeState s)
{
    switch (mode) {
    case kxIMEModeOn:
    case kxIMEModeHiragana:
        // Hiragana clears Katakana and sets Native and FullShape: a conversion of 3 (Native and
        // Katakana) becomes 9.
        return {true, (s.conversion & ~Katakana) | Native | FullShape};
    case kxIMEModeOff:
    case kxIMEModeDisable:
        // A closed input method keeps its conversion bits, so reopening it restores the previous
        // conversion.
        return {false, s.conversion};
    case kxIMEModeKatakana:
        return {true, s.conversion | Native | Katakana | FullShape};
    case kxIMEModeKatakanaHalf:
        return {true, (s.conversion & ~FullShape) | Native | Katakana};
    case kxIMEModeAlphaFull:
        return {true, (s.conversion & ~(Native | Katakana)) | FullShape};
    case kxIMEModeAlpha:
        return {true, s.conversion & ~(Native | Katakana | FullShape)};
    default:
        return s;
    }
}

KolvexME::KolvexME(QObject *parent) : QObject(parent) {}

void KolvexME::setIMEMode(int mode)
{
    m_mode = mode;
    apply();
}

void KolvexME::sethWnd(QWidget *w)
{
    m_target = w;
    apply();
}

void KolvexME::apply()
{
    // With no widget, or with NoControl or a mode outside 1–8, nothing changes, and state() keeps
    // the last state applied.
    if (!m_target || m_mode < kxIMEModeOn || m_mode > kxIMEModeAlpha)
        return;
    m_state = ApplyIMEMode(m_mode, m_state);
    m_target->setAttribute(Qt::WA_InputMethodEnabled, m_state.open);
    Qt::InputMethodHints hints = m_target->inputMethodHints();
    // The Latin-only hint is set for Alpha alone and cleared for every other mode, AlphaFull
    // included.
    hints.setFlag(Qt::ImhLatinOnly, m_mode == kxIMEModeAlpha);
    m_target->setInputMethodHints(hints);
    // Only a focused widget has the input method re-read its enabled state and hints here.
    if (m_target->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImHints);
}

} // namespace kx
