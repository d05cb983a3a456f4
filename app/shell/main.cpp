// ruziv: the desktop program. The whole command line is the path of a case to open.
#include "startup.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ruziv"));
    QApplication::setApplicationVersion(QStringLiteral(RUZIV_VERSION));
    // the desktop entry and the icon theme's icon, as installed
    QApplication::setDesktopFileName(QStringLiteral("ruziv"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("ruziv")));
    return ruziv::shell::RunProgram(QApplication::arguments());
}
