// Reading a case file of the earlier Windows version (a Jet 4 database) with libmdb: every user
// table with its columns, their Jet types and its rows, as JSON. Kept in its own small program so
// that a damaged file can never bring down the program that asked for it.
#pragma once

#include <QJsonObject>
#include <QString>

namespace ruziv::jet {

enum class DumpStatus { Ok, NotJet, Unreadable };

// {"columns": {table: [{"name": …, "type": "Integer"|"Double"|"Boolean"|"Text"|"Memo"|"Date"}]},
//  "tables": {table: [row objects]}}. Numbers and dates come from their stored 8-byte values, so
// no digit is lost; empty text and NULL both come out as null.
QJsonObject DumpJetFile(const QString &path, DumpStatus &status);

} // namespace ruziv::jet
