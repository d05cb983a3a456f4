// Small helpers of the general library.
#include "etcetera.h"

#include "strings.h"

namespace kx {

namespace {

// Only a variant that holds a QString counts as text here. A number stored in any other type, or a
// byte array, takes the numeric path in Compare.
bool IsText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString;
}

// −1, 0, 1 under the variant comparison: numbers numerically, texts by character code.
int Compare(const QVariant &a, const QVariant &b)
{
    if (IsText(a) && IsText(b)) {
        const int c = QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    // When only one side is text, that side is read through Val, and both sides are then compared
    // as doubles.
    const double x = IsText(a) ? Val(a.toString()) : a.toDouble();
    const double y = IsText(b) ? Val(b.toString()) : b.toDouble();
    return x < y ? -1 : x > y ? 1 : 0;
}

} // namespace

QVariant BetWeen(const QVariant &Value, const QVariant &LowerLimit, const QVariant &UpperLimit,
                 const QVariant &ReplaceValue, bool Equal, bool NullOk, bool Numeric)
{
    bool outside = false;
    // An invalid or null Value skips the limit checks. With NullOk it passes through unchanged;
    // otherwise it is replaced.
    if (!Value.isValid() || Value.isNull()) {
        outside = !NullOk;
    } else {
        const int lo = Compare(Value, LowerLimit);
        const int hi = Compare(Value, UpperLimit);
        outside = lo < 0 || hi > 0 || (!Equal && (lo == 0 || hi == 0));
    }
    QVariant result = Value;
    if (outside) {
        // Only a zero-length text counts as empty. BetWeen(0, 0, 5, "", false) is outside because
        // Equal is false, so the result is the upper limit 5.
        const bool emptyReplace = IsText(ReplaceValue) && ReplaceValue.toString().isEmpty();
        if (!emptyReplace)
            result = ReplaceValue;
        else
            result = Equal ? QVariant() : UpperLimit;
    }
    // Numeric also converts a value that was inside the range, not only a replacement.
    if (Numeric)
        result = IsText(result) ? Val(result.toString()) : result.toDouble();
    return result;
}

int Search(const QVariant &Sel, const QVariantList &Tbl, int Default)
{
    for (int i = 0; i < Tbl.size(); ++i)
        if (Tbl[i] == Sel)
            return i;
    return Default;
}

float MmToTwip(double dd)
{
    // 1440 / 25.4 ≈ 56.69 twips per millimetre, so 10 mm gives about 566.9.
    return float(dd * 1440.0 / 25.4);
}

float TwipToMm(double dd)
{
    return float(dd * 25.4 / 1440.0);
}

int VarComp(const QVariant &d1, const QVariant &d2)
{
    // Case is ignored only when d1 is text; d2 is then read as text too. VarComp("abc", "ABC") =
    // 0.
    if (IsText(d1)) {
        const int c = QString::compare(d1.toString(), d2.toString(), Qt::CaseInsensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return Compare(d1, d2);
}

} // namespace kx
