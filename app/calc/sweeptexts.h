// The texts of a design sweep: refusals of a variable or its values, and the captions of the
// sweep's columns; "|" is a line break.
#pragma once

#include <QString>

namespace ruziv::sweeptext {

inline QString BadSet(const QString &text)
{
    return QStringLiteral(
               "--set の形式が正しくありません: %1|(表.列=値,値,… または 表.列=開始:終了:刻み)")
        .arg(text);
}
inline QString NoColumn(const QString &table, const QString &column)
{
    return QStringLiteral("表「%1」に列「%2」はありません。").arg(table, column);
}
inline QString NotVariable(const QString &name)
{
    return QStringLiteral("「%1」は比較計算の変数ではありません。変えられるのは事例の水理・設計の"
                          "入力値（オリフィス、余水吐、ポンプ、排出管、貯留管、集水域、降雨強度式"
                          "の定数、貯水面積の倍率）です。")
        .arg(name);
}
inline QString BadValues(const QString &text)
{
    return QStringLiteral("値の指定が正しくありません: %1|(値,値,… または 開始:終了:刻み)")
        .arg(text);
}
inline QString NotANumber(const QString &value)
{
    return QStringLiteral("数値ではありません: %1").arg(value);
}
inline QString NoValues()
{
    return QStringLiteral("値が指定されていません。");
}
inline QString TooMany(qint64 count, qint64 limit)
{
    return QStringLiteral("組み合わせが %1 通りあります。%2 通りまでにして下さい。")
        .arg(count)
        .arg(limit);
}
inline QString SameVariableTwice(const QString &name)
{
    return QStringLiteral("「%1」が二度指定されています。").arg(name);
}

// --- the verdict of a variant
inline QString Passes()
{
    return QStringLiteral("○");
}
inline QString Fails()
{
    return QStringLiteral("×");
}

} // namespace ruziv::sweeptext
