// Orifice, spillway, pump and storage-pipe relations of the routing.
#include "outlets.h"

#include "calcfault.h"

#include "general/numeric.h"

#include <algorithm>
#include <cmath>

namespace ruziv {

namespace {

constexpr double TransitionHeadRatio = 1.3; // 1.8 D − D/2: head over the centre at h2
constexpr double LevelPipeSlope = 1e-13;    // below this the pipe counts as level

// The central angle θ of a water surface at cos θ = x, and sin θ. The argument is held in
// [−1, 1], so that a pipe filled a rounding error past its crown stays full instead of failing.
struct Angle {
    double theta, sine;
};
Angle SurfaceAngle(double x)
{
    x = std::clamp(x, -1.0, 1.0);
    return {std::acos(x), std::sqrt(1 - x * x)}; // sin(arccos x) = √(1 − x²)
}

double FullSection(double D)
{
    return kx::PI() * D * D / 4;
}

} // namespace

OrificeConstants MakeOrificeConstants(const Orifice &o)
{
    OrificeConstants k;
    if (o.KjOrf == OrificeKind::Circular) {
        k.D = o.Borf;
        k.CA = o.ccc * o.Borf * o.Borf * kx::PI() / 4;
    } else {
        k.D = o.Dorf;
        k.CA = o.ccc * o.Borf * o.Dorf;
    }
    k.kB = o.kkk * o.Borf;
    k.h1 = WeirEndRatio * k.D;
    k.h2 = OrificeStartRatio * k.D;
    k.Qw1 = k.kB * k.h1 * SquareRoot(k.h1); // h1^1.5
    k.slope = Quotient(k.CA * SquareRoot(TwoG * TransitionHeadRatio * k.D) - k.Qw1,
                       (OrificeStartRatio - WeirEndRatio) * k.D);
    return k;
}

PumpState InitPump(const CaseData &c, double baseLevel)
{
    PumpState p;
    p.exists = c.Pond.PmpFg;
    if (!p.exists)
        return p;
    if (!c.isStoragePipe()) {
        if (c.Pond.PmpHs > 0) {
            p.start = c.Pond.PmpHs - baseLevel;
            p.stop = c.Pond.PmpHe - baseLevel;
        }
    } else if (c.Pond.PmpQs > 0) {
        p.start = c.Pond.PmpQs;
        p.stop = c.Pond.PmpQe;
    }
    p.on = p.start <= 0;
    return p;
}

bool UpdatePump(const PumpState &p, bool on, double x)
{
    if (!p.exists)
        return false;
    if (on)
        return !(p.stop > 0 && p.stop >= x);
    return p.start <= x;
}

double Segment(double h, double r)
{
    if (h >= 2 * r)
        return FullSection(2 * r);
    const Angle a = SurfaceAngle(Quotient(r - h, r));
    return r * r * a.theta - (r - h) * r * a.sine;
}

double Wedge(double hb, double l, double r)
{
    const Angle a = SurfaceAngle(Quotient(r - hb, r));
    const double c = r * a.sine;
    return Quotient(l, 3 * hb) * (c * (3 * r * r - c * c) + 3 * r * r * (hb - r) * a.theta);
}

double PipeGeometry::fullVolume() const
{
    return FullSection(D) * L;
}

PipeGeometry MakePipeGeometry(const PondSpec &p)
{
    return {p.PipeD, p.PipeL, std::fabs(p.PipeI) * 0.001};
}

double PipeStorage(const PipeGeometry &g, double h)
{
    const double r = g.D / 2;
    const double full = FullSection(g.D);
    if (h <= 0)
        return 0;
    if (g.s < LevelPipeSlope)
        return Segment(h, r) * g.L;
    if (h > g.D + g.L * g.s) // above the crown of the upper end
        return full * g.L;
    const double e = h / g.s; // where the water surface meets the invert
    if (h < g.D) {
        if (e <= g.L)
            return Wedge(h, e, r);
        return Wedge(h, e, r) - Wedge(h - g.L * g.s, e - g.L, r);
    }
    const double f = (h - g.D) / g.s; // length that runs full
    if (f > g.L)
        return full * g.L;
    if (e <= g.L)
        return full * (e - f) * 0.5 + full * f;
    return Wedge(g.D, e - f, r) - Wedge(h - g.L * g.s, e - g.L, r) + full * f;
}

DischargePipeFlows DischargePipeCapacity(const CaseData &c)
{
    const PondSpec &p = c.Pond;
    const double D = p.OutPD;
    const double Hd =
        c.Options.HKijun == HeightReference::GroundSurface ? -p.OutPH : p.GL - p.OutPH;
    const double CA = p.OutPC * FullSection(D);
    const double kD = p.OutPK * D;
    const double h1 = WeirEndRatio * D, h2 = OrificeStartRatio * D;
    DischargePipeFlows q;
    q.QoaWeir = kx::RoundA(kD * Power(h1, 1.5), 4);
    q.QoaOrifice = kx::RoundA(CA * SquareRoot(TwoG * (h2 - D / 2)), 4);
    double Qoa;
    if (Hd <= h1)
        Qoa = kD * Power(Hd, 1.5);
    else if (Hd < h2)
        Qoa = q.QoaWeir + Quotient(q.QoaOrifice - q.QoaWeir, h2 - h1) * (Hd - h1);
    else
        Qoa = CA * SquareRoot(TwoG * (Hd - D / 2));
    q.Qoa = kx::RoundA(Qoa, 4);
    return q;
}

} // namespace ruziv
