// Small helpers of the general library: range clamp, table search, millimetre/twip conversion,
// value comparison.
#pragma once

#include <QList>
#include <QVariant>

namespace kx {

// Value when it lies within [LowerLimit, UpperLimit] (limits excluded when Equal is false; a null
// Value counts as outside unless NullOk); otherwise ReplaceValue, or, with an empty ReplaceValue,
// empty when Equal is true and UpperLimit when not. With Numeric the result is read as Val reads
// its text. BetWeen(7, 1, 3, 1) = 1.
QVariant BetWeen(const QVariant &Value, const QVariant &LowerLimit, const QVariant &UpperLimit,
                 const QVariant &ReplaceValue = QString(QChar(0)), bool Equal = true,
                 bool NullOk = false, bool Numeric = false);

// Index of the first element equal to Sel, or Default.
int Search(const QVariant &Sel, const QVariantList &Tbl, int Default = -1);

// 1440 twips per inch.
float MmToTwip(double dd);
float TwipToMm(double dd);

// Texts compare without regard to letter case, other values numerically: −1, 0 or 1.
int VarComp(const QVariant &d1, const QVariant &d2);

} // namespace kx
