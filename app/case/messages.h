// The texts of the case subsystem's messages ("|" = line break).
#pragma once

#include <QString>

namespace ruziv::casetext {

// After the path of the file.
inline QString CannotOpen()
{
    return QStringLiteral("||を開くことができません。");
}
inline QString NotCaseData()
{
    return QStringLiteral("||はruzivデータとして読み込めません。");
}
// Details of a JSON case that cannot be read (after NotCaseData and a line break).
inline QString MissingTable(const QString &table)
{
    return QStringLiteral("表「%1」がありません。").arg(table);
}
inline QString NotATable(const QString &table)
{
    return QStringLiteral("表「%1」の形式が正しくありません。").arg(table);
}
inline QString WrongType(const QString &table, const QString &column, const QString &expected)
{
    return QStringLiteral("表「%1」の列「%2」は%3でなければなりません。")
        .arg(table, column, expected);
}
inline QString TooManyRows(const QString &table, int limit)
{
    return QStringLiteral("表「%1」の行数が%2を越えています。").arg(table).arg(limit);
}
inline QString ExpectNumber()
{
    return QStringLiteral("数値");
}
inline QString ExpectInteger()
{
    return QStringLiteral("整数");
}
inline QString ExpectText()
{
    return QStringLiteral("文字列");
}
inline QString ExpectBoolean()
{
    return QStringLiteral("-1 か 0");
}
inline QString ExpectCell()
{
    return QStringLiteral("数値、文字列または null");
}
inline QString ExpectResultRows()
{
    return QStringLiteral("[tim, QO] の行の配列");
}

} // namespace ruziv::casetext
