// A huge file that is not a case, given to ruziv-cli: how fast it is refused and with how much
// memory (wall and CPU time and peak resident size of the child, medians of five runs), and what
// is left in the temporary folder afterwards. The file is 1 GiB of zeros (sparse: it reads as
// zeros); the calculation of a real case file is printed beside it for scale.
#include "childrun.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

qint64 BytesIn(const QString &folder)
{
    qint64 total = 0;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        total += f.size();
    return total;
}

} // namespace

int main()
{
    constexpr qint64 Size = qint64(1) << 30;
    constexpr int Runs = 5;
    QTemporaryDir dir;
    const QString temp = dir.filePath(QStringLiteral("tmp"));
    QDir().mkpath(temp);
    std::printf("refusing a 1 GiB file that is not a case (median of %d runs)\n", Runs);
    std::printf("%-34s %8s %8s %9s %6s %14s\n", "command", "wall s", "cpu s", "peak MB", "exit",
                "left in temp");
    const auto report = [&](const QString &label, const QStringList &args) {
        std::vector<double> walls, cpus, peaks;
        int status = -1;
        for (int k = 0; k < Runs; ++k) {
            const bench::ChildCost c =
                bench::RunChild(QStringLiteral(RUZIV_BIN_DIR "/ruziv-cli"), args, temp);
            walls.push_back(c.wall);
            cpus.push_back(c.cpu);
            peaks.push_back(c.peakMb);
            status = c.status;
        }
        for (auto *v : {&walls, &cpus, &peaks})
            std::sort(v->begin(), v->end());
        std::printf("%-34s %8.3f %8.3f %9.1f %6d %12lld B\n", qPrintable(label), walls[Runs / 2],
                    cpus[Runs / 2], peaks[Runs / 2], status, BytesIn(temp));
    };
    const QString example = dir.filePath(QStringLiteral("example.skd"));
    QFile::copy(QStringLiteral(RUZIV_SOURCE_DIR "/examples/pond_two_orifices.skd"), example);
    report(QStringLiteral("calc example.skd (a real case)"), {QStringLiteral("calc"), example});
    for (const char *name : {"zeros.skd", "zeros.json"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(Size))
            return 1;
        f.close();
        for (const QStringList &args :
             {QStringList{QStringLiteral("calc"), path},
              QStringList{QStringLiteral("convert"), path, dir.filePath(QStringLiteral("o.skd"))}})
            report(args[0] + QLatin1Char(' ') + QString::fromLatin1(name), args);
        QFile::remove(path);
    }
    return 0;
}
