// The cases the benchmarks share: a 1500-step general pond with five orifices, a spillway and a
// pump under a Talbot storm with a constant base inflow.
#pragma once

#include "app/case/casedata.h"

namespace bench {

using namespace ruziv;

// Talbot storm over 6 h at tc = 1 min with a constant base inflow, cut off at 25 h: 1500 steps.
inline CaseData StormCase()
{
    CaseData c;
    InitialData &d = c.Initial;
    d.Area = 25;
    d.FOut = 0.8;
    d.QHry = 5;
    d.QTim = 6;
    d.Qpch = 1;
    d.Etim = 25;
    d.Kkou = RainfallFormula::Talbot;
    d.KesA = 5000;
    d.KesB = 40;
    d.Hake = RainfallWaveform::Centre;
    d.InFlowKD = AdditionalInflow::Constant;
    d.InFlowQ = 0.05;
    c.Options.OneArea = true;
    c.Options.Qtype = FlowAveraging::CentralDifference;
    return c;
}

inline CaseData GeneralPond()
{
    CaseData c = StormCase();
    PondSpec &p = c.Pond;
    p.HGrd = 20.0;
    p.Orifices[0] = {20.0, OrificeKind::Rectangular, 0.4, 0.3, 0.6, 1.8};
    p.Orifices[1] = {20.5, OrificeKind::Circular, 0.3, 0, 0.6, 1.8};
    p.Orifices[2] = {21.0, OrificeKind::Rectangular, 0.5, 0.3, 0.6, 1.8};
    p.Orifices[3] = {21.5, OrificeKind::Circular, 0.4, 0, 0.6, 1.8};
    p.Orifices[4] = {22.0, OrificeKind::Rectangular, 0.6, 0.4, 0.6, 1.8};
    p.YosuFg = true;
    p.YosuHL = 23.5;
    p.YosuB = 4;
    p.YosuC = 1.8;
    p.PmpFg = true;
    p.QPmp = 0.2;
    p.PmpHs = 21.0;
    p.PmpHe = 20.4;
    const double levels[] = {20, 20.5, 21, 21.5, 22, 22.5, 23, 23.5, 24, 25};
    const double areas[] = {3000, 3300, 3600, 3900, 4200, 4500, 4800, 5100, 5400, 6000};
    for (int k = 0; k < 10; ++k) {
        p.Hskd.push_back(Cell{levels[k], {}});
        p.Askd.push_back(Cell{areas[k], {}});
    }
    return c;
}

} // namespace bench
