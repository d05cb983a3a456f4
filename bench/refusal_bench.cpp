// A huge file that is not a case, given to ruziv-cli: how fast it is refused and with how much
// memory (wall and CPU time and peak resident size of the child, medians of five runs), and what
// is left in the temporary folder afterwards. The file is 1 GiB of zeros (sparse: it reads as
// zeros); the calculation of a real case file is printed beside it for scale.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Cost {
    double wall = 0;   // seconds
    double cpu = 0;    // seconds of the child (user + system)
    double peakMb = 0; // peak resident size of the child
    int status = -1;
};

Cost Run(const QStringList &args, const QString &temp)
{
    std::vector<QByteArray> store{QByteArray(RUZIV_BIN_DIR "/ruziv-cli")};
    for (const QString &a : args)
        store.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &s : store)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    QElapsedTimer wall;
    wall.start();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("TMPDIR", QFile::encodeName(temp).constData(), 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage use{};
    wait4(pid, &status, 0, &use);
    const double cpu = double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                       double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
    return {double(wall.nsecsElapsed()) / 1e9, cpu, double(use.ru_maxrss) / 1024.0,
            WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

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
            const Cost c = Run(args, temp);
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
