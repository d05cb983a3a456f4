// The check of the options: a user text for the height reference when one is chosen.
#include "checks.h"
#include "checks_p.h"
#include "checktexts.h"

namespace ruziv {

namespace {

constexpr int FieldReferenceText = 2;

} // namespace

CheckResult CheckOptions(const CaseData &c)
{
    if (c.Options.HKijun == HeightReference::UserText && c.Options.HkMoj.isEmpty())
        return checks::Fail(FieldReferenceText, checktext::NoReferenceText());
    return {};
}

} // namespace ruziv
