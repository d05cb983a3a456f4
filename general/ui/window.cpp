// Window helpers.
#include "window.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace kx {

namespace {

// Falls back to the primary screen when the widget is null or has no screen, and to 96 when there
// is no screen at all or the reported logical DPI is not positive. The twips conversions therefore
// never divide by zero.
double Dpi(const QWidget *w, bool horizontal)
{
    const QScreen *screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return 96.0;
    const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return dpi > 0 ? dpi : 96.0;
}

} // namespace

// At 96 logical DPI this gives 1440 / 96 = 15 twips per pixel; at 144 DPI it gives 10.
double TwipsPerPixelX(const QWidget *w)
{
    return 1440.0 / Dpi(w, true);
}

double TwipsPerPixelY(const QWidget *w)
{
    return 1440.0 / Dpi(w, false);
}

// Changing window flags hides a shown widget in Qt, so the window is shown again.
// WA_ShowWithoutActivating is set only around that show, so the window does not take focus, and it
// is cleared afterwards so later shows activate as usual. A hidden window is shown only when it is
// being made topmost.
void WindowTopMost(QWidget *window, bool flg)
{
    if (!window)
        return;
    const bool visible = window->isVisible();
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, flg);
    if (visible || flg)
        window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
}

// Qt honours the single close-button hint only while CustomizeWindowHint is on. The window is
// shown again only if it was visible, because setting the flags hides it.
void SysMenuCloseButton(QWidget *window, bool flg)
{
    if (!window)
        return;
    const bool visible = window->isVisible();
    window->setWindowFlag(Qt::CustomizeWindowHint, true);
    window->setWindowFlag(Qt::WindowCloseButtonHint, flg);
    if (visible)
        window->show();
}

// Pixel size times twips per pixel: a 200-pixel-wide widget at 96 DPI gives 3000 twips. A null
// widget gives 0.
double ClientWidth(const QWidget *frm)
{
    return frm ? frm->width() * TwipsPerPixelX(frm) : 0.0;
}

double ClientHeight(const QWidget *frm)
{
    return frm ? frm->height() * TwipsPerPixelY(frm) : 0.0;
}

// Twips are divided by twips per pixel and truncated, so MinX 4500 at 15 twips per pixel becomes
// 300 pixels. The maximum is clamped to QWIDGETSIZE_MAX so the 99999 default cannot exceed Qt's
// limit. The window is kept for the later Restore and Release calls, and the limits take effect at
// once.
void KxWindowSize::LimitWindowSize(QWidget *frm, long MinX, long MinY, long MaxX, long MaxY,
                                   bool MiximizeOK)
{
    m_window = frm;
    const double tx = TwipsPerPixelX(frm);
    const double ty = TwipsPerPixelY(frm);
    m_min = QSize(int(MinX / tx), int(MinY / ty));
    m_max = QSize(int(std::min<double>(MaxX / tx, QWIDGETSIZE_MAX)),
                  int(std::min<double>(MaxY / ty, QWIDGETSIZE_MAX)));
    m_maximizeOk = MiximizeOK;
    RestoreLimitWindowSize();
}

// Does nothing until LimitWindowSize has set a window. The minimum is applied in either case.
void KxWindowSize::RestoreLimitWindowSize()
{
    if (!m_window)
        return;
    m_window->setMinimumSize(m_min);
    // Qt maximises within the maximum size; allowing maximising lifts the upper limit only
    // while the window is maximised.
    if (m_maximizeOk && m_window->isMaximized())
        m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    else
        m_window->setMaximumSize(m_max);
}

// Zero and QWIDGETSIZE_MAX lift both limits. The stored sizes stay, so RestoreLimitWindowSize can
// put them back.
void KxWindowSize::ReleaseLimitWindowSize()
{
    if (!m_window)
        return;
    m_window->setMinimumSize(0, 0);
    m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// Queries the modifier state at the moment of the call rather than from the last event. Any code
// other than the three enumerated ones answers false.
bool GetKeyState(int vKey)
{
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    switch (vKey) {
    case VK_SHIFT:
        return mods & Qt::ShiftModifier;
    case VK_CONTROL:
        return mods & Qt::ControlModifier;
    case VK_ALT:
        return mods & Qt::AltModifier;
    default:
        return false;
    }
}

// Twips are converted to pixels from the window's top-left corner and mapped to global screen
// coordinates: x 2250 at 15 twips per pixel is pixel 150. A null window does nothing.
void MoveMousePos(QWidget *window, long x, long y)
{
    if (!window)
        return;
    // Halves to even, as the platform rounds.
    const int px = int(std::nearbyint(x / TwipsPerPixelX(window)));
    const int py = int(std::nearbyint(y / TwipsPerPixelY(window)));
    QCursor::setPos(window->mapToGlobal(QPoint(px, py)));
}

// Counts the MIME formats of the current clipboard data; 0 when there is no clipboard or no data.
int CountClipboardFormats()
{
    return int(EnumClipboardFormats().size());
}

QStringList EnumClipboardFormats()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    return data ? data->formats() : QStringList();
}

} // namespace kx
