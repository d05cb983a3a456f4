// The result table 計算結果 of a case file (the routed outflow that other cases read when they
// name this one as an upstream pond) and the header of a case (title, tc, last calculation).
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace ruziv {

struct ResultRow {
    double tim = 0; // min: step × tc
    double QO = 0;  // m³/s: discharge through the orifices and the pump
};

// Replaces the result table of the file by rows i = 1..lastStep (tim = i × tc, QO = qout[i − 1])
// and sets the last calculation date to now. True when written.
bool WriteResults(const QString &path, double tc, const QList<double> &qout, int lastStep);
// Removes the result table (any letter case) and sets the last calculation date to zero.
bool DiscardResults(const QString &path);
// The result rows in table order, read shared and read-only; nothing when the file cannot be
// opened, has no result table or holds a value that is not a number.
std::optional<QList<ResultRow>> ReadResultTable(const QString &path);

struct CaseHeader {
    QString title;       // Titl, "" when unreadable
    double tc = 0;       // Qpch, min
    double lastCalc = 0; // LstCal as an automation date, 0 when none
    bool ok = false;     // false when the file cannot be opened or its initial data is empty
};
// Reads the header of a case file (already resolved to its absolute path).
CaseHeader ReadCaseHeader(const QString &path);

} // namespace ruziv
