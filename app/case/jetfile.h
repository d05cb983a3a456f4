// Case files of the earlier Windows version: Jet 4 databases with the same tables. They are read
// (never written) through the small program ruziv-jetread, and an opened one becomes a case file of
// ours, so that every reading rule and the schema upgrade apply to it unchanged.
#pragma once

#include "app/case/sqlitedb.h"

#include <QJsonObject>
#include <QString>

namespace ruziv {

// True when the file starts with the header of a Jet database.
bool IsJetFile(const QString &path);

struct JetTables {
    db::OpenStatus status = db::OpenStatus::CannotOpen;
    QJsonObject columns; // table → [{"name", "type"}] as the file declares them
    QJsonObject tables;  // the JSON form: single-record tables as objects, list tables as arrays
};
// Reads every case table of a Jet file. A Jet file that is damaged or holds no case is
// NotADatabase; one that cannot be read at all (missing, or the reader cannot run) CannotOpen.
JetTables ReadJetTables(const QString &path);

// True when the tables read from a Jet file (columns as declared, rows) show damage: a column name
// that the case tables of the format do not have, a null where a list table's row or a single
// record needs a value, a number too small to be normal (8e-323) or beyond any quantity (above
// 1e15), text with control characters.
bool JetTablesDamaged(const QJsonObject &columns, const QJsonObject &tables);

// Writes the case tables of a Jet file, with their columns as the file declares them, into a new
// case file of ours at `target` (replaced when present).
db::OpenStatus ConvertJetToCaseFile(const QString &jetPath, const QString &target);

} // namespace ruziv
