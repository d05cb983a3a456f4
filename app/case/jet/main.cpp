// ruziv-jetread FILE: prints the tables of a Jet case file as JSON (see jetdump.h).
// Exit status: 0 read, 3 not a Jet database, 4 a Jet database that cannot be read, 2 usage.
#include "jetdump.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: ruziv-jetread FILE\n");
        return 2;
    }
    ruziv::jet::DumpStatus status;
    const QJsonObject dump = ruziv::jet::DumpJetFile(args[1], status);
    if (status == ruziv::jet::DumpStatus::NotJet)
        return 3;
    if (status != ruziv::jet::DumpStatus::Ok)
        return 4;
    const QByteArray out = QJsonDocument(dump).toJson(QJsonDocument::Compact);
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}
