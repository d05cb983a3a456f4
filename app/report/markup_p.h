// Shared pieces of the mark-up interpreter and its measurement.
#pragma once

#include "page.h"

#include <QString>

namespace ruziv::report {

constexpr int MaxConstructDepth = 8; // fractions, stacks and integrals nested deeper are dropped
constexpr int MaxIndent = 1000;      // spaces put in front of a line at most

// First and last user-defined characters (Shift-JIS 0xF060–0xF0BF in the private use area).
constexpr char16_t FirstUserChar = 0xE020;
constexpr char16_t LastUserChar = 0xE07F;
inline bool IsUserCharacter(QChar c)
{
    return c.unicode() >= FirstUserChar && c.unicode() <= LastUserChar;
}

// A font size given in mark-up, kept within what a font can be drawn at.
double UsableSize(double points, double fallback);

// The next n characters as a number (fewer at the end of the text), advancing i.
double TakeNumber(const QString &t, qsizetype &i, int n);

// The text of a construct up to its closer ("%/", "%|", "%T"), or the rest of the line when the
// closer is missing; i ends after the closer.
QString TakeConstruct(const QString &t, qsizetype &i, QChar closer);

// The printed width of mark-up text in twips, starting in style (which it changes as the codes do).
double MeasureRuns(const QString &text, TextStyle &style, int depth);

} // namespace ruziv::report
