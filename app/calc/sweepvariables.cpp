// The one table of sweep variables: each an input of the case with its table and column, its
// caption and unit, its range-table row, and how it is read and written.
#include "sweepvariables.h"

namespace ruziv {

namespace {

// True only for a case whose facility type is a general pond; the pond-only inputs below (Qc,
// ground sill, spillway, pond pump levels, area factor) use it as their applies test.
bool GeneralPond(const CaseData &c)
{
    return c.Initial.FcType == FacilityType::GeneralPond;
}

// The storage-pipe counterpart of GeneralPond; the pipe, discharge-pipe and pump-ratio inputs
// apply only when it holds.
bool StoragePipe(const CaseData &c)
{
    return c.Initial.FcType == FacilityType::StoragePipe;
}

// Orifice j (0-based) is in use: a general pond with none of orifices 1..j absent.
bool OrificeActive(const CaseData &c, int j)
{
    // A case that is not a general pond has no orifice to vary, so every j counts as inactive
    // there.
    if (!GeneralPond(c))
        return false;
    // Checks every orifice up to and including j, so orifice 3 (j = 2) is active only when
    // orifices 1, 2 and 3 are all neither Absent nor Blank; one gap switches off all orifices
    // after it.
    for (int k = 0; k <= j; ++k)
        if (c.Pond.Orifices[size_t(k)].KjOrf == OrificeKind::Absent ||
            c.Pond.Orifices[size_t(k)].KjOrf == OrificeKind::Blank)
            return false;
    return true;
}

// Relies on the order of RainfallFormula: every formula declared from Talbot through Cleveland
// counts as one with constants, so reordering the enum changes which cases offer a.
bool FormulaRain(const CaseData &c)
{
    return c.Initial.Kkou >= RainfallFormula::Talbot &&
           c.Initial.Kkou <= RainfallFormula::Cleveland;
}

// A plain number column: the value as typed, its entry no longer blank.
template <class Member>
SweepVariable Number(const char *table, const QString &column, const QString &caption,
                     const char *unit, int field, SweepOwner owner, Member member,
                     std::function<bool(const CaseData &)> applies)
{
    SweepVariable v;
    v.table = QString::fromUtf8(table);
    v.column = column;
    v.caption = caption;
    v.unit = QString::fromUtf8(unit);
    v.field = field;
    v.owner = owner;
    // The accessor returns a non-const reference, so get casts constness away only to read through
    // it; get never writes the case.
    v.get = [member](const CaseData &c) { return member(const_cast<CaseData &>(c)); };
    v.set = [member, field](CaseData &c, double value) {
        member(c) = value;
        // Clearing the field's blank flag makes the written value count as entered, as a value
        // typed into the entry would.
        c.Blank.set(field, false);
    };
    // applies decides per case whether the variable is offered at all; a variable whose test fails
    // has no meaning for that case.
    v.applies = std::move(applies);
    return v;
}

// Table names as the case's JSON form spells them; FindSweepVariable compares them ignoring letter
// case.
constexpr const char *Initial = "初期データ";
constexpr const char *Pond = "池諸元データ";
constexpr const char *Shape = "池形状データ";

// Field numbers of the range table used below.
namespace field {
constexpr int Area = 5, FOut = 6, QHry = 7, KesA = 13, KesB = 14, KesN = 15, InFlowQ = 20;
constexpr int HGrd = 25, PipeD = 27, PipeL = 28, PipeH = 29, PipeI = 30;
constexpr int OutPD = 32, OutPH = 33, OutPC = 34, OutPK = 35;
// One range-table row per orifice, indexed by the 0-based orifice j of the loop in BuildTable;
// each array has MaxOrifices entries.
constexpr int HOrf[MaxOrifices] = {36, 37, 38, 39, 40};
constexpr int Borf[MaxOrifices] = {46, 47, 48, 49, 50};
constexpr int Dorf[MaxOrifices] = {51, 52, 53, 54, 55};
constexpr int ccc[MaxOrifices] = {56, 57, 58, 59, 60};
constexpr int kkk[MaxOrifices] = {61, 62, 63, 64, 65};
constexpr int YosuHL = 67, YosuB = 68, YosuC = 69;
constexpr int QPmp = 71, PmpHs = 72, PmpHe = 73, PmpQs = 74, PmpQe = 75;
} // namespace field

// Builds every entry in the order of the input windows; after all Number entries are in, later
// loops patch set for QPmp and PmpQs and mark as elevations every column that starts with a level
// name, so HOrf2 to HOrf5 are marked through the prefix HOrf.
std::vector<SweepVariable> BuildTable()
{
    using O = SweepOwner;
    // Converts the UTF-8 literals of captions and column names into QString.
    const auto s = [](const char *text) { return QString::fromUtf8(text); };
    std::vector<SweepVariable> t;
    // --- catchment, allowable discharge, storm constants
    const auto oneArea = [](const CaseData &c) { return c.Options.OneArea; };
    // Catchment area and runoff coefficient apply only when the case's OneArea option is set.
    t.push_back(Number(
        Initial, s("Area"), s("集水面積 A"), "ha", field::Area, O::InitialData,
        [](CaseData &c) -> double & { return c.Initial.Area; }, oneArea));
    t.push_back(Number(
        Initial, s("FOut"), s("流出係数 f"), "", field::FOut, O::InitialData,
        [](CaseData &c) -> double & { return c.Initial.FOut; }, oneArea));
    t.push_back(Number(
        Initial, s("QHry"), s("許容放流量 Qc"), "m³/s", field::QHry, O::InitialData,
        [](CaseData &c) -> double & { return c.Initial.QHry; }, GeneralPond));
    t.push_back(Number(
        Initial, s("KesA"), s("降雨強度式の定数 a"), "", field::KesA, O::InitialData,
        [](CaseData &c) -> double & { return c.Initial.KesA; }, FormulaRain));
    // b applies to Talbot, KunoIshiguro and Cleveland, and n only to Sherman and Cleveland; a
    // Sherman case thus offers a and n but not b.
    t.push_back(Number(
        Initial, s("KesB"), s("降雨強度式の定数 b"), "", field::KesB, O::InitialData,
        [](CaseData &c) -> double & { return c.Initial.KesB; },
        [](const CaseData &c) {
            const RainfallFormula k = c.Initial.Kkou;
            return k == RainfallFormula::Talbot || k == RainfallFormula::KunoIshiguro ||
                   k == RainfallFormula::Cleveland;
        }));
    t.push_back(Number(
        Initial, s("KesN"), s("降雨強度式の定数 n"), "", field::KesN, O::InitialData,
        [](CaseData &c) -> double & { return c.Initial.KesN; },
        [](const CaseData &c) {
            const RainfallFormula k = c.Initial.Kkou;
            return k == RainfallFormula::Sherman || k == RainfallFormula::Cleveland;
        }));
    // The constant external inflow means something only when the additional inflow kind is
    // Constant.
    t.push_back(Number(
        Initial, s("InFlowQ"), s("外部流入量（一定）"), "m³/s", field::InFlowQ, O::InitialData,
        [](CaseData &c) -> double & { return c.Initial.InFlowQ; },
        [](const CaseData &c) { return c.Initial.InFlowKD == AdditionalInflow::Constant; }));
    // --- ground sill, storage pipe, discharge pipe
    t.push_back(Number(
        Pond, s("HGrd"), s("グランド敷高"), "m", field::HGrd, O::PondSpec,
        [](CaseData &c) -> double & { return c.Pond.HGrd; }, GeneralPond));
    t.push_back(Number(
        Pond, s("PipeD"), s("貯留管の管径"), "m", field::PipeD, O::PondSpec,
        [](CaseData &c) -> double & { return c.Pond.PipeD; }, StoragePipe));
    t.push_back(Number(
        Pond, s("PipeL"), s("貯留管の延長"), "m", field::PipeL, O::PondSpec,
        [](CaseData &c) -> double & { return c.Pond.PipeL; }, StoragePipe));
    t.push_back(Number(
        Pond, s("PipeH"), s("貯留管の管底高"), "m", field::PipeH, O::PondSpec,
        [](CaseData &c) -> double & { return c.Pond.PipeH; }, StoragePipe));
    t.push_back(Number(
        Pond, s("PipeI"), s("貯留管の勾配"), "‰", field::PipeI, O::PondSpec,
        [](CaseData &c) -> double & { return c.Pond.PipeI; }, StoragePipe));
    // Discharge-pipe inputs need both a storage-pipe case and a discharge pipe on it.
    const auto dischargePipe = [](const CaseData &c) {
        return StoragePipe(c) && c.Pond.hasDischargePipe();
    };
    t.push_back(Number(
        Pond, s("OutPD"), s("排出管の管径"), "m", field::OutPD, O::PondSpec,
        [](CaseData &c) -> double & { return c.Pond.OutPD; }, dischargePipe));
    t.push_back(Number(
        Pond, s("OutPH"), s("排出管の管底高"), "m", field::OutPH, O::PondSpec,
        [](CaseData &c) -> double & { return c.Pond.OutPH; }, dischargePipe));
    t.push_back(Number(
        Pond, s("OutPC"), s("排出管の流量係数 C"), "", field::OutPC, O::PondSpec,
        [](CaseData &c) -> double & { return c.Pond.OutPC; }, dischargePipe));
    t.push_back(Number(
        Pond, s("OutPK"), s("排出管の係数 k"), "", field::OutPK, O::PondSpec,
        [](CaseData &c) -> double & { return c.Pond.OutPK; }, dischargePipe));
    // --- orifices 1 to 5 (the columns of orifice 1 carry no number)
    for (int j = 0; j < MaxOrifices; ++j) {
        // Column names carry no number for the first orifice: j = 0 gives HOrf, j = 1 gives HOrf2;
        // the caption counts from 1 for every j.
        const QString n = j == 0 ? QString() : QString::number(j + 1);
        const QString o = QStringLiteral("オリフィス%1 ").arg(j + 1);
        // Captures j by value, so each orifice's entries test that orifice and not the loop's
        // last.
        const auto active = [j](const CaseData &c) { return OrificeActive(c, j); };
        const size_t k = size_t(j);
        t.push_back(Number(
            Pond, QStringLiteral("HOrf") + n, o + s("敷高"), "m", field::HOrf[j], O::PondSpec,
            [k](CaseData &c) -> double & { return c.Pond.Orifices[k].HOrf; }, active));
        t.push_back(Number(
            Pond, QStringLiteral("Borf") + n, o + s("幅 B（円形は径）"), "m", field::Borf[j],
            O::PondSpec, [k](CaseData &c) -> double & { return c.Pond.Orifices[k].Borf; }, active));
        t.push_back(Number(
            Pond, QStringLiteral("Dorf") + n, o + s("高さ D"), "m", field::Dorf[j], O::PondSpec,
            [k](CaseData &c) -> double & { return c.Pond.Orifices[k].Dorf; },
            [j](const CaseData &c) {
                // Height D applies only to a rectangular orifice; any other shape uses the width B
                // as its diameter, as the caption says.
                return OrificeActive(c, j) &&
                       c.Pond.Orifices[size_t(j)].KjOrf == OrificeKind::Rectangular;
            }));
        t.push_back(Number(
            Pond, QStringLiteral("ccc") + n, o + s("流量係数 C"), "", field::ccc[j], O::PondSpec,
            [k](CaseData &c) -> double & { return c.Pond.Orifices[k].ccc; }, active));
        t.push_back(Number(
            Pond, QStringLiteral("kkk") + n, o + s("係数 k"), "", field::kkk[j], O::PondSpec,
            [k](CaseData &c) -> double & { return c.Pond.Orifices[k].kkk; }, active));
    }
    // --- spillway and pump
    const auto spillway = [](const CaseData &c) { return GeneralPond(c) && c.Pond.YosuFg; };
    t.push_back(Number(
        Pond, s("YosuHL"), s("余水吐敷高 HwL"), "m", field::YosuHL, O::PondSpec,
        [](CaseData &c) -> double & { return c.Pond.YosuHL; }, spillway));
    t.push_back(Number(
        Pond, s("YosuB"), s("余水吐幅"), "m", field::YosuB, O::PondSpec,
        [](CaseData &c) -> double & { return c.Pond.YosuB; }, spillway));
    t.push_back(Number(
        Pond, s("YosuC"), s("余水吐の係数"), "", field::YosuC, O::PondSpec,
        [](CaseData &c) -> double & { return c.Pond.YosuC; }, spillway));
    // Pump discharge applies to any case with a pump; start and stop levels only to a general
    // pond, start and stop ratios only to a storage pipe.
    const auto pump = [](const CaseData &c) { return c.Pond.PmpFg; };
    const auto pondPump = [](const CaseData &c) { return GeneralPond(c) && c.Pond.PmpFg; };
    const auto pipePump = [](const CaseData &c) { return StoragePipe(c) && c.Pond.PmpFg; };
    t.push_back(Number(
        Pond, s("QPmp"), s("ポンプ排水量"), "m³/s", field::QPmp, O::PondSpec,
        [](CaseData &c) -> double & { return c.Pond.QPmp; }, pump));
    t.push_back(Number(
        Pond, s("PmpHs"), s("ポンプ起動水位"), "m", field::PmpHs, O::PondSpec,
        [](CaseData &c) -> double & { return c.Pond.PmpHs; }, pondPump));
    t.push_back(Number(
        Pond, s("PmpHe"), s("ポンプ停止水位"), "m", field::PmpHe, O::PondSpec,
        [](CaseData &c) -> double & { return c.Pond.PmpHe; }, pondPump));
    t.push_back(Number(
        Pond, s("PmpQs"), s("ポンプ起動貯留率"), "%", field::PmpQs, O::PondSpec,
        [](CaseData &c) -> double & { return c.Pond.PmpQs; }, pipePump));
    t.push_back(Number(
        Pond, s("PmpQe"), s("ポンプ停止貯留率"), "%", field::PmpQe, O::PondSpec,
        [](CaseData &c) -> double & { return c.Pond.PmpQe; }, pipePump));
    // A pump discharge and a start ratio of 0 read as blank from a case file.
    for (SweepVariable &v : t)
        if (v.field == field::QPmp || v.field == field::PmpQs) {
            // Keeps the plain setter and calls it first, so the blank flag it clears is then
            // overwritten: writing 0 marks the field blank and 0.5 unmarks it, matching how a case
            // file is read.
            const auto plain = v.set;
            const int f = v.field;
            v.set = [plain, f](CaseData &c, double value) {
                plain(c, value);
                c.Blank.set(f, value == 0);
            };
        }
    // the levels among them
    for (SweepVariable &v : t)
        for (const char *level : {"HGrd", "PipeH", "OutPH", "HOrf", "YosuHL", "PmpHs", "PmpHe"})
            if (v.column.startsWith(QLatin1String(level)))
                v.elevation = true;
    // --- the pond's areas by a factor
    SweepVariable scale;
    scale.table = QString::fromUtf8(Shape);
    scale.column = QStringLiteral("AskdScale");
    scale.caption = s("貯水面積の倍率");
    scale.owner = O::PondShape;
    // The factor is relative to the current areas, so the case's own value always reads as 1.
    scale.get = [](const CaseData &) { return 1.0; };
    scale.set = [](CaseData &c, double factor) {
        // Multiplies each area cell that holds a number; empty cells stay empty, and no blank flag
        // or range-table field is touched, field staying 0.
        for (Cell &a : c.Pond.Askd)
            if (a.number)
                a.number = *a.number * factor;
    };
    scale.applies = GeneralPond;
    t.push_back(scale);
    // --- finer routing on (-1) or off (0), as the options store it
    SweepVariable finer;
    finer.table = QStringLiteral("オプション設定");
    finer.column = QStringLiteral("Saibun");
    finer.caption = s("細分計算 (-1:する 0:しない)");
    finer.owner = O::Options;
    // Reports on as -1 and off as 0; set takes any nonzero value as on, so 1 and -1 both switch
    // finer routing on.
    finer.get = [](const CaseData &c) { return c.Options.Saibun ? -1.0 : 0.0; };
    finer.set = [](CaseData &c, double value) { c.Options.Saibun = value != 0; };
    // Finer routing is offered for every case.
    finer.applies = [](const CaseData &) { return true; };
    t.push_back(finer);
    return t;
}

} // namespace

const std::vector<SweepVariable> &SweepVariables()
{
    // Built once on the first call, with thread-safe initialization of the function-local static;
    // the vector never changes afterwards, so pointers from FindSweepVariable stay valid.
    static const std::vector<SweepVariable> table = BuildTable();
    return table;
}

const SweepVariable *FindSweepVariable(const QString &table, const QString &column)
{
    // Linear scan returning the first entry whose table and column both match ignoring case;
    // ("池諸元データ", "dorf2") finds Dorf2.
    for (const SweepVariable &v : SweepVariables())
        if (v.table.compare(table, Qt::CaseInsensitive) == 0 &&
            v.column.compare(column, Qt::CaseInsensitive) == 0)
            return &v;
    // No match, including an empty table or column, gives nullptr.
    return nullptr;
}

} // namespace ruziv
