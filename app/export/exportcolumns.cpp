// Which series a case exports and how each cell reads: the column selection by facility type,
// inflow kind, orifices, pump and spillway, and the values formatted through Using.
#include "exportcolumns.h"

#include "app/report/makereport.h"
#include "general/using.h"

namespace ruziv {

namespace {

// Discharges are written with four decimals; rain, levels, areas and volumes take ThreeDecimals,
// and the storage ratio one decimal.
constexpr const char *Discharge = "0.0000";
constexpr const char *ThreeDecimals = "0.000";

// ExportHeader finds a row by a linear search on code, so a code absent from the table gets an
// empty header.
struct HeaderRow {
    int code;
    const char *text; // "~" between name and unit; the level header takes its prefix before "(m)"
};

// The order of this table does not set the column order, which comes from BuildExportColumns; the
// level entry ends at "~" so that ExportHeader can add the prefix and "(m)", e.g. "貯水位~T.P.(m)".
const HeaderRow Headers[] = {
    {ColTime, "時間~(分)"},
    {ColRain, "降雨強度~(㎜/hr)"},
    {ColRainInflow, "降雨流入量~(m3/sec)"},
    {ColUpstream1, "上流施設①~(m3/sec)"},
    {ColUpstream2, "上流施設②~(m3/sec)"},
    {ColUpstream3, "上流施設③~(m3/sec)"},
    {ColExternalInflow, "外部流入量~(m3/sec)"},
    {ColInflow, "流入量~(m3/sec)"},
    {ColInflowTotal, "流入量計~(m3/sec)"},
    {ColOrifice1, "ｵﾘﾌｨｽ①~(m3/sec)"},
    {ColOrifice2, "ｵﾘﾌｨｽ②~(m3/sec)"},
    {ColOrifice3, "ｵﾘﾌｨｽ③~(m3/sec)"},
    {ColPump, "ポンプ~(m3/sec)"},
    {ColOutflow, "放流量~(m3/sec)"},
    {ColOutflowTotal, "放流量計~(m3/sec)"},
    {ColPipePump, "放出量~(m3/sec)"},
    {ColOverflow, "溢水量~(m3/sec)"},
    {ColSpillway, "余水吐量~(m3/sec)"},
    {ColLevel, "貯水位~"},
    {ColArea, "貯水面積~(m2)"},
    {ColVolume, "貯水容量~(m3)"},
    {ColStorage, "貯留量~(m3)"},
    {ColStorageRatio, "貯留率~(%)"},
    {ColRemark, "備　考"},
    {ColOrifice4, "ｵﾘﾌｨｽ④~(m3/sec)"},
    {ColOrifice5, "ｵﾘﾌｨｽ⑤~(m3/sec)"},
};

// A number shown with pattern; the cell's value is the number as shown.
ExportCell Number(double v, const QString &pattern)
{
    ExportCell cell;
    cell.text = kx::Using(v, pattern);
    cell.value = cell.text.toDouble();
    cell.numeric = true;
    return cell;
}

// A discharge, volume or ratio: shown only when positive.
ExportCell Positive(double v, const char *pattern)
{
    // Zero and negative values give a default cell: empty text, not numeric, so the CSV leaves
    // that field blank.
    return v > 0 ? Number(v, QLatin1String(pattern)) : ExportCell{};
}

} // namespace

QString TimeFormat(int decimals)
{
    // For example, 2 gives "0.00", while 0 or a negative count gives "0".
    return decimals > 0 ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0'))
                        : QStringLiteral("0");
}

QString HeightPrefix(HeightReference HKijun, const QString &HkMoj)
{
    switch (HKijun) {
    case HeightReference::TP:
        return QStringLiteral("T.P.");
    case HeightReference::OP:
        return QStringLiteral("O.P.");
    case HeightReference::GroundSurface:
        return QStringLiteral("GL ");
    case HeightReference::UserText:
        return HkMoj;
    // Any other reference gives an empty prefix.
    default:
        return {};
    }
}

ExportColumns BuildExportColumns(const CaseData &c, const CalcResults &r)
{
    ExportColumns e;
    std::vector<int> &v = e.codes;
    // Time and rain are always the first two columns.
    v = {ColTime, ColRain};
    // --- inflow
    const InitialData &d = c.Initial;
    // Upstream inflow lists the rain inflow, one column for each upstream pond up to
    // MaxUpstreamPonds, then the total; with two ponds the codes are 3, 4, 5, 9.
    if (d.InFlowKD == AdditionalInflow::Upstream) {
        v.push_back(ColRainInflow);
        for (int k = 0; k < std::min(d.UpstreamCount(), MaxUpstreamPonds); ++k)
            v.push_back(ColUpstream1 + k);
        v.push_back(ColInflowTotal);
    } else if (d.InFlowKD == AdditionalInflow::Series) {
        v.insert(v.end(), {ColRainInflow, ColExternalInflow, ColInflowTotal});
    } else {
        v.push_back(ColInflow);
    }
    // --- outflow, level and storage
    if (d.FcType == FacilityType::StoragePipe) {
        if (r.PumpInUse)
            v.push_back(ColPipePump);
        v.insert(v.end(), {ColOverflow, ColLevel, ColStorage, ColStorageRatio, ColRemark});
        e.levelPrefix = HeightPrefix(c.Options.HKijun, c.Options.HkMoj);
        return e;
    }
    // Columns for single orifices appear only with two or more orifices, since one orifice alone
    // is the outflow itself; three orifices add 10, 11, 12.
    if (r.OrificeCount > 1) {
        v.insert(v.end(), {ColOrifice1, ColOrifice2});
        if (r.OrificeCount > 2)
            v.push_back(ColOrifice3);
    }
    if (r.PumpInUse)
        v.push_back(ColPump);
    // The total header is used when the outflow sums parts: one orifice with a pump gives
    // ColOutflowTotal, and one orifice without a pump gives ColOutflow.
    const bool several = r.OrificeCount > 1 || (r.OrificeCount == 1 && r.PumpInUse);
    v.push_back(several ? ColOutflowTotal : ColOutflow);
    if (r.SpillwayInUse)
        v.push_back(ColSpillway);
    // With five orifices the loop below then adds codes 25 and 26 after the remark.
    v.insert(v.end(), {ColLevel, ColArea, ColVolume, ColRemark});
    // orifices ④ and ⑤ after the last column, so the total can be checked against its parts
    for (int k = 3; k < std::min(r.OrificeCount, MaxOrifices); ++k)
        v.push_back(ColOrifice4 + k - 3);
    return e;
}

QString ExportHeader(int code, const QString &levelPrefix)
{
    for (const HeaderRow &h : Headers)
        if (h.code == code)
            return code == ColLevel
                       ? QString::fromUtf8(h.text) + levelPrefix + QStringLiteral("(m)")
                       : QString::fromUtf8(h.text);
    return {};
}

// The default also covers the orifice, pump, overflow and spillway columns and any unknown code.
ExportKind ExportKindOf(int code)
{
    switch (code) {
    case ColTime:
        return ExportKind::Time;
    case ColRain:
        return ExportKind::Rain;
    case ColLevel:
        return ExportKind::Level;
    case ColArea:
        return ExportKind::Area;
    case ColVolume:
    case ColStorage:
        return ExportKind::Volume;
    case ColStorageRatio:
        return ExportKind::Ratio;
    case ColRemark:
        return ExportKind::Remark;
    default:
        return ExportKind::Discharge;
    }
}

// The columns and the time pattern are built once here, so columns() stays the same for the life
// of the view.
ExportView::ExportView(const CaseData &caseData, const CalcResults &results)
    : c(caseData), r(results), cols(BuildExportColumns(caseData, results)),
      timeFmt(TimeFormat(report::StepTimeDecimals(caseData)))
{
}

// Result arrays are read at index i directly, while the input series Qin is zero-based and is read
// at i - 1.
ExportCell ExportView::cell(int code, int i) const
{
    // The flow of upstream pond k at this step, or 0 when the step's vector holds fewer ponds.
    auto upstream = [&](int k) {
        const std::vector<double> &q = r.QUpstream[i];
        return k < int(q.size()) ? q[size_t(k)] : 0.0;
    };
    switch (code) {
    case ColTime:
        // The time is the step times Qpch: step 3 with Qpch 5 gives 15 under the pattern "0".
        return Number(i * c.Initial.Qpch, timeFmt);
    case ColRain:
        // Rain is shown, even at zero, only up to RainSteps; later steps stay blank.
        return i <= r.Summary.RainSteps ? Number(r.RainR[i], QLatin1String(ThreeDecimals))
                                        : ExportCell{};
    case ColRainInflow:
        return Positive(r.QRain[i], Discharge);
    case ColUpstream1:
    case ColUpstream2:
    case ColUpstream3:
        return Positive(upstream(code - ColUpstream1), Discharge);
    case ColExternalInflow:
        return i <= c.Initial.QinCount() ? Positive(c.Initial.Qin[size_t(i - 1)], Discharge)
                                         : ExportCell{};
    case ColInflow:
    case ColInflowTotal:
        return Positive(r.QInflow[i], Discharge);
    case ColOrifice1:
    case ColOrifice2:
    case ColOrifice3:
        return Positive(r.QOrifice[i][size_t(code - ColOrifice1)], Discharge);
    case ColOrifice4:
    case ColOrifice5:
        return Positive(r.QOrifice[i][size_t(3 + code - ColOrifice4)], Discharge);
    case ColPump:
    case ColPipePump:
        return Positive(r.QPumpOut[i], Discharge);
    case ColOutflow:
    case ColOutflowTotal:
        return Positive(r.QOut[i], Discharge);
    case ColOverflow:
    // Overflow and spillway both read QSpill, just as pump and pipe pump both read QPumpOut.
    case ColSpillway:
        return Positive(r.QSpill[i], Discharge);
    case ColLevel:
        // The level is always shown, zero or negative included, as the depth plus the base level.
        return Number(r.WaterDepth[i] + r.Summary.BaseLevel, QLatin1String(ThreeDecimals));
    case ColArea:
        return Positive(r.WaterArea[i], ThreeDecimals);
    case ColVolume:
    case ColStorage:
        return Positive(r.Storage[i], ThreeDecimals);
    case ColStorageRatio:
        return Positive(r.StorageRatio[i], "0.0");
    case ColRemark:
        return ExportCell{remark(i)};
    default:
        return {};
    }
}

QString ExportView::remark(int i) const
{
    // The checks run in this order, so when two events fall on one step only the first label
    // appears: a peak on the step where the rain ends shows ﾋﾟｰｸ水位.
    const CalcSummary &s = r.Summary;
    if (i == s.DetentionStart)
        return QStringLiteral("ｸﾞﾗﾝﾄﾞ始");
    if (i == s.MaxDepthStep)
        return QStringLiteral("ﾋﾟｰｸ水位");
    if (i == s.RainSteps)
        return QStringLiteral("降雨完了");
    if (i == s.DetentionEnd)
        return QStringLiteral("ｸﾞﾗﾝﾄﾞ終");
    return {};
}

} // namespace ruziv
