// The derivation of the allowable discharge of a storage pipe's discharge pipe (許容排出量): the
// head between ground surface and pipe invert, then the weir formula, the orifice formula, or the
// straight line between the two, with the numbers put in.
#include "composers_p.h"

#include "printershelt.h"

namespace ruziv::report {

namespace {

// Both limits are multiplied by the diameter D in metres. For example, D = 0.300 gives weir flow
// up to H = 0.360 and orifice flow from H = 0.540, with the straight line strictly between the
// two.
constexpr double WeirLimit = 1.2;    // × D: weir flow at or below this head
constexpr double OrificeLimit = 1.8; // × D: orifice flow at or above this head

// A number in "0.000", in parentheses when negative.
QString Signed(double v)
{
    // Used in the head line so that a negative elevation in the substituted numbers reads as "(…)"
    // and is not confused with the subtraction sign between the two values.
    const QString t = Fmt(v, QStringLiteral("0.000"));
    return v < 0 ? QStringLiteral("(") + t + QStringLiteral(")") : t;
}

// The printed texts of the coefficients k and C, the diameter D and the head H, with the numeric
// diameter d and head h that choose which formula is printed.
struct Pipe {
    QString k, C, D, H;
    double d = 0, h = 0;
};

// Only text is printed here; the resulting Qoa comes from the calculation summary and is not
// recomputed, so the shown result need not follow from the rounded inputs.
void PrintWeir(PrinterModule &pm, const Pipe &p, const CalcSummary &s)
{
    pm.PrintMarkup(QStringLiteral("H≦1.2D より\\M"), 5, 111);
    pm.PrintMarkup(QStringLiteral("Qoa \\;＝ ") + p.k + QStringLiteral("･D･H\\U1.5%U") +
                       QStringLiteral("\\n\\;＝ ") + p.k + QStringLiteral("×") + p.D +
                       QStringLiteral("×") + p.H + QStringLiteral("\\U1.5%U") +
                       QStringLiteral("\\n\\;＝ ") + Fmt(s.Qoa, QStringLiteral("0.0000")) +
                       QStringLiteral(" (m\\U3%U/sec)"),
                   8, 111);
}

void PrintOrifice(PrinterModule &pm, const Pipe &p, const CalcSummary &s)
{
    pm.PrintMarkup(QStringLiteral("H≧1.8D より\\M"), 5, 111);
    pm.PrintMarkup(QStringLiteral("Qoa \\;＝ C･D\\U2%U/4･π･\\R1  2g(H-1/2D)%R") +
                       QStringLiteral("\\n\\;＝ ") + p.C + QStringLiteral("×") + p.D +
                       QStringLiteral("\\U2%U/4×π×\\R1  2×9.8×(") + p.H + QStringLiteral("－1/2×") +
                       p.D + QStringLiteral(")%R") + QStringLiteral("\\n\\;＝ ") +
                       Fmt(s.Qoa, QStringLiteral("0.0000")) + QStringLiteral(" (m\\U3%U/sec)"),
                   8, 111);
}

// Prints the weir value at H = 1.2D and the orifice value at H = 1.8D from the summary, then the
// interpolation between them that gives Qoa.
void PrintTransition(PrinterModule &pm, const Pipe &p, const CalcSummary &s)
{
    const QString weir = Fmt(s.QoaWeir, QStringLiteral("0.0000"));
    const QString orifice = Fmt(s.QoaOrifice, QStringLiteral("0.0000"));
    pm.PrintMarkup(
        QStringLiteral("1.2D＜H＜1.8D より H=1.2DとH=1.8Dで求めたQoの直線近似とする。\\M"), 5, 111);
    // the subscripted names are wider than "H ": the equals signs take a tab stop after them
    pm.PrintMarkup(QStringLiteral("\\_-05Qo\\LH=1.2D%L \\:＝ ") + p.k +
                       QStringLiteral("･D･(1.2･D)\\U1.5%U") + QStringLiteral("\\n\\;＝ ") + p.k +
                       QStringLiteral("×") + p.D + QStringLiteral("×(1.2×") + p.D +
                       QStringLiteral(")\\U1.5%U") + QStringLiteral("\\n\\;＝ ") + weir +
                       QStringLiteral(" (m\\U3%U/sec)\\M"),
                   6, 111);
    // The 1.3D under the radical is H − D/2 at H = 1.8D: 1.8 − 0.5 = 1.3.
    pm.PrintMarkup(QStringLiteral("\\_-05Qo\\LH=1.8D%L \\;＝ C･D\\U2%U/4･π\\R1  2g･1.3D%R") +
                       QStringLiteral("\\n\\;＝ ") + p.C + QStringLiteral("×") + p.D +
                       QStringLiteral("\\U2%U/4×π×\\R1  2×9.8×1.3×") + p.D + QStringLiteral("%R") +
                       QStringLiteral("\\n\\;＝ ") + orifice + QStringLiteral(" (m\\U3%U/sec)\\M"),
                   6, 111);
    pm.PrintMarkup(
        QStringLiteral("Qoa \\;＝ Qo\\LH=1.2D%L＋(Qo\\LH=1.8D%L－Qo\\LH=1.2D%L)/(0.6D)×(H-1.2D)") +
            QStringLiteral("\\n\\;＝ ") + weir + QStringLiteral("＋(") + orifice +
            QStringLiteral("－") + weir + QStringLiteral(")/(0.6×") + p.D + QStringLiteral(")×(") +
            p.H + QStringLiteral("－1.2×") + p.D + QStringLiteral(")") +
            QStringLiteral("\\n\\;＝ ") + Fmt(s.Qoa, QStringLiteral("0.0000")) +
            QStringLiteral(" (m\\U3%U/sec)"),
        8, 111);
}

} // namespace

// Prints the allowable-discharge block of the report: a heading, the head between ground surface
// and pipe invert, then the one formula chosen by that head.
void PrintAllowableDischarge(ReportContext &x)
{
    PrinterModule &pm = x.pm;
    const PondSpec &ps = x.pond();
    // With the ground surface as height reference, GL is zero and OutPH is measured from it. OutPH
    // = −1.500 gives H = 1.500. Otherwise H = GL − OutPH, e.g. 10.000 − 8.500 = 1.500.
    const bool fromGround = x.opt().HKijun == HeightReference::GroundSurface;
    Pipe p;
    p.d = ps.OutPD;
    p.h = fromGround ? -ps.OutPH : ps.GL - ps.OutPH;
    p.k = Fmt(ps.OutPK, QStringLiteral("0.00"));
    p.C = Fmt(ps.OutPC, QStringLiteral("0.00"));
    p.D = Fmt(p.d, QStringLiteral("0.000"));
    p.H = Fmt(p.h, QStringLiteral("0.000"));
    // True only strictly inside the transition range. It needs two more formulas, hence the larger
    // line reservation below.
    const bool between = p.h > WeirLimit * p.d && p.h < OrificeLimit * p.d;
    PrinterSheltClass shelt;
    // The surface state saved here is put back at the end, so the fonts and positions set by the
    // heading and mark-up do not reach the next composer.
    shelt.Operate(x.surface(), PrinterSheltClass::Save);
    // --- 1. the block and its heading
    pm.ReserveLines(between ? 26.71 : 17.9);
    pm.SkipLines(1);
    PrintHeading(x, QStringLiteral("許容排出量"), {}, false);
    pm.SkipLines(1);
    // --- 2.–4. the head
    pm.PrintMarkup(
        QStringLiteral("\\:\\P140　許容排出量は、地表面と排出管管底高との高低差を取りうる"
                       "最大水位差とするオリフィスと\\n\\;考え求める。"),
        5, 111);
    pm.SkipLines(1);
    pm.PrintMarkup(QStringLiteral("地表面と管底高との高低差は、\\M"), 5, 111);
    QString head = QStringLiteral("H \\:＝ GL － Ho ＝ ");
    // Against the ground surface, GL has no number of its own, so the substituted line is left out
    // and H follows the formula directly.
    if (!fromGround)
        head +=
            Signed(ps.GL) + QStringLiteral("－") + Signed(ps.OutPH) + QStringLiteral("\\n\\;＝ ");
    pm.PrintMarkup(head + p.H + QStringLiteral(" (m)") + QStringLiteral("\\m"), 10, 111);
    // --- 5. the formula of the head's range
    if (p.h <= WeirLimit * p.d)
        PrintWeir(pm, p, x.s());
    else if (p.h >= OrificeLimit * p.d)
        PrintOrifice(pm, p, x.s());
    else
        PrintTransition(pm, p, x.s());
    shelt.Operate(x.surface(), PrinterSheltClass::Restore);
}

} // namespace ruziv::report
