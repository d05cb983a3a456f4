// The routing driver: prepares a case (step counts, catchment, design storm, upstream inflows,
// stage table, orifice constants, pump), steps through time solving the storage equation of each
// step by a halving search on the depth, and derives maxima, detention times and graph scales.
// Driven as start → step … → finish so that a window can draw after every step.
#pragma once

#include "app/case/calcresults.h"
#include "app/case/casedata.h"
#include "app/messagesink.h"
#include "outlets.h"
#include "stagetable.h"

#include <array>

namespace ruziv {

class FloodRouting {
public:
    // The case must outlive the routing; messages go to sink, progress to observer.
    FloodRouting(const CaseData &c, MessageSink &sink, ProgressObserver &observer);

    // Clears the results and prepares the calculation and the routing. False when the
    // calculation has already ended (its message has been given).
    bool start();
    // Routes the next time step. False when no further step follows (the hydrograph has ended,
    // the last step is done, or the calculation stopped).
    bool step();
    // After the stepping: detention times, summary, discharge pipe capacity, automatic graph
    // scales. Sets CalcDone when the routing ran to its end.
    void finish();

    // Sub-steps per step: 0 lets the program choose (finer routing chosen in the case: the
    // stiffness per sub-step at most 0.5; plain: 1). Set before start().
    void setSubsteps(int k) { forcedSubsteps = k; }

    const CalcResults &results() const { return r; }
    CalcResults takeResults() { return std::move(r); }

private:
    // The state of one trial of the depth search.
    struct Trial {
        double Vc = 0;                       // m³, continuity storage
        double w = 0;                        // m³/s, spillway discharge
        double overflow = 0;                 // m³/s, pipe overflow
        double Qp = 0;                       // m³/s, pump discharge
        double area = 0;                     // m², water-surface area
        std::array<double, MaxOrifices> q{}; // m³/s by orifice
        bool emptied = false;                // the pump emptied the facility within the step
    };
    // What the outlets discharge at a trial depth.
    struct Outflow {
        double Qp = 0;                       // m³/s, pump discharge
        std::array<double, MaxOrifices> q{}; // m³/s by orifice
        double w = 0;                        // m³/s, spillway discharge
        double total = 0;                    // m³/s, pump and orifices
    };
    // What the facility holds at a trial depth.
    struct Stored {
        double volume = 0; // m³
        double area = 0;   // m², water surface of a general pond
    };
    // Where a fault arose: in the routing proper (its own message) or elsewhere in the
    // calculation (the message of an unexpected error).
    enum class FaultPlace { Routing, Elsewhere };

    // The one fault boundary of the calculation: runs work, which returns false when it has
    // ended the calculation itself. A calculation fault, exhausted memory or an arithmetic error
    // of the general library ends the calculation with the message of the place. False when the
    // calculation has ended.
    template <class Work> bool guarded(FaultPlace place, Work work);
    void endWithFault(FaultPlace place, int code);

    bool prepareCase();
    void setFacilityFlags();
    void prepareRouting();
    int chooseSubsteps() const;
    void routeStep(int i);
    bool routeSubstep(int i, double qin, Trial &t);
    Outflow outflowAt(double depth) const;
    bool searchDepth(int i, double Qi, Trial &t);
    void emptyWithin(int i, double drain, Trial &t);
    double stiffnessAt(double depth) const;
    void raiseMaxima(int i, double out, double pumpOut, double depth, double area, double volume,
                     double spill);
    Stored storageAt(double depth) const;
    void recordStep(int i, const Trial &t);
    // Current flows only; any other value of Qtype: central differences.
    bool currentOnly() const { return c.Options.Qtype == FlowAveraging::CurrentOnly; }
    bool endOfStep(int i, double overflow);
    void afterStepping();

    const CaseData &c;
    MessageSink &sink;
    ProgressObserver &observer;
    CalcResults r;

    bool general = true; // a general pond (else a storage pipe)
    StageTable stage;
    std::array<OrificeConstants, MaxOrifices> orifice{};
    PipeGeometry pipe;
    double Vfull = 0; // m³, full pipe volume
    PumpState pump;
    bool pumpOn = false;
    double dt = 0;        // s, sub-step length (the step length in plain routing)
    int substeps = 1;     // sub-steps per step
    int forcedSubsteps = 0;
    double prevOutShown = 0; // m³/s, recorded outflow at the end of the previous sub-step
    std::array<double, MaxOrifices> prevQ{}; // m³/s, orifice flows of the previous sub-step
    double prevQp = 0;                       // m³/s, pump discharge of the previous sub-step
    bool central = true; // the outflow by central differences (else the step's own)
    bool overAllowable = false; // a sub-step's carried outflow exceeded QHry
    bool endedDry = false;      // the hydrograph ended by the dry rule
    double inVolume = 0, outVolume = 0, spillVolume = 0; // m³, the balance as routed
    double f = 0, A = 0;  // runoff coefficient, catchment area (ha)
    double prevOut = 0;   // m³/s, total outflow carried from the previous step
    double prevIn = 0;    // m³/s, inflow of the previous step
    double prevSpill = 0; // m³/s, spillway discharge of the previous step
    double Vprev = 0;     // m³, storage at the end of the previous step
    double h = 0;         // m, depth (start of the next search)
    int current = 0;      // last routed step
    int lastStep = 0;
    bool stepping = false;
    bool routed = false; // the stepping ran to its end (states 0 and 2)
};

// The time stepping: routes every remaining step of a started routing.
void RouteFlood(FloodRouting &routing);

// The whole calculation of a case (start, RouteFlood, finish), as the command line runs it.
CalcResults Calculate(const CaseData &c, MessageSink &sink, ProgressObserver &observer);

} // namespace ruziv
