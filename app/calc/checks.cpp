// The order of the checks before a calculation, the helpers shared by the check functions and
// the entry box's range message for a failure that names its range.
#include "checks.h"
#include "checks_p.h"
#include "checktexts.h"

#include "app/case/nmbrng.h"
#include "general/numeric.h"
#include "general/using.h"

#include <cmath>

namespace ruziv {

namespace checks {

CheckResult Fail(int field, const QString &message, int row, int column)
{
    CheckResult r;
    r.field = field;
    r.row = row;
    r.column = column;
    r.message = message;
    return r;
}

std::optional<CheckResult> Range(const CaseData &c, int field, double value)
{
    // A NaN compares false with both bounds: it counts as out of range all the same.
    if (!CheckFieldRange(c, field, value, true) && !std::isnan(value))
        return std::nullopt;
    const FieldRange &row = NmbRng()[size_t(field)];
    CheckResult r = Fail(field, checktext::NmbRng());
    r.range = FieldBounds{row.Min, row.Max, value, c.Blank[field] || std::isnan(value),
                          FieldFormat(c, field)};
    return r;
}

QString NumberText(double v)
{
    return QString::number(v, 'g', 15);
}

QString SignedNumberText(double v)
{
    return v < 0 ? NumberText(v) : QLatin1Char(' ') + NumberText(v);
}

QString Level(double v)
{
    return kx::Using(v, QStringLiteral("0.000"));
}

bool HasFraction(double q)
{
    // Measured from the nearer whole number: 420 / 1.12 comes out as 374.99999999999994 and is
    // a whole 375 steps.
    const double fraction = q - std::floor(q);
    return kx::RoundA(fraction * 1000, 0) > 0 && kx::RoundA((1 - fraction) * 1000, 0) > 0;
}

} // namespace checks

QString FieldFormat(const CaseData &c, int field)
{
    return FieldDisplayFormat(field, c.Options);
}

QString FailureMessage(const CheckResult &r)
{
    if (!r.range)
        return r.message;
    const FieldBounds &b = *r.range;
    const auto bound = [&](double v) { return kx::FormatNumber(v, b.format).trimmed(); };
    if (b.blank)
        return checktext::EnterNumber();
    if (b.Max != NoBound && b.value > b.Max)
        return checktext::AboveLimit(bound(b.Max));
    if (b.Min != NoBound && b.value < b.Min)
        return checktext::BelowLimit(bound(b.Min));
    return checktext::EnterNumber(); // not a number at all
}

CheckOutcome CheckBeforeCalculation(const CaseData &c, const CheckContext &context, bool force,
                                    CheckWindows *windows)
{
    CheckWindows none;
    CheckWindows &w = windows ? *windows : none;
    CheckOutcome out;
    // --- pending edits of open windows are applied or dropped first
    if (!w.applyPendingEdits())
        return out;
    // --- the checks in their order; the first failure ends them
    const struct {
        CheckGroup group;
        std::function<CheckResult()> run;
    } steps[] = {
        {CheckGroup::InitialData, [&] { return CheckInitialData(c); }},
        {CheckGroup::Rainfall, [&] { return CheckRainfall(c, context); }},
        {CheckGroup::PondSpec, [&] { return CheckPondSpec(c); }},
        {CheckGroup::PondShape, [&] { return CheckPondShape(c); }},
        {CheckGroup::Options, [&] { return CheckOptions(c); }},
    };
    for (const auto &step : steps) {
        CheckResult r = step.run();
        if (!r.passed()) {
            out.group = step.group;
            out.failure = std::move(r);
            break;
        }
    }
    // --- no failure, or forced: calculate; otherwise the owning window shows the failure
    out.goAhead = out.failure.passed() || force;
    if (!out.goAhead)
        w.showFailure(out.group, out.failure);
    return out;
}

} // namespace ruziv
