// The graph-settings check: the scales of the graphs drawn, and tick intervals above their
// maximum.
#include "app/calc/checks.h"

#include <gtest/gtest.h>

using namespace ruziv;

namespace {

// Builds a graph setup that passes, so each row below changes one field and expects exactly that
// field to fail. Hmax is negative: the level rows show its interval is compared with |−2| = 2, so
// 2.5 fails and 2 passes.
CaseData Scaled()
{
    CaseData c;
    GraphSettings &g = c.Graph;
    g.Xmax = 24;
    g.XPch = 1;
    g.Qplt = g.Vplt = g.Hplt = true;
    g.QMax = 2, g.Qpch = 0.5, g.QLng = 10;
    g.RMax = 100, g.RPch = 20, g.RLng = 10;
    g.VMax = 5000, g.VPch = 1000, g.VLng = 10;
    g.Hmax = -2, g.HPch = 0.5, g.HLng = 10;
    return c;
}

} // namespace

TEST(CheckGraphSettings, ScalesAndIntervals)
{
    struct Row {
        const char *name;
        void (*edit)(CaseData &);
        int field;
        QString message;
    };
    // A range failure carries this marker as its message, while an interval failure carries its
    // own text.
    const QString range = QStringLiteral("NmbRng");
    const QString interval = QStringLiteral("目盛間隔が最大目盛を超えています。");
    // The "range before the interval" row gives QMax = 0, which also puts Qpch 0.5 above its
    // maximum, yet field 84 fails with the range marker. The range is therefore checked before the
    // interval.
    const Row rows[] = {
        {"all set", [](CaseData &) {}, 0, {}},
        {"time axis not set", [](CaseData &c) { c.Graph.Xmax = 0; }, 81, range},
        {"time step length", [](CaseData &c) { c.Graph.XPch = 100; }, 82, range},
        {"inflow interval above its maximum", [](CaseData &c) { c.Graph.Qpch = 3; }, 85, interval},
        {"rainfall interval above its maximum", [](CaseData &c) { c.Graph.RPch = 120; }, 88,
         interval},
        {"storage interval above its maximum", [](CaseData &c) { c.Graph.VPch = 6000; }, 92,
         interval},
        {"level interval above |maximum|", [](CaseData &c) { c.Graph.HPch = 2.5; }, 96, interval},
        {"level interval equal to |maximum|", [](CaseData &c) { c.Graph.HPch = 2; }, 0, {}},
        {"range before the interval", [](CaseData &c) { c.Graph.QMax = 0; }, 84, range},
        {"tick length", [](CaseData &c) { c.Graph.HLng = 100; }, 97, range},
        {"graphs not drawn are not checked",
         [](CaseData &c) {
             // With the three plots off, zero scales on the inflow, storage and level graphs pass.
             // The rainfall scale stays valid because these rows leave it untouched.
             c.Graph.Qplt = c.Graph.Vplt = c.Graph.Hplt = false;
             c.Graph.QMax = c.Graph.VMax = c.Graph.HLng = 0;
         },
         0,
         {}},
    };
    // Each row starts from a fresh valid case, so only its own edit can fail. Field 0 with an
    // empty message means the check passed.
    for (const Row &r : rows) {
        CaseData c = Scaled();
        r.edit(c);
        const CheckResult f = CheckGraphSettings(c);
        EXPECT_EQ(f.field, r.field) << r.name;
        EXPECT_EQ(f.message, r.message) << r.name;
    }
}
