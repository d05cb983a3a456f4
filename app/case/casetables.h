// A case from its tables and back: the tables as one object keyed by table name (a single-record
// table an object of column → value, a list table an array of row objects), as the case file and
// the JSON form both hold them. Reading is forgiving about letter case and unknown keys and strict
// about types: damaged input gives a message, never a half-read case.
#pragma once

#include "casedata.h"

#include <QJsonObject>
#include <QString>

namespace ruziv {

enum class CaseFileError {
    None,
    CannotOpen,   // the file cannot be read
    NotCaseData,  // not JSON, or not an object of tables, or too large
    MissingTable, // a table that every case needs is absent
    WrongType,    // a column or row of the wrong type
    TooManyRows,  // more rows than the case can hold
};

struct CaseReadResult {
    CaseFileError error = CaseFileError::None;
    QString message; // "|" = line break; empty when error is None
    bool ok() const { return error == CaseFileError::None; }
};

// Reads the tables into c (replaced as a whole only on success) with the reading rules of a case
// file; `path` names the source in messages.
CaseReadResult ReadCaseTables(const QJsonObject &tables, const QString &path, CaseData &c);
// The tables of a case: every column, upstream result rows included when present; a number as the
// JSON text form reads it back (null when not finite, zero without sign).
QJsonObject CaseTables(const CaseData &c);

} // namespace ruziv
