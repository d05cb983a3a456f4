// The time stepping of the flood routing with its halving search on the depth, the end rules of
// the hydrograph, and the error boundaries of start, step and finish.
#include "routing.h"

#include "calcfault.h"
#include "detention.h"
#include "graphscales.h"
#include "messages.h"
#include "storm.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

namespace ruziv {

namespace {

constexpr int MaxIterations = 3000;        // of the halving search per step
constexpr double VolumeTolerance = 1e-5;   // m³, the search ends within this
constexpr double PondIncrement = 4;        // m, first increment of a general pond's search
constexpr double RestartIncrement = 1e-12; // m, below this the search restarts from depth 0
constexpr double DryDepth = 0.0005;        // m, after the rainfall the hydrograph ends below it
constexpr double NoSpillway = 1e30;        // m, crest depth without a spillway
constexpr double SecondsPerMinute = 60;
constexpr double RunoffDivisor = 360; // f·A[ha]·I[mm/hr] / 360 = m³/s

} // namespace

FloodRouting::FloodRouting(const CaseData &cs, MessageSink &messageSink, ProgressObserver &progress)
    : c(cs), sink(messageSink), observer(progress)
{
}

void FloodRouting::unexpectedFault(int code)
{
    sink.message(calctext::UnexpectedFault(code), calctext::UnexpectedStyle, calctext::Title());
    r.CalcState = CalcError;
    r.CalcDone = false;
    stepping = false;
    routed = false;
}

void FloodRouting::routingFault(int code)
{
    sink.message(calctext::RoutingFault(code), calctext::CriticalStyle, calctext::Title());
    r.CalcState = CalcError;
    r.CalcDone = false;
    stepping = false;
    routed = false;
}

// Orifice count and order (by ascending sill, equal sills keep their numbering), spillway, pipe.
void FloodRouting::setFacilityFlags()
{
    general = !c.isStoragePipe();
    r.IsStoragePipe = !general;
    r.PumpInUse = c.Pond.PmpFg;
    if (!general)
        return;
    const auto &o = c.Pond.Orifices;
    r.OrificeInUse = o[0].KjOrf != OrificeKind::Absent;
    while (r.OrificeCount < MaxOrifices && o[size_t(r.OrificeCount)].KjOrf != OrificeKind::Absent)
        ++r.OrificeCount;
    for (int j = 0; j < r.OrificeCount; ++j)
        r.OrificeOrder[size_t(j)] = j + 1;
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int j = 0; j + 1 < r.OrificeCount; ++j) {
            int &a = r.OrificeOrder[size_t(j)], &b = r.OrificeOrder[size_t(j + 1)];
            if (o[size_t(b - 1)].HOrf < o[size_t(a - 1)].HOrf) {
                std::swap(a, b);
                swapped = true;
            }
        }
    }
    r.SpillwayInUse = c.Pond.YosuFg;
}

bool FloodRouting::start()
{
    r = CalcResults{};
    current = 0;
    routed = stepping = false;
    try {
        setFacilityFlags();
        const StepCounts counts = CountSteps(c);
        r.TotalSteps = counts.TotalSteps;
        observer.calcStatus(calctext::Calculating());
        // --- catchment and design storm
        const Catchment catchment = AggregateCatchment(c);
        if (catchment.divisionByZero)
            RaiseFault(FaultDivisionByZero);
        r.Summary.TotalArea = A = catchment.TotalArea;
        r.Summary.RunoffCoef = f = catchment.RunoffCoef;
        DesignStorm storm = BuildDesignStorm(c, sink);
        if (!storm.ok)
            return false;
        r.RainR = std::move(storm.RainR);
        r.Summary.I60 = storm.I60;
        // --- base level and upstream inflows
        if (general && c.Pond.ShapeCount() < 1)
            RaiseFault(FaultSubscriptOutOfRange);
        r.BaseLevel = general ? c.Pond.Hskd[0].value() : c.Pond.PipeH;
        r.Summary.BaseLevel = r.BaseLevel;
        if (!ReadUpstreamOutflows(c, r, sink))
            return false;
        observer.DrawSnikGraphFrame(r);
    } catch (const CalcFault &fault) {
        unexpectedFault(fault.code);
        return false;
    } catch (const std::bad_alloc &) {
        unexpectedFault(FaultOutOfMemory);
        return false;
    } catch (const std::exception &) { // an arithmetic error of the general library
        unexpectedFault(FaultOverflow);
        return false;
    }
    try {
        prepareRouting();
    } catch (const CalcFault &fault) {
        routingFault(fault.code);
        return false;
    } catch (const std::bad_alloc &) {
        routingFault(FaultOutOfMemory);
        return false;
    } catch (const std::exception &) {
        routingFault(FaultOverflow);
        return false;
    }
    stepping = r.TotalSteps > 0;
    routed = !stepping;
    return stepping;
}

