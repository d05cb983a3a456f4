// The time stepping of the flood routing with its halving search on the depth, the end rules of
// the hydrograph, and the one fault boundary of start, step and finish.
#include "routing.h"

#include "calcfault.h"
#include "detention.h"
#include "graphscales.h"
#include "messages.h"
#include "stepdiagnosis.h"
#include "storm.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <numeric>

namespace ruziv {

namespace {

constexpr int MaxIterations = 3000;        // of the halving search per step
constexpr double VolumeTolerance = 1e-5;   // m³, the search ends within this
constexpr double PondIncrement = 4;        // m, first increment of a general pond's search
constexpr double PipeIncrementShare = 0.5; // of the pipe diameter: first increment in a pipe
constexpr double RestartIncrement = 1e-12; // m, below this the search restarts from depth 0
constexpr double DryDepth = 0.0005;        // m, after the rainfall the hydrograph ends below it
constexpr double PumpOnlyMargin = 0.0005;  // m³/s, the last outflow is the pump's within this
constexpr double NoSpillway = 1e30;        // m, crest depth without a spillway
constexpr double NoMaximumYet = -999;      // start of the maxima (mm/hr, m³/s, m, m², m³)
constexpr double SecondsPerMinute = 60;
constexpr double MinutesPerHour = 60;
constexpr double Percent = 100;
constexpr double RunoffDivisor = 360; // f·A[ha]·I[mm/hr] / 360 = m³/s
constexpr double SubstepStiffness = 0.5; // finer routing: stiffness per sub-step at most this
constexpr double SubstepStiffnessCurrent = 0.25; // the same, the inflow held over each step
constexpr int MaxSubsteps = 100;          // finer routing: sub-steps per step at most
constexpr double SlopeDelta = 1e-4;       // m, half the span of the discharge slope dQ/dh

} // namespace

FloodRouting::FloodRouting(const CaseData &cs, MessageSink &messageSink, ProgressObserver &progress)
    : c(cs), sink(messageSink), observer(progress)
{
}

template <class Work> bool FloodRouting::guarded(FaultPlace place, Work work)
{
    try {
        return work();
    } catch (const CalcFault &fault) {
        endWithFault(place, fault.code);
    } catch (const std::bad_alloc &) {
        endWithFault(place, FaultOutOfMemory);
    } catch (const std::exception &) { // an arithmetic error of the general library
        endWithFault(place, FaultOverflow);
    }
    return false;
}

void FloodRouting::endWithFault(FaultPlace place, int code)
{
    if (place == FaultPlace::Routing)
        sink.message(calctext::RoutingFault(code), calctext::CriticalStyle, calctext::Title());
    else
        sink.message(calctext::UnexpectedFault(code), calctext::UnexpectedStyle, calctext::Title());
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
    const auto first = r.OrificeOrder.begin(), last = first + r.OrificeCount;
    std::iota(first, last, 1);
    std::stable_sort(first, last,
                     [&o](int a, int b) { return o[size_t(a - 1)].HOrf < o[size_t(b - 1)].HOrf; });
    r.SpillwayInUse = c.Pond.YosuFg;
}

bool FloodRouting::start()
{
    r = CalcResults{};
    current = 0;
    routed = stepping = false;
    if (!guarded(FaultPlace::Elsewhere, [this] { return prepareCase(); }))
        return false;
    if (!guarded(FaultPlace::Routing, [this] {
            substeps = forcedSubsteps > 0 ? forcedSubsteps : chooseSubsteps();
            prepareRouting();
            return true;
        }))
        return false;
    stepping = r.TotalSteps > 0;
    routed = !stepping;
    return stepping;
}

// Step counts, catchment, design storm, base level and upstream inflows. False when the
// calculation has ended with a message.
bool FloodRouting::prepareCase()
{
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
    return true;
}

void FloodRouting::prepareRouting()
{
    const InitialData &d = c.Initial;
    r.RainSteps = RoundUpSteps(Quotient(d.QTim * MinutesPerHour, d.Qpch));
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
    prevOut = prevOutShown = prevQp = pumpOn ? c.Pond.QPmp : 0;
    prevQ.fill(0);
    // split steps integrate the outflow by central differences whatever the inflow's rule; a step
    // left whole routes as plain routing does
    central = !currentOnly() || (c.Options.Saibun && general);
    prevIn = prevSpill = Vprev = h = 0;
    dt = d.Qpch * SecondsPerMinute / substeps;
    overAllowable = endedDry = false;
    inVolume = outVolume = spillVolume = 0;
    // --- result arrays and maxima
    const int n = r.TotalSteps;
    for (StepSeries<double> *a : {&r.RainR, &r.QRain, &r.QInflow, &r.QOut, &r.QPumpOut, &r.QSpill,
                                  &r.WaterDepth, &r.WaterArea, &r.Storage, &r.StorageRatio})
        a->resize(n);
    r.QOrifice.resize(n);
    CalcSummary &s = r.Summary;
    s.MaxRain = s.MaxInflow = s.MaxOutflow = s.MaxDepth = s.MaxArea = s.MaxVolume = s.MaxSpill =
        NoMaximumYet;
    s.MaxPump = 0;
    s.Substeps = substeps;
    lastStep = n;
}

// Finer routing chosen in the case: a routing of the same case, without messages or drawing,
// measures the stiffness of its sub-step over the depths it reaches, and the steps are split
// further until a sub-step's stiffness is at most 0.5 (a finer routing may reach depths the
// coarser one did not). Plain routing: one sub-step.
int FloodRouting::chooseSubsteps() const
{
    if (!c.Options.Saibun || !general)
        return 1;
    SilentSink silent;
    ProgressObserver unseen;
    int k = 1;
    while (k < MaxSubsteps) {
        FloodRouting trial(c, silent, unseen);
        trial.setSubsteps(k);
        if (trial.start())
            RouteFlood(trial);
        const double stiffness = trial.results().Summary.Stiffness;
        const double target = currentOnly() ? SubstepStiffnessCurrent : SubstepStiffness;
        if (stiffness <= target)
            break;
        k = std::clamp(int(std::ceil(k * stiffness / target)), k + 1, MaxSubsteps);
    }
    return k;
}

bool FloodRouting::step()
{
    if (!stepping)
        return false;
    guarded(FaultPlace::Routing, [this] {
        routeStep(++current);
        return true;
    });
    return stepping;
}

void FloodRouting::routeStep(int i)
{
    // --- inflow of the step
    r.QRain[i] = i <= r.RainSteps ? f * A * r.RainR[i] / RunoffDivisor : 0;
    r.QInflow[i] = r.QRain[i] + StepInflow(c, r, i);
    // --- the sub-steps: the inflow of central differences runs linearly across the step, that of
    // current flows stays the step's own
    const double startIn = prevIn;
    double overflow = 0; // m³/s, a pipe's overflow averaged over the step
    Trial t;
    for (int m = 1; m <= substeps; ++m) {
        const double qin = m == substeps || currentOnly()
                               ? r.QInflow[i]
                               : startIn + (r.QInflow[i] - startIn) * m / substeps;
        if (!routeSubstep(i, qin, t))
            return;
        overflow += t.overflow;
        if (m == substeps)
            break;
        if (general && h > stage.lastShapeDepth())
            break; // the capacity shortage ends the step
        if (t.Vc == 0 && prevOut > 0 && h > 0 && qin == 0)
            h = 0; // the next search starts from the bottom
    }
    t.overflow = overflow / substeps;
    recordStep(i, t);
    if (endOfStep(i, t.overflow))
        return;
    if (t.Vc == 0 && prevOut > 0 && h > 0 && r.QInflow[i] == 0)
        h = 0; // the next search starts from the bottom
}

// One sub-step (the whole step in plain routing) with inflow qin at its end: the depth search,
// the carried values, the pump switching, the balance as routed, the stiffness and the maxima.
// False when the search did not converge (the calculation has ended with its message).
bool FloodRouting::routeSubstep(int i, double qin, Trial &t)
{
    const double Qi = currentOnly() ? qin : (qin + prevIn) / 2;
    t = Trial{};
    if (!searchDepth(i, Qi, t)) {
        sink.message(calctext::NoConvergence(), calctext::CriticalStyle, calctext::Title());
        r.CalcState = CalcNoConvergence;
        stepping = false;
        return false;
    }
    const double out = r.QOut[i];
    RequireFinite({Qi, out, t.Vc, h, t.area, t.w, t.overflow, t.Qp});
    // orifices count as closed while the pump alone carries the flow
    if (pumpOn && c.Pond.QPmp >= out)
        t.q.fill(0);
    // --- the balance, each flow integrated as the storage equation integrates it
    inVolume += Qi * dt;
    if (t.emptied || !central) {
        outVolume += out * dt;
        spillVolume += t.w * dt;
    } else {
        outVolume += (prevOutShown + out) / 2 * dt;
        spillVolume += (prevSpill + t.w) / 2 * dt;
    }
    spillVolume += t.overflow * dt;
    // --- carried values: the outflow is what left in the sub-step, also when the pump emptied
    // the facility with less than its rate
    prevOut = prevOutShown = out;
    prevQ = t.q;
    prevQp = t.Qp;
    if (general) {
        prevSpill = t.w;
        if (prevOut > c.Initial.QHry)
            overAllowable = true;
    }
    prevIn = qin;
    Vprev = t.Vc;
    pumpOn = UpdatePump(pump, pumpOn, general ? h : Quotient(t.Vc, Vfull) * Percent);
    if (general)
        r.Summary.Stiffness = std::max(r.Summary.Stiffness, stiffnessAt(h));
    raiseMaxima(i, out, pump.exists ? t.Qp : 0, h, general ? t.area : 0, t.Vc,
                general ? t.w : t.overflow);
    return true;
}

// The step's stiffness at a depth: (sub-step length) · (dQ/dh) / A(h), with Q the discharge of
// the orifices and the spillway (the pump's does not depend on the depth).
double FloodRouting::stiffnessAt(double depth) const
{
    const double lo = std::max(depth - SlopeDelta, 0.0), hi = depth + SlopeDelta;
    const auto flow = [this](double d) {
        const Outflow o = outflowAt(d);
        return o.total - o.Qp + o.w;
    };
    const double slope = (flow(hi) - flow(lo)) / (hi - lo);
    const double area = StageLookup(stage, depth).area;
    return area > 0 ? dt * slope / area : 0;
}

// Pump, orifice and spillway discharge at a trial depth (m), each and the total of pump and
// orifices (m³/s); a value outside the finite range raises the overflow fault.
FloodRouting::Outflow FloodRouting::outflowAt(double depth) const
{
    const PondSpec &p = c.Pond;
    const double level = r.BaseLevel + depth; // m, water level
    Outflow o;
    o.Qp = pumpOn ? p.QPmp : 0;
    double out = o.Qp;
    for (int j = 0; j < r.OrificeCount; ++j) {
        const double q = OrificeDischarge(orifice[size_t(j)], level - p.Orifices[size_t(j)].HOrf);
        o.q[size_t(j)] = q;
        out += q;
    }
    o.w = Finite(general && r.SpillwayInUse
                     ? SpillwayDischarge(depth, r.SpillCrestDepth, p.YosuB, p.YosuC)
                     : 0);
    o.total = Finite(out);
    return o;
}

// Halving search on the depth h from the previous depth: raise h by Δ while the volume at h is
// below the continuity storage, step back and halve Δ when above, until they agree within
// 1e-5 m³. When Δ has shrunk below 1e-12 m the search starts once more from depth 0. False after
// 3000 iterations without agreement.
bool FloodRouting::searchDepth(int i, double Qi, Trial &t)
{
    const double firstIncrement = general ? PondIncrement : c.Pond.PipeD * PipeIncrementShare;
    const double drain = Qi + Vprev / dt; // m³/s that empties the facility within the step
    double delta = firstIncrement;
    bool restarted = false;
    for (int iteration = 1; iteration <= MaxIterations; ++iteration) {
        const Outflow o = outflowAt(h);
        t.Qp = o.Qp;
        t.q = o.q;
        t.w = o.w;
        const double out = r.QOut[i] = o.total;
        // --- the pump empties the facility within the step
        if (pump.exists && pumpOn && t.Qp > 0 && t.Qp >= drain) {
            h = t.area = t.Vc = t.w = 0;
            t.Qp = r.QOut[i] = drain;
            t.emptied = true;
            return true;
        }
        // --- continuity storage
        t.Vc = central ? Vprev + (Qi - (out + t.w + prevOut + prevSpill) / 2) * dt
                       : Vprev + (Qi - (out + t.w)) * dt;
        // a negative storage means that more would leave than there is (a pump that has just
        // stopped, a large outflow from little water, orifices under the sediment surface): the
        // facility empties, and what leaves is everything there was and no more
        const bool empties = t.Vc < 0;
        if (empties)
            t.Vc = 0;
        // --- a full pipe overflows what exceeds its volume and stands full to the upper crown
        if (!general) {
            t.overflow = 0;
            if (t.Vc >= Vfull) {
                t.overflow = (t.Vc - Vfull) / dt;
                h = StoragePipeFullDepth(c.Pond);
                t.Vc = Vfull;
            }
        }
        // --- storage at h
        const Stored stored = storageAt(h);
        if (general)
            t.area = stored.area;
        const double V = stored.volume;
        if (std::fabs(Finite(V) - Finite(t.Vc)) < VolumeTolerance) {
            if (empties)
                emptyWithin(i, drain, t);
            return true;
        }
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

// The facility empties within the step: what leaves is the inflow and the storage, drain (m³/s)
// over the step, shared among the outlets that flow at the depth found (the pump, the orifices,
// the spillway) in the shares of their flows, or when none flows there, among those that carried
// the flow of the previous step (a pump that has just stopped).
void FloodRouting::emptyWithin(int i, double drain, Trial &t)
{
    double now = t.Qp + t.w;
    for (const double q : t.q)
        now += q;
    double Qp = t.Qp, w = t.w;
    std::array<double, MaxOrifices> q = t.q;
    if (!(now > 0)) {
        Qp = prevQp;
        w = prevSpill;
        q = prevQ;
        now = Qp + w;
        for (const double x : q)
            now += x;
    }
    const double share = now > 0 ? drain / now : 0;
    t.Vc = 0;
    t.Qp = Qp * share;
    t.w = w * share;
    r.QOut[i] = t.Qp;
    for (size_t j = 0; j < q.size(); ++j) {
        t.q[j] = q[j] * share;
        r.QOut[i] += t.q[j];
    }
    if (!(now > 0))
        r.QOut[i] = drain;
    t.emptied = true;
}

// Volume and water surface at a trial depth (m): from the stage table of a pond, or the pipe.
FloodRouting::Stored FloodRouting::storageAt(double depth) const
{
    if (general) {
        const StagePoint pt = StageLookup(stage, depth);
        return {pt.volume, pt.area};
    }
    return {PipeStorage(pipe, depth), 0};
}

// Records the step (its last sub-step; a pipe's overflow averaged over the step) and reports
// the water line.
void FloodRouting::recordStep(int i, const Trial &t)
{
    // a value outside the finite range ends the calculation as an overflow, never as a result
    RequireFinite(
        {r.RainR[i], r.QRain[i], r.QInflow[i], r.QOut[i], t.Vc, h, t.area, t.w, t.overflow, t.Qp});
    for (const double q : t.q)
        RequireFinite({q});
    r.QOrifice[i] = t.q;
    r.Storage[i] = t.Vc;
    r.WaterDepth[i] = h;
    r.WaterArea[i] = general ? t.area : 0;
    if (general) {
        r.QSpill[i] = t.w;
    } else {
        r.QSpill[i] = t.overflow;
        r.StorageRatio[i] = Quotient(t.Vc, Vfull) * Percent;
    }
    r.QPumpOut[i] = pump.exists ? t.Qp : 0;
    CalcSummary &s = r.Summary;
    if (i <= r.RainSteps && r.RainR[i] > s.MaxRain) {
        s.MaxRain = r.RainR[i];
        s.MaxRainStep = i;
    }
    if (r.QInflow[i] > s.MaxInflow) {
        s.MaxInflow = r.QInflow[i];
        s.MaxInflowStep = i;
    }
    observer.DrawWaterLine(i, r.QOut[i], r.QSpill[i], h);
    observer.stepDone(i);
}

// Maxima over the sub-steps of step i, with the first step of a tie.
void FloodRouting::raiseMaxima(int i, double out, double pumpOut, double depth, double area,
                               double volume, double spill)
{
    CalcSummary &s = r.Summary;
    auto raise = [i](double v, double &maximum, int *step) {
        if (v > maximum) {
            maximum = v;
            if (step)
                *step = i;
        }
    };
    raise(out, s.MaxOutflow, &s.MaxOutflowStep);
    raise(pumpOut, s.MaxPump, &s.MaxPumpStep);
    raise(depth, s.MaxDepth, &s.MaxDepthStep);
    raise(area, s.MaxArea, &s.MaxAreaStep);
    raise(volume, s.MaxVolume, &s.MaxVolumeStep);
    raise(spill, s.MaxSpill, nullptr);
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
        if (overAllowable && r.CalcState == CalcNormal)
            r.CalcState = CalcOverAllowable;
    } else if (overflow > 0 && !c.Pond.hasDischargePipe() && r.CalcState == CalcNormal) {
        r.CalcState = CalcOverAllowable;
    }
    if (i > r.RainSteps && h < DryDepth) {
        lastStep = i;
        endedDry = true;
        if (pump.exists && prevOut < c.Pond.QPmp + PumpOnlyMargin)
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
    // water still standing at or above the reference when the run stops has not drained
    s.EndedDry = endedDry;
    s.Drained = endedDry || lastStep < 1 || r.WaterDepth[lastStep] < reference;
    const Detention d = DetentionTimes(r.WaterDepth, lastStep, r.RainSteps, c.Initial.Qpch,
                                       reference, s.Drained);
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
    // --- the water balance as routed and the step-size diagnosis
    s.InflowVolume = inVolume;
    s.OutflowVolume = outVolume;
    s.SpillVolume = spillVolume;
    s.EndStorage = lastStep >= 1 ? r.Storage[lastStep] : 0;
    s.ContinuityError =
        inVolume > 0 ? (inVolume - outVolume - spillVolume - s.EndStorage) / inVolume * Percent : 0;
    s.AlternationStep = FirstAlternation(r.QInflow, r.WaterDepth, r.QPumpOut, lastStep);
    if (!general && c.Pond.hasDischargePipe()) {
        const DischargePipeFlows q = DischargePipeCapacity(c);
        s.Qoa = q.Qoa;
        s.QoaWeir = q.QoaWeir;
        s.QoaOrifice = q.QoaOrifice;
    }
    RequireFinite({s.TotalArea, s.RunoffCoef, s.BaseLevel, s.Capacity, s.MaxRain, s.MaxInflow,
                   s.MaxOutflow, s.MaxPump, s.MaxDepth, s.MaxArea, s.MaxVolume, s.MaxSpill, s.I60,
                   s.Qoa, s.QoaWeir, s.QoaOrifice});
    observer.PrintResult(r);
    r.CalcDone = true;
}

void FloodRouting::finish()
{
    if (!routed)
        return;
    const bool finished = guarded(FaultPlace::Routing, [this] {
        afterStepping();
        return true;
    });
    if (!finished || r.CalcState != CalcNormal || c.Graph.Xmax != 0)
        return;
    guarded(FaultPlace::Elsewhere, [this] {
        r.AutoGraph = AutoGraphScales(c, r);
        return true;
    });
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
