// The result table and the case header.
#include "resulttable.h"

#include "app/case/casedatabase.h"
#include "general/oadate.h"

#include <QDateTime>
#include <QJsonArray>

#include <cmath>

namespace ruziv {

using db::Database;
using db::OpenMode;
using db::OpenStatus;

namespace {

// Writes LstCal into the control table under whatever name TableExists found for it, first making
// the column a date column. A file without a control table is left as it is, and nothing is
// reported.
void SetLastCalc(Database &d, double when)
{
    const QString control = TableExists(d, tables::Control);
    if (control.isEmpty())
        return;
    AddOrConvertColumn(d, control, QStringLiteral("LstCal"), ColumnType::Date);
    WriteTables(d, QJsonObject{{control, QJsonObject{{QStringLiteral("LstCal"), when}}}});
}

} // namespace

bool WriteResults(const QString &path, double tc, const QList<double> &qout, int lastStep)
{
    Database d;
    if (OpenCaseDatabase(d, path, OpenMode::ReadWrite) != OpenStatus::Ok)
        return false;
    QJsonArray rows;
    // Stops at the shorter of lastStep and qout, so a lastStep beyond qout writes only qout.size()
    // rows. With tc = 5 and lastStep = 3, the rows get tim 5, 10 and 15.
    for (int i = 1; i <= lastStep && i <= qout.size(); ++i)
        rows.append(
            QJsonObject{{QStringLiteral("tim"), i * tc}, {QStringLiteral("QO"), qout[i - 1]}});
    if (!WriteTables(d, QJsonObject{{tables::Results, rows}}))
        return false;
    // The date is set only after the rows are written, and a failure to set it is not reported.
    SetLastCalc(d, kx::ToOADate(QDateTime::currentDateTime()));
    return true;
}

bool DiscardResults(const QString &path)
{
    Database d;
    if (OpenCaseDatabase(d, path, OpenMode::ReadWrite) != OpenStatus::Ok)
        return false;
    // Looks the table up again after each drop, so that each matching table goes until none is
    // found. A failed drop returns false and leaves the date as it was.
    for (QString t = TableExists(d, tables::Results); !t.isEmpty();
         t = TableExists(d, tables::Results))
        if (!d.exec(QStringLiteral("DROP TABLE %1").arg(db::QuoteIdentifier(t))))
            return false;
    // A zero date is what CaseHeader reads as no calculation.
    SetLastCalc(d, 0.0);
    return true;
}

namespace {

std::optional<QList<ResultRow>> ResultRowsOf(const QJsonObject &t, OpenStatus status)
{
    if (status != OpenStatus::Ok || !t.contains(tables::Results))
        return std::nullopt;
    QList<ResultRow> rows;
    for (const QJsonValue &v : t[tables::Results].toArray()) {
        const QJsonObject row = v.toObject();
        const QJsonValue tim = ColumnValue(row, QStringLiteral("tim"));
        const QJsonValue qo = ColumnValue(row, QStringLiteral("QO"));
        // Only QO must be a number: a missing or non-numeric tim reads as 0.
        if (!qo.isDouble())
            return std::nullopt; // an unreadable value fails the whole table
        rows.append({tim.toDouble(), qo.toDouble()});
    }
    return rows;
}

CaseHeader HeaderOf(const QJsonObject &t, OpenStatus status)
{
    CaseHeader h;
    if (status != OpenStatus::Ok)
        return h;
    const QJsonObject initial = t[tables::Initial].toObject();
    // ok says only whether the initial data has any column. Title, tc and lastCalc are read
    // regardless and fall back to "" or 0 when missing.
    h.ok = !initial.isEmpty();
    h.title = ColumnValue(initial, QStringLiteral("Titl")).toString();
    h.tc = ColumnValue(initial, QStringLiteral("Qpch")).toDouble();
    h.lastCalc = ColumnValue(t[tables::Control].toObject(), QStringLiteral("LstCal")).toDouble();
    return h;
}

} // namespace

std::optional<QList<ResultRow>> ReadResultTable(const QString &path)
{
    OpenStatus status;
    const QJsonObject t = ReadCaseFileTables(path, &status);
    return ResultRowsOf(t, status);
}

CaseHeader ReadCaseHeader(const QString &path)
{
    OpenStatus status;
    const QJsonObject t = ReadCaseFileTables(path, &status);
    return HeaderOf(t, status);
}

bool UpstreamFileRead::isCurrentFor(const QString &resolvedPath) const
{
    // An identity whose exists is false never counts as current, so a file missing at the first
    // reading is read again on each call.
    return resolvedPath == path && identity.exists && IdentityOf(resolvedPath) == identity;
}

std::shared_ptr<const UpstreamFileRead> ReadUpstreamFile(const QString &path)
{
    auto read = std::make_shared<UpstreamFileRead>();
    read->path = path;
    read->identity = IdentityOf(path); // before the reading: a change meanwhile reads it again
    OpenStatus status;
    const QJsonObject t = ReadCaseFileTables(path, &status);
    read->header = HeaderOf(t, status);
    read->results = ResultRowsOf(t, status);
    return read;
}

std::shared_ptr<const UpstreamFileRead>
CurrentUpstreamFile(const std::shared_ptr<const UpstreamFileRead> &read, const QString &path)
{
    // A null read also leads to a fresh reading. A current one is returned as the same shared
    // pointer.
    return read && read->isCurrentFor(path) ? read : ReadUpstreamFile(path);
}

} // namespace ruziv
