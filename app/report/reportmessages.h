// The texts the page engine shows: header/footer font errors and the page-size question.
#pragma once

#include <QString>

namespace ruziv::report {

inline const QString FontErrorTitle = QStringLiteral("ﾌｫﾝﾄｴﾗｰ");
inline const QString FontErrorText =
    QStringLiteral("で指定されているフォントは|現在環境で使用できません。|"
                   "メニュー［ﾂｰﾙ]-［ｵﾌﾟｼｮﾝ］で設定して下さい。");
// The item names put in front of FontErrorText: page number, case title, user text.
inline const QString DecorationNames[3] = {QStringLiteral("ページ番号"),
                                           QStringLiteral("件名ﾍｯﾀﾞｰ/ﾌｯﾀｰ"),
                                           QStringLiteral("ﾕｰｻﾞｰ設定ﾍｯﾀﾞｰ/ﾌｯﾀｰ")};
inline const QString PageSizeQuestion =
    QStringLiteral("現在のプリンタの設定では、正常に印刷されないかもしれません。| |"
                   "このまま印刷を続けますか。");
inline const QString ProgramTitle = QStringLiteral("ruziv");
// A table larger than a report can hold (rows, columns, the limits).
inline QString TableTooLarge(int rows, int cols, int maxRows, int maxCols)
{
    return QStringLiteral("表が大きすぎます（%1 行 × %2 列）。|"
                          "表は %3 行 × %4 列までです。この表は印刷されません。")
        .arg(rows)
        .arg(cols)
        .arg(maxRows)
        .arg(maxCols);
}

} // namespace ruziv::report
