// ruziv: the desktop program. The whole command line is the path of a case to open; --help,
// -h, --version and an unknown option are answered without a window (before anything needs a
// display); Qt's own options go to the application object.
#include "commandline.h"
#include "startup.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    using namespace ruziv::shell;
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    const CommandLine early = ParseCommandLine(given);
    if (early.action == CommandLine::Help || early.action == CommandLine::Version ||
        (early.action == CommandLine::Refused && !IsQtOption(early.refused)))
        return AnswerWithoutWindow(early);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ruziv"));
    QApplication::setApplicationVersion(QStringLiteral(RUZIV_VERSION));
    // Qt's own options (-platform, -style, …) are taken out by now
    const CommandLine line = ParseCommandLine(QApplication::arguments().mid(1));
    if (line.action != CommandLine::Run)
        return AnswerWithoutWindow(line);
    // the desktop entry and the icon theme's icon, as installed
    QApplication::setDesktopFileName(QStringLiteral("ruziv"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("ruziv")));
    return RunProgram(QApplication::arguments());
}
