// The summary lines of a finished calculation.
#include "summarylines.h"

#include "balance.h"
#include "detention.h"
#include "stepdiagnosis.h"

#include "general/using.h"

#include <algorithm>

namespace ruziv {

// Lines come in a fixed order: rain and inflow always, then only those lines the case uses. The
// general-pond branch adds area, volume, end storage and two detention lines. A storage pipe gets
// only its storage and end storage.
std::vector<SummaryLine> SummaryLines(const CaseData &c, const CalcResults &r)
{
    const CalcSummary &s = r.Summary;
    const bool general = !r.IsStoragePipe;
    const QString q4 = QStringLiteral("####0.0000");
    const QString m3s = QStringLiteral("m³/s");
    const QString none = QStringLiteral("    -");
    std::vector<SummaryLine> l;
    l.push_back({QStringLiteral("最大降雨強度　："),
                 kx::Using(s.MaxRain, QStringLiteral("#####0.000")), QStringLiteral("mm/hr")});
    l.push_back({QStringLiteral("最大流入量　　："), kx::Using(s.MaxInflow, q4), m3s});
    // Flagged red when the peak outflow is above the allowable discharge QHry of the initial
    // conditions.
    if (general && r.OrificeInUse)
        l.push_back({QStringLiteral("最大放流量　　："), kx::Using(s.MaxOutflow, q4), m3s,
                     s.MaxOutflow > c.Initial.QHry});
    // The value is the pond's pump discharge QPmp as entered, not a maximum taken from the
    // routing.
    if (r.PumpInUse)
        l.push_back({QStringLiteral("最大ポンプ出量："), kx::Using(c.Pond.QPmp, q4),
                     QStringLiteral("m³/sec")});
    if (general && r.SpillwayInUse)
        l.push_back({QStringLiteral("最大余水吐出量："),
                     s.MaxSpill == 0 ? none : kx::Using(s.MaxSpill, q4),
                     s.MaxSpill == 0 ? QString() : m3s});
    // A zero overflow shows "    -" with no unit. The line is flagged only when the pipe has a
    // discharge pipe and the overflow is above Qoa.
    if (!general)
        l.push_back(
            {QStringLiteral("最大溢水量　　："), s.MaxSpill == 0 ? none : kx::Using(s.MaxSpill, q4),
             s.MaxSpill == 0 ? QString() : m3s, c.Pond.hasDischargePipe() && s.MaxSpill > s.Qoa});
    // Depth plus the base level gives an elevation, not a depth.
    l.push_back({QStringLiteral("最大貯水位　　："),
                 kx::Using(s.MaxDepth + r.BaseLevel, QStringLiteral("#####0.000 m")), QString()});
    // One format for both area and volume, chosen by the larger of the two so they share decimals.
    // For example, 12000 gives one decimal, 5000 two and 800 three. The thresholds are strict, so
    // exactly 10000 still gets two.
    const double big = std::max(s.MaxArea, s.MaxVolume);
    const QString av = big > 10000  ? QStringLiteral("#######0.0")
                       : big > 1000 ? QStringLiteral("######0.00")
                                    : QStringLiteral("#####0.000");
    if (general) {
        l.push_back(
            {QStringLiteral("最大貯水面積　："), kx::Using(s.MaxArea, av), QStringLiteral("m²")});
        l.push_back(
            {QStringLiteral("最大貯水容量　："), kx::Using(s.MaxVolume, av), QStringLiteral("m³")});
        // Both choices are eight characters long, so the detention captions line up either way.
        const QString ref =
            SedimentAdopted(c) ? QStringLiteral("        ") : QStringLiteral("(ｸﾞﾗﾝﾄﾞ)");
        l.push_back({QStringLiteral("計算終了時貯留量："), kx::Using(s.EndStorage, av),
                     QStringLiteral("m³")});
        // The detention lines carry the whole text in the caption and leave value and unit empty.
        l.push_back({QStringLiteral("滞水時間") + ref + QStringLiteral("   ") +
                         DetentionShown(s.DetentionTime, s.Drained),
                     {},
                     {}});
        l.push_back({QStringLiteral("降雨終了後滞水時間  ") +
                         DetentionShown(s.DetentionAfterRain, s.Drained),
                     {},
                     {}});
    } else {
        l.push_back(
            {QStringLiteral("最大貯留量　　："), kx::Using(s.MaxVolume, av), QStringLiteral("m³")});
        l.push_back({QStringLiteral("計算終了時貯留量："), kx::Using(s.EndStorage, av),
                     QStringLiteral("m³")});
    }
    return l;
}

// Each half appears only when it has something to show: the first when BalanceError yields a
// figure, the second when there was inflow. trimmed() removes the trailing full-width space when
// the second half is absent.
QString BalanceLine(const CalcResults &r)
{
    const QString percent = QStringLiteral("0.00");
    QString line;
    if (const auto e = BalanceError(r))
        line = QStringLiteral("流入出誤差 = ") + kx::Using(*e, percent) + QStringLiteral(" %　");
    if (r.Summary.InflowVolume > 0)
        line += QStringLiteral("収支誤差 = ") + kx::Using(r.Summary.ContinuityError, percent) +
                QStringLiteral(" %");
    return line.trimmed();
}

std::vector<QString> CalcNotes(const CaseData &c, const CalcResults &r)
{
    std::vector<QString> notes;
    if (!r.CalcDone)
        return notes;
    const CalcSummary &s = r.Summary;
    if (const QString warning = StepSizeWarning(s); !warning.isEmpty())
        notes.push_back(warning);
    // water left worth telling: above a thousandth of the largest storage
    if (c.Initial.Etim <= 0 && !s.EndedDry && s.EndStorage > 0.001 * s.MaxVolume)
        notes.push_back(QStringLiteral("計算終了時に ") +
                        kx::Using(s.EndStorage, s.EndStorage < 10 ? QStringLiteral("0.000")
                                                                  : QStringLiteral("0.0")) +
                        QStringLiteral(" m³ が残っています。"));
    return notes;
}

QString ExceededWarning(const CalcResults &r)
{
    // Callers that want the bare sentence drop the leading '|' with mid(1).
    return r.IsStoragePipe ? QStringLiteral("|管内貯留量を越えました。")
                           : QStringLiteral("|許容放流量を越えました。");
}

} // namespace ruziv
