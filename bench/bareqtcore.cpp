// The floor of any Qt program: starts a QCoreApplication and ends. cli_bench measures ruziv-cli
// against it.
#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return 0;
}
