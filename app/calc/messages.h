// The texts that the calculation shows ("|" = line break), with their titles and icons.
#pragma once

#include "calcfault.h"

#include "general/message.h"

#include <QString>

namespace ruziv::calctext {

inline QString Title()
{
    return QStringLiteral("ruziv");
}
// Title of the upstream-results warning, which goes through the general library's message box.
inline QString UpstreamTitle()
{
    return QStringLiteral("Raridirav");
}
inline QString Calculating()
{
    return QStringLiteral("計算中...");
}

inline QString CapacityShortage()
{
    return QStringLiteral("調整池容量が不足しています。計算出来ません。");
}
inline QString NoConvergence()
{
    return QStringLiteral("計算が収束しません。設定を変更して下さい。");
}
inline QString NegativeDenominator()
{
    return QStringLiteral("降雨強度計算で、分母がマイナスになります。|計算を中止します。");
}
inline QString UpstreamUnreadable()
{
    return QStringLiteral(
        "外部調整池の計算結果読み取りに失敗しました。|外部調整池データを確認して下さい。");
}

// A run-time error inside the routing.
inline QString RoutingFault(int code)
{
    if (code == FaultOutOfMemory)
        return QStringLiteral(" ERROR : Out of memory|メモリー不足です。");
    const QString text =
        code == FaultIllegalFunctionCall || code == FaultOverflow || code == FaultDivisionByZero
            ? FaultDescription(code)
            : QString::number(code);
    return QStringLiteral(" ERROR : ") + text + QStringLiteral("|データを確認して下さい。");
}

// A run-time error elsewhere in the calculation.
inline QString UnexpectedFault(int code)
{
    return QStringLiteral("計算中に予期せぬエラーが発生しました。") +
           QStringLiteral("|データを確認して見て下さい。| |Error ") + QString::number(code) +
           QStringLiteral(" : ") + FaultDescription(code);
}

constexpr int CriticalStyle = kx::MB_OK | kx::MB_ICONHAND;
constexpr int UnexpectedStyle = kx::MB_OKCANCEL | kx::MB_ICONHAND;
constexpr int WarningStyle = kx::MB_OK | kx::MB_ICONEXCLAMATION;

} // namespace ruziv::calctext
