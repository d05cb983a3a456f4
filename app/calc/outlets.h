// Outlet hydraulics: orifice flow with its weir–orifice transition, the spillway weir, the pump
// and its switching, the storage of a level or sloped storage pipe and the capacity of the
// discharge pipe behind it. Depths in m, discharges in m³/s, volumes in m³.
#pragma once

#include "app/case/casedata.h"

#include <cmath>

namespace ruziv {

constexpr double TwoG = 19.6;             // m/s², 2g with g = 9.8
constexpr double WeirEndRatio = 1.2;      // h1 = 1.2 D: end of weir flow
constexpr double OrificeStartRatio = 1.8; // h2 = 1.8 D: start of orifice flow

// Constants of one orifice, computed once per calculation.
struct OrificeConstants {
    double D = 0;     // m, opening height (diameter of a circular orifice)
    double CA = 0;    // m², C × opening area
    double kB = 0;    // m, k × B
    double h1 = 0;    // m, end of weir flow, 1.2 D
    double h2 = 0;    // m, start of orifice flow, 1.8 D
    double Qw1 = 0;   // m³/s, weir flow at h1
    double slope = 0; // m²/s, transition line from (h1, Qw1) to the orifice flow at h2
};
// Circular: D = Borf, CA = C·Borf²·π/4; otherwise rectangular: D = Dorf, CA = C·Borf·Dorf.
// kB = k·Borf; Qw1 = kB·h1^1.5; slope = (CA·√(25.48 D) − Qw1) / (0.6 D), 25.48 = 19.6 × 1.3.
OrificeConstants MakeOrificeConstants(const Orifice &o);

// Discharge (m³/s) at head H (m) above the sill: 0 for H ≤ 0; weir kB·H^1.5 up to h1; the
// transition line up to h2; orifice flow CA·√(19.6 (H − D/2)) above.
inline double OrificeDischarge(const OrificeConstants &k, double H)
{
    if (H <= 0)
        return 0;
    if (H <= k.h1)
        return k.kB * H * std::sqrt(H); // weir flow, H^1.5
    if (H <= k.h2)
        return k.Qw1 + k.slope * (H - k.h1);       // transition
    return k.CA * std::sqrt(TwoG * (H - k.D / 2)); // orifice flow
}

// Spillway discharge (m³/s) at depth h (m): C·B·(h − crest)^1.5 above the crest depth, else 0.
inline double SpillwayDischarge(double h, double crestDepth, double YosuB, double YosuC)
{
    if (h <= crestDepth)
        return 0;
    const double over = h - crestDepth;
    return YosuC * YosuB * over * std::sqrt(over);
}

// Pump switching. Thresholds are depths above BaseLevel (pond) or storage ratios in % (pipe).
struct PumpState {
    bool exists = false;
    bool on = false;
    double start = -9999; // PumpStartThreshold
    double stop = -9999;  // PumpStopThreshold
};
// Without a pump it stays off. A pond's thresholds come from PmpHs/PmpHe when PmpHs > 0, a pipe's
// from PmpQs/PmpQe when PmpQs > 0; the pump starts on when the start threshold is ≤ 0.
PumpState InitPump(const CaseData &c, double baseLevel);
// After a step with depth or storage ratio x: a running pump stops when stop > 0 and stop ≥ x; a
// stopped one starts when start ≤ x. The new state applies from the next step.
bool UpdatePump(const PumpState &p, bool on, double x);

// Wetted cross-section (m²) of a pipe of radius r at depth h: r²θ − (r − h)·r·sin θ with
// θ = arccos((r − h)/r) for h < 2r, πD²/4 when full.
double Segment(double h, double r);
// Water volume (m³) of a pipe length l (m) whose depth falls linearly from hb to 0 (a cylindrical
// hoof): l / (3 hb) × (c (3r² − c²) + 3r² (hb − r) θ), θ = arccos((r − hb)/r), c = r sin θ.
double Wedge(double hb, double l, double r);

// A storage pipe: diameter D (m), length L (m), slope s = |PipeI| × 0.001.
struct PipeGeometry {
    double D = 0, L = 0, s = 0;
    double fullVolume() const; // m³, πD²/4 × L
};
PipeGeometry MakePipeGeometry(const PondSpec &p);
// Stored volume (m³) at depth h (m) above the invert of the low end.
double PipeStorage(const PipeGeometry &g, double h);

// Capacity of the discharge pipe at its head Hd = GL − OutPH (−OutPH with heights from the
// ground): weir flow below 1.2 D, orifice flow above 1.8 D, a line between; rounded to 4 decimals.
struct DischargePipeFlows {
    double Qoa = 0, QoaWeir = 0, QoaOrifice = 0; // m³/s
};
DischargePipeFlows DischargePipeCapacity(const CaseData &c);

} // namespace ruziv
