// The tables and columns of a case file: names, column types and defaults, and the declared
// SQL type that each column type is stored with.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace ruziv {

// Column types of the case file. Cell holds a grid cell as typed (text, or empty).
enum class ColumnType { Integer, Double, Boolean, Text, Memo, Date, Cell };

struct ColumnDef {
    QString name;
    ColumnType type;
    int size = 0; // characters of a Text column
    QVariant def; // default written into the first row; invalid = none
};

struct TableDef {
    QString name;
    bool singleRecord; // true: the record is the first row; false: one row per entry
    QList<ColumnDef> columns;
};

namespace tables {
inline const QString Control = QStringLiteral("制御データ");
inline const QString Initial = QStringLiteral("初期データ");
inline const QString Upstream = QStringLiteral("外部調整池データ");
inline const QString Inflow = QStringLiteral("外部流入量データ");
inline const QString Rain = QStringLiteral("降雨強度データ");
inline const QString Pond = QStringLiteral("池諸元データ");
inline const QString Shape = QStringLiteral("池形状データ");
inline const QString Graph = QStringLiteral("グラフデータ");
inline const QString Options = QStringLiteral("オプション設定");
inline const QString Results = QStringLiteral("計算結果");
} // namespace tables

// The nine tables of the current schema (without the result table), in file order.
const QList<TableDef> &CaseSchema();
// The result table: tim and QO.
const TableDef &ResultTableDef();
// The table of that name (compared without regard to letter case), or nullptr.
const TableDef *FindTableDef(const QString &name);
// The column of that name in def (letter case ignored), or nullptr.
const ColumnDef *FindColumnDef(const TableDef *def, const QString &column);

// The declared SQL type that stores a column type ("SMALLINT", "DOUBLE", "BOOLEAN",
// "VARCHAR(n)", "LONGTEXT", "DATETIME", "CELL BLOB"), and the way back (a column without a
// declared type counts as a cell).
QString DeclaredType(ColumnType type, int size = 0);
ColumnType TypeOfDeclared(const QString &declared);
// Numbers (Integer, Double, Boolean, Date), texts (Text, Memo) and cells are three kinds; a
// column changes type in an upgrade only when its kind differs.
bool SameKind(ColumnType a, ColumnType b);

// The default options that a new case starts with (the options row of the template).
QVariantMap DefaultOptionsRow();

} // namespace ruziv