void FloodRouting::prepareRouting()
{
    const InitialData &d = c.Initial;
    r.RainSteps = RoundUpSteps(Quotient(d.QTim * 60.0, d.Qpch));
    if (general) {
        stage = BuildStageTable(c, r.BaseLevel);
        for (int j = 0; j < r.OrificeCount; ++j)
            orifice[size_t(j)] = MakeOrificeConstants(c.Pond.Orifices[size_t(j)]);
        r.SpillCrestDepth = r.SpillwayInUse ? c.Pond.YosuHL - r.BaseLevel : NoSpillway;
        r.Summary.Capacity = stage.capacity();
    } else {
        pipe = MakePipeGeometry(c.Pond);
        Vfull = pipe.fullVolume();
        r.Summary.Capacity = Vfull;
    }
    // --- pump and the carried values
    pump = InitPump(c, r.BaseLevel);
    pumpOn = pump.on;
    r.PumpStartThreshold = pump.start;
    r.PumpStopThreshold = pump.stop;
    prevOut = pumpOn ? c.Pond.QPmp : 0;
    prevIn = prevSpill = Vprev = h = 0;
    dt = d.Qpch * SecondsPerMinute;
    // --- result arrays and maxima
    const int n = r.TotalSteps;
    for (StepSeries<double> *a : {&r.RainR, &r.QRain, &r.QInflow, &r.QOut, &r.QPumpOut, &r.QSpill,
                                  &r.WaterDepth, &r.WaterArea, &r.Storage, &r.StorageRatio})
        a->resize(n);
    r.QOrifice.resize(n);
    CalcSummary &s = r.Summary;
    s.MaxRain = s.MaxInflow = s.MaxOutflow = s.MaxDepth = s.MaxArea = s.MaxVolume = s.MaxSpill =
        -999;
    s.MaxPump = 0;
    lastStep = n;
}

bool FloodRouting::step()
{
    if (!stepping)
        return false;
    try {
        routeStep(++current);
    } catch (const CalcFault &fault) {
        routingFault(fault.code);
    } catch (const std::bad_alloc &) {
        routingFault(FaultOutOfMemory);
    } catch (const std::exception &) {
        routingFault(FaultOverflow);
    }
    return stepping;
}

void FloodRouting::routeStep(int i)
{
    // --- inflow of the step
    r.QRain[i] = i <= r.RainSteps ? f * A * r.RainR[i] / RunoffDivisor : 0;
    r.QInflow[i] = r.QRain[i] + StepInflow(c, r, i);
    const double Qi = currentOnly() ? r.QInflow[i] : (r.QInflow[i] + prevIn) / 2;
    // --- depth at the end of the step
    Trial t;
    if (!searchDepth(i, Qi, t)) {
        sink.message(calctext::NoConvergence(), calctext::CriticalStyle, calctext::Title());
        r.CalcState = CalcNoConvergence;
        stepping = false;
        return;
    }
    // --- carried outflow; orifices count as closed while the pump alone carries the flow
    if (pumpOn && c.Pond.QPmp >= r.QOut[i]) {
        t.q.fill(0);
        prevOut = c.Pond.QPmp;
    } else {
        prevOut = r.QOut[i];
    }
    recordStep(i, t);
    if (endOfStep(i, t.overflow))
        return;
    if (t.Vc == 0 && prevOut > 0 && h > 0 && r.QInflow[i] == 0)
        h = 0; // the next search starts from the bottom
}

