// Pictures for looking at a window as a user would: with RUZIV_SHOTS set to a folder, Shot saves
// the window's picture there (run the tests under Xvfb with QT_QPA_PLATFORM=xcb to see the
// desktop's style); without it nothing happens.
#pragma once

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace ruziv::test {

inline void Shot(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("RUZIV_SHOTS");
    if (folder.isEmpty() || !w)
        return;
    QDir().mkpath(folder);
    QApplication::processEvents();
    w->window()->grab().save(QDir(folder).filePath(name));
}

// The whole screen as the display shows it (under Xvfb: what a user sees, frames left behind
// included).
inline void ShotScreen(const QString &name)
{
    const QString folder = qEnvironmentVariable("RUZIV_SHOTS");
    if (folder.isEmpty() || !QGuiApplication::primaryScreen())
        return;
    QDir().mkpath(folder);
    QApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name));
}

} // namespace ruziv::test
