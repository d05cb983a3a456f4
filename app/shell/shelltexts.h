// The message texts of the program's shell (main window, file commands, calculation command,
// exports, grid commands), word for word; "|" is a line break.
#pragma once

#include <QString>

namespace ruziv::shelltext {

// --- start-up
inline QString AlreadyRunning()
{
    return QStringLiteral("ruziv は既に起動しています。|別ウィンドウで起動しますか。");
}

// --- commands handed over to windows that this build lacks
inline QString NotAvailable()
{
    return QStringLiteral("この機能はこの版ではまだ使えません。");
}

// --- pending edits of open input windows (before a calculation and before closing them all)
inline QString UpdatePendingEdits()
{
    return QStringLiteral("データは変更されています。 ||データを更新しますか？");
}

// --- the save question: "ﾌｧｲﾙ ‘name’" + why + "||変更を保存しますか？"
inline QString SaveQuestion(const QString &name, const QString &why)
{
    return QStringLiteral("ﾌｧｲﾙ ‘") + name + QStringLiteral("’") + why +
           QStringLiteral("||変更を保存しますか？");
}
inline QString WhyContentChanged()
{
    return QStringLiteral(" の内容が変更されています。");
}
inline QString WhyResultsChanged()
{
    return QStringLiteral(" の計算結果が変更されています。");
}
inline QString WhySchemaUpgraded()
{
    return QStringLiteral(" は内部でバージョンアップされました。");
}

// --- New and Save
inline QString TemplateMissing(const QString &folder)
{
    return QStringLiteral("BLANK.skdb が有りません。|") + folder +
           QStringLiteral(" にBLANK.skddをコピーして下さい。|今回は新規作成できません。");
}
inline QString NewFileFailed(int error)
{
    return QStringLiteral("新規ﾌｧｲﾙが作成できません。 Error (%1)").arg(error);
}
inline QString CannotSave(const QString &path)
{
    return path + QStringLiteral("||を保存できません。");
}
// Save while windows hold edits that fail their checks: the rest may be saved.
inline QString SaveWithoutRefused(const QString &captions)
{
    return QStringLiteral("「") + captions +
           QStringLiteral("」の変更は確認を通らないため保存されません。|"
                          "このウィンドウは入力内容を残したまま開いています。||"
                          "それ以外の内容を保存しますか？");
}

// --- after a calculation
inline QString PrintDataBroken()
{
    return QStringLiteral("印刷環境が壊れています。|印刷結果を破棄します。");
}

// --- exports: the window of the .docx, and after a workbook (the path first)
inline QString WordProgress()
{
    return QStringLiteral("Wordﾌｧｲﾙを作成しています...");
}
inline QString OpenWorkbookQuestion(const QString &path)
{
    return path + QStringLiteral("||を作成しました。今すぐ開きますか？");
}
inline QString NoApplicationFor(const QString &path)
{
    return path + QStringLiteral("||を開くアプリケーションが見つかりません。");
}

// --- grid commands (titles: "ruziv" + the suffix)
inline QString ClearTitleSuffix()
{
    return QStringLiteral(" (消去)");
}
inline QString PasteTitleSuffix()
{
    return QStringLiteral(" (貼り付け)");
}
inline QString ClearRefused()
{
    return QStringLiteral("指定位置の消去はできません。");
}
inline QString DeleteRefused()
{
    return QStringLiteral("指定位置の削除はできません。");
}
inline QString PasteShapeDiffers()
{
    return QStringLiteral("コピー領域と貼り付け領域が違うので、貼り付けできません。");
}
inline QString PasteBeyondGrid()
{
    return QStringLiteral("貼り付け領域が範囲を超えます。貼り付けできません。");
}
inline QString PasteRefused()
{
    return QStringLiteral("指定位置には貼り付けできません。");
}

} // namespace ruziv::shelltext
