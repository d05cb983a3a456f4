// Window helpers of the library: twips per pixel, keeping a window on top, the close button,
// client size in twips, size limits, key state, mouse position and clipboard formats.
#pragma once

#include <QSize>
#include <QStringList>

class QWidget;

namespace kx {

// Screen twips per pixel (1440 per logical inch) of the screen the widget is on.
double TwipsPerPixelX(const QWidget *w = nullptr);
double TwipsPerPixelY(const QWidget *w = nullptr);

// Puts the window into (or takes it out of) the topmost band and shows it, without activating it.
void WindowTopMost(QWidget *window, bool flg);
// Disables (flg false) or enables again the window's close button.
void SysMenuCloseButton(QWidget *window, bool flg);
// Client-area width and height in twips.
double ClientWidth(const QWidget *frm);
double ClientHeight(const QWidget *frm);

// The smallest and largest size of a resizable window, given in twips. With MiximizeOK the window
// may still be maximised beyond the limits.
class KxWindowSize {
public:
    void LimitWindowSize(QWidget *frm, long MinX, long MinY, long MaxX = 99999, long MaxY = 99999,
                         bool MiximizeOK = true);
    // Puts the limits in force again (after ReleaseLimitWindowSize).
    void RestoreLimitWindowSize();
    // Lifts the limits.
    void ReleaseLimitWindowSize();
    QWidget *GetCurrentWindowHandle() const { return m_window; }

private:
    QWidget *m_window = nullptr;
    QSize m_min;
    QSize m_max;
    bool m_maximizeOk = true;
};

// Virtual-key codes that GetKeyState answers for.
enum KeyState : int { VK_SHIFT = 16, VK_CONTROL = 17, VK_ALT = 18 };
// True while the key is held down.
bool GetKeyState(int vKey);
// Moves the mouse pointer to (x, y) twips of the window's client area.
void MoveMousePos(QWidget *window, long x, long y);

// The formats (MIME types) that the clipboard holds now.
int CountClipboardFormats();
QStringList EnumClipboardFormats();

} // namespace kx
