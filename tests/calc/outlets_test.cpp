// Orifice flows across the weir–orifice transition, the spillway, pump switching, storage-pipe
// volumes (checked against a numerical integral of the cross-section) and the discharge pipe.
#include "app/calc/calcfault.h"
#include "app/calc/outlets.h"

#include "calcfixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ruziv;
using namespace ruziv::test;

TEST(Outlets, CircularOrificeAcrossTheTransition)
{
    const OrificeConstants k = MakeOrificeConstants({0, OrificeKind::Circular, 0.3, 0, 0.6, 1.8});
    EXPECT_DOUBLE_EQ(k.h1, 0.36);
    EXPECT_DOUBLE_EQ(k.h2, 0.54);
    const double q1 = OrificeDischarge(k, 0.36); // weir formula at exactly h1
    const double q2 = OrificeDischarge(k, 0.54); // transition line at exactly h2
    EXPECT_NEAR(q1, 0.11664, 1e-12);
    EXPECT_NEAR(q2, 0.11726, 5e-6);
    const double orificeAtH2 = 0.6 * std::acos(-1.0) * 0.09 / 4 * std::sqrt(19.6 * 0.39);
    EXPECT_NEAR(q2, orificeAtH2, 1e-6);
    EXPECT_NEAR(OrificeDischarge(k, 0.45), (q1 + q2) / 2, 1e-12); // linear between
    EXPECT_NEAR(OrificeDischarge(k, 1.0), 0.6 * std::acos(-1.0) * 0.09 / 4 * std::sqrt(19.6 * 0.85),
                1e-6);
    EXPECT_NEAR(OrificeDischarge(k, 0.2), 1.8 * 0.3 * std::pow(0.2, 1.5), 1e-15);
    EXPECT_EQ(OrificeDischarge(k, 0), 0);
    EXPECT_EQ(OrificeDischarge(k, -1), 0);
}

TEST(Outlets, RectangularOrificeUsesItsHeight)
{
    const OrificeConstants k =
        MakeOrificeConstants({0, OrificeKind::Rectangular, 0.5, 0.2, 0.6, 1.8});
    EXPECT_DOUBLE_EQ(k.D, 0.2);
    EXPECT_DOUBLE_EQ(k.CA, 0.6 * 0.5 * 0.2);
    EXPECT_DOUBLE_EQ(k.kB, 0.9);
    EXPECT_NEAR(OrificeDischarge(k, 1.0), 0.06 * std::sqrt(19.6 * 0.9), 1e-15);
}

TEST(Outlets, Spillway)
{
    EXPECT_EQ(SpillwayDischarge(3.5, 3.5, 2, 1.8), 0);
    EXPECT_NEAR(SpillwayDischarge(3.9, 3.5, 2, 1.8), 1.8 * 2 * std::pow(0.4, 1.5), 1e-12);
}

TEST(Outlets, PumpSwitching)
{
    CaseData c = GeneralPondCase();
    EXPECT_FALSE(InitPump(c, 10).exists);
    c.Pond.PmpFg = true;
    const PumpState blank = InitPump(c, 10); // no start level: runs from the start, never stops
    EXPECT_TRUE(blank.on);
    EXPECT_TRUE(UpdatePump(blank, true, 0));

    c.Pond.PmpHs = 12.0; // 2.0 m above the base
    c.Pond.PmpHe = 10.5; // 0.5 m above the base
    const PumpState p = InitPump(c, 10);
    EXPECT_FALSE(p.on);
    EXPECT_DOUBLE_EQ(p.start, 2.0);
    EXPECT_DOUBLE_EQ(p.stop, 0.5);
    EXPECT_FALSE(UpdatePump(p, false, 1.99));
    EXPECT_TRUE(UpdatePump(p, false, 2.0));
    EXPECT_TRUE(UpdatePump(p, true, 0.51));
    EXPECT_FALSE(UpdatePump(p, true, 0.5));

    CaseData pipe = StoragePipeCase();
    const PumpState q = InitPump(pipe, 5);
    EXPECT_EQ(q.start, 50);
    EXPECT_EQ(q.stop, 10);
}

// V(h) = ∫₀ᴸ Segment(h − s·x) dx by the midpoint rule.
static double IntegratedPipe(const PipeGeometry &g, double h)
{
    const int n = 20000;
    double v = 0;
    for (int i = 0; i < n; ++i) {
        const double depth = h - g.s * g.L * (i + 0.5) / n;
        if (depth > 0)
            v += Segment(std::min(depth, g.D), g.D / 2);
    }
    return v * g.L / n;
}

TEST(Outlets, PipeStorage)
{
    const double pi = std::acos(-1.0);
    const PipeGeometry level{1.2, 100, 0};
    EXPECT_NEAR(PipeStorage(level, 0.6), pi * 1.44 / 8 * 100, 1e-6); // half full
    EXPECT_NEAR(PipeStorage(level, 2.0), level.fullVolume(), 1e-9);
    EXPECT_EQ(PipeStorage(level, 0), 0);

    const PipeGeometry sloped{1.0, 300, 0.005};
    const double e = 1.0 / 0.005; // low end just full, water reaches the invert at 200 m
    EXPECT_NEAR(PipeStorage(sloped, 1.0), pi / 8 * e, 1e-9);
    // Every regime against the integral of the cross-section.
    for (double h : {0.3, 0.99, 1.0, 1.4, 1.7, 2.2, 2.49}) {
        const double v = PipeStorage(sloped, h);
        EXPECT_NEAR(v, IntegratedPipe(sloped, h), 1e-3 * sloped.fullVolume()) << "h = " << h;
    }
    // Full to the crown of the upper end: the arccos argument falls a rounding error below −1.
    const PipeGeometry overflowing{0.3, 71.3, 0.0037};
    const double top = overflowing.D + overflowing.s * overflowing.L;
    EXPECT_NEAR(PipeStorage(overflowing, top), overflowing.fullVolume(), 1e-9);
    EXPECT_TRUE(std::isfinite(Wedge(0.3 + 1e-16, 10, 0.15)));
}

TEST(Outlets, DischargePipeCapacity)
{
    CaseData c = StoragePipeCase(); // D = 0.3 m, head 10 − 8 = 2 m: orifice flow
    const DischargePipeFlows q = DischargePipeCapacity(c);
    const double CA = 0.6 * 3.14159265358979 * 0.09 / 4;
    EXPECT_DOUBLE_EQ(q.QoaWeir, 0.1166);
    EXPECT_DOUBLE_EQ(q.QoaOrifice, 0.1173);
    EXPECT_DOUBLE_EQ(q.Qoa, std::round(CA * std::sqrt(19.6 * 1.85) * 1e4) / 1e4);
    c.Options.HKijun = HeightReference::GroundSurface; // heights from the ground: head = −OutPH
    c.Pond.OutPH = -0.45;
    EXPECT_DOUBLE_EQ(DischargePipeCapacity(c).Qoa, 0.117); // 0.11695 on the transition line
}

TEST(Outlets, ZeroDiameterIsADivisionByZero)
{
    try {
        Wedge(0.1, 10, 0);
        FAIL() << "no fault";
    } catch (const CalcFault &f) {
        EXPECT_EQ(f.code, FaultDivisionByZero);
    }
}
