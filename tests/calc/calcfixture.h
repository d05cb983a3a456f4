// Small cases and recorders shared by the calculation tests: a general pond with one orifice and
// a spillway under a Talbot storm, a sloped storage pipe, a sink that records the messages and
// an observer that records the water lines.
#pragma once

#include "app/case/casedata.h"
#include "app/messagesink.h"
#include "tests/recordingsink.h"

#include <vector>

namespace ruziv::test {

// T = 2 h, tc = 10 min, cut-off 24 h, Talbot a = 5000, b = 40 (centre peak), 10 ha with
// f = 0.9; shape 10 m → 1000 m², 12 m → 1500 m², 14 m → 2000 m²; rectangular orifice 1.0 × 0.5 m
// at 10 m; spillway at 13.5 m, 2 m wide; allowable discharge 2 m³/s; central differences.
inline CaseData GeneralPondCase()
{
    CaseData c;
    InitialData &d = c.Initial;
    d.FcType = FacilityType::GeneralPond;
    d.Area = 10;
    d.FOut = 0.9;
    d.QHry = 2.0;
    d.QTim = 2;
    d.Qpch = 10;
    d.Etim = 24;
    d.Kkou = RainfallFormula::Talbot;
    d.KesA = 5000;
    d.KesB = 40;
    d.Hake = RainfallWaveform::Centre;
    d.InFlowKD = AdditionalInflow::Absent;
    c.Options.OneArea = true;
    c.Options.Qtype = FlowAveraging::CentralDifference;
    PondSpec &p = c.Pond;
    p.HGrd = 10.0;
    p.Orifices[0] = {10.0, OrificeKind::Rectangular, 1.0, 0.5, 0.6, 1.8};
    p.YosuFg = true;
    p.YosuHL = 13.5;
    p.YosuB = 2;
    p.YosuC = 1.8;
    for (const auto &[level, area] : {std::pair{10.0, 1000.0}, {12.0, 1500.0}, {14.0, 2000.0}}) {
        p.Hskd.push_back(Cell{level, {}});
        p.Askd.push_back(Cell{area, {}});
    }
    return c;
}

// The same storm on a 1.5 m pipe, 200 m long at 5 ‰, invert 5 m, ground 10 m, with a pump of
// 0.3 m³/s starting at 50 % and stopping at 10 % storage, and a discharge pipe of 0.3 m at 8 m.
inline CaseData StoragePipeCase()
{
    CaseData c = GeneralPondCase();
    c.Initial.FcType = FacilityType::StoragePipe;
    c.Initial.Area = 2;
    PondSpec &p = c.Pond;
    p.PipeD = 1.5;
    p.PipeL = 200;
    p.PipeH = 5;
    p.PipeI = 5;
    p.GL = 10;
    p.OutPFg = -1;
    p.OutPD = 0.3;
    p.OutPH = 8;
    p.PmpFg = true;
    p.QPmp = 0.3;
    p.PmpQs = 50;
    p.PmpQe = 10;
    return c;
}

struct RecordingObserver : ProgressObserver {
    struct Line {
        int step;
        double outflow, spill, depth;
    };
    std::vector<Line> lines;
    int frames = 0, summaries = 0;
    QString status;
    void calcStatus(const QString &text) override { status = text; }
    void DrawSnikGraphFrame(const CalcResults &) override { ++frames; }
    void DrawWaterLine(int step, double outflow, double spill, double depth) override
    {
        lines.push_back({step, outflow, spill, depth});
    }
    void PrintResult(const CalcResults &) override { ++summaries; }
};

} // namespace ruziv::test
