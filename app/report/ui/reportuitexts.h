// The message texts of the report's windows (printer set-up, print dialog, page setup), word for
// word; "|" is a line break.
#pragma once

#include <QString>

namespace ruziv::reportuitext {

// The program's name as the title of the print messages.
inline QString Title()
{
    return QStringLiteral("ruziv");
}

// --- printer set-up: the window's title, also that of its question
inline QString PrinterSetupTitle()
{
    return QStringLiteral("ﾌﾟﾘﾝﾀの設定");
}
// A paper the system does not know, or anything but A4 portrait (Yes keeps it, No chooses again).
inline QString UnknownPaperQuestion()
{
    return QStringLiteral("選択された用紙サイズはシステムは認識できません。| |"
                          "このままの設定でよろしいですか。");
}
inline QString NotA4PortraitQuestion()
{
    return QStringLiteral("Ａ４サイズ、縦方向 以外の用紙設定では正常に印刷されません。"
                          "| |このままの設定でよろしいですか。");
}

// --- print dialog (title "印刷")
inline QString PrintTitle()
{
    return QStringLiteral("印刷");
}
// The note after 設定 when another printer or another paper was chosen than the report was
// composed for; "" when neither.
inline QString PrinterChangedNote(bool otherPrinter, bool otherPaper)
{
    QString note;
    if (otherPrinter)
        note =
            QStringLiteral("計算時のプリンタ設定と異なるため正常に印刷されない可能性が有ります。|");
    if (otherPaper) {
        if (!note.isEmpty())
            note += QStringLiteral(" |");
        note += QStringLiteral("用紙設定の変更は次回の計算から有効になります。");
    }
    if (note.isEmpty())
        return note;
    return note + QStringLiteral("||今回の設定を有効にしたい場合は、再度計算を行って下さい。|");
}
// Printing failed (the print dialog and the preview's page print).
inline QString PrintFailed()
{
    return QStringLiteral("印刷に失敗しました。|プリンタの接続を確認してください。");
}

// --- page setup
// The balloon of a value out of its range when the field has no range message of its own.
inline QString OutOfRange(double min, double max)
{
    return QStringLiteral("%1 ～ %2 の範囲で入力して下さい。").arg(min).arg(max);
}
// The title of the page setup's messages (the template cannot take the defaults).
inline QString PageSetupMessageTitle()
{
    return QStringLiteral("Raridirav");
}

} // namespace ruziv::reportuitext
