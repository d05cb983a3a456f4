// The texts of the case subsystem's messages ("|" = line break).
#pragma once

#include <QString>

namespace ruziv::casetext {

// The defaults of new cases cannot be saved: the template (the program folder's, or the user's
// copy in the settings folder where the program folder may not be written) cannot be written.
inline QString TemplateNotWritable(const QString &settingsFolder)
{
    return QStringLiteral("既定値を保存できません。|雛形 blank.skdd に書き込めません"
                          "（プログラムのフォルダ、または設定のフォルダ %1）。")
        .arg(settingsFolder);
}

// After the path of the file.
inline QString CannotOpen()
{
    return QStringLiteral("||を開くことができません。");
}
inline QString NotCaseData()
{
    return QStringLiteral("||はruzivデータとして読み込めません。");
}
// The cause of a failed opening or writing, as a line after the message that names the file.
inline QString TempFolderFull(const QString &folder)
{
    return QStringLiteral("|一時フォルダ（%1）の空き容量が不足しています。").arg(folder);
}
inline QString CauseDiskFull()
{
    return QStringLiteral("|ディスクの空き容量が不足しています。元のファイルはそのままです。");
}
inline QString CausePermission()
{
    return QStringLiteral("|書き込みが許可されていません。元のファイルはそのままです。");
}
inline QString CauseChanged()
{
    return QStringLiteral("|読み込んだ後に他のプログラムで変更されています。"
                          "上書きするとその変更が失われるため、書き込みません。");
}
inline QString CauseInUse(const QString &user, const QString &host, qint64 pid)
{
    return QStringLiteral(
               "|他のruzivで開かれています（ユーザー %1、コンピュータ %2、プロセス %3）。")
        .arg(user, host)
        .arg(pid);
}
inline QString CauseNotVerified()
{
    return QStringLiteral(
        "|書き込んだ内容を読み戻して確認できません。元のファイルはそのままです。");
}
inline QString CauseOther()
{
    return QStringLiteral("|元のファイルはそのままです。");
}
// The question of Save when the file changed on disk after it was read (Yes overwrites, No saves
// under another name).
inline QString ChangedOnDiskQuestion()
{
    return QStringLiteral("||は読み込んだ後に他のプログラムで変更されています。||"
                          "上書きしますか？|（［いいえ］で別の名前を付けて保存します）");
}
// After the path: opened while another program has it open.
inline QString OpenedElsewhere(const QString &user, const QString &host, qint64 pid)
{
    return QStringLiteral(
               "||は他のruzivで開かれています（ユーザー %1、コンピュータ %2、プロセス %3）。|"
               "そのプログラムが閉じるまで、上書き保存はできません。")
        .arg(user, host)
        .arg(pid);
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
