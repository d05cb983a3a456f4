// The check of the stage–area table of a general pond: each row's level and area in range and
// not decreasing, levels at the lowest orifice sill and beyond the ground sill, spillway and pump
// levels, no three equal levels; then the sediment volume and level.
#include "checks.h"
#include "checks_p.h"
#include "checktexts.h"

#include <algorithm>
#include <cmath>

namespace ruziv {

using namespace checks;

namespace {

constexpr int FieldShape = 79;
constexpr int FieldSedimentVolume = 76;
constexpr int FieldSedimentLevel = 77;
constexpr double LevelTolerance = 0.0001;         // m
constexpr double MinLevel = -99, MaxLevel = 9999; // m
constexpr double MaxArea = 300000;                // m²

// What the walk over the rows noted about the reference levels.
struct ShapeNotes {
    bool levelAtSill = false;
    int lastBelowSill = 0; // the last row whose level lies below the lowest sill
    bool aboveGroundSill = false, aboveSpillway = false, abovePumpStart = false,
         belowPumpStop = false;
    int thirdEqualRow = 0; // the first row that is the third equal level in a row
};

std::optional<CheckResult> LevelCell(const Cell &cell, double previous, int k)
{
    if (!cell.isNumber())
        return Fail(FieldShape, checktext::NotEntered(), k, 1);
    const double h = cell.value();
    if (h < MinLevel)
        return Fail(FieldShape, checktext::CellBelow(NumberText(MinLevel)), k, 1);
    if (h > MaxLevel)
        return Fail(FieldShape, checktext::CellAbove(NumberText(MaxLevel)), k, 1);
    if (h < previous)
        return Fail(FieldShape, checktext::LevelDecreasing(Level(previous)), k, 1);
    return std::nullopt;
}

std::optional<CheckResult> AreaCell(const Cell &cell, double previous, int k)
{
    if (!cell.isNumber())
        return Fail(FieldShape, checktext::NotEntered(), k, 2);
    const double a = cell.value();
    if (a <= 0)
        return Fail(FieldShape, checktext::ShapeAreaNotPositive(), k, 2);
    if (a > MaxArea)
        return Fail(FieldShape, checktext::ShapeAreaAbove(), k, 2);
    if (a < previous)
        return Fail(FieldShape, checktext::AreaDecreasing(Level(previous)), k, 2);
    return std::nullopt;
}

// Walks the rows: the first faulty cell, or the notes about the reference levels.
std::optional<CheckResult> WalkRows(const CaseData &c, ShapeNotes &n)
{
    const PondSpec &p = c.Pond;
    const double sill = OrificeExtremes(c).lowestSill;
    n.levelAtSill =
        SedimentAdopted(c) && std::fabs(sill - AdoptedSedimentLevel(c)) < LevelTolerance;
    double previousLevel = -198, previousArea = -9999;
    int equalRun = 0;
    for (int k = 1; k <= p.ShapeCount(); ++k) {
        if (auto f = LevelCell(p.Hskd[size_t(k - 1)], previousLevel, k))
            return f;
        const Cell area = size_t(k - 1) < p.Askd.size() ? p.Askd[size_t(k - 1)] : Cell{};
        if (auto f = AreaCell(area, previousArea, k))
            return f;
        const double h = p.Hskd[size_t(k - 1)].value();
        n.levelAtSill = n.levelAtSill || std::fabs(h - sill) < LevelTolerance;
        if (h < sill - LevelTolerance)
            n.lastBelowSill = k;
        n.aboveGroundSill = n.aboveGroundSill || h > p.HGrd + LevelTolerance;
        n.aboveSpillway = n.aboveSpillway || h > p.YosuHL + LevelTolerance;
        n.abovePumpStart = n.abovePumpStart || h > p.PmpHs + LevelTolerance;
        n.belowPumpStop = n.belowPumpStop || h < p.PmpHe - LevelTolerance;
        equalRun = k > 1 && std::fabs(h - previousLevel) < LevelTolerance ? equalRun + 1 : 1;
        if (equalRun == 3 && n.thirdEqualRow == 0)
            n.thirdEqualRow = k;
        previousLevel = h;
        previousArea = area.value();
    }
    return std::nullopt;
}

// The reference levels that the table must reach, in their order.
std::optional<CheckResult> ReferenceLevels(const CaseData &c, const ShapeNotes &n)
{
    const PondSpec &p = c.Pond;
    if (p.ShapeCount() < 2)
        return Fail(FieldShape, checktext::TooFewShapeRows(), 2);
    if (p.Orifices[0].KjOrf != OrificeKind::Absent && !n.levelAtSill)
        return Fail(FieldShape, checktext::NoLevelAtSill(Level(OrificeExtremes(c).lowestSill)),
                    n.lastBelowSill + 1, 1);
    const int row = std::min(p.ShapeCount() + 1, MaxShapeRows);
    if (!n.aboveGroundSill)
        return Fail(FieldShape,
                    checktext::NoLevelBeyond(QStringLiteral("グランド敷高"), Level(p.HGrd)), row,
                    1);
    if (p.YosuFg && p.YosuHL > 0 && !n.aboveSpillway)
        return Fail(FieldShape,
                    checktext::NoLevelBeyond(QStringLiteral("余水吐敷高"), Level(p.YosuHL)), row,
                    1);
    if (p.PmpFg && p.PmpHs > 0 && !n.abovePumpStart)
        return Fail(FieldShape,
                    checktext::NoLevelBeyond(QStringLiteral("ポンプ起動水位"), Level(p.PmpHs)), row,
                    1);
    if (p.PmpFg && p.PmpHe > 0 && !n.belowPumpStop)
        return Fail(FieldShape,
                    checktext::NoLevelBeyond(QStringLiteral("ポンプ停止水位"), Level(p.PmpHe)), row,
                    1);
    if (n.thirdEqualRow > 0)
        return Fail(FieldShape, checktext::ThreeEqualLevels(), n.thirdEqualRow, 1);
    return std::nullopt;
}

// The sediment volume and the adopted sediment level against the table.
std::optional<CheckResult> Sediment(const CaseData &c)
{
    const PondSpec &p = c.Pond;
    if (p.TaisaRyo <= 0 && p.TaisaiSpc > 0)
        return Fail(FieldSedimentLevel, checktext::SedimentLevelWithoutVolume());
    if (p.TaisaRyo > 0 && p.TaisaiCal <= 0)
        return Fail(FieldSedimentVolume, checktext::SedimentLevelNotComputable());
    // Without an adopted level (no computed level) there is nothing to compare with the table.
    if (!SedimentAdopted(c))
        return std::nullopt;
    const double level = AdoptedSedimentLevel(c);
    if (level > p.Hskd.back().value())
        return Fail(FieldSedimentLevel, checktext::SedimentAbovePond());
    if (p.TaisaRyo > 0 && level <= p.Hskd.front().value())
        return Fail(FieldSedimentLevel, checktext::SedimentAtBottom());
    return std::nullopt;
}

} // namespace

CheckResult CheckPondShape(const CaseData &c)
{
    if (c.Initial.FcType == FacilityType::StoragePipe)
        return {};
    ShapeNotes notes;
    if (auto f = WalkRows(c, notes))
        return *f;
    if (auto f = ReferenceLevels(c, notes))
        return *f;
    if (auto f = Sediment(c))
        return *f;
    return {};
}

} // namespace ruziv
