// The JSON form of a case: one object keyed by table name, a single-record table as an object of
// column → value, a list table as an array of row objects. Reading is forgiving about letter case
// and unknown keys and strict about types: damaged input gives a message, never a half-read case.
#pragma once

#include "casedata.h"
#include "casetables.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace ruziv {

// The largest JSON case read (a sound case is far below it); a larger file is refused before it
// is read.
inline constexpr qint64 LargestCaseJson = 8 << 20; // bytes

// Reads the JSON text of a case into c (replaced as a whole only on success). `path` names the
// source in messages. Raw control characters are refused with their line and column.
CaseReadResult ReadCaseJson(const QByteArray &json, const QString &path, CaseData &c);
// Reads a JSON case file (refused when larger than LargestCaseJson); tables and columns that a
// case does not have are named in *warning (empty when there are none).
CaseReadResult LoadCaseJson(const QString &path, CaseData &c, QString *warning = nullptr);
// The JSON form of a case (every column written, upstream result rows included when present).
QByteArray WriteCaseJson(const CaseData &c);

// The tables without the null columns a case file may hold where a grid cell is not (a column the
// file has without a value): left out, such a column takes its reading default, as in the file,
// and the JSON form stays readable (null there is refused).
QJsonObject WithoutNullColumns(const QJsonObject &tables);

class JsonWriter;
// Writes graph settings as one object of column → value (booleans as -1 / 0).
void WriteGraphSettingsJson(JsonWriter &w, const GraphSettings &g);

} // namespace ruziv