// Pump and orifice discharge (into t.Qp, t.q; returned as their sum) and spillway discharge
// (t.w) at the trial depth h.
double FloodRouting::outflowAt(Trial &t) const
{
    const PondSpec &p = c.Pond;
    const double level = r.BaseLevel + h; // m, water level
    t.Qp = pumpOn ? p.QPmp : 0;
    double out = t.Qp;
    for (int j = 0; j < r.OrificeCount; ++j) {
        const double q = OrificeDischarge(orifice[size_t(j)], level - p.Orifices[size_t(j)].HOrf);
        t.q[size_t(j)] = q;
        out += q;
    }
    t.w =
        general && r.SpillwayInUse ? SpillwayDischarge(h, r.SpillCrestDepth, p.YosuB, p.YosuC) : 0;
    Finite(t.w);
    return Finite(out);
}

// Halving search on the depth h from the previous depth: raise h by Δ while the volume at h is
// below the continuity storage, step back and halve Δ when above, until they agree within
// 1e-5 m³. When Δ has shrunk below 1e-12 m the search starts once more from depth 0. False after
// 3000 iterations without agreement.
bool FloodRouting::searchDepth(int i, double Qi, Trial &t)
{
    const double firstIncrement = general ? PondIncrement : c.Pond.PipeD / 2;
    const double drain = Qi + Vprev / dt; // m³/s that empties the facility within the step
    const bool central = !currentOnly();
    double delta = firstIncrement;
    bool restarted = false;
    for (int iteration = 1; iteration <= MaxIterations; ++iteration) {
        const double out = r.QOut[i] = outflowAt(t);
        // --- the pump empties the facility within the step
        if (pump.exists && pumpOn && t.Qp > 0 && t.Qp >= drain) {
            h = t.area = t.Vc = 0;
            t.Qp = r.QOut[i] = drain;
            return true;
        }
        // --- continuity storage
        t.Vc = central ? Vprev + (Qi - (out + t.w + prevOut + prevSpill) / 2) * dt
                       : Vprev + (Qi - (out + t.w)) * dt;
        if (t.Vc < 0)
            t.Vc = 0;
        // --- storage at h
        const double V = storageAt(t);
        if (std::fabs(Finite(V) - Finite(t.Vc)) < VolumeTolerance)
            return true;
        if (V > t.Vc) {
            h = std::max(h - delta, 0.0);
            delta /= 2;
        }
        if (delta < RestartIncrement && !restarted) { // stuck above the answer: search again from 0
            restarted = true;
            h = 0;
            delta = firstIncrement;
            continue;
        }
        h += delta;
    }
    return false;
}

// Volume (m³) at the trial depth h: the stage table of a pond (area into t.area), or the pipe,
// which overflows when the continuity storage reaches its full volume.
double FloodRouting::storageAt(Trial &t)
{
    if (general) {
        const StagePoint pt = StageLookup(stage, h);
        t.area = pt.area;
        return pt.volume;
    }
    t.overflow = 0;
    if (t.Vc >= Vfull) {
        const PondSpec &p = c.Pond;
        t.overflow = (t.Vc - Vfull) / dt;
        h = StoragePipeFullDepth(p);
        t.Vc = Vfull;
    }
    return PipeStorage(pipe, h);
}

// Records the step, switches the pump for the next step and reports the water line.
void FloodRouting::recordStep(int i, const Trial &t)
{
    r.QOrifice[i] = t.q;
    r.Storage[i] = t.Vc;
    r.WaterDepth[i] = h;
    r.WaterArea[i] = general ? t.area : 0;
    if (general) {
        r.QSpill[i] = t.w;
        prevSpill = t.w;
    } else {
        r.QSpill[i] = t.overflow;
        r.StorageRatio[i] = Quotient(t.Vc, Vfull) * 100;
    }
    pumpOn = UpdatePump(pump, pumpOn, general ? h : r.StorageRatio[i]);
    r.QPumpOut[i] = pump.exists ? t.Qp : 0;
    prevIn = r.QInflow[i];
    Vprev = t.Vc;
    recordMaxima(i);
    observer.DrawWaterLine(i, r.QOut[i], r.QSpill[i], h);
    observer.stepDone(i);
}

