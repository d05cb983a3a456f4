// ruziv-cli: the headless front end for batch work, scripts and tests. Parses the command name,
// hands the rest to the command, and returns its exit status.
#include "commands.h"
#include "convertcommand.h"
#include "exportcommand.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace ruziv::cli {

void PrintError(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('|'), QLatin1Char('\n'));
    std::fprintf(stderr, "%s\n", t.toUtf8().constData());
}

namespace {

const Command Commands[] = {
    {"convert", "convert IN OUT", RunConvert, false},
    {"export", "export CASE --csv OUT / --xlsx OUT", RunExport, false},
};

int Usage()
{
    QString text = QStringLiteral("使い方: ruziv-cli COMMAND [ARGS]\n");
    for (const Command &c : Commands)
        if (c.name && !c.hidden)
            text += QStringLiteral("  ruziv-cli %1\n").arg(QString::fromUtf8(c.usage));
    std::fprintf(stderr, "%s", text.toUtf8().constData());
    return ExitUsage;
}

} // namespace

} // namespace ruziv::cli

int main(int argc, char *argv[])
{
    using namespace ruziv::cli;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ruziv-cli"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty())
        return Usage();
    const QString name = args.takeFirst();
    if (name == QLatin1String("--version")) {
        std::printf("ruziv-cli %s\n", RUZIV_VERSION);
        return ExitOk;
    }
    for (const Command &c : Commands)
        if (c.name && name == QLatin1String(c.name))
            return c.run(args);
    PrintError(QStringLiteral("不明なコマンドです: ") + name);
    return Usage();
}
