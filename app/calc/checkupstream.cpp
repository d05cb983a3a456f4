// The check of the upstream ponds: each must be another case file that has been calculated, with
// the same concentration time, and its outflow must arrive after a whole number of steps and
// before the calculation is cut off.
#include "checks.h"
#include "checks_p.h"
#include "checktexts.h"

#include "app/case/casepaths.h"
#include "app/case/resulttable.h"

#include <QDir>
#include <QFileInfo>

namespace ruziv {

using namespace checks;

namespace {

constexpr int FieldUpstream = 21;
constexpr int FileColumn = 1;
constexpr int TimeColumn = 2;

// Whether two names stand for the same file, letter case ignored (and, for files that exist,
// through links and "..").
bool SameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a), fb(b);
    if (QDir::cleanPath(fa.absoluteFilePath())
            .compare(QDir::cleanPath(fb.absoluteFilePath()), Qt::CaseInsensitive) == 0)
        return true;
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    return !ca.isEmpty() && ca.compare(cb, Qt::CaseInsensitive) == 0;
}

// The file-side tests of one pond (not this case, found, calculated), with its header. The open
// case is recognised first, so that its name in other letter case is refused as itself even
// where the file system tells such names apart.
std::optional<CheckResult> PondFile(const UpstreamPond &p, const CheckContext &context, int k,
                                    CaseHeader &header)
{
    const QString path = ResolveCasePath(p.SkdFil, context.caseFolder);
    header = path.isEmpty() ? CaseHeader{} : CurrentUpstreamFile(p.FileRead, path)->header;
    // Result rows carried in the JSON form stand for a file that has been calculated.
    const bool inlineResults = p.Results.has_value();
    if (SameFile(path, context.casePath))
        return Fail(FieldUpstream, checktext::UpstreamIsThisCase(), k, FileColumn);
    if (!header.ok && !inlineResults)
        return Fail(FieldUpstream, checktext::UpstreamNotFound(), k, FileColumn);
    if (header.ok && header.lastCalc == 0 && !inlineResults)
        return Fail(FieldUpstream, checktext::UpstreamNotCalculated(), k, FileColumn);
    return std::nullopt;
}

} // namespace

CheckResult CheckUpstreamPonds(const CaseData &c, const CheckContext &context)
{
    const InitialData &d = c.Initial;
    for (int k = 1; k <= d.UpstreamCount(); ++k) {
        const UpstreamPond &p = d.UpstreamPonds[size_t(k - 1)];
        CaseHeader header;
        if (auto f = PondFile(p, context, k, header))
            return *f;
        // --- the inflow time: not negative, within the calculation, a whole number of steps
        if (p.RTm < 0)
            return Fail(FieldUpstream, checktext::InflowTimeNegative(), k, TimeColumn);
        if (d.Etim > 0 && p.RTm > d.Etim * 60.0)
            return Fail(FieldUpstream, checktext::InflowAfterCutOff(), k, TimeColumn);
        if (d.Qpch > 0 && !c.Options.AjustT && HasFraction(p.RTm / d.Qpch))
            return Fail(FieldUpstream, checktext::InflowTimeNotMultiple(), k, TimeColumn);
        // --- its steps must be ours
        if (header.ok && header.tc > 0 && header.tc != d.Qpch)
            return Fail(FieldUpstream, checktext::UpstreamOtherTc(NumberText(header.tc)), k,
                        FileColumn);
    }
    return {};
}

} // namespace ruziv
