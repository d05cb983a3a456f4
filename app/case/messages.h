// The texts of the case subsystem's messages ("|" = line break).
#pragma once

#include <QString>
#include <QStringList>

namespace ruziv::casetext {

// The defaults of new cases cannot be saved: there is no template to write them into (missing,
// hidden or not a file).
inline QString TemplateBroken()
{
    return QStringLiteral("環境が壊れています。実行できません。");
}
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
    return QStringLiteral("|ディスクの空き容量が不足しています。");
}
inline QString CausePermission()
{
    return QStringLiteral("|書き込みが許可されていません。");
}
inline QString CauseReadOnly()
{
    return QStringLiteral("|読み取り専用のファイルです。");
}
inline QString CauseReadOnlyDisk()
{
    return QStringLiteral("|読み取り専用のディスクです。");
}
inline QString CauseNoFolder()
{
    return QStringLiteral("|書き込み先のフォルダがありません。");
}
inline QString CauseIsFolder()
{
    return QStringLiteral("|同じ名前のフォルダがあります。");
}
inline QString CauseNotAFile()
{
    return QStringLiteral(
        "|通常のファイルではありません（ブロックデバイスやソケットには書き込みません）。");
}
inline QString CauseIoError()
{
    return QStringLiteral("|入出力エラーが発生しました（デバイス I/O エラー）。");
}
inline QString CauseChanged()
{
    return QStringLiteral("|読み込んだ後に他のプログラムで変更されています。"
                          "上書きするとその変更が失われるため、書き込みません。");
}
// After the cause of a failed write when the target file is there: nothing of it was changed.
inline QString OriginalKept()
{
    return QStringLiteral("元のファイルはそのままです。");
}
// Who holds a case's lock, and the line naming its lock file.
inline QString LockHolder(const QString &user, const QString &host, qint64 pid)
{
    return QStringLiteral("（ユーザー %1、コンピュータ %2、プロセス %3）").arg(user, host).arg(pid);
}
inline QString LockFileLine(const QString &lockFile)
{
    return QStringLiteral("|ロックファイル: ") + lockFile;
}
inline QString CauseInUse(const QString &user, const QString &host, qint64 pid,
                          const QString &lockFile)
{
    return QStringLiteral("|他のruzivで開かれています") + LockHolder(user, host, pid) +
           QStringLiteral("。") + LockFileLine(lockFile);
}
// A lock whose holder cannot be confirmed (another computer, or a process that cannot be asked).
inline QString CauseUnconfirmedLock(const QString &user, const QString &host, qint64 pid,
                                    const QString &lockFile)
{
    return QStringLiteral("|他のruzivで開かれている可能性があります") +
           LockHolder(user, host, pid) +
           QStringLiteral("が、そのプログラムが動いているか確かめられません。") +
           LockFileLine(lockFile);
}
// After the path: the question when opening a case whose lock cannot be confirmed (Yes breaks
// the lock).
inline QString OpenAnywayQuestion(const QString &user, const QString &host, qint64 pid,
                                  const QString &lockFile)
{
    return QStringLiteral("||は他のruzivで開かれている可能性があります") +
           LockHolder(user, host, pid) +
           QStringLiteral("が、そのプログラムが動いているか確かめられません。") +
           LockFileLine(lockFile) +
           QStringLiteral("||そのプログラムで開いていないことを確かめた上で、ロックを解除して"
                          "開きますか？|（［いいえ］では開きますが、上書き保存はできません）");
}
inline QString CauseNotVerified()
{
    return QStringLiteral("|書き込んだ内容を読み戻して確認できません。");
}
// Any other failure: the system's error number and description.
inline QString CauseOther(int error, const QString &systemText)
{
    return QStringLiteral("|システムのエラーです（%1: %2）。").arg(error).arg(systemText);
}
// The question of Save when the file changed on disk after it was read (Yes overwrites, No saves
// under another name).
inline QString ChangedOnDiskQuestion()
{
    return QStringLiteral("||は読み込んだ後に他のプログラムで変更されています。||"
                          "上書きしますか？|（［いいえ］で別の名前を付けて保存します）");
}
// After the path: opened while another program has it open.
inline QString OpenedElsewhere(const QString &user, const QString &host, qint64 pid,
                               const QString &lockFile)
{
    return QStringLiteral("||は他のruzivで開かれています") + LockHolder(user, host, pid) +
           QStringLiteral("。|そのプログラムが閉じるまで、上書き保存はできません。") +
           LockFileLine(lockFile);
}

// Details of a JSON case that cannot be read (after NotCaseData and a line break).
inline QString ControlCharacter(int line, int column, int code)
{
    return QStringLiteral("%1 行 %2 列に制御文字（U+%3）があります。JSON の文字列には \\u%3 "
                          "の形で書いて下さい。")
        .arg(line)
        .arg(column)
        .arg(code, 4, 16, QLatin1Char('0'));
}
inline QString NotUtf8(int line, int column)
{
    return QStringLiteral("%1 行 %2 列の文字が UTF-8 ではありません。UTF-8 で保存して下さい。")
        .arg(line)
        .arg(column);
}
inline QString JsonSyntax(const QString &what, int line, int column)
{
    return QStringLiteral("%1 行 %2 列: %3").arg(line).arg(column).arg(what);
}
inline QString DuplicateKey(const QString &key, int line, int column)
{
    return QStringLiteral("%1 行 %2 列: 「%3」が二度あります（大文字と小文字は区別しません）。"
                          "一つにして下さい。")
        .arg(line)
        .arg(column)
        .arg(key);
}
inline QString NullValue(const QString &where, int line, int column)
{
    return QStringLiteral("%1 行 %2 列: %3が null です。値を書くか、省いて下さい"
                          "（省くと既定値になります）。")
        .arg(line)
        .arg(column)
        .arg(where);
}
inline QString CaseTooLarge(qint64 bytes, qint64 limit)
{
    return QStringLiteral("ファイルの大きさ（%1 KB）がケースデータの上限（%2 KB）を越えています。")
        .arg((bytes + 1023) / 1024)
        .arg(limit / 1024);
}
// After the path: the keys a case does not have, each as UnknownTable or UnknownColumn.
inline QString UnknownKeys(const QStringList &keys)
{
    return QStringLiteral("||警告: 次の項目はケースの表・列にないため読み込みません。|") +
           keys.join(QStringLiteral("、"));
}
inline QString UnknownTable(const QString &table)
{
    return QStringLiteral("表「%1」").arg(table);
}
inline QString UnknownColumn(const QString &table, const QString &column)
{
    return QStringLiteral("表「%1」の列「%2」").arg(table, column);
}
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