// Maxima with the first step of a tie.
void FloodRouting::recordMaxima(int i)
{
    CalcSummary &s = r.Summary;
    auto raise = [i](double v, double &maximum, int *step) {
        if (v > maximum) {
            maximum = v;
            if (step)
                *step = i;
        }
    };
    if (i <= r.RainSteps)
        raise(r.RainR[i], s.MaxRain, &s.MaxRainStep);
    raise(r.QInflow[i], s.MaxInflow, &s.MaxInflowStep);
    raise(r.QOut[i], s.MaxOutflow, &s.MaxOutflowStep);
    raise(r.QPumpOut[i], s.MaxPump, &s.MaxPumpStep);
    raise(r.WaterDepth[i], s.MaxDepth, &s.MaxDepthStep);
    raise(r.WaterArea[i], s.MaxArea, &s.MaxAreaStep);
    raise(r.Storage[i], s.MaxVolume, &s.MaxVolumeStep);
    raise(r.QSpill[i], s.MaxSpill, nullptr);
}

// The end rules after a step; true when the stepping has ended.
bool FloodRouting::endOfStep(int i, double overflow)
{
    if (general) {
        if (h > stage.lastShapeDepth()) {
            sink.message(calctext::CapacityShortage(), calctext::CriticalStyle, calctext::Title());
            r.CalcState = CalcCapacityExceeded;
            stepping = false;
            return true;
        }
        if (prevOut > c.Initial.QHry && r.CalcState == CalcNormal)
            r.CalcState = CalcOverAllowable;
    } else if (overflow > 0 && !c.Pond.hasDischargePipe() && r.CalcState == CalcNormal) {
        r.CalcState = CalcOverAllowable;
    }
    if (i > r.RainSteps && h < DryDepth) {
        lastStep = i;
        if (pump.exists && prevOut < c.Pond.QPmp + DryDepth)
            observer.DrawWaterLine(i, 0, r.QSpill[i], h);
        stepping = false;
        routed = true;
        return true;
    }
    if (i >= r.TotalSteps) {
        stepping = false;
        routed = true;
        return true;
    }
    return false;
}

void FloodRouting::afterStepping()
{
    CalcSummary &s = r.Summary;
    const double reference =
        (SedimentAdopted(c) ? AdoptedSedimentLevel(c) : c.Pond.HGrd) - r.BaseLevel;
    const Detention d =
        DetentionTimes(r.WaterDepth, lastStep, r.RainSteps, c.Initial.Qpch, reference);
    s.DetentionTime = d.total;
    s.DetentionAfterRain = d.afterRain;
    s.DetentionStart = d.start;
    s.DetentionEnd = d.end;
    s.RainSteps = r.RainSteps;
    s.TotalSteps = r.TotalSteps;
    s.LastStep = lastStep;
    s.LastInflowStep = 0;
    for (int i = r.TotalSteps; i >= 1; --i)
        if (r.QInflow[i] > 0) {
            s.LastInflowStep = i;
            break;
        }
    if (!general && c.Pond.hasDischargePipe()) {
        const DischargePipeFlows q = DischargePipeCapacity(c);
        s.Qoa = q.Qoa;
        s.QoaWeir = q.QoaWeir;
        s.QoaOrifice = q.QoaOrifice;
    }
    observer.PrintResult(r);
    r.CalcDone = true;
}

void FloodRouting::finish()
{
    if (!routed)
        return;
    try {
        afterStepping();
    } catch (const CalcFault &fault) {
        routingFault(fault.code);
        return;
    } catch (const std::exception &) {
        routingFault(FaultOverflow);
        return;
    }
    if (r.CalcState != CalcNormal || c.Graph.Xmax != 0)
        return;
    try {
        r.AutoGraph = AutoGraphScales(c, r);
    } catch (const CalcFault &fault) {
        unexpectedFault(fault.code);
    } catch (const std::exception &) {
        unexpectedFault(FaultOverflow);
    }
}

void RouteFlood(FloodRouting &routing)
{
    while (routing.step()) {
    }
}

CalcResults Calculate(const CaseData &c, MessageSink &sink, ProgressObserver &observer)
{
    FloodRouting routing(c, sink, observer);
    if (routing.start())
        RouteFlood(routing);
    routing.finish();
    return routing.takeResults();
}

} // namespace ruziv
