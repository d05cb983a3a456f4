// ruziv: the desktop program. The whole command line is the path of a case to open.
#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ruziv"));
    QApplication::setApplicationVersion(QStringLiteral(RUZIV_VERSION));
    return ruziv::shell::RunProgram(QApplication::arguments());
}
