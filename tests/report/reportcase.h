// Small cases with hand-made results for the report tests: a general pond and a storage pipe of
// any number of steps, with a smooth storm, so that layout can be checked without a calculation.
#pragma once

#include "app/case/calcresults.h"
#include "app/case/casedata.h"

#include <cmath>

namespace ruziv::report::test {

inline Cell Num(double v)
{
    return Cell{v, {}};
}

// A general pond: two sub-catchments, Talbot formula, one rectangular orifice, a spillway and
// four shape rows; colour printing; every graph switched on with scales for 24 hours.
inline CaseData PondCase()
{
    CaseData c;
    InitialData &d = c.Initial;
    d.Titl = QStringLiteral("試験調整池");
    d.Plac = QStringLiteral("試験町一丁目");
    d.Rivr = QStringLiteral("試験川");
    d.FcType = FacilityType::GeneralPond;
    d.Areas[0] = Num(3.2);
    d.FOuts[0] = Num(0.9);
    d.Areas[1] = Num(1.5);
    d.FOuts[1] = Num(0.5);
    d.AreaCount = 2;
    d.QHry = 0.35;
    d.QTim = 24;
    d.Qpch = 10;
    d.Kkou = RainfallFormula::Talbot;
    d.KesA = 5000;
    d.KesB = 40;
    d.KesN = 1;
    d.KesN1 = 1;
    d.Hake = RainfallWaveform::Centre;
    d.InFlowKD = AdditionalInflow::Absent;
    PondSpec &p = c.Pond;
    p.HGrd = 10;
    p.Orifices[0] = Orifice{10.25, OrificeKind::Rectangular, 0.3, 0.3, 0.6, 1.8};
    p.YosuFg = true;
    p.YosuHL = 12.4;
    p.YosuB = 4;
    p.YosuC = 1.8;
    for (double h : {10.0, 11.0, 12.0, 13.0}) {
        p.Hskd.push_back(Num(h));
        p.Askd.push_back(Num(700 + 100 * (h - 10)));
    }
    c.Options.HKijun = HeightReference::TP;
    c.Options.Color = true;
    c.Options.Border = 3;
    c.Options.PNLocate = 5;
    c.Options.HFLocate = 3;
    GraphSettings &g = c.Graph;
    g.Xmax = 24;
    g.XPch = 0.5;
    g.Qplt = g.Vplt = g.Hplt = g.Oplt = true;
    g.QMax = 1;
    g.Qpch = 0.2;
    g.QLng = 10;
    g.RMax = 100;
    g.RPch = 20;
    g.RLng = 5;
    g.VMax = 3000;
    g.VPch = 500;
    g.VLng = 8;
    g.Hmax = 13;
    g.HPch = 0.5;
    g.HLng = 12;
    return c;
}

// A storage pipe with a discharge pipe and a pump.
inline CaseData PipeCase()
{
    CaseData c = PondCase();
    c.Initial.FcType = FacilityType::StoragePipe;
    c.Options.OneArea = true;
    c.Initial.Area = 1.8;
    c.Initial.FOut = 0.85;
    PondSpec &p = c.Pond;
    p.Orifices[0].KjOrf = OrificeKind::Absent;
    p.YosuFg = false;
    p.GL = 14;
    p.PipeD = 2.6;
    p.PipeL = 300;
    p.PipeH = 8.5;
    p.PipeI = 2;
    p.OutPFg = -1;
    p.OutPD = 0.35;
    p.OutPH = 8.5;
    p.PmpFg = true;
    p.QPmp = 0.15;
    p.PmpQs = 80;
    p.PmpQe = 10;
    c.Graph.Hmax = 12;
    return c;
}

// Results of `steps` steps: rain over the first third, a smooth inflow and outflow, a water level
// rising to 2 m, with the maxima and remarks of the summary filled in.
inline CalcResults MadeResults(const CaseData &c, int steps)
{
    CalcResults r;
    const bool pipe = c.isStoragePipe();
    r.IsStoragePipe = pipe;
    r.OrificeInUse = !pipe && c.Pond.Orifices[0].KjOrf != OrificeKind::Absent;
    r.OrificeCount = 0;
    while (!pipe && r.OrificeCount < MaxOrifices &&
           c.Pond.Orifices[size_t(r.OrificeCount)].KjOrf != OrificeKind::Absent)
        ++r.OrificeCount;
    r.SpillwayInUse = !pipe && c.Pond.YosuFg;
    r.PumpInUse = c.Pond.PmpFg;
    r.CalcDone = true;
    for (auto *s : {&r.RainR, &r.QRain, &r.QInflow, &r.QOut, &r.QPumpOut, &r.QSpill, &r.WaterDepth,
                    &r.WaterArea, &r.Storage, &r.StorageRatio})
        s->resize(steps);
    r.QOrifice.resize(steps);
    r.QUpstream.resize(steps);
    CalcSummary &s = r.Summary;
    s.TotalArea = 4.7;
    s.RunoffCoef = 0.77;
    s.BaseLevel = pipe ? c.Pond.PipeH : 10;
    s.Capacity = 2500;
    s.RainSteps = std::max(1, steps / 3);
    s.TotalSteps = s.LastStep = s.LastInflowStep = steps;
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double bell = std::exp(-std::pow((t - 0.35) / 0.15, 2));
        r.RainR[i] = i <= s.RainSteps ? 20 + 60 * bell : 0;
        r.QRain[i] = r.QInflow[i] = 0.05 + 0.9 * bell;
        r.QOut[i] = 0.02 + 0.3 * std::exp(-std::pow((t - 0.5) / 0.2, 2));
        r.QOrifice[i][0] = r.QOut[i];
        r.QUpstream[i] = {0.01, 0.02, 0.03};
        r.QPumpOut[i] = r.PumpInUse ? 0.1 : 0;
        r.QSpill[i] = 0.05 * std::max(0.0, bell - 0.8);
        r.WaterDepth[i] = 2 * std::exp(-std::pow((t - 0.5) / 0.25, 2));
        r.WaterArea[i] = 700 + 100 * r.WaterDepth[i];
        r.Storage[i] = 1500 * r.WaterDepth[i];
        r.StorageRatio[i] = 40 * r.WaterDepth[i];
    }
    s.MaxRain = 80;
    s.MaxInflow = 0.95;
    s.MaxOutflow = 0.32;
    s.MaxPump = r.PumpInUse ? 0.1 : 0;
    s.MaxDepth = 2;
    s.MaxArea = 900;
    s.MaxVolume = 3000;
    s.MaxSpill = 0.01;
    s.MaxRainStep = s.MaxInflowStep = std::max(1, int(0.35 * steps));
    s.MaxOutflowStep = s.MaxDepthStep = s.MaxVolumeStep = s.MaxAreaStep = std::max(1, steps / 2);
    s.DetentionStart = 3;
    s.DetentionEnd = steps - 2;
    s.DetentionTime = QStringLiteral("  5:07");
    s.DetentionAfterRain = QStringLiteral("   -  ");
    s.I60 = 50;
    s.Qoa = 0.5;
    s.QoaWeir = 0.3;
    s.QoaOrifice = 0.6;
    return r;
}

} // namespace ruziv::report::test
