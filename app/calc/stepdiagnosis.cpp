// The step-size diagnosis: alternation of the depth and the warning text.
#include "stepdiagnosis.h"

#include "general/using.h"

#include <cmath>

namespace ruziv {

namespace {

constexpr double SmallestSwing = 0.001; // m, a depth change below this is not counted

// The sign of a change, 0 for one below the smallest swing.
int Direction(double change)
{
    return change >= SmallestSwing ? 1 : (change <= -SmallestSwing ? -1 : 0);
}

} // namespace

int FirstAlternation(const StepSeries<double> &QInflow, const StepSeries<double> &WaterDepth,
                     const StepSeries<double> &QPumpOut, int lastStep)
{
    // Starts at 3 so that i − 2 is step 1, and stops where step i + 1 is still within lastStep.
    for (int i = 3; i + 1 <= lastStep; ++i) {
        const int d1 = Direction(WaterDepth[i - 1] - WaterDepth[i - 2]);
        const int d2 = Direction(WaterDepth[i] - WaterDepth[i - 1]);
        const int d3 = Direction(WaterDepth[i + 1] - WaterDepth[i]);
        // Needs three changes of at least 1 mm, with the middle one opposite to the other two:
        // depths 1.000, 1.010, 1.002, 1.012 give +1, −1, +1 and pass.
        if (d1 == 0 || d2 != -d1 || d3 != d1)
            continue;
        bool rising = true, falling = true, pumpSteady = true;
        // Compares the three pairs of steps i − 2 … i + 1; the inflow must not both rise and fall,
        // and the pump discharge must match exactly.
        for (int j = i - 2; j <= i; ++j) {
            rising = rising && QInflow[j + 1] >= QInflow[j];
            falling = falling && QInflow[j + 1] <= QInflow[j];
            pumpSteady = pumpSteady && QPumpOut[j + 1] == QPumpOut[j];
        }
        if ((rising || falling) && pumpSteady)
            return i;
    }
    return 0;
}

QString StepSizeWarning(const CalcSummary &s)
{
    const QString figure = kx::Using(s.Stiffness, QStringLiteral("0.0"));
    // The sub-step count is shown only when finer routing was used.
    const QString finer = s.Substeps > 1 ? QStringLiteral("、細分計算 k = ") + QString::number(s.Substeps)
                                          : QString();
    const QString remedy = s.Substeps > 1 ? QStringLiteral("流達時間を短くして下さい。")
                                          : QStringLiteral("流達時間を短くするか、細分計算を選んで下さい。");
    // The stiffness test comes first, so a case failing both gets only the stiffness sentence.
    if (s.Stiffness > StiffnessLimit)
        return QStringLiteral("時間刻みが池に対して大きすぎます（剛性 ") + figure + finer +
               QStringLiteral("）。") + remedy;
    if (s.AlternationStep > 0)
        return QStringLiteral("水位が計算時間ごとに上下に振れています（剛性 ") + figure + finer +
               QStringLiteral("）。") + remedy;
    return {};
}

} // namespace ruziv
