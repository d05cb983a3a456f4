// Qt's own dialogs (file, print, colour, font) and standard buttons in Japanese: Debian's Qt
// translations loaded at start-up, and Qt's dialogs in place of the desktop's native ones.
#pragma once

#include <QStringList>

namespace ruziv::shell {

// Installs the Japanese catalogues of Qt found in Qt's translations folder; returns the names of
// those loaded ("qtbase_ja", …), empty when none is installed. Call once after the application
// object exists.
QStringList InstallQtTranslations();

} // namespace ruziv::shell
