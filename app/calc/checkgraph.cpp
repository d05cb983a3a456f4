// The check of the graph scales set for the report: ranges of the scales of the graphs drawn,
// and no tick interval above its maximum.
#include "checks.h"
#include "checks_p.h"
#include "checktexts.h"

#include <cmath>

namespace ruziv {

using namespace checks;

namespace {

// Range checks of fields in order, each optionally followed by its interval test.
struct Scale {
    int field;
    double value;
    bool intervalAboveMaximum = false; // the interval test of this field fails
};

std::optional<CheckResult> Scales(const CaseData &c, std::initializer_list<Scale> scales)
{
    for (const Scale &s : scales) {
        if (auto r = Range(c, s.field, s.value))
            return r;
        if (s.intervalAboveMaximum)
            return Fail(s.field, checktext::IntervalAboveMaximum());
    }
    return std::nullopt;
}

} // namespace

CheckResult CheckGraphSettings(const CaseData &c)
{
    const GraphSettings &g = c.Graph;
    if (auto r = Scales(c, {{81, double(g.Xmax)}, {82, g.XPch}}))
        return *r;
    if (g.Qplt)
        if (auto r = Scales(c, {{84, g.QMax},
                                {85, g.Qpch, g.Qpch > g.QMax},
                                {86, g.QLng},
                                {87, g.RMax},
                                {88, g.RPch, g.RPch > g.RMax},
                                {89, g.RLng}}))
            return *r;
    if (g.Vplt)
        if (auto r = Scales(c, {{91, g.VMax}, {92, g.VPch, g.VPch > g.VMax}, {93, g.VLng}}))
            return *r;
    if (g.Hplt)
        if (auto r =
                Scales(c, {{95, g.Hmax}, {96, g.HPch, g.HPch > std::fabs(g.Hmax)}, {97, g.HLng}}))
            return *r;
    return {};
}

} // namespace ruziv
