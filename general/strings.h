// String functions of the general library: fields of separated text, splitting, replacing,
// hexadecimal dumps, and Basic's Val reading of a number.
#pragma once

#include <QString>
#include <QStringList>

namespace kx {

// Field |Position| of Source (1-based) between separators; Position < 0 returns everything from
// that field on (cut at 9998 characters); 0 or a missing field returns "".
// Extract("a;b;c", 2) = "b", Extract("a;b;c", -2) = "b;c".
QString Extract(const QString &Source, long Position,
                const QString &Separater = QStringLiteral(";"));

// Splits Source into at most 999 fields; adjacent separators give empty fields, a trailing
// separator no empty last field. An empty Source gives an empty list (the "empty string" of the
// original interface). Element 0 here is field 1.
QStringList ExpandArray(const QString &Source, const QString &Separater = QStringLiteral(";"));

// Replaces every occurrence of sbj, left to right, without rescanning replacements.
// An empty sbj leaves src unchanged.
QString StrChange(const QString &src, const QString &sbj, const QString &rep);

// Shift-JIS code of each character in upper-case hex, pieces padded to an even number of digits
// and joined with one blank when sp is true: HexOf("A") = "41", HexOf("あ") = "82A0".
QString HexOf(const QString &ss, bool sp = true);
// Bytes of the UTF-16LE storage in hex: HexOfB("A") = "41 00".
QString HexOfB(const QString &ss, bool sp = true);

// Basic's Val: blanks, tabs and line feeds are skipped anywhere; an optional sign, digits, one
// decimal point and an exponent (E or D) are read up to the first other character; "&H" and "&O"
// read hexadecimal and octal integers. Nothing readable gives 0.
double Val(const QString &text);

} // namespace kx
