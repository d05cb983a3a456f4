// The texts of ruziv-cli: usage, argument errors, file errors and the lines it prints
// ("|" = line break, as in the core's messages).
#pragma once

#include <QString>

namespace ruziv::clitext {

// --- usage and arguments
inline QString UsageHeading()
{
    return QStringLiteral("使い方: ruziv-cli COMMAND [ARGS]");
}
inline QString UsagePrefix()
{
    return QStringLiteral("使い方: ");
}
inline QString UnknownCommand(const QString &name)
{
    return QStringLiteral("不明なコマンドです: ") + name;
}
inline QString UnknownOption(const QString &option)
{
    return QStringLiteral("不明なオプションです: ") + option;
}
inline QString OptionNeedsValue(const QString &option, const QString &value)
{
    return QStringLiteral("%1 の後に %2 を指定して下さい。").arg(option, value);
}
inline QString OptionTwice(const QString &option)
{
    return QStringLiteral("%1 は一度だけ指定して下さい。").arg(option);
}
inline QString NoCase()
{
    return QStringLiteral("ケースファイルを指定して下さい。");
}
inline QString TooManyOperands(const QString &operands)
{
    return QStringLiteral("%1 の数が多すぎます。").arg(operands);
}
inline QString TooFewOperands(const QString &operands)
{
    return QStringLiteral("%1 を指定して下さい。").arg(operands);
}
inline QString BadSwmmId(const QString &id)
{
    return QStringLiteral("--swmm-id の名前が使えません: %1|英字で始まり、半角英数字と _ だけの "
                          "24 文字までの名前にして下さい。")
        .arg(id);
}
inline QString OptionRequired(const QString &option)
{
    return QStringLiteral("%1 を指定して下さい。").arg(option);
}
inline QString OneOfRequired(const QString &options)
{
    return QStringLiteral("%1 のどれかを指定して下さい。").arg(options);
}
inline QString OnlyWithOneCase(const QString &option)
{
    return QStringLiteral("%1 はケースファイルが一つの時だけ指定できます。").arg(option);
}
inline QString SameCaseName(const QString &name)
{
    return QStringLiteral("同じ名前のケース「%1」が二つあります。--json-dir に書き分けられません。")
        .arg(name);
}
inline QString CannotLoadModule(const QString &detail)
{
    return QStringLiteral("計算書・エクスポートのモジュールを読み込めません。|") + detail;
}

// --- files
// After the path of the file.
inline QString CannotWrite()
{
    return QStringLiteral("||に書き込めません。");
}
// After the cause of a write refused by another program's lock.
inline QString BreakLockHint()
{
    return QStringLiteral("|そのプログラムで開いていないことを確かめた上で --break-lock "
                          "を付けて実行すると、ロックを解除して書き込みます。");
}
inline QString NoFolder()
{
    return QStringLiteral("||はフォルダではありません。");
}
// --json-dir: the folder is made only inside a folder that exists.
inline QString NoParentFolder(const QString &parent)
{
    return QStringLiteral("||を作れません。フォルダ %1 がありません。").arg(parent);
}
inline QString CannotMakeFolder()
{
    return QStringLiteral("||を作れません。");
}

inline QString CannotOpenFile(const QString &path)
{
    return QStringLiteral("ファイルを開けません: ") + path;
}

// --- markup
inline QString UnknownDirective(const QString &path, int line, const QString &name)
{
    return QStringLiteral("%1:%2: 不明な指示です: %3").arg(path).arg(line).arg(name);
}

inline QString DirectiveOutOfRange(const QString &path, int line, const QString &name,
                                   const QString &value)
{
    return QStringLiteral("%1:%2: %3 の値が範囲外です（%4）。この指示は描きません。")
        .arg(path)
        .arg(line)
        .arg(name, value);
}

// --- calc
inline QString ReportNeedsFinishedCalculation()
{
    return QStringLiteral("計算が終了しなかったため、計算書を作成できません。");
}
inline QString BatchRefused()
{
    return QStringLiteral("チェックで中止");
}
inline QString BatchNotFinished()
{
    return QStringLiteral("計算未終了");
}
inline QString BatchFinished()
{
    return QStringLiteral("計算終了");
}
// A file named again (by the same path or a link): calculated once, under its first name.
inline QString BatchSameFile(const QString &first)
{
    return QStringLiteral("%1 と同じファイルです（計算は一度だけ）").arg(first);
}
inline QString BatchFileError()
{
    return QStringLiteral("読み書きエラー");
}
// A failure of the checks: field, row, column, then the message on the next lines.
inline QString CheckFailure(int field, int row, int column)
{
    return QStringLiteral("項目 %1  行 %2  列 %3").arg(field).arg(row).arg(column);
}

// --- sweep
inline QString SweepBadJobs(const QString &value)
{
    return QStringLiteral("--jobs は1以上の整数で指定して下さい: %1").arg(value);
}
inline QString SweepProgress(qint64 done, qint64 total)
{
    return QStringLiteral("%1 / %2").arg(done).arg(total);
}

} // namespace ruziv::clitext
