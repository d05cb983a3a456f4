// The EPA SWMM 5.2 input file of a calculated case: storage node and curve, outlets with rating
// curves from the outlet formulas, pump, outfalls, the inflow series at i·tc, options and comments;
// written beside the target and renamed into place.
#include "swmmexport.h"

#include "exportfile.h"
#include "exporttexts.h"

#include "app/calc/outlets.h"
#include "app/calc/stagetable.h"
#include "app/case/casefile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace ruziv {

namespace {

constexpr double FineStep = 0.001;        // m, curve points every 1 mm …
constexpr double FineEnd = 0.10;          // m, … up to 0.10 m,
constexpr double CoarseStep = 0.01;       // m, every 1 cm above
constexpr double SamePoint = 1e-9;        // m, points closer than this are one
constexpr double VolumeTolerance = 0.001; // m³, end-area volume of a curve interval against ruziv's
constexpr double NarrowestInterval = 1e-4; // m, a storage-curve interval is not split below this
constexpr double JunctionDrop = 1.0;       // m, the outlets' junction below the storage invert
constexpr double DrainDrop = 0.1;          // m, the outfall below the junction …
constexpr double DrainLength = 10.0;       // m, … at the end of the dummy link
// s, SWMM's routing step: SWMM takes up the inflow one step late, which lifts the depths by
// about 1 mm per second of step; 0.5 s keeps them within 0.5 mm of a 0.1-s step on the reference
// cases (1 s: up to 1.1 mm) at a quarter of the cost
constexpr double RoutingStep = 0.5;
constexpr double HeldChange = 0.01;           // s, a held inflow changes within this of a step end
constexpr qsizetype MaxIdCharacters = 24;     // the prefix of every name
constexpr double SwitchMargin = 1e-6;         // m, pump thresholds towards switching
constexpr double MaxRoutingSteps = 2e6;       // a longer period takes a longer step
constexpr double LengthDecimals = 1e9;        // lengths written to the nanometre
constexpr qsizetype MaxTitleCharacters = 200; // SWMM reads a title line of up to 1024 bytes
const QDate StartDate(2024, 1, 1);

using Curve = std::vector<std::pair<double, double>>; // (x, y) by increasing x

// --- numbers: flows, areas and volumes in their shortest round-trip form; lengths cleaned of
// the rounding of a subtraction (10.3 − 10 is written 0.3)
QString Num(double v)
{
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return QString::fromLatin1(buf, end - buf);
}
QString Len(double v)
{
    return Num(std::round(v * LengthDecimals) / LengthDecimals);
}

// Points 0, 1 mm … 0.10 m, then 0.11 m, 0.12 m … below top (m), the extra points inside and top.
std::vector<double> HeadGrid(double top, std::initializer_list<double> extra)
{
    std::vector<double> x;
    for (int k = 0; k * FineStep <= FineEnd + SamePoint && k * FineStep < top - SamePoint; ++k)
        x.push_back(k / 1000.0);
    for (int k = 11; k * CoarseStep < top - SamePoint; ++k)
        x.push_back(k / 100.0);
    for (double e : extra)
        if (e > SamePoint && e < top - SamePoint)
            x.push_back(e);
    x.push_back(std::max(top, FineStep));
    std::sort(x.begin(), x.end());
    x.erase(std::unique(x.begin(), x.end(),
                        [](double a, double b) { return std::fabs(a - b) < SamePoint; }),
            x.end());
    return x;
}

// The storage node: its invert, how far that lies above BaseLevel, its depth and its curve.
struct StorageNode {
    QString name, curveName, curveNote; // the names are given with the prefix
    double invert = 0;                  // m, elevation of the node's bottom
    double lift = 0;                    // m, invert above BaseLevel (sediment surface)
    double maxDepth = 0;                // m
    Curve curve;                        // depth (m) → area (m²)
};

// Splits the intervals of a depth–area curve until SWMM's end-area volume of each lies within
// VolumeTolerance of ruziv's volume between its ends.
void RefineStorageCurve(Curve &curve, const std::function<double(double)> &volume,
                        const std::function<double(double)> &area)
{
    Curve out;
    std::function<void(std::pair<double, double>, std::pair<double, double>)> split =
        [&](std::pair<double, double> a, std::pair<double, double> b) {
            const double w = b.first - a.first;
            const double endArea = (a.second + b.second) / 2 * w;
            if (w > NarrowestInterval &&
                std::fabs(endArea - (volume(b.first) - volume(a.first))) > VolumeTolerance) {
                const double m = (a.first + b.first) / 2;
                const std::pair<double, double> mid{m, area(m)};
                split(a, mid);
                split(mid, b);
                return;
            }
            out.push_back(b);
        };
    out.push_back(curve.front());
    for (size_t k = 1; k < curve.size(); ++k)
        split(out.back(), curve[k]);
    curve = std::move(out);
}

// The slope of ruziv's pond volume at depth d (m) above BaseLevel inside an interval of the stage
// table: with truncated pyramids V = V_W + (a + A + √(aA))·x/3, A = a + m·x, so
// dV/dx = (a + A + √(aA))/3 + m·x/3·(1 + a/(2√(aA))).
double PondVolumeSlope(const StageTable &t, double d)
{
    const int rows = t.rows();
    int W = rows - 1;
    for (int k = 1; k < rows; ++k)
        if (t.StageDepth[size_t(k + 1)] >= d &&
            t.StageDepth[size_t(k + 1)] > t.StageDepth[size_t(k)]) {
            W = k;
            break;
        }
    const double a = t.StageArea[size_t(W)], m = t.StageSlope[size_t(W)];
    const double x = d - t.StageDepth[size_t(W)], A = a + m * x;
    if (t.Vtype == SectionVolumeFormula::Prism)
        return A;
    const double root = std::sqrt(std::max(0.0, a * A));
    return (a + A + root) / 3 + m * x / 3 * (1 + (root > 0 ? a / (2 * root) : 0));
}

// A general pond: the stage table from the sediment surface (or the bottom) up, each row with its
// area (of rows at one level the upper one's). With prism volumes that is the curve (SWMM's
// end-area volume is the prism's); with truncated pyramids points inside the rows take the slope
// of ruziv's volume and are added where SWMM's volume and ruziv's differ.
StorageNode PondNode(const CaseData &c, const CalcResults &r)
{
    const StageTable t = BuildStageTable(c, r.BaseLevel);
    StorageNode n;
    n.lift = SedimentAdopted(c) ? AdoptedSedimentLevel(c) - r.BaseLevel : 0;
    n.invert = r.BaseLevel + n.lift;
    n.maxDepth = t.lastShapeDepth() - n.lift;
    const double lift = n.lift;
    for (int k = 1; k < t.rows(); ++k) {
        const double y = t.StageDepth[size_t(k)] - lift;
        if (y < -SamePoint)
            continue;
        if (!n.curve.empty() && y - n.curve.back().first < SamePoint)
            n.curve.back().second = t.StageArea[size_t(k)];
        else
            n.curve.emplace_back(std::max(y, 0.0), t.StageArea[size_t(k)]);
    }
    RefineStorageCurve(
        n.curve, [&t, lift](double y) { return StageLookup(t, lift + y).volume; },
        [&t, lift](double y) { return PondVolumeSlope(t, lift + y); });
    n.curveNote = t.Vtype == SectionVolumeFormula::Prism
                      ? QStringLiteral("the stage-area table (prism volumes: SWMM's end-area "
                                       "integration gives ruziv's volumes)")
                      : QStringLiteral("the stage-area table with points between its rows "
                                       "(truncated-pyramid volumes: their area is the slope of "
                                       "ruziv's volume, added until SWMM's end-area volume is "
                                       "within 0.001 m3 of ruziv's)");
    if (n.lift > 0)
        n.curveNote += QStringLiteral("; depth above the adopted sediment level ") + Len(n.invert);
    return n;
}

// The water-surface area (m²) of a storage pipe at depth h (m) above the invert of its low end:
// the widths 2√(z(D − z)) of the wetted sections summed along the pipe, i.e. the integral over the
// local depths z from h − s·L (at least 0) to h (at most D), divided by the slope s.
double PipeSurfaceArea(const PipeGeometry &g, double h)
{
    const double r = g.D / 2;
    if (h <= 0 || h >= g.D + g.L * g.s)
        return 0;
    if (g.s < 1e-13) // level
        return g.L * 2 * std::sqrt(std::max(0.0, h * (g.D - h)));
    const auto F = [r](double z) { // ∫ 2√(r² − (z − r)²) dz
        const double u = std::clamp((z - r) / r, -1.0, 1.0);
        return r * r * (u * std::sqrt(1 - u * u) + std::asin(u));
    };
    return (F(std::min(h, g.D)) - F(std::max(0.0, h - g.L * g.s))) / g.s;
}

// A storage pipe: the area at each depth is the water surface of the sloped circular barrel.
StorageNode PipeNode(const CaseData &c)
{
    const PipeGeometry g = MakePipeGeometry(c.Pond);
    StorageNode n;
    n.invert = c.Pond.PipeH;
    n.maxDepth = StoragePipeFullDepth(c.Pond);
    const auto area = [g](double y) { return PipeSurfaceArea(g, y); };
    for (double y : HeadGrid(n.maxDepth, {g.D, g.L * g.s}))
        n.curve.emplace_back(y, area(y));
    RefineStorageCurve(
        n.curve, [g](double y) { return PipeStorage(g, y); }, area);
    n.curveNote = QStringLiteral("the pipe D = %1 m, L = %2 m, slope %3 per mille: the area at "
                                 "each depth is its water surface, points added until SWMM's "
                                 "end-area volume is within 0.001 m3 of ruziv's")
                      .arg(Len(g.D), Len(g.L), Len(c.Pond.PipeI));
    return n;
}

// An outlet of the node: its sill (m) and its discharge (m³/s) at a head (m) above the sill.
struct Outlet {
    QString name, note;
    double offset = 0; // m, sill above the invert
    Curve rating;      // depth above the offset (m) → discharge (m³/s)
};

// The rating curve of an outlet with its sill at the given level: a sill below the invert starts
// with the head the water has at the invert. kinks are heads at which the formula changes.
Outlet MakeOutlet(const StorageNode &n, const QString &name, double sill,
                  const std::function<double(double)> &discharge, double kink1, double kink2)
{
    Outlet o;
    o.name = name;
    o.offset = std::max(0.0, sill - n.invert);
    const double under = std::max(0.0, n.invert - sill); // head at the invert
    for (double h : HeadGrid(n.maxDepth - o.offset, {kink1 - under, kink2 - under}))
        o.rating.emplace_back(h, discharge(h + under));
    return o;
}

// The depth of a storage pipe at which it holds the given percentage of its full volume.
double PipeDepthAtRatio(const CaseData &c, double percent)
{
    const PipeGeometry g = MakePipeGeometry(c.Pond);
    double lo = 0, hi = StoragePipeFullDepth(c.Pond);
    for (int k = 0; k < 200 && hi - lo > 1e-12; ++k) {
        const double mid = (lo + hi) / 2;
        (PipeStorage(g, mid) / g.fullVolume() * 100 < percent ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// Times of the series: "H:MM" for whole minutes, "H:MM:SS" for whole seconds, else decimal hours.
struct Clock {
    int kind = 0; // 0 minutes, 1 seconds, 2 hours
    explicit Clock(double tcMinutes)
    {
        const auto whole = [](double x) { return std::fabs(x - std::round(x)) < 1e-9; };
        kind = whole(tcMinutes) ? 0 : whole(tcMinutes * 60) ? 1 : 2;
    }
    QString at(double minutes) const
    {
        if (kind == 2)
            return Num(minutes / 60);
        const long long s = std::llround(minutes * 60);
        QString t = QStringLiteral("%1:%2").arg(s / 3600).arg(s / 60 % 60, 2, 10, QLatin1Char('0'));
        if (kind == 1)
            t += QStringLiteral(":%1").arg(s % 60, 2, 10, QLatin1Char('0'));
        return t;
    }
};

QString HoursMinutesSeconds(long long s)
{
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// A text of the case on one title line: no line breaks, no comment mark, not too long.
QString TitleText(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char(';'), QChar(0xFF1B)).replace(QLatin1Char('['), QChar(0xFF3B));
    return s.trimmed().left(MaxTitleCharacters);
}

QString VersionText()
{
    const int v = ProgramVersionNumber();
    return QStringLiteral("%1.%2.%3").arg(v / 10000).arg(v / 100 % 100).arg(v % 100);
}

// One line of columns, each padded to width.
QString Row(std::initializer_list<QString> cells, int width = 16)
{
    QString line;
    for (const QString &cell : cells)
        line += cell.leftJustified(width - 1) + QLatin1Char(' ');
    return line.trimmed() + QLatin1Char('\n');
}

void WriteCurve(QString &out, const QString &name, const QString &type, const Curve &curve)
{
    bool first = true;
    for (const auto &[x, y] : curve) {
        out += Row({name, first ? type : QString(), Len(x), Num(y)});
        first = false;
    }
}

// Everything the file describes, worked out before it is written.
struct Model {
    Model(const CaseData &caseData, const CalcResults &results, const QString &prefix)
        : c(caseData), r(results), id(prefix)
    {
    }
    const CaseData &c;
    const CalcResults &r;
    QString id;        // the prefix of every name
    double tc = 0;     // min
    int steps = 0;     // steps calculated
    bool held = false; // the inflow held over each step (current flows only)
    StorageNode node;
    std::vector<Outlet> outlets;
    bool pump = false, pumpOn = false, pumpRules = false, pumpRamp = false, pumpStops = false;
    double pumpStart = 0, pumpStop = 0; // m above the invert (a stop below it: when empty)

    QString name(const QString &part) const { return id + QLatin1Char('_') + part; }
    QString junction() const { return name(QStringLiteral("OUT")); }
    QString outfall() const { return name(QStringLiteral("OUTFALL")); }
    QString drain() const { return name(QStringLiteral("DRAIN")); }
    QString pumpName() const { return name(QStringLiteral("PUMP")); }
    QString inflow() const { return name(QStringLiteral("INFLOW")); }
};

// The control rules of a pump that starts at one depth and stops at another (or never), both
// above the node's invert, decided at the end of each step of tc minutes by the depth reached.
// With central differences ruziv's pump runs, in each step, at the mean of its states at the two
// ends of the step: half its rate in a step in which it starts or stops. The setting carries the
// state: 0 off, 1 full, RampUp half rate after a start (on), RampDown half rate after a stop (off);
// RampDown lies 1e-8 below one half only so that the rules can tell the two apart.
constexpr const char *RampUp = "0.5";
constexpr const char *RampDown = "0.49999999";

QString PumpRules(const Model &m)
{
    const QString pump = QStringLiteral("PUMP ") + m.pumpName();
    // a depth that reaches a threshold exactly switches the pump, however the last digits of
    // SWMM's and ruziv's depths fall: the thresholds lie SwitchMargin towards switching
    const QString start = Len(m.pumpStart - SwitchMargin), stop = Len(m.pumpStop + SwitchMargin);
    const auto premise = [&m](const char *relation, const QString &depth) {
        return QStringLiteral("AND NODE %1 DEPTH %2 %3\n")
            .arg(m.node.name, QLatin1String(relation), depth);
    };
    const QString deep = premise(">=", start), notDeep = premise("<", start);
    const QString shallow = premise("<=", stop), notShallow = premise(">", stop);
    const bool stops = m.pumpStops;
    QString out = QStringLiteral("\n[CONTROLS]\n;;The pump is switched at the end of each step "
                                 "(every tc, RULE_STEP) by the depth reached:\n;;it starts at "
                                 "depth >= %1 m")
                      .arg(Len(m.pumpStart));
    out += stops ? QStringLiteral(" and stops at depth <= %1 m").arg(Len(m.pumpStop))
                 : QStringLiteral(" and is never stopped");
    if (m.r.IsStoragePipe)
        out += QStringLiteral(" (ruziv's storage ratios %1 % and %2 % as depths)")
                   .arg(Num(m.c.Pond.PmpQs), Num(m.c.Pond.PmpQe));
    out += QStringLiteral(";\n;;the rules lie 1 micrometre towards switching, so that a depth that "
                          "reaches a threshold switches.\n");
    const auto rule = [&](const char *name, const QString &setting, const QString &premises,
                          const QString &action) {
        out += QStringLiteral("\nRULE %1\nIF %2 SETTING = %3\n%4THEN %2 SETTING = %5\n")
                   .arg(m.name(QLatin1String(name)), pump, setting, premises, action);
    };
    if (!m.pumpRamp) {
        rule("PUMP_START", "0", deep, "1");
        if (stops)
            rule("PUMP_STOP", "1", shallow, "0");
        return out;
    }
    out += QStringLiteral(";;With central differences ruziv's pump runs at half its rate in the "
                          "step in which it starts (setting %1)\n;;or stops (setting %2: the "
                          "last digits only tell the two apart).\n")
               .arg(QLatin1String(RampUp), QLatin1String(RampDown));
    rule("PUMP_START", "0", deep, RampUp);
    rule("PUMP_RESTART", RampDown, deep, RampUp);
    rule("PUMP_OFF", RampDown, notDeep, "0");
    if (!stops) {
        rule("PUMP_FULL", RampUp, QString(), "1");
        return out;
    }
    rule("PUMP_FULL", RampUp, notShallow, "1");
    rule("PUMP_BRIEF", RampUp, shallow, RampDown);
    rule("PUMP_STOP", "1", shallow, RampDown);
    return out;
}

// The comment beside an orifice: its kind, size, coefficients and sill.
QString OrificeNote(int number, const Orifice &o)
{
    const QString size =
        o.KjOrf == OrificeKind::Circular
            ? QStringLiteral("circular D = %1 m").arg(Len(o.Borf))
            : QStringLiteral("rectangular B = %1 m x D = %2 m").arg(Len(o.Borf), Len(o.Dorf));
    return QStringLiteral("orifice %1: %2, C = %3, k = %4, sill %5 m")
        .arg(number)
        .arg(size, Num(o.ccc), Num(o.kkk), Len(o.HOrf));
}

Model Describe(const CaseData &c, const CalcResults &r, const QString &id)
{
    Model m(c, r, id);
    m.tc = c.Initial.Qpch;
    m.steps = r.Summary.LastStep > 0 ? r.Summary.LastStep : r.TotalSteps;
    m.held = c.Options.Qtype == FlowAveraging::CurrentOnly;
    m.node = r.IsStoragePipe ? PipeNode(c) : PondNode(c, r);
    m.node.name = m.name(r.IsStoragePipe ? QStringLiteral("PIPE") : QStringLiteral("POND"));
    m.node.curveName = m.name(QStringLiteral("AREA"));
    // --- the outlets: orifices by number, the spillway
    for (int j = 0; j < r.OrificeCount; ++j) {
        const Orifice &spec = c.Pond.Orifices[size_t(j)];
        const OrificeConstants k = MakeOrificeConstants(spec);
        Outlet o = MakeOutlet(
            m.node, m.name(QStringLiteral("ORIFICE%1").arg(j + 1)), spec.HOrf,
            [k](double h) { return OrificeDischarge(k, h); }, k.h1, k.h2);
        o.note = OrificeNote(j + 1, spec) +
                 QStringLiteral("; weir flow to 1.2 D = %1 m, orifice flow from 1.8 D = %2 m "
                                "above the sill, a line between")
                     .arg(Len(k.h1), Len(k.h2));
        m.outlets.push_back(std::move(o));
    }
    if (r.SpillwayInUse) {
        const double B = c.Pond.YosuB, C = c.Pond.YosuC;
        Outlet o = MakeOutlet(
            m.node, m.name(QStringLiteral("SPILLWAY")), c.Pond.YosuHL,
            [B, C](double h) { return SpillwayDischarge(h, 0, B, C); }, 0, 0);
        o.note = QStringLiteral("spillway: B = %1 m, C = %2, crest %3 m; C B h^1.5 above the crest")
                     .arg(Len(B), Num(C), Len(c.Pond.YosuHL));
        m.outlets.push_back(std::move(o));
    }
    // --- the pump: on from the start, or switched at the end of each step by the depth reached
    m.pump = r.PumpInUse;
    if (m.pump) {
        const PumpState p = InitPump(c, r.BaseLevel);
        const double lift = m.node.lift;
        const auto depth = [&](double threshold) {
            return r.IsStoragePipe ? PipeDepthAtRatio(c, threshold) : threshold - lift;
        };
        m.pumpOn = p.on;
        m.pumpRules = !(p.on && p.stop <= 0);
        if (m.pumpRules) {
            m.pumpStart = depth(p.start);
            m.pumpStops = p.stop > 0;
            m.pumpStop = m.pumpStops ? std::max(0.0, depth(p.stop)) : 0;
            m.pumpRamp = !m.held;
        }
    }
    return m;
}

void WriteHeading(QString &out, const Model &m)
{
    const QString title = TitleText(m.c.Initial.Titl);
    out += QStringLiteral(";;EPA SWMM 5.2 input file written by ruziv %1 from the case \"%2\".\n")
               .arg(VersionText(), title);
    out += QStringLiteral(
        ";;It routes ruziv's calculated inflow through the same storage and outlets, so that\n"
        ";;SWMM solves the same problem; only the time stepping differs (ruziv: one step of tc,\n"
        ";;SWMM: the routing step below). Run it with: runswmm model.inp model.rpt model.out\n"
        ";;Units: m, m2, m3/s (FLOW_UNITS CMS); depths above the storage invert.\n");
    out +=
        QStringLiteral(";;Every name begins with %1_, so that several exports pasted into one "
                       "file keep apart.\n;;All outlets discharge into the junction %2,\n;;which "
                       "drains by the dummy link %3 into the outfall %4.\n;;To join a network, "
                       "delete %3 and %4\n;;and connect %2 to the network's own conduit.\n\n")
            .arg(m.id, m.junction(), m.drain(), m.outfall());
    out += QStringLiteral("[TITLE]\n;;The case\n");
    out += (title.isEmpty() ? QStringLiteral("ruziv") : title) + QLatin1Char('\n');
    const QString place = TitleText(m.c.Initial.Plac), river = TitleText(m.c.Initial.Rivr);
    if (!place.isEmpty() || !river.isEmpty())
        out += QStringLiteral("設置場所 %1  流末河川 %2\n").arg(place, river);
}

// SWMM's routing step: the longest that keeps the depths within 1 mm of a 0.1-s step on the
// reference cases, and a whole fraction of tc, so that rules and reports fall on the step ends.
double RoutingStepOf(double tcSeconds, double period)
{
    double step = std::max(RoutingStep, period / MaxRoutingSteps);
    const double parts = std::ceil(tcSeconds / step - 1e-9);
    return parts >= 1 ? tcSeconds / parts : step;
}

// Level-pool routing of the storage (kinematic wave) with a short fixed step over the calculated
// period; results and control rules every tc.
void WriteOptions(QString &out, const Model &m)
{
    const long long period = std::llround(std::ceil(m.steps * m.tc * 60 - 1e-6)); // s
    const QString every = HoursMinutesSeconds(std::max(1LL, std::llround(m.tc * 60)));
    const QDateTime start(StartDate, QTime(0, 0));
    // SWMM counts the whole seconds of END - START in day numbers, which may fall a fraction of
    // a second short: one second more keeps the last step
    const QDateTime end = start.addSecs(period + 1);
    const QString date = start.toString(QStringLiteral("MM/dd/yyyy"));
    const double step = RoutingStepOf(m.tc * 60, double(period));
    out += QStringLiteral("\n[OPTIONS]\n;;Level-pool routing of the storage (KINWAVE), no runoff; "
                          "the period is ruziv's %1 steps of tc = %2 min (and one second, so that "
                          "SWMM reports the last)\n;;Routing step %3 s: the longest within 1 mm "
                          "of a 0.1-s step on the reference cases, a whole fraction of tc\n")
               .arg(m.steps)
               .arg(Num(m.tc), Num(step));
    const std::pair<const char *, QString> options[] = {
        {"FLOW_UNITS", "CMS"},
        {"INFILTRATION", "HORTON"},
        {"FLOW_ROUTING", "KINWAVE"},
        {"LINK_OFFSETS", "DEPTH"},
        {"MIN_SLOPE", "0"},
        {"ALLOW_PONDING", "NO"},
        {"SKIP_STEADY_STATE", "NO"},
        {"START_DATE", date},
        {"START_TIME", "00:00:00"},
        {"REPORT_START_DATE", date},
        {"REPORT_START_TIME", "00:00:00"},
        {"END_DATE", end.toString(QStringLiteral("MM/dd/yyyy"))},
        {"END_TIME", end.toString(QStringLiteral("HH:mm:ss"))},
        {"DRY_DAYS", "0"},
        {"REPORT_STEP", every},
        {"WET_STEP", every},
        {"DRY_STEP", every},
        {"ROUTING_STEP", Num(step)},
        {"RULE_STEP", every},
        {"VARIABLE_STEP", "0"},
        {"LENGTHENING_STEP", "0"},
        {"MIN_SURFAREA", "0"},
        {"THREADS", "1"},
    };
    for (const auto &[key, value] : options)
        out += Row({QLatin1String(key), value}, 21);
}

void WriteNodes(QString &out, const Model &m)
{
    const double junction = m.node.invert - JunctionDrop;
    out += QStringLiteral("\n[JUNCTIONS]\n;;Where all outlets of the facility meet, %1 m below "
                          "the storage invert: the place to join a network\n")
               .arg(Len(JunctionDrop));
    out += Row({";;Name", "Elev", "MaxDepth", "InitDepth", "SurDepth", "Aponded"});
    out += Row({m.junction(), Len(junction), "0", "0", "0", "0"});
    out += QStringLiteral("\n[OUTFALLS]\n;;A free outfall in place of the network downstream\n");
    out += Row({";;Name", "Elev", "Type", "Gated"});
    out += Row({m.outfall(), Len(junction - DrainDrop), "FREE", "NO"});
    const QString heading =
        m.r.IsStoragePipe
            ? QStringLiteral("\n[STORAGE]\n;;The storage pipe (invert of its low end %1 m, full "
                             "at depth %2 m; water above it is lost as\n;;flooding, as ruziv's "
                             "overflow 溢水量)\n")
            : QStringLiteral("\n[STORAGE]\n;;The pond (invert %1 m, the last shape row at "
                             "depth %2 m)\n");
    out += heading.arg(Len(m.node.invert), Len(m.node.maxDepth));
    if (m.r.IsStoragePipe && m.c.Pond.hasDischargePipe()) {
        const PondSpec &p = m.c.Pond;
        out +=
            QStringLiteral(";;The discharge pipe (D = %1 m, invert %2 m, C = %3, k = %4) is not "
                           "part of the model: ruziv compares\n;;the overflow's peak with its "
                           "capacity Qoa = %5 m3/s at the head up to the ground.\n")
                .arg(Len(p.OutPD), Len(p.OutPH), Num(p.OutPC), Num(p.OutPK), Num(m.r.Summary.Qoa));
    }
    out += Row({";;Name", "Elev", "MaxDepth", "InitDepth", "Shape", "Curve", "SurDepth", "Fevap"});
    out += Row({m.node.name, Len(m.node.invert), Len(m.node.maxDepth), "0", "TABULAR",
                m.node.curveName, "0", "0"});
}

void WriteLinks(QString &out, const Model &m)
{
    out += QStringLiteral("\n[CONDUITS]\n;;The dummy link from the junction to the outfall: "
                          "replace both by the network's conduit\n");
    out += Row({";;Name", "From", "To", "Length", "Roughness", "InOffset", "OutOffset", "InitFlow",
                "MaxFlow"});
    out +=
        Row({m.drain(), m.junction(), m.outfall(), Len(DrainLength), "0.013", "0", "0", "0", "0"});
    if (!m.outlets.empty()) {
        out += QStringLiteral("\n[OUTLETS]\n;;Orifices and spillway: discharge by the depth above "
                              "the sill or crest (Offset), free discharge\n;;(no tailwater), as "
                              "ruziv calculates it\n");
        out += Row({";;Name", "From", "To", "Offset", "Type", "Curve", "Gated"});
        for (const Outlet &o : m.outlets) {
            out += QStringLiteral(";") + o.note + QLatin1Char('\n');
            out += Row({o.name, m.node.name, m.junction(), Len(o.offset), "TABULAR/DEPTH",
                        o.name + QStringLiteral("_Q"), "NO"});
        }
    }
    if (m.pump) {
        out += QStringLiteral("\n[PUMPS]\n;;The pump: %1 m3/s while on\n").arg(Num(m.c.Pond.QPmp));
        out += Row({";;Name", "From", "To", "Curve", "Status", "Startup", "Shutoff"});
        out += Row({m.pumpName(), m.node.name, m.junction(), m.name(QStringLiteral("PUMP_Q")),
                    m.pumpOn ? "ON" : "OFF", "0", "0"});
    }
    out += QStringLiteral("\n[XSECTIONS]\n");
    out += Row({";;Link", "Shape", "Geom1", "Geom2", "Geom3", "Geom4", "Barrels"});
    out += Row({m.drain(), "DUMMY", "0", "0", "0", "0", "1"});
    if (m.pumpRules)
        out += PumpRules(m);
}

// The inflow: with central differences ruziv's QInflow[i] at i·tc, which SWMM interpolates
// linearly (the trapezoid that central differences integrate); with current flows only each
// step's QInflow[i] held from (i−1)·tc to i·tc, changing within HeldChange of the step's end.
void WriteInflow(QString &out, const Model &m)
{
    out += QStringLiteral("\n[INFLOWS]\n;;The project inflow (rainfall runoff, additional and "
                          "upstream inflows, as calculated)\n");
    out += Row({";;Node", "Constituent", "TimeSeries", "Type", "Mfactor", "Sfactor"});
    out += Row({m.node.name, "FLOW", m.inflow(), "FLOW", "1.0", "1.0"});
    int last = std::min(m.steps, m.r.QInflow.size());
    while (last > 0 && m.r.QInflow[last] == 0)
        --last;
    if (!m.held) {
        const Clock clock(m.tc);
        out += QStringLiteral(
            "\n[TIMESERIES]\n;;Project inflow QInflow[i] (m3/s) at the end of step i (time "
            "i*tc); 0 at time 0 and one step\n;;after the last entry. SWMM interpolates "
            "linearly: the trapezoid of ruziv's central differences.\n");
        out += Row({m.inflow(), clock.at(0), "0"});
        for (int i = 1; i <= last; ++i)
            out += Row({m.inflow(), clock.at(i * m.tc), Num(m.r.QInflow[i])});
        out += Row({m.inflow(), clock.at((last + 1) * m.tc), "0"});
        return;
    }
    out += QStringLiteral(
               "\n[TIMESERIES]\n;;Project inflow QInflow[i] (m3/s) held over step i, from "
               "(i-1)*tc to i*tc, as ruziv's current flows\n;;take it: two points per step, "
               "%1 s inside its ends (decimal hours), then 0.\n")
               .arg(Num(HeldChange));
    const auto hours = [](double seconds) { return Num(seconds / 3600); };
    const double dt = m.tc * 60;
    for (int i = 1; i <= last; ++i) {
        const QString q = Num(m.r.QInflow[i]);
        out +=
            Row({m.inflow(), i == 1 ? QStringLiteral("0") : hours((i - 1) * dt + HeldChange), q});
        out += Row({m.inflow(), hours(i * dt - HeldChange), q});
    }
    if (last == 0) // no inflow at all
        out += Row({m.inflow(), QStringLiteral("0"), "0"});
    out += Row({m.inflow(), hours(std::max(last, 1) * dt + HeldChange), "0"});
}

void WriteCurves(QString &out, const Model &m)
{
    out += QStringLiteral("\n[CURVES]\n;;Storage curve: depth (m) vs area (m2): %1\n")
               .arg(m.node.curveNote);
    WriteCurve(out, m.node.curveName, QStringLiteral("Storage"), m.node.curve);
    for (const Outlet &o : m.outlets) {
        out += QStringLiteral(";;%1: discharge (m3/s) vs head above the sill or crest (m), by "
                              "ruziv's formulas; 1 mm points to 0.10 m, then 1 cm\n")
                   .arg(o.note);
        WriteCurve(out, o.name + QStringLiteral("_Q"), QStringLiteral("Rating"), o.rating);
    }
    if (m.pump) {
        out += QStringLiteral(";;Pump: a constant rate at every depth\n");
        WriteCurve(out, m.name(QStringLiteral("PUMP_Q")), QStringLiteral("Pump4"),
                   {{0, m.c.Pond.QPmp}, {m.node.maxDepth, m.c.Pond.QPmp}});
    }
}

// The map: the storage on the left, its outlets fanned out to the junction, the outfall right.
void WriteMap(QString &out, const Model &m)
{
    out += QStringLiteral("\n[MAP]\nDIMENSIONS -50 -150 350 150\nUNITS Meters\n");
    out += QStringLiteral("\n[COORDINATES]\n;;Schematic positions (m)\n");
    out += Row({";;Node", "X", "Y"});
    out += Row({m.node.name, "0", "0"});
    out += Row({m.junction(), "200", "0"});
    out += Row({m.outfall(), "300", "0"});
    std::vector<QString> links;
    for (const Outlet &o : m.outlets)
        links.push_back(o.name);
    if (m.pump)
        links.push_back(m.pumpName());
    if (links.size() < 2)
        return;
    out += QStringLiteral("\n[VERTICES]\n");
    out += Row({";;Link", "X", "Y"});
    for (size_t k = 0; k < links.size(); ++k)
        out += Row({links[k], "100", Num(std::round((double(k) - (links.size() - 1) / 2.0) * 40))});
}

} // namespace

QString SwmmDefaultId(const QString &casePath)
{
    const QString base = QFileInfo(casePath).completeBaseName();
    QString id;
    bool dropped = false;
    for (const QChar ch : base) {
        const bool ascii = ch.unicode() < 128 && (ch.isLetterOrNumber() || ch == QLatin1Char('_'));
        if (ascii)
            id += ch.toUpper();
        else if (!id.endsWith(QLatin1Char('_')))
            id += QLatin1Char('_');
        dropped = dropped || ch.unicode() >= 128;
    }
    while (id.startsWith(QLatin1Char('_')))
        id.remove(0, 1);
    id = id.left(MaxIdCharacters - 5);
    while (id.endsWith(QLatin1Char('_')))
        id.chop(1);
    // a name of other scripts keeps apart from another by a checksum of its letters
    if (dropped) {
        const QByteArray utf8 = base.toUtf8();
        const quint16 sum = qChecksum(QByteArrayView(utf8));
        id += (id.isEmpty() ? QStringLiteral("P") : QStringLiteral("_")) +
              QStringLiteral("%1").arg(sum, 4, 16, QLatin1Char('0')).toUpper();
    }
    if (id.isEmpty())
        return QStringLiteral("POND");
    if (id.front().isDigit())
        id.prepend(QLatin1Char('P'));
    return id;
}

bool SwmmIdValid(const QString &id)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    return id.size() <= MaxIdCharacters && form.match(id).hasMatch();
}

QByteArray SwmmInputBytes(const CaseData &c, const CalcResults &r, const QString &id)
{
    const Model m = Describe(c, r, id.isEmpty() ? QStringLiteral("POND") : id.toUpper());
    QString out;
    out.reserve(64 * 1024);
    WriteHeading(out, m);
    WriteOptions(out, m);
    WriteNodes(out, m);
    WriteLinks(out, m);
    WriteInflow(out, m);
    WriteCurves(out, m);
    WriteMap(out, m);
    out += QStringLiteral("\n[REPORT]\nINPUT      NO\nCONTROLS   NO\nSUBCATCHMENTS NONE\n"
                          "NODES ALL\nLINKS ALL\n");
    return out.toUtf8();
}

bool ExportSwmm(const QString &path, const CaseData &c, const CalcResults &r, const QString &id,
                MessageSink &sink)
{
    if (!r.CalcDone) {
        sink.message(exporttext::SwmmNotCalculated(), exporttext::NotCalculatedStyle,
                     exporttext::Title());
        return false;
    }
    return WriteMadeExport(
        path, [&] { return SwmmInputBytes(c, r, id); }, sink);
}

} // namespace ruziv
