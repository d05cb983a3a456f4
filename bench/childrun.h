// A program run as a child process to its end, its output dropped, measured from outside: wall
// time, CPU time (user + system, by wait4), peak resident size, minor page faults, exit status.
// Shared by the benchmarks that time whole ruziv-cli processes.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

struct ChildCost {
    double wall = 0;   // seconds
    double cpu = 0;    // seconds of the child (user + system)
    double peakMb = 0; // peak resident size of the child
    double faults = 0; // minor page faults (each costs microseconds on a virtual machine)
    int status = -1;   // exit status, -1 when ended by a signal
};

// Runs program with args; tmpdir, when given, is the child's TMPDIR.
inline ChildCost RunChild(const QString &program, const QStringList &args,
                          const QString &tmpdir = {})
{
    std::vector<QByteArray> store{QFile::encodeName(program)};
    for (const QString &a : args)
        store.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &s : store)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    const QByteArray temp = QFile::encodeName(tmpdir);
    std::fflush(stdout); // the child must not write the parent's pending lines again
    QElapsedTimer wall;
    wall.start();
    const pid_t pid = fork();
    if (pid == 0) {
        if (!temp.isEmpty())
            setenv("TMPDIR", temp.constData(), 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage use{};
    wait4(pid, &status, 0, &use);
    ChildCost c;
    c.wall = double(wall.nsecsElapsed()) / 1e9;
    c.cpu = double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
            double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
    c.peakMb = double(use.ru_maxrss) / 1024.0;
    c.faults = double(use.ru_minflt);
    c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return c;
}

} // namespace bench
