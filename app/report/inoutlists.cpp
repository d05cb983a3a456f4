// The inflow list (流入量一覧表: runoff, additional or upstream inflows, total) and the outflow
// list (放流量一覧表: each orifice, pump, total) in segments of 50 steps; narrow lists put two
// segments side by side on a page.
#include "composers_p.h"
#include "makereport.h"

#include "printershelt.h"

#include <functional>

namespace ruziv::report {

namespace {

constexpr double LeftIndent = 3;   // cells
constexpr double RightIndent = 50; // cells: the right-hand segment

// One list: its columns, steps and how a row is filled.
struct ListSpec {
    QString title;
    SegmentColumns cols;
    int last = 0;
    // When set, every odd segment is placed at RightIndent, starting at the same top as the even
    // segment before it, so pairs of segments share a page.
    bool sideBySide = false;
    std::function<QStringList(int)> row; // the value columns of step i (after the time)
};

// The heads are the time, each value name and an empty trailing column of width "0"; units and
// widths keep one entry per column. The time column widens by 100 per decimal of the step time,
// e.g. two decimals give 900.
SegmentColumns ListColumns(const ReportContext &x, const QStringList &values, const QString &width)
{
    SegmentColumns c;
    c.heads << QStringLiteral("時間") << values << QString();
    c.units << QStringLiteral("(分)");
    c.widths << QString::number(700 + 100 * StepTimeDecimals(x.c));
    for (qsizetype k = 0; k < values.size(); ++k) {
        c.units << QStringLiteral("(m\\U3%U/sec)");
        c.widths << width;
    }
    c.units << QString();
    c.widths << QStringLiteral("0");
    return c;
}

QString Flow(double v)
{
    // Zero and negative flows leave the cell blank.
    return v > 0 ? Fmt(v, QStringLiteral("0.0000 ")) : QString();
}

// Returns false as soon as a cancel is requested, true once the last segment is printed; the
// surface state saved here is restored at the end.
bool PrintList(ReportContext &x, const ListSpec &l, int from, int share)
{
    PrinterModule &pm = x.pm;
    SurfaceState &st = x.st();
    PrinterSheltClass shelt;
    shelt.Operate(x.surface(), PrinterSheltClass::Save);
    // --- 1. a new page and the heading
    pm.ReserveLines(0);
    st.indentLeft = 20;
    pm.SkipLines(1);
    PrintHeading(x, l.title, {}, false);
    pm.SkipLines(0.5);
    double top = st.y, leftBottom = st.y;
    bool right = false; // the current segment is the right-hand one
    // Rounded up: e.g. 120 steps at 50 per segment give 3 segments of 50, 50 and 20 rows.
    const int segments = (l.last + StepsPerSegment - 1) / StepsPerSegment;
    for (int seg = 0; seg < segments; ++seg) {
        const int first = seg * StepsPerSegment + 1;
        const int rows = std::min(StepsPerSegment, l.last - first + 1);
        pm.ReserveLines(-999);
        right = l.sideBySide && seg % 2 == 1;
        if (right)
            st.y = top;
        SurfaceTable &t = BeginSegment(x, l.cols, rows, right ? RightIndent : LeftIndent);
        for (int i = first; i < first + rows; ++i) {
            if (x.cancelRequested())
                return false;
            // Rows 0 and 1 hold the heads and units, so the first step of a segment goes in row 2.
            const int r = 2 + i - first;
            t.setText(r, 0, StepTime(x.c, i));
            const QStringList values = l.row(i);
            for (qsizetype k = 0; k < values.size(); ++k)
                t.setText(r, int(k) + 1, values[k]);
            RuleEveryFive(t, r, i);
            x.progress(ProgressAt(from, share, i, l.last));
        }
        pm.FinishTable(2);
        // Only a left segment sets the foot that the next page or pair starts below.
        if (!right)
            leftBottom = st.y;
        if (seg + 1 == segments)
            break;
        // After the left segment of a side-by-side pair, the right one follows on the same page.
        if (l.sideBySide && !right)
            continue;
        // After a right segment, or any segment of a single-column list, printing resumes below
        // the left segment on a new block, as at the start.
        st.y = leftBottom;
        pm.ReserveLines(0);
        pm.SkipLines(1);
        top = leftBottom = st.y;
    }
    // A list that ends on a right segment returns to the foot of the left one, which is at least
    // as long.
    if (right)
        st.y = leftBottom;
    pm.ReserveLines(-(st.y / pm.LinePitch));
    shelt.Operate(x.surface(), PrinterSheltClass::Restore);
    // The restored state still needs the horizontal position back at the left margin.
    st.x = st.marginLeft;
    return true;
}

} // namespace

bool InflowListWanted(const ReportContext &x)
{
    // Only upstream or series inflow has a list, and the NQiLst option suppresses it.
    return (x.ini().InFlowKD == AdditionalInflow::Upstream ||
            x.ini().InFlowKD == AdditionalInflow::Series) &&
           !x.opt().NQiLst;
}

bool OutflowListWanted(const ReportContext &x)
{
    // Needs two or more orifices in use; storage pipes never get this list.
    return x.r.OrificeCount >= 2 && x.r.OrificeInUse && !x.r.IsStoragePipe && !x.opt().NQoLst;
}

bool PrintInflowList(ReportContext &x, int from, int share)
{
    const InitialData &d = x.ini();
    const bool series = d.InFlowKD == AdditionalInflow::Series;
    // Series inflow has no upstream columns; upstream ponds are capped at MaxUpstreamPonds.
    const int ponds = series ? 0 : std::min(d.UpstreamCount(), MaxUpstreamPonds);
    QStringList values{QStringLiteral("降雨流入量")};
    if (series)
        values << QStringLiteral("外部流入量");
    for (int k = 1; k <= ponds; ++k)
        values << QStringLiteral("上流施設") + QChar(char16_t(u'①' + k - 1));
    values << QStringLiteral("計");
    // With the time column, at most four columns are narrow, e.g. runoff, external and total,
    // which print two segments side by side.
    const bool narrow = values.size() + 1 <= 4;
    ListSpec l{QStringLiteral("流入量一覧表"),
               ListColumns(x, values, narrow ? QStringLiteral("1200") : QStringLiteral("1350")),
               x.lastInflowStep(),
               narrow,
               {}};
    l.row = [&x, series, ponds](int i) {
        const InitialData &data = x.ini();
        QStringList v{Flow(ReportContext::at(x.r.QRain, i))};
        // Qin is indexed from 0 for step 1; steps beyond its count stay blank.
        if (series)
            v << (i <= data.QinCount() ? Flow(data.Qin[size_t(i - 1)]) : QString());
        for (int k = 1; k <= ponds; ++k)
            v << Flow(x.upstreamAt(i, k));
        v << Flow(ReportContext::at(x.r.QInflow, i));
        return v;
    };
    return PrintList(x, l, from, share);
}

bool PrintOutflowList(ReportContext &x, int from, int share)
{
    const int orifices = std::clamp(x.r.OrificeCount, 0, MaxOrifices);
    const bool pump = x.r.PumpInUse;
    QStringList values;
    for (int j = 1; j <= orifices; ++j)
        values << QStringLiteral("ｵﾘﾌｨｽ") + QChar(char16_t(u'①' + j - 1));
    if (pump)
        values << QStringLiteral("ポンプ");
    values << QStringLiteral("計");
    // Orifices, the optional pump and the total: 2 orifices and a pump give m = 4, width 1350 and
    // not side by side; 2 orifices alone give m = 3, width 1200 and side by side.
    const int m = orifices + 1 + int(pump);
    const QString width = m >= 4 && m <= 6 ? QStringLiteral("1350") : QStringLiteral("1200");
    ListSpec l{QStringLiteral("放流量一覧表"),
               ListColumns(x, values, width),
               x.lastStep(),
               m + 1 <= 4,
               {}};
    l.row = [&x, orifices, pump](int i) {
        QStringList v;
        for (int j = 1; j <= orifices; ++j)
            v << Flow(x.orificeAt(i, j));
        if (pump)
            v << Flow(ReportContext::at(x.r.QPumpOut, i));
        // Unlike the other columns, the total prints even when it is zero.
        v << Fmt(ReportContext::at(x.r.QOut, i), QStringLiteral("0.0000 "));
        return v;
    };
    return PrintList(x, l, from, share);
}

} // namespace ruziv::report
