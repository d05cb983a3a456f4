// Clearing a case, the adopted sediment level, the full depth of a storage pipe, the orifice
// extremes and the catchment totals.
#include "casedata.h"

#include <cmath>

namespace ruziv {

void ClearCase(CaseData &c)
{
    // Resetting to a default case keeps the non-zero default initialisers, such as OutPFg -1, ccc
    // 0.6 and PmpQs 100. The assignments below then zero each of those.
    c = CaseData{};
    c.Initial.FcType = FacilityType::NotSelected;
    c.Pond.OutPFg = 0;
    c.Pond.OutPC = 0;
    c.Pond.OutPK = 0;
    for (Orifice &o : c.Pond.Orifices)
        o = Orifice{0, OrificeKind::Blank, 0, 0, 0, 0};
    c.Pond.PmpQs = 0;
    c.Options = CaseOptions{};
    c.Options.HKijun = HeightReference::Blank;
    c.Options.Vtype = SectionVolumeFormula::Blank;
    c.Options.PRTopMgn = c.Options.PRBtmMgn = c.Options.PRLftMgn = c.Options.PRRgtMgn = 0;
    c.Options.PNFontName.clear();
    c.Options.PNFontSize = 0;
    c.Options.PNFormat.clear();
    c.Options.PNStartNumb = 0;
    c.Options.HFFontName.clear();
    c.Options.HFFontSize = 0;
    c.Options.USFontName.clear();
    c.Options.USFontSize = 0;
}

double StoragePipeFullDepth(const PondSpec &p)
{
    // Example: D = 1.5 m, I = 2 ‰ and L = 200 m give 1.5 + 2 × 200 × 0.001 = 1.9 m; a negative
    // gradient counts the same as a positive one.
    return p.PipeD + std::fabs(p.PipeI) * p.PipeL * 0.001;
}

bool SedimentAdopted(const CaseData &c)
{
    return c.Pond.TaisaiCal > 0;
}

double AdoptedSedimentLevel(const CaseData &c)
{
    const PondSpec &p = c.Pond;
    if (p.TaisaiCal <= 0)
        return 0;
    // A blank TaisaiSpc (-1) or a zero one falls through to TaisaiCal.
    return p.TaisaiSpc > 0 ? p.TaisaiSpc : p.TaisaiCal;
}

OrificeExtremesResult OrificeExtremes(const CaseData &c)
{
    OrificeExtremesResult r;
    for (const Orifice &o : c.Pond.Orifices) {
        // Only kind Absent ends the walk; an orifice of kind Blank is measured like a circular
        // one.
        if (o.KjOrf == OrificeKind::Absent)
            break;
        // A rectangular opening's top is sill + height; other kinds use Borf. For example, a sill
        // of 2.0 m with a 0.3 m diameter gives a top of 2.3 m.
        const double top = o.HOrf + (o.KjOrf == OrificeKind::Rectangular ? o.Dorf : o.Borf);
        if (top > r.highestTop)
            r.highestTop = top;
        if (o.HOrf < r.lowestSill)
            r.lowestSill = o.HOrf;
    }
    // When the first orifice is absent, the sentinels -9e20 and 9e20 come back unchanged.
    return r;
}

Catchment AggregateCatchment(const CaseData &c)
{
    const InitialData &d = c.Initial;
    Catchment r;
    // With one area the sub-catchment cells are ignored and divisionByZero is never set.
    if (c.Options.OneArea) {
        r.TotalArea = d.Area;
        r.RunoffCoef = d.FOut;
        return r;
    }
    double sumFA = 0;
    // Bounded by both counts, so an AreaCount above 4 cannot read past the arrays; cells that are
    // not numbers count as 0.
    for (int k = 0; k < d.AreaCount && k < MaxSubCatchments; ++k) {
        r.TotalArea += d.Areas[size_t(k)].value();
        sumFA += d.FOuts[size_t(k)].value() * d.Areas[size_t(k)].value();
    }
    // RunoffCoef then stays 0. Example otherwise: 2 ha at 0.5 and 3 ha at 0.9 give ΣA = 5 and
    // Σ(f·A) = 3.7, so f = 0.74.
    if (r.TotalArea == 0)
        r.divisionByZero = true;
    else
        r.RunoffCoef = sumFA / r.TotalArea;
    return r;
}

int CountAreaRows(const InitialData &d)
{
    // Walks down from row 4, so gaps below count as used: rows 1 and 3 filled give 3. A
    // non-numeric text also counts as filled.
    for (int k = MaxSubCatchments; k >= 1; --k)
        if (!d.Areas[size_t(k - 1)].isEmpty() || !d.FOuts[size_t(k - 1)].isEmpty())
            return k;
    return 0;
}

} // namespace ruziv
