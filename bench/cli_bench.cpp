// Whole ruziv-cli processes, measured from outside (CPU time of the child by wait4, wall time):
// one calc of a 720-step pond against a bare Qt Core program (alternating, medians), how that time
// splits, 100 variants in one sweep, and ten cases in one calc against one.
#include "childrun.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const QString Bin = QStringLiteral(RUZIV_BIN_DIR);

using Cost = bench::ChildCost;

// Runs the program with its arguments, output discarded; says so when it failed.
Cost Run(const QString &program, const QStringList &args)
{
    const Cost cost = bench::RunChild(program, args);
    if (cost.status < 0 || cost.status > 1)
        std::fprintf(stderr, "%s failed (status %d)\n", qPrintable(program), cost.status);
    return cost;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Medians over n runs of each command, the commands taking turns; the CPU time of every run by
// command when cpuRuns is given.
std::vector<Cost> Alternating(const std::vector<std::pair<QString, QStringList>> &commands, int n,
                              std::vector<std::vector<double>> *cpuRuns = nullptr)
{
    std::vector<std::vector<double>> cpu(commands.size()), wall(commands.size()),
        faults(commands.size());
    for (int k = 0; k < n; ++k)
        for (size_t c = 0; c < commands.size(); ++c) {
            const Cost cost = Run(commands[c].first, commands[c].second);
            cpu[c].push_back(cost.cpu);
            wall[c].push_back(cost.wall);
            faults[c].push_back(cost.faults);
        }
    std::vector<Cost> out;
    for (size_t c = 0; c < commands.size(); ++c)
        out.push_back({Median(cpu[c]), Median(wall[c]), Median(faults[c])});
    if (cpuRuns)
        *cpuRuns = cpu;
    return out;
}

// The example pond at tc = 1 min, T = 3 h, cut off at 12 h: 720 steps.
QString Pond720(const QTemporaryDir &dir, const QString &name = QStringLiteral("pond720"))
{
    QFile in(QStringLiteral(RUZIV_SOURCE_DIR "/examples/pond_two_orifices.json"));
    in.open(QIODevice::ReadOnly);
    QJsonObject tables = QJsonDocument::fromJson(in.readAll()).object();
    QJsonObject initial = tables[QStringLiteral("初期データ")].toObject();
    initial[QStringLiteral("Qpch")] = 1.0;
    initial[QStringLiteral("QTim")] = 3;
    initial[QStringLiteral("Etim")] = 12;
    tables[QStringLiteral("初期データ")] = initial;
    const QString path = dir.filePath(name + QStringLiteral(".json"));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(QJsonDocument(tables).toJson());
    return path;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString cli = Bin + QStringLiteral("/ruziv-cli");
    const QString bare = Bin + QStringLiteral("/bare-qtcore");
    const QString pond = Pond720(dir);
    const QString json = dir.filePath(QStringLiteral("out.json"));
    const int n = 31;

    std::printf("ruziv-cli calc of one 720-step pond against a bare QCoreApplication "
                "(medians of %d alternating runs)\n",
                n);
    std::vector<std::vector<double>> runs;
    const std::vector<Cost> main = Alternating(
        {{bare, {}}, {cli, {QStringLiteral("calc"), pond, QStringLiteral("--json"), json}}}, n,
        &runs);
    // the ratio within each pair of neighbouring runs, so that the machine's drift cancels
    std::vector<double> ratios;
    for (size_t k = 0; k < runs[0].size(); ++k)
        ratios.push_back(runs[1][k] / runs[0][k]);
    std::printf("  bare Qt Core program   CPU %7.1f ms   wall %7.1f ms\n", main[0].cpu * 1e3,
                main[0].wall * 1e3);
    std::printf("  ruziv-cli calc --json  CPU %7.1f ms   wall %7.1f ms\n", main[1].cpu * 1e3,
                main[1].wall * 1e3);
    std::printf(
        "  ratio (CPU)            %.2f of the medians, %.2f median of the pairs   (goal: at "
        "most 1.25)\n",
        main[1].cpu / main[0].cpu, Median(ratios));

    // ruziv-cli starts no application object for a calculation, so its own start-up can cost less
    // than the bare program's; each step below adds to the one before it.
    std::printf("How the time of calc splits (each step adds to the one before it):\n");
    const std::vector<Cost> split =
        Alternating({{bare, {}},
                     {cli, {QStringLiteral("--version")}},
                     {cli, {QStringLiteral("check"), pond}},
                     {cli, {QStringLiteral("calc"), pond}},
                     {cli, {QStringLiteral("calc"), pond, QStringLiteral("--json"), json}}},
                    n);
    const char *steps[] = {"bare Qt Core program (the floor)", "loader and process (--version)",
                           "reading the case and checks (check)", "routing and summary (calc)",
                           "writing the outcome JSON (calc --json)"};
    for (size_t k = 0; k < split.size(); ++k)
        std::printf("  %-40s CPU %7.1f ms  (+%6.1f ms)  page faults %4.0f\n", steps[k],
                    split[k].cpu * 1e3, (split[k].cpu - (k > 1 ? split[k - 1].cpu : 0)) * 1e3,
                    split[k].faults);

    std::vector<double> sweepWall;
    const QString csv = dir.filePath(QStringLiteral("sweep.csv"));
    for (int k = 0; k < 7; ++k)
        sweepWall.push_back(
            Run(cli, {QStringLiteral("sweep"), pond, QStringLiteral("--set"),
                      QStringLiteral("池諸元データ.Dorf=0.21:0.40:0.01"), QStringLiteral("--set"),
                      QStringLiteral("池諸元データ.YosuB=2:6:1"), QStringLiteral("--csv"), csv})
                .wall);
    std::printf("sweep of 100 variants of the 720-step pond: wall %.3f s (median of 7; goal "
                "under 0.2 s)\n",
                Median(sweepWall));

    QStringList ten{QStringLiteral("calc")};
    for (int k = 0; k < 10; ++k)
        ten << Pond720(dir, QStringLiteral("pond720_%1").arg(k));
    const std::vector<Cost> batch =
        Alternating({{cli, {QStringLiteral("calc"), pond}}, {cli, ten}}, 11);
    std::printf("calc of ten cases in one process: wall %.1f ms against %.1f ms for one "
                "(ratio %.2f; goal under 2)\n",
                batch[1].wall * 1e3, batch[0].wall * 1e3, batch[1].wall / batch[0].wall);
    return 0;
}
