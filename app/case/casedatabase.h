// Opening a case file and moving its tables in and out: the tables are read into, and written
// from, the JSON form of a case (one object keyed by table name; a single-record table is an
// object of column → value, a list table an array of row objects). The schema upgrade of older
// files lives here too.
#pragma once

#include "app/case/caseschema.h"
#include "app/case/sqlitedb.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace ruziv {

// The case-file password: the setting when one is stored, else the password that every case
// file has always carried.
QString CasePassword();

// Opens a case file with the case-file password.
db::OpenStatus OpenCaseDatabase(db::Database &db, const QString &path, db::OpenMode mode);
// Creates a new case file with every table of the current schema, one row in each single-record
// table holding the column defaults, and the default options. An existing file is replaced.
bool CreateCaseFile(const QString &path);

// The value of a column of a row in the JSON form, the column name matched without regard to
// letter case; undefined when the row has no such column.
QJsonValue ColumnValue(const QJsonObject &row, const QString &column);
// The table of that name in the JSON form (letter case ignored); undefined when missing.
QJsonValue TableValue(const QJsonObject &tables, const QString &table);

// The name of the table as the file spells it (letter case ignored), or "" when missing.
QString TableExists(db::Database &db, const QString &name);

struct ColumnInfo {
    QString name; // as the file spells it
    ColumnType type;
};
QList<ColumnInfo> TableColumns(db::Database &db, const QString &table);

// Brings the column to the given type: nothing when it exists with that type; a column of another
// type is replaced, keeping the value of its first row; a missing column is created and gets the
// default in the first row (a row is added when the table is empty). True when the file changed.
bool AddOrConvertColumn(db::Database &db, const QString &table, const QString &column,
                        ColumnType type, int size = 0, const QVariant &def = {});
// Deletes the column when it exists (letter case ignored). True when deleted.
bool DropColumn(db::Database &db, const QString &table, const QString &column);
// Creates the table of the definition (no rows). True when created.
bool CreateTable(db::Database &db, const TableDef &def);
// Brings a file of an earlier version to the current schema; true when anything changed.
bool UpgradeSchema(db::Database &db);

// Every case table of the file (and the result table when present) in the JSON form. A single-
// record table without rows is left out. Values keep the column's type: numbers for Integer,
// Double, Boolean (−1/0) and Date (automation date) columns, text for Text and Memo, a cell's
// text as stored, null for NULL or for a value that does not fit its numeric column. Nothing when
// any read fails: a table is never taken as shorter than the file holds it.
std::optional<QJsonObject> ReadTables(db::Database &db);
// The largest case file read or copied. A sound case is some tens of KB, one of the earlier version
// some hundreds; a larger file (a case with a huge tail of anything) is refused by its size before
// any of it is read.
inline constexpr qint64 LargestCaseFile = qint64(32) << 20; // bytes
// True when the file at path is larger than LargestCaseFile (its size in *size).
bool CaseFileTooLarge(const QString &path, qint64 *size = nullptr);

// The tables of a case file of either format, read shared and read-only: a file of ours, or a Jet
// file of the earlier Windows version (read in place, never written). status tells why nothing
// came back (NotADatabase for a file above LargestCaseFile). A column of today's schema with a
// default that an older file lacks comes back with that default.
QJsonObject ReadCaseFileTables(const QString &path, db::OpenStatus *status = nullptr);

// Writes the tables present in `tables` (matched without regard to letter case): a single-record
// table edits its first row or adds one; a list table is emptied and refilled in order. Missing
// tables are created; keys without a column are ignored. One transaction: all or nothing.
bool WriteTables(db::Database &db, const QJsonObject &tables);

} // namespace ruziv
