// Texts of the CSV and spreadsheet exports: the status line, the error messages with their
// title, and the descriptions of the file errors that can stop an export.
#pragma once

#include "general/message.h"

#include <QString>

namespace ruziv::exporttext {

inline QString Title()
{
    return QStringLiteral("ruziv");
}
// Status line while an export runs (the front end shows it beside the gauge).
inline QString Exporting()
{
    return QStringLiteral("ｴｸｽﾎﾟｰﾄ中... ");
}
// Status of the spreadsheet while each chart is built.
inline QString BuildingFlowChart()
{
    return QStringLiteral("流入出グラフ作成中...");
}
inline QString BuildingLevelChart()
{
    return QStringLiteral("貯水位作成中...");
}
inline QString BuildingStorageChart()
{
    return QStringLiteral("貯留量作成中...");
}

inline QString ErrorLead()
{
    return QStringLiteral("エクスポート中にエラーが発生しました。|");
}
// CSV: number, " : ", text.
inline QString CsvError(int number, const QString &text)
{
    return ErrorLead() + QString::number(number) + QStringLiteral(" : ") + text;
}
// Spreadsheet: text, " : ", number.
inline QString XlsxError(int number, const QString &text)
{
    return ErrorLead() + text + QStringLiteral(" : ") + QString::number(number);
}
constexpr int ErrorStyle = kx::MB_OKCANCEL | kx::MB_ICONHAND;

// The file errors an export can meet, numbered and worded as the program's run-time errors.
inline QString OutOfMemory()
{
    return QStringLiteral("メモリが不足しています。");
} // 7
inline QString DiskFull()
{
    return QStringLiteral("ディスクの空き容量が不足しています。");
} // 61
inline QString PermissionDenied()
{
    return QStringLiteral("書き込みできません。");
} // 70
inline QString DeviceIoError()
{
    return QStringLiteral("デバイス I/O エラーです。");
} // 57
inline QString PathFileAccess()
{
    return QStringLiteral("パス名が無効です。");
} // 75
inline QString PathNotFound()
{
    return QStringLiteral("パスが見つかりません。");
} // 76

// PDF and word-processor documents of the report.
inline QString PdfTitle()
{
    return QStringLiteral("PDF出力");
}
inline QString CannotWritePdf()
{
    return QStringLiteral(" に出力できません。");
} // after the path
inline QString WordFailed()
{
    return QStringLiteral("Wordへのエクスポートに失敗しました。");
}

// The SWMM input file needs the inflow of a finished calculation.
inline QString SwmmNotCalculated()
{
    return QStringLiteral("計算が終了していないため、SWMM入力ファイルを作成できません。|"
                          "計算を実行してから書き出して下さい。");
}
constexpr int NotCalculatedStyle = kx::MB_OK | kx::MB_ICONEXCLAMATION;

} // namespace ruziv::exporttext
