// The messages of composing the calculation report: graph scales not set and the unexpected
// error, with their title and icon.
#pragma once

#include <QString>

namespace ruziv::report {

inline const QString ReportTitle = QStringLiteral("ruziv");
inline const QString ScalesNotSetText =
    QStringLiteral("グラフ設定が行われていません。|確認して下さい。");
// followed by the error number, " : " and the error text
inline const QString UnexpectedErrorText =
    QStringLiteral("印刷データ作成中に予期せぬエラーが発生しました。|"
                   "データを確認して見て下さい。| |Error ");

} // namespace ruziv::report
