// The result area of a calculation: the routed series by time step (1-based; step i ends at
// i × tc minutes), the summary of maxima, detention times and capacities, the outcome and the
// working values that the report and the windows read.
#pragma once

#include "casedata.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace ruziv {

// A series indexed by time step 1..size(); every entry starts as zero.
template <class T> class StepSeries {
public:
    int size() const { return int(values.size()); }
    void resize(int steps) { values.resize(size_t(steps < 0 ? 0 : steps)); }
    T &operator[](int step) { return values[size_t(step - 1)]; }
    const T &operator[](int step) const { return values[size_t(step - 1)]; }
    const std::vector<T> &data() const { return values; }

private:
    std::vector<T> values;
};

// Outcome of the last calculation (CalcState).
enum CalcStateValue : int {
    CalcNormal = 0,
    CalcCapacityExceeded = 1, // stopped: the pond is too small
    CalcOverAllowable = 2,    // finished: allowable discharge exceeded or pipe overflow
    CalcNoConvergence = 3,    // stopped
    CalcError = -1,           // stopped by an unexpected error
};

struct CalcSummary {
    double TotalArea = 0;   // ha, catchment area A used
    double RunoffCoef = 0;  // runoff coefficient f used
    double BaseLevel = 0;   // m, lowest shape level or PipeH
    double Capacity = 0;    // m³, stage-table volume or full pipe volume
    int RainSteps = 0;      // T / tc
    int TotalSteps = 0;     // steps planned
    int LastStep = 0;       // last step computed
    int LastInflowStep = 0; // last step with inflow > 0
    double MaxRain = 0;     // mm/hr (rainfall steps only)
    double MaxInflow = 0;   // m³/s
    double MaxOutflow = 0;  // m³/s, orifices + pump
    double MaxPump = 0;     // m³/s
    double MaxDepth = 0;    // m above BaseLevel
    double MaxArea = 0;     // m²
    double MaxVolume = 0;   // m³
    double MaxSpill = 0;    // m³/s, spillway or pipe overflow
    int MaxRainStep = 0, MaxInflowStep = 0, MaxOutflowStep = 0, MaxPumpStep = 0;
    int MaxDepthStep = 0, MaxAreaStep = 0, MaxVolumeStep = 0;
    int DetentionStart = 0;     // step before the water reaches the detention reference
    int DetentionEnd = 0;       // step after it last stands at or above it
    QString DetentionTime;      // total detention time "hhh:mm" or "   -  " (滞水時間)
    QString DetentionAfterRain; // detention after the rainfall (降雨終了後滞水時間)
    double I60 = 0;             // mm/hr, one-hour intensity
    double Qoa = 0;             // m³/s, discharge pipe capacity at its head
    double QoaWeir = 0;         // m³/s, its flow at 1.2 D
    double QoaOrifice = 0;      // m³/s, its flow at 1.8 D
    // Water balance of the routing, each flow integrated as the routing integrates it.
    double InflowVolume = 0;  // m³, inflow over the run
    double OutflowVolume = 0; // m³, orifices and pump over the run
    double SpillVolume = 0;   // m³, spillway or pipe overflow over the run
    double EndStorage = 0;    // m³, stored at the last step (計算終了時貯留量)
    double ContinuityError = 0; // %, (in − out − spill − stored) / in (収支誤差); 0 without inflow
    // False when the depth still stands at or above the detention reference at the last step:
    // the detention times then run to the end of the calculation and read "以上".
    bool Drained = true;
    bool EndedDry = false; // the hydrograph ended before the last planned step, the pond empty
    // Step-size diagnosis: the largest (step length) · (dQ/dh) / A(h) over the depths reached,
    // the step length being the sub-step of finer routing; whether the depth alternated up and
    // down from step to step under a monotone inflow (first such step, 0 when none).
    double Stiffness = 0;
    int AlternationStep = 0;
    int Substeps = 1; // sub-steps per step (finer routing; 1 = plain)
};

struct CalcResults {
    int CalcState = CalcNormal;
    bool CalcDone = false; // a routing ran to its end (states 0 and 2)

    // Working values of the calculation.
    bool IsStoragePipe = false, OrificeInUse = false, SpillwayInUse = false, PumpInUse = false;
    int OrificeCount = 0;
    std::array<int, MaxOrifices> OrificeOrder{}; // orifice numbers by ascending sill
    int TotalSteps = 0, RainSteps = 0;
    double BaseLevel = 0;                                 // m
    double SpillCrestDepth = 0;                           // m above BaseLevel
    double PumpStartThreshold = 0, PumpStopThreshold = 0; // m (pond) or % (pipe)

    StepSeries<double> RainR;                  // mm/hr
    StepSeries<double> QRain;                  // m³/s, catchment runoff
    StepSeries<double> QInflow;                // m³/s, total inflow
    StepSeries<std::vector<double>> QUpstream; // m³/s per upstream pond (upstream inflow)
    StepSeries<double> QOut;                   // m³/s, orifices + pump
    StepSeries<std::array<double, MaxOrifices>> QOrifice; // m³/s by orifice number
    StepSeries<double> QPumpOut;                          // m³/s
    StepSeries<double> QSpill;       // m³/s, spillway or pipe overflow (溢水量)
    StepSeries<double> WaterDepth;   // m above BaseLevel
    StepSeries<double> WaterArea;    // m²
    StepSeries<double> Storage;      // m³
    StepSeries<double> StorageRatio; // % of the full pipe

    CalcSummary Summary;
    // Graph scales filled automatically after a normal calculation of a case without scales.
    std::optional<GraphSettings> AutoGraph;
};

} // namespace ruziv
