// The shared part of the report composers: the cancel request, safe reading of the result series,
// and the formats every page uses (time, heading, height reference, volume).
#include "composers_p.h"
#include "makereport.h"

#include "general/using.h"

#include <algorithm>
#include <cmath>

namespace ruziv::report {

bool ReportContext::cancelRequested()
{
    // Latched: once a cancel is seen, the observer is not asked again and every later call returns
    // true.
    if (!cancelled)
        cancelled = observer.cancelRequested();
    return cancelled;
}

int ReportContext::lastStep() const
{
    // The shortest of the six series bounds the step, so a loop from 1 to lastStep() can index all
    // of them; a negative LastStep gives 0.
    const int n = std::min({r.RainR.size(), r.QInflow.size(), r.QOut.size(), r.QSpill.size(),
                            r.WaterDepth.size(), r.Storage.size()});
    return std::clamp(s().LastStep, 0, n);
}

int ReportContext::lastInflowStep() const
{
    return std::clamp(s().LastInflowStep, 0, std::min(r.QRain.size(), r.QInflow.size()));
}

double ReportContext::at(const StepSeries<double> &v, int i)
{
    // Steps are 1-based; an index of 0 or past the end reads as 0.0, so a short series prints as
    // zeros instead of failing.
    return i >= 1 && i <= v.size() ? v[i] : 0.0;
}

double ReportContext::orificeAt(int i, int j) const
{
    // Orifice j maps to slot j - 1; a step or orifice out of range reads as 0.
    if (i < 1 || i > r.QOrifice.size() || j < 1 || j > MaxOrifices)
        return 0.0;
    return r.QOrifice[i][size_t(j - 1)];
}

double ReportContext::startDepth() const
{
    // There is no start depth for a storage pipe or when TaisaiCal is not positive. Otherwise it
    // is the adopted sediment level above BaseLevel, never negative.
    if (r.IsStoragePipe || pond().TaisaiCal <= 0)
        return 0.0;
    return std::max(0.0, AdoptedSedimentLevel(c) - s().BaseLevel);
}

double ReportContext::upstreamAt(int i, int k) const
{
    if (i < 1 || i > r.QUpstream.size() || k < 1 || k > int(r.QUpstream[i].size()))
        return 0.0;
    return r.QUpstream[i][size_t(k - 1)];
}

int StepTimeDecimals(const CaseData &c)
{
    // Starts from the configured decimals, limited to 0–2, and adds decimals until the step length
    // is whole at that scale. For example, a Qpch of 2.5 with TcKeta 0 gives 1 decimal, because 25
    // is whole. A non-finite step keeps the clamped value.
    int d = std::clamp(c.Options.TcKeta, 0, 2);
    const double tc = c.Initial.Qpch;
    while (d < 2 && std::isfinite(tc) &&
           std::abs(tc * std::pow(10.0, d) - std::nearbyint(tc * std::pow(10.0, d))) > 1e-6)
        ++d;
    return d;
}

QString TimeFormat(const CaseData &c)
{
    const int d = StepTimeDecimals(c);
    // For example, 2 decimals give "0.00".
    return d == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(d, u'0');
}

QString StepTime(const CaseData &c, int i)
{
    return Fmt(i * c.Initial.Qpch, TimeFormat(c));
}

QString Fmt(double v, const QString &pattern)
{
    return kx::Using(v, pattern);
}

QString General(double v)
{
    return QString::number(v, 'g', 15);
}

QString Heading(const QString &title)
{
    return QStringLiteral("\\F1\\C19 \\L●%L \\Z14") + title + QStringLiteral("%Z%C%F");
}

void PrintHeading(ReportContext &x, const QString &title, const QString &index, bool emptyLineFirst)
{
    // A zero skip prints one empty line before the heading.
    if (emptyLineFirst)
        x.pm.SkipLines(0);
    // The entry is recorded before the heading is printed, so its y is where the heading starts.
    x.pm.AddIndexEntry(index.isEmpty() ? title : index, 1);
    x.pm.PrintMarkup(Heading(title), 0, 111);
}

QString HeightPrefix(const CaseData &c)
{
    switch (c.Options.HKijun) {
    case HeightReference::TP:
        return QStringLiteral("T.P.");
    case HeightReference::OP:
        return QStringLiteral("O.P.");
    case HeightReference::GroundSurface:
        return QStringLiteral("GL ");
    case HeightReference::UserText:
        return c.Options.HkMoj;
    default:
        return QString();
    }
}

QString VolumeFormat(const CalcSummary &s, const QString &f1, const QString &f2, const QString &f3)
{
    // The first threshold passed wins. For example, an area of 5000 with a volume of 200 selects
    // f2.
    if (s.MaxArea > 10000 || s.MaxVolume > 10000)
        return f1;
    if (s.MaxArea > 1000 || s.MaxVolume > 1000)
        return f2;
    return f3;
}

double IndentCell(ReportContext &x)
{
    // The same unit SnikPrint0 multiplies indentCells by, so an indent in cells here matches a
    // table's indent.
    return 10 * x.st().font.size;
}

} // namespace ruziv::report
