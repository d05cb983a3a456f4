// Design sweeps of 100, 1000 and 10 000 variants of the example pond and of the 1500-step pond:
// the command line's way (the sweep runner and its CSV in this process, and the whole ruziv-cli
// sweep process) against the design-variants window's (its runner, table and chart on the
// offscreen platform): wall time, the window's time to its first rows, and the memory the rows
// take. Goals: the window within 1.2× the command line, first rows within 0.2 s, 10 000 variants
// of the example in < 3 s on 2 cores.
#include "benchcases.h"
#include "childrun.h"

#include "app/calc/sweep.h"
#include "app/calc/ui/frmsweep.h"
#include "app/case/casejson.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <thread>

using namespace ruziv;

namespace {

// The resident size of this process now (MB).
double ResidentMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0;
}

struct Sweep {
    QString column; // 池諸元データ.<column>
    double start, step;
};

// n values of the orifice's width from start by step.
std::vector<SweepSetting> Settings(const Sweep &s, int n)
{
    SweepSetting setting;
    setting.variable = FindSweepVariable(QStringLiteral("池諸元データ"), s.column);
    for (int k = 0; k < n; ++k)
        setting.values.push_back(std::round((s.start + k * s.step) * 1e6) / 1e6);
    return {setting};
}

// The runner and its CSV, as ruziv-cli sweep runs them after reading the case.
double CommandLineInProcess(const CaseData &c, const std::vector<SweepSetting> &settings, int jobs,
                            qint64 &passing)
{
    QElapsedTimer t;
    t.start();
    SweepRunner runner(c, settings, CheckContext{});
    runner.start(jobs);
    runner.wait();
    const QByteArray csv = SweepCsv(runner);
    passing = 0;
    for (qint64 n = 0; n < runner.total(); ++n)
        passing += runner.row(n).passes();
    (void)csv;
    return t.nsecsElapsed() / 1e9;
}

// The whole ruziv-cli sweep process on the case's JSON form.
double CommandLineProcess(const QString &cli, const QString &json, const Sweep &s, int n,
                          const QString &csv)
{
    const QString set = QStringLiteral("池諸元データ.%1=%2:%3:%4")
                            .arg(s.column)
                            .arg(s.start)
                            .arg(std::round((s.start + (n - 1) * s.step) * 1e6) / 1e6)
                            .arg(s.step);
    const bench::ChildCost cost =
        bench::RunChild(cli, {QStringLiteral("sweep"), json, QStringLiteral("--set"), set,
                              QStringLiteral("--csv"), csv});
    return cost.status == 0 ? cost.wall : -1;
}

struct WindowTimes {
    double total = 0, firstRows = 0;
    double residentMb = 0;
};

// The window: the values typed, 実行, until its first rows are in the table and until the end.
WindowTimes Window(const CaseData &c, const Sweep &s, int n, int jobs)
{
    SilentSink sink;
    calcui::frmSweep w(c, sink);
    w.jobs = jobs;
    w.caseToSweep = [&c] { return std::optional(std::pair{c, CheckContext{}}); };
    auto *variable = w.findChild<QComboBox *>(QStringLiteral("cboVariable1"));
    const SweepVariable *v = FindSweepVariable(QStringLiteral("池諸元データ"), s.column);
    variable->setCurrentIndex(variable->findData(int(v - SweepVariables().data())));
    w.findChild<QLineEdit *>(QStringLiteral("txtList1"))->clear();
    w.findChild<QLineEdit *>(QStringLiteral("txtStart1"))->setText(QString::number(s.start));
    w.findChild<QLineEdit *>(QStringLiteral("txtEnd1"))
        ->setText(QString::number(std::round((s.start + (n - 1) * s.step) * 1e6) / 1e6));
    w.findChild<QLineEdit *>(QStringLiteral("txtStep1"))->setText(QString::number(s.step));
    w.show();
    QApplication::processEvents();
    bool ended = false;
    QObject::connect(&w, &calcui::frmSweep::runEnded, [&ended] { ended = true; });
    WindowTimes times;
    QElapsedTimer t;
    t.start();
    w.run();
    while (!ended) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (times.firstRows == 0 && w.table()->model()->rowCount() > 0)
            times.firstRows = t.nsecsElapsed() / 1e9;
    }
    times.total = t.nsecsElapsed() / 1e9;
    times.residentMb = ResidentMb();
    return times;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    QTemporaryDir dir;
    CaseData example;
    if (!LoadCaseJson(QStringLiteral(RUZIV_SOURCE_DIR "/examples/pond_two_orifices.json"), example)
             .ok())
        return 1;
    const CaseData big = bench::GeneralPond();
    const QString bigJson = dir.filePath(QStringLiteral("pond1500.json"));
    {
        QFile f(bigJson);
        if (!f.open(QIODevice::WriteOnly) || f.write(WriteCaseJson(big)) < 0)
            return 1;
    }
    struct Case {
        const char *name;
        const CaseData *c;
        QString json;
        Sweep sweep;
    } cases[] = {
        {"example pond (pond_two_orifices, 288 steps)",
         &example,
         QStringLiteral(RUZIV_SOURCE_DIR "/examples/pond_two_orifices.json"),
         {QStringLiteral("Borf"), 0.1, 0.0001}},
        {"1500-step pond (five orifices, spillway, pump)",
         &big,
         bigJson,
         {QStringLiteral("Borf"), 0.2, 0.0001}},
    };
    std::printf("design sweep on %d worker threads; a row keeps %zu bytes (+ its texts)\n", jobs,
                sizeof(SweepRow));
    std::printf("%-48s %7s %10s %10s %10s %7s %11s %8s %8s\n", "case", "variants", "cli run s",
                "cli proc s", "window s", "win/cli", "first rows", "passing", "RSS MB");
    for (const Case &k : cases)
        for (const int n : {100, 1000, 10000}) {
            const std::vector<SweepSetting> settings = Settings(k.sweep, n);
            qint64 passing = 0;
            const double inProcess = CommandLineInProcess(*k.c, settings, jobs, passing);
            const double process =
                CommandLineProcess(QStringLiteral(RUZIV_BIN_DIR "/ruziv-cli"), k.json, k.sweep, n,
                                   dir.filePath(QStringLiteral("s.csv")));
            const WindowTimes w = Window(*k.c, k.sweep, n, jobs);
            std::printf("%-48s %7d %10.3f %10.3f %10.3f %7.2f %11.3f %8lld %8.1f\n", k.name, n,
                        inProcess, process, w.total, w.total / inProcess, w.firstRows,
                        static_cast<long long>(passing), w.residentMb);
            std::fflush(stdout);
        }
    return 0;
}
