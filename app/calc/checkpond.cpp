// The check of the pond specification: ground sill, storage and discharge pipe, the orifices in
// use, spillway and pump, field by field in increasing number, then the pump's start and stop
// levels (general pond) or storage ratios (storage pipe).
#include "checks.h"
#include "checks_p.h"
#include "checktexts.h"

#include "general/using.h"

namespace ruziv {

using namespace checks;

namespace {

constexpr int FieldNoOutlet = 41;

// The facts of the pond specification that decide which fields apply.
struct Facility {
    bool general = false, pipe = false, dischargePipe = false;
    double ground = 0; // m, the ground surface (0 when heights are measured from it)
    std::array<bool, MaxOrifices> active{}; // orifice j in use: none of 1..j is absent

    explicit Facility(const CaseData &c)
    {
        general = c.Initial.FcType == FacilityType::GeneralPond;
        pipe = c.Initial.FcType == FacilityType::StoragePipe;
        dischargePipe = pipe && c.Pond.hasDischargePipe();
        ground = c.Options.HKijun == HeightReference::GroundSurface ? 0 : c.Pond.GL;
        bool open = general;
        for (int j = 0; j < MaxOrifices; ++j) {
            open = open && c.Pond.Orifices[size_t(j)].KjOrf != OrificeKind::Absent;
            active[size_t(j)] = open;
        }
    }
};

// Fields 25–35: ground sill, ground surface, storage pipe and discharge pipe.
std::optional<CheckResult> SillAndPipes(const CaseData &c, const Facility &f)
{
    const PondSpec &p = c.Pond;
    if (f.general) {
        if (p.ShapeCount() > 0 && p.HGrd < p.Hskd[0].value())
            return Fail(25, checktext::GroundSillBelowShape(Level(p.Hskd[0].value())));
        if (auto r = Range(c, 25, p.HGrd))
            return r;
    }
    if (f.dischargePipe && c.Options.HKijun != HeightReference::GroundSurface)
        if (auto r = Range(c, 26, p.GL))
            return r;
    if (f.pipe) {
        if (auto r = Range(c, 27, p.PipeD))
            return r;
        if (auto r = Range(c, 28, p.PipeL))
            return r;
    }
    if (f.dischargePipe) {
        if (f.ground < p.PipeH + p.PipeD)
            return Fail(29, checktext::PipeTopAboveGround());
        if (auto r = Range(c, 29, p.PipeH))
            return r;
    }
    if (f.pipe)
        if (auto r = Range(c, 30, p.PipeI))
            return r;
    if (!f.dischargePipe)
        return std::nullopt;
    if (auto r = Range(c, 32, p.OutPD))
        return r;
    if (p.OutPH + p.OutPD > f.ground)
        return Fail(33, checktext::DischargePipeTopAboveGround());
    if (p.OutPH < p.PipeH + p.PipeD)
        return Fail(33, checktext::DischargePipeBelowPipeTop(Level(p.PipeH + p.PipeD)));
    for (const auto &[field, value] : {std::pair{33, p.OutPH}, {34, p.OutPC}, {35, p.OutPK}})
        if (auto r = Range(c, field, value))
            return r;
    return std::nullopt;
}

// Fields 36–65: the orifices in use, and that a general pond has some outlet (41).
std::optional<CheckResult> Orifices(const CaseData &c, const Facility &f)
{
    const PondSpec &p = c.Pond;
    for (int j = 0; j < MaxOrifices; ++j)
        if (f.active[size_t(j)])
            if (auto r = Range(c, 36 + j, p.Orifices[size_t(j)].HOrf))
                return r;
    if (f.general && !f.active[0] && !p.PmpFg && !p.YosuFg)
        return Fail(FieldNoOutlet, checktext::NoOutlet());
    const struct {
        int first;
        double Orifice::*member;
        bool rectangularOnly;
    } groups[] = {{46, &Orifice::Borf, false},
                  {51, &Orifice::Dorf, true},
                  {56, &Orifice::ccc, false},
                  {61, &Orifice::kkk, false}};
    for (const auto &g : groups)
        for (int j = 0; j < MaxOrifices; ++j) {
            const Orifice &o = p.Orifices[size_t(j)];
            if (!f.active[size_t(j)] || (g.rectangularOnly && o.KjOrf != OrificeKind::Rectangular))
                continue;
            if (auto r = Range(c, g.first + j, o.*g.member))
                return r;
        }
    return std::nullopt;
}

// Fields 67–69: the spillway of a general pond.
std::optional<CheckResult> Spillway(const CaseData &c, const Facility &f)
{
    const PondSpec &p = c.Pond;
    if (!f.general || !p.YosuFg)
        return std::nullopt;
    if (p.YosuHL > 0 && p.YosuHL < p.HGrd)
        return Fail(67, checktext::SpillwayBelowGroundSill());
    const double top = OrificeExtremes(c).highestTop;
    if (f.active[0] && p.YosuHL <= top)
        return Fail(67,
                    checktext::SpillwayBelowOrificeTop(kx::Using(top, QStringLiteral("0.000m"))));
    for (const auto &[field, value] : {std::pair{67, p.YosuHL}, {68, p.YosuB}, {69, p.YosuC}})
        if (auto r = Range(c, field, value))
            return r;
    return std::nullopt;
}

// Fields 71–75: the pump's range, then its start and stop rules.
std::optional<CheckResult> Pump(const CaseData &c, const Facility &f)
{
    const PondSpec &p = c.Pond;
    if (!p.PmpFg)
        return std::nullopt;
    if (auto r = Range(c, 71, p.QPmp))
        return r;
    if (f.general)
        for (const auto &[field, value] : {std::pair{72, p.PmpHs}, {73, p.PmpHe}})
            if (auto r = Range(c, field, value))
                return r;
    if (f.pipe)
        for (const auto &[field, value] : {std::pair{74, p.PmpQs}, {75, p.PmpQe}})
            if (auto r = Range(c, field, value))
                return r;
    // --- start and stop
    if (f.pipe) {
        if (p.PmpQs == 0 && p.PmpQe > 0)
            return Fail(74, checktext::NoPumpStartRatio());
        if (p.PmpQs > 0 && p.PmpQs <= p.PmpQe)
            return Fail(75, checktext::PumpStopRatioNotBelowStart());
    } else if (f.general) {
        if (p.PmpHs == 0 && p.PmpHe > 0)
            return Fail(72, checktext::NoPumpStartLevel());
        if (p.PmpHs > 0) {
            if (p.PmpHs <= p.PmpHe)
                return Fail(73, checktext::PumpStopLevelNotBelowStart());
            if (p.PmpHe > 0 && f.active[0] && p.PmpHe < OrificeExtremes(c).lowestSill)
                return Fail(73, checktext::PumpStopBelowOrificeSill());
            if (p.YosuFg && p.PmpHs >= p.YosuHL)
                return Fail(72, checktext::PumpStartAtSpillway());
        }
    }
    return std::nullopt;
}

} // namespace

CheckResult CheckPondSpec(const CaseData &c)
{
    const Facility f(c);
    for (auto part : {SillAndPipes, Orifices, Spillway, Pump})
        if (auto r = part(c, f))
            return *r;
    return {};
}

} // namespace ruziv
