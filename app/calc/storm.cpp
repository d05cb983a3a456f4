// The design storm by the rational intensity formulas I(t) = a / (tᵉ + b), its arrangement
// around the peak, the step counts and the additional inflow of every step.
#include "storm.h"

#include "calcfault.h"
#include "messages.h"

#include "general/numeric.h"

#include <cmath>

namespace ruziv {

namespace {

constexpr double FractionTolerance = 1e-13; // of a step count
constexpr int MaxTotalSteps = 1500;
constexpr int StormStepLimit = 1'000'000; // beyond this the storm is refused as out of memory

// Constants a, b, e of I(t) = a / (tᵉ + b) for the case's formula. Only the formulas with a free
// exponent use n (and divide KesN by KesN1 when n is entered as a fraction).
struct FormulaConstants {
    double a, b, e;
};
FormulaConstants Constants(const CaseData &c)
{
    const InitialData &d = c.Initial;
    FormulaConstants k{d.KesA, d.KesB, 0};
    switch (d.Kkou) {
    case RainfallFormula::Talbot:
        k.e = 1;
        return k;
    case RainfallFormula::KunoIshiguro:
        k.e = 0.5;
        return k;
    case RainfallFormula::Sherman:
        k.b = 0;
        break;
    default:
        break;
    }
    k.e = c.Options.InpBunsu ? Quotient(d.KesN, d.KesN1) : d.KesN;
    return k;
}

} // namespace

int RoundUpSteps(double quotient)
{
    const double whole = std::floor(quotient);
    const double n = quotient - whole > FractionTolerance ? whole + 1 : whole;
    if (n > StormStepLimit)
        RaiseFault(FaultOutOfMemory);
    return n > 0 ? int(n) : 0; // no steps for a non-positive duration
}

StepCounts CountSteps(const CaseData &c)
{
    const InitialData &d = c.Initial;
    StepCounts s;
    s.RainSteps = RoundUpSteps(Quotient(d.QTim * 60.0, d.Qpch));
    if (d.Etim <= 0) {
        const bool pipeWithoutPump = c.isStoragePipe() && !c.Pond.PmpFg;
        s.TotalSteps = (pipeWithoutPump ? 2 : 4) * s.RainSteps;
    } else {
        const double steps = std::ceil(kx::RoundA(Quotient(d.Etim * 60.0, d.Qpch), 3));
        s.TotalSteps = steps > MaxTotalSteps ? MaxTotalSteps : (steps > 0 ? int(steps) : 0);
    }
    if (s.TotalSteps > MaxTotalSteps)
        s.TotalSteps = MaxTotalSteps;
    return s;
}

StepSeries<double> ArrangeBlocks(const StepSeries<double> &blocks, RainfallWaveform Hake)
{
    const int n = blocks.size();
    StepSeries<double> rain;
    rain.resize(n);
    int peak = 0; // a waveform the rainfall window does not offer behaves as the front
    if (Hake == RainfallWaveform::Front)
        peak = 1;
    else if (Hake == RainfallWaveform::Centre)
        peak = (n + 1) / 2;
    else if (Hake == RainfallWaveform::Rear)
        peak = n;
    int after = peak, before = peak + 1, d = +1;
    for (int k = 1; k <= n; ++k) {
        const int previous = d;
        d = -d;
        if ((d == +1 && after + 1 > n) || (d == -1 && before - 1 < 1))
            d = previous;
        if (d == +1 && after < n)
            rain[++after] = blocks[k];
        else if (d == -1 && before > 1)
            rain[--before] = blocks[k];
    }
    return rain;
}

DesignStorm BuildDesignStorm(const CaseData &c, MessageSink &sink)
{
    const InitialData &d = c.Initial;
    DesignStorm s;
    const int n = RoundUpSteps(Quotient(d.QTim * 60.0, d.Qpch));
    s.RainR.resize(n);
    // --- entered intensities
    if (d.Kkou == RainfallFormula::DirectInput) {
        for (int i = 1; i <= n; ++i)
            s.RainR[i] = i <= d.AmeCount() ? d.Ame[size_t(i - 1)] : 0;
        s.ok = true;
        return s;
    }
    // --- mean intensity over the first i steps
    const FormulaConstants k = Constants(c);
    const double stepLength = c.Options.TChojkn ? d.Qpch / 60 : d.Qpch; // h or min
    s.MeanIntensity.resize(n);
    for (int i = 1; i <= n; ++i) {
        const double denominator = Power(i * stepLength, k.e) + k.b;
        if (denominator <= 0) {
            sink.message(calctext::NegativeDenominator(), calctext::CriticalStyle,
                         calctext::Title());
            return s;
        }
        s.MeanIntensity[i] = k.a / denominator;
    }
    const double hour = c.Options.TChojkn ? 1 : 60;
    const double denominator60 = Power(hour, k.e) + k.b;
    s.I60 = denominator60 > 0 ? k.a / denominator60 : 0;
    // --- the depth each step adds, as an intensity, then arranged round the peak
    s.BlockIntensity.resize(n);
    for (int i = 1; i <= n; ++i)
        s.BlockIntensity[i] =
            i == 1 ? s.MeanIntensity[1] : i * s.MeanIntensity[i] - (i - 1) * s.MeanIntensity[i - 1];
    s.RainR = ArrangeBlocks(s.BlockIntensity, d.Hake);
    s.ok = true;
    return s;
}

bool ReadUpstreamOutflows(const CaseData &c, CalcResults &r, MessageSink &sink)
{
    const InitialData &d = c.Initial;
    const bool upstream = d.InFlowKD == AdditionalInflow::Upstream;
    r.QUpstream.resize(r.TotalSteps);
    for (int i = 1; i <= r.TotalSteps; ++i)
        r.QUpstream[i].assign(upstream ? size_t(d.UpstreamCount()) : 0, 0.0);
    if (!upstream)
        return true;
    for (int k = 0; k < d.UpstreamCount(); ++k) {
        const UpstreamPond &p = d.UpstreamPonds[size_t(k)];
        if (!p.Results) {
            sink.message(calctext::UpstreamUnreadable(), calctext::WarningStyle,
                         calctext::UpstreamTitle());
            r.CalcState = CalcError;
            return false;
        }
        const double lag = std::ceil(kx::RoundA(Quotient(p.RTm, d.Qpch), 3));
        double row = 0;
        for (const auto &result : *p.Results) {
            const double step = lag + ++row;
            if (step > r.TotalSteps)
                break;
            if (step >= 1)
                r.QUpstream[int(step)][size_t(k)] = result[1];
        }
    }
    return true;
}

double StepInflow(const CaseData &c, const CalcResults &r, int i)
{
    const InitialData &d = c.Initial;
    if (d.InFlowKD == AdditionalInflow::Constant)
        return d.InFlowQ;
    if (d.InFlowKD == AdditionalInflow::Upstream) {
        double sum = 0;
        for (const double q : r.QUpstream[i])
            sum += q;
        return sum;
    }
    if (d.InFlowKD == AdditionalInflow::Series)
        return i <= d.QinCount() ? d.Qin[size_t(i - 1)] : 0;
    return 0; // none
}

} // namespace ruziv
