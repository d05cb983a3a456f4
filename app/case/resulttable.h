// The result table 計算結果 of a case file (the routed outflow that other cases read when they
// name this one as an upstream pond) and the header of a case (title, tc, last calculation); an
// upstream pond's file read once for both, and read again only when it has changed since.
#pragma once

#include "app/case/safefile.h"

#include <QList>
#include <QString>

#include <memory>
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

// What an upstream pond's case file held when it was read: its header and its result table, in
// one reading of the file.
struct UpstreamFileRead {
    QString path;          // the file read (resolved)
    FileIdentity identity; // the file as it was before the reading
    CaseHeader header;
    std::optional<QList<ResultRow>> results; // as ReadResultTable gives them
    // True while path names this same, unchanged file (a stat, the file is not opened).
    bool isCurrentFor(const QString &resolvedPath) const;
};
// Reads the header and the result table of the case file at path with one opening of the file.
std::shared_ptr<const UpstreamFileRead> ReadUpstreamFile(const QString &path);
// The reading `read` when it is current for path, or a new reading of the file.
std::shared_ptr<const UpstreamFileRead>
CurrentUpstreamFile(const std::shared_ptr<const UpstreamFileRead> &read, const QString &path);

} // namespace ruziv
