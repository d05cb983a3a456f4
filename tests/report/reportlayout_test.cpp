// The report as a reviewer reads it: every graph inside the page frame with its legend right of
// the plot, the Qc line, peak labels inside the plot, apart and on a white ground, line styles in
// black and white, the level curve's start, the facility sheet's orifice row, and the texts of
// times, the allowable discharge, the area table and user-defined characters.
#include "reportdocument.h"

#include "app/calc/routing.h"
#include "app/case/casejson.h"
#include "app/report/fonts.h"

#include <QFile>

#include "general/etcetera.h"

namespace ruziv::report::test {

namespace {

constexpr double CurvePen = 18; // twips: the pen of 3 units the curves are drawn with

// The automatic scales' 160 mm time axis over 24 hours of 10-minute steps.
CaseData WideAxis(CaseData c)
{
    c.Graph.Xmax = 24;
    c.Graph.XPch = 160.0 / 144;
    return c;
}

CaseData OnlyLevelDischarge(CaseData c)
{
    c = WithoutGraphs(WideAxis(c));
    c.Graph.Oplt = true;
    return c;
}

CaseData FiveOrifices(CaseData c)
{
    c.Pond.Orifices[1] = Orifice{10.6, OrificeKind::Circular, 0.25, 0, 0.6, 1.8};
    c.Pond.Orifices[2] = Orifice{11.0, OrificeKind::Rectangular, 0.2, 0.4, 0.6, 1.8};
    c.Pond.Orifices[3] = Orifice{11.4, OrificeKind::Circular, 0.3, 0, 0.6, 1.8};
    c.Pond.Orifices[4] = Orifice{11.8, OrificeKind::Rectangular, 0.5, 0.2, 0.6, 1.8};
    return c;
}

bool Horizontal(const LineOp &l)
{
    return std::abs(l.from.y() - l.to.y()) < 1e-6;
}

} // namespace

class Layout : public Report {
protected:
    // The printable frame of a page of the case (the page border of Border 3).
    static QRectF Frame(const CaseData &c)
    {
        const CaseOptions &o = c.Options;
        return QRectF(QPointF(kx::MmToTwip(o.PRLftMgn), kx::MmToTwip(o.PRTopMgn)),
                      QPointF(A4WidthTwips - kx::MmToTwip(o.PRRgtMgn),
                              A4HeightTwips - kx::MmToTwip(o.PRBtmMgn)));
    }
    // The operations of page p that lie outside the frame, the page decorations (page number and
    // case title, printed in the margins) left aside.
    QStringList outside(int p, const QRectF &frame) const
    {
        const QRectF f = frame.adjusted(-1, -1, 1, 1);
        QStringList out;
        for (const TextOp &t : opsOf<TextOp>(p)) {
            const bool decoration =
                t.origin.y() + t.height <= frame.top() + 1 || t.origin.y() >= frame.bottom() - 1;
            if (!decoration && t.angle == 0 &&
                !f.contains(QRectF(t.origin, QSizeF(t.width, t.height))))
                out << QStringLiteral("text ") + t.text;
        }
        for (const LineOp &l : opsOf<LineOp>(p))
            if (!f.contains(l.from) || !f.contains(l.to))
                out << QStringLiteral("line %1,%2").arg(l.from.x()).arg(l.from.y());
        for (const RectOp &r : opsOf<RectOp>(p))
            if (!f.contains(r.rect.normalized()))
                out << QStringLiteral("box %1,%2").arg(r.rect.x()).arg(r.rect.y());
        for (const PathOp &r : opsOf<PathOp>(p))
            if (!f.contains(r.points.boundingRect()))
                out << QStringLiteral("path %1").arg(r.points.boundingRect().x());
        return out;
    }
    // The runs of a page whose text starts with prefix.
    std::vector<TextOp> startingWith(int p, const QString &prefix) const
    {
        std::vector<TextOp> out;
        for (const TextOp &t : runs(p))
            if (t.text.startsWith(prefix))
                out.push_back(t);
        return out;
    }
    // The right end of the time axis: the centre of its last hour label.
    double axisEnd(int p, const QString &lastHour) const
    {
        const auto t = run(p, lastHour);
        return t ? t->origin.x() + t->width / 2 : 0;
    }
    // Whether a filled white ground lies under the run.
    bool onWhite(int p, const TextOp &t) const
    {
        const QRectF box(t.origin, QSizeF(t.width, t.height));
        for (const PathOp &g : opsOf<PathOp>(p))
            if (g.closed && g.brush.style == FillStyle::Solid && g.brush.color == Qt::white &&
                g.points.boundingRect().adjusted(-1, -1, 1, 1).contains(box))
                return true;
        return false;
    }
    // The curves of a page and the keys drawn in their pen: polylines and lines of 3 units.
    std::vector<PathOp> curves(int p) const
    {
        std::vector<PathOp> out;
        for (const PathOp &c : opsOf<PathOp>(p))
            if (!c.closed && c.pen.width == CurvePen)
                out.push_back(c);
        for (const LineOp &l : opsOf<LineOp>(p))
            if (l.pen.width == CurvePen)
                out.push_back(PathOp{QPolygonF{l.from, l.to}, false, l.pen, {}});
        return out;
    }
};

// Each graph at the 160 mm time axis and the default margins lies inside the page frame, for a
// pond with five orifices, pump and sediment in black and white, and for storage pipes with and
// without pump.
TEST_F(Layout, GraphsAtTheAutomaticTimeAxisLieInsideThePageFrame)
{
    CaseData pond = WideAxis(FiveOrifices(PondCase()));
    pond.Options.Color = false;
    pond.Pond.PmpFg = true;
    pond.Pond.QPmp = 0.05;
    pond.Pond.TaisaRyo = 150;
    pond.Pond.TaisaiCal = 10.5;
    CaseData pipe = WideAxis(PipeCase());
    CaseData noPump = pipe;
    noPump.Pond.PmpFg = false;
    noPump.Pond.QPmp = 0;
    for (const CaseData &c : {pond, pipe, noPump}) {
        PrintSurface s;
        ASSERT_TRUE(MakeReport(c, MadeResults(c, 144), s, sink, watch).completed());
        surface = std::move(s);
        const int first = pageOf(QStringLiteral("流入ハイドログラフ"));
        ASSERT_GE(first, 0);
        for (int p = first; p < doc().pageCount(); ++p)
            EXPECT_EQ(outside(p, Frame(c)), QStringList()) << "page " << p;
    }
}

// The area bars and orifice marks stand right of the plot, each mark at its sill.
TEST_F(Layout, LevelDischargeLegendStandsRightOfThePlot)
{
    const CaseData c = OnlyLevelDischarge(FiveOrifices(PondCase()));
    make(c, 144);
    const int p = pageOf(QStringLiteral("貯水位と放流量"));
    const double end = axisEnd(p, QStringLiteral("24"));
    ASSERT_GT(end, 0);
    int bars = 0;
    for (const RectOp &r : opsOf<RectOp>(p))
        bars += r.brush.style == FillStyle::Solid && r.rect.normalized().left() > end;
    EXPECT_EQ(bars, 4); // one per shape row
    int marks = 0;
    for (const TextOp &t : runs(p))
        if (t.text == QStringLiteral("○") || t.text == QStringLiteral("□")) {
            EXPECT_GT(t.origin.x(), end) << t.text.toStdString();
            ++marks;
        }
    EXPECT_EQ(marks, 5); // the legend below names them in one run "○□"
}

// The discharge panel reaches above Qc when the outflow does; whatever the peak, a labelled line
// marks Qc (at or below it, the panel's top). A storage pipe without pump has a scale of 1, not
// of 0, and no such line.
TEST_F(Layout, DischargePanelMarksQcWhateverThePeak)
{
    struct Row {
        const char *name;
        CaseData c;
        const char *label; // "" for none
        const char *scaleTop;
    };
    CaseData over = OnlyLevelDischarge(PondCase());
    over.Initial.QHry = 0.2; // the outflow peaks at 0.32
    CaseData noPump = OnlyLevelDischarge(PipeCase());
    noPump.Pond.PmpFg = false;
    noPump.Pond.QPmp = 0;
    for (const Row &row : {Row{"above", over, "Qc=0.2000m", "0.400"},
                           Row{"below", OnlyLevelDischarge(PondCase()), "Qc=0.3500m", "0.350"},
                           Row{"pipe without pump", noPump, "", "1.000"}}) {
        PrintSurface s;
        CalcResults r = MadeResults(row.c, 144);
        if (row.c.isStoragePipe() && !row.c.Pond.PmpFg)
            r.Summary.MaxOutflow = 0;
        MakeReport(row.c, r, s, sink, watch);
        surface = std::move(s);
        const int p = pageOf(QStringLiteral("貯水位と放流量"));
        const auto qc = startingWith(p, QStringLiteral("Qc="));
        EXPECT_EQ(qc.empty(), *row.label == 0) << row.name;
        if (!qc.empty()) {
            EXPECT_EQ(qc[0].text, QString::fromUtf8(row.label)) << row.name;
            EXPECT_TRUE(onWhite(p, qc[0])) << row.name;
            // the label stands on its dash-dot line
            bool onLine = false;
            for (const LineOp &l : opsOf<LineOp>(p))
                onLine = onLine || (l.pen.style == PenStyle::DashDot && Horizontal(l) &&
                                    std::abs(l.from.y() - (qc[0].origin.y() + qc[0].height)) < 60);
            EXPECT_TRUE(onLine) << row.name;
        }
        EXPECT_TRUE(run(p, QString::fromUtf8(row.scaleTop))) << row.name;
    }
}

// The reference levels' labels never hide the level curve, in the example pond (its level drains
// along the lower orifice's sill for hours) and in that pond routed in 1500 steps of 2 minutes:
// a curve that passes through a label's box is drawn after the label's white ground.
TEST_F(Layout, ReferenceLabelsNeverHideTheLevelCurve)
{
    QFile f(QStringLiteral(RUZIV_SOURCE_DIR "/examples/pond_two_orifices.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray json = f.readAll();
    for (const bool long1500 : {false, true}) {
        CaseData c;
        ASSERT_TRUE(ReadCaseJson(json, f.fileName(), c).ok());
        if (long1500) {
            c.Initial.Qpch = 2;
            c.Initial.Etim = 50;
            c.Initial.InFlowKD = AdditionalInflow::Series;
            c.Initial.Qin.assign(1500, 0.01);
            c.Graph.Xmax = 0;
        }
        ProgressObserver quiet;
        const CalcResults r = Calculate(c, sink, quiet);
        ASSERT_TRUE(r.CalcDone);
        if (r.AutoGraph && c.Graph.Xmax == 0)
            c.Graph = *r.AutoGraph;
        c = WithoutGraphs(c);
        c.Graph.Oplt = true;
        PrintSurface s;
        MakeReport(c, r, s, sink, watch);
        surface = std::move(s);
        const int p = pageOf(QStringLiteral("貯水位と放流量"));
        ASSERT_GE(p, 0);
        const std::vector<PageOp> &ops = doc().pages[size_t(p)].ops;
        int labels = 0;
        for (size_t k = 0; k < ops.size(); ++k) {
            const auto *t = std::get_if<TextOp>(&ops[k]);
            if (!t || !(t->text.contains(QStringLiteral("ｵﾘﾌｨｽ高")) ||
                        t->text.contains(QStringLiteral("ｸﾞﾗﾝﾄﾞ高"))))
                continue;
            ++labels;
            const QRectF box(t->origin, QSizeF(t->width, t->height));
            // the white ground drawn just before the label
            size_t ground = k;
            while (ground > 0 && !std::holds_alternative<PathOp>(ops[ground]))
                --ground;
            for (size_t j = 0; j < ops.size(); ++j) {
                const auto *curve = std::get_if<PathOp>(&ops[j]);
                if (!curve || curve->closed || curve->pen.width != CurvePen)
                    continue;
                bool crosses = false;
                for (qsizetype q = 1; q < curve->points.size() && !crosses; ++q) {
                    const QLineF segment(curve->points[q - 1], curve->points[q]);
                    crosses = box.contains(segment.p1()) || box.contains(segment.p2());
                    for (const QLineF &edge : {QLineF(box.topLeft(), box.topRight()),
                                               QLineF(box.bottomLeft(), box.bottomRight()),
                                               QLineF(box.topLeft(), box.bottomLeft()),
                                               QLineF(box.topRight(), box.bottomRight())})
                        crosses = crosses ||
                                  segment.intersects(edge, nullptr) == QLineF::BoundedIntersection;
                }
                EXPECT_TRUE(!crosses || j > ground)
                    << (long1500 ? "1500 steps: " : "example: ") << t->text.toStdString();
            }
        }
        EXPECT_EQ(labels, 3) << long1500; // two orifice sills and the ground sill
    }
}

// Peak labels: two at one step stand apart with their grounds, each on a white ground; the
// label of a full pipe stays inside the plot, below its top.
TEST_F(Layout, PeakLabelsStayInsideThePlotApartOnWhite)
{
    CaseData c = WithoutGraphs(WideAxis(PondCase()));
    c.Graph.Qplt = true;
    CalcResults r = MadeResults(c, 144);
    r.Summary.MaxOutflowStep = r.Summary.MaxInflowStep;
    r.Summary.MaxOutflow = r.Summary.MaxInflow;
    make(c, r);
    int p = pageOf(QStringLiteral("流入ハイドログラフ、放流量、余水吐出量"));
    const auto qi = startingWith(p, QStringLiteral("Qi=")),
               qo = startingWith(p, QStringLiteral("Qo="));
    ASSERT_EQ(qi.size(), 1u);
    ASSERT_EQ(qo.size(), 1u);
    const double h = std::max(qi[0].height, qo[0].height);
    EXPECT_GE(std::abs(qi[0].origin.y() - qo[0].origin.y()), 1.4 * h);
    EXPECT_TRUE(onWhite(p, qi[0]));
    EXPECT_TRUE(onWhite(p, qo[0]));

    CaseData pipe = OnlyLevelDischarge(PipeCase());
    CalcResults full = MadeResults(pipe, 144);
    const double top = pipe.Pond.PipeD + std::abs(pipe.Pond.PipeI) * pipe.Pond.PipeL / 1000;
    full.WaterDepth[full.Summary.MaxDepthStep] = full.Summary.MaxDepth = top;
    PrintSurface s;
    MakeReport(pipe, full, s, sink, watch);
    surface = std::move(s);
    p = pageOf(QStringLiteral("貯水位と放流量"));
    const auto plotTop = run(p, QStringLiteral("11.700")); // the top of the level scale
    const auto label = startingWith(p, QStringLiteral("H="));
    ASSERT_TRUE(plotTop);
    ASSERT_EQ(label.size(), 1u);
    EXPECT_GE(label[0].origin.y(), plotTop->origin.y() + plotTop->height / 2);
    EXPECT_LE(label[0].origin.x() + label[0].width, axisEnd(p, QStringLiteral("24")));
}

// In black and white the discharge is dashed and the spillway dotted, in the hydrograph and in
// the legend; in colour the discharge is solid.
TEST_F(Layout, BlackAndWhiteTellsTheCurvesApartByTheirLines)
{
    for (bool colour : {true, false}) {
        CaseData c = WideAxis(PondCase());
        c.Graph.Vplt = c.Graph.Hplt = false;
        c.Options.Color = colour;
        PrintSurface s;
        MakeReport(c, MadeResults(c, 144), s, sink, watch);
        surface = std::move(s);
        for (const char *graph : {"流入ハイドログラフ、放流量、余水吐出量", "貯水位と放流量"}) {
            const int p = pageOf(QString::fromUtf8(graph));
            std::set<PenStyle> styles;
            for (const PathOp &l : curves(p))
                styles.insert(l.pen.style);
            const std::set<PenStyle> want =
                colour ? std::set{PenStyle::Solid, PenStyle::Dash}
                       : std::set{PenStyle::Solid, PenStyle::Dash, PenStyle::Dot};
            EXPECT_EQ(styles, want) << graph << " colour " << colour;
        }
    }
}

// With sediment the level curves start at the sediment surface the routing starts from, marked by
// a dashed line named "堆砂位".
TEST_F(Layout, LevelCurveOfASedimentPondStartsAtTheSedimentLevel)
{
    CaseData c = WithoutGraphs(WideAxis(PondCase()));
    c.Graph.Hplt = true;
    c.Pond.TaisaRyo = 150;
    c.Pond.TaisaiCal = 10.5;
    make(c, 144);
    const int p = pageOf(QStringLiteral("貯 水 位"));
    std::optional<LineOp> sediment;
    for (const LineOp &l : opsOf<LineOp>(p))
        if (l.pen.style == PenStyle::Dash && l.pen.width < CurvePen && Horizontal(l))
            sediment = l;
    const auto curve = curves(p);
    ASSERT_TRUE(sediment);
    ASSERT_FALSE(curve.empty());
    EXPECT_NEAR(curve.front().points.first().y(), sediment->from.y(), 1);
    // dashed with a pen of its own, not the grid's hairline, and named above its line
    EXPECT_GT(sediment->pen.width, 0);
    const auto name = findRun(QStringLiteral("堆砂位 T.P.10.500m"), p);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->first, p);
    EXPECT_NEAR(name->second.origin.y() + name->second.height, sediment->from.y(), 120);
    EXPECT_LT(name->second.origin.y(), sediment->from.y());
}

// Five orifices: the row grows to hold its five lines with padding; no rule crosses them.
TEST_F(Layout, FacilitySheetOrificeRowHoldsFiveLines)
{
    make(WithoutGraphs(FiveOrifices(PondCase())), 30);
    const auto rules = opsOf<LineOp>(0);
    int lines = 0;
    for (const TextOp &t : runs(0)) {
        if (!t.text.contains(QStringLiteral("㎜")))
            continue;
        ++lines;
        for (const LineOp &l : rules)
            if (Horizontal(l) && std::min(l.from.x(), l.to.x()) < t.origin.x() &&
                std::max(l.from.x(), l.to.x()) > t.origin.x()) {
                EXPECT_FALSE(l.from.y() > t.origin.y() - 40 &&
                             l.from.y() < t.origin.y() + t.height + 40)
                    << t.text.toStdString();
            }
    }
    EXPECT_EQ(lines, 5);
}

// One format for one quantity: the sheet's largest spillway discharge in four decimals.
TEST_F(Layout, FacilitySheetSpillwayDischargeInFourDecimals)
{
    make(WithoutGraphs(PondCase()), 30);
    const auto hit = doc().findText(QStringLiteral("0.0100"));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->page, 0);
}

// A spillway that never spilled: "-" on the facility sheet as on the graph page, never 0.0000.
TEST_F(Layout, ZeroSpillShowsADashOnSheetAndGraph)
{
    CaseData c = OnlyLevelDischarge(PondCase());
    CalcResults r = MadeResults(c, 144);
    for (int i = 1; i <= r.Summary.LastStep; ++i)
        r.QSpill[i] = 0;
    r.Summary.MaxSpill = 0;
    make(c, r);
    const auto sheet = run(0, QStringLiteral("          -      m")); // the unit follows
    EXPECT_TRUE(sheet);
    EXPECT_FALSE(doc().findText(QStringLiteral("0.0000 m")));
    const int graph = pageOf(QStringLiteral("最大余水吐出量"));
    ASSERT_GT(graph, 0);
    bool dash = false;
    for (const TextOp &t : runs(graph))
        dash = dash || t.text.trimmed() == QStringLiteral("-");
    EXPECT_TRUE(dash);
}

// The maxima block under the water level and discharge graph: every colon on one tab stop, the
// pump's line (its label the widest) included; the discharge panel above Qc tops at a round value.
TEST_F(Layout, MaximaColonsAlignedAndRoundDischargeTop)
{
    CaseData c = OnlyLevelDischarge(PondCase());
    c.Pond.PmpFg = true;
    c.Pond.QPmp = 0.05;
    c.Pond.PmpHs = 10.5;
    c.Pond.PmpHe = 10.3;
    c.Initial.QHry = 0.2; // the peak 0.32 lies above it
    CalcResults r = MadeResults(c, 144);
    r.PumpInUse = true;
    make(c, r);
    const int p = pageOf(QStringLiteral("貯水位と放流量"));
    ASSERT_GE(p, 0);
    const auto pump = findRun(QStringLiteral("放出量"), p);
    ASSERT_TRUE(pump);
    std::vector<double> colons;
    for (const TextOp &t : runs(p))
        if (t.font.bold && t.text.startsWith(u':'))
            colons.push_back(t.origin.x());
    ASSERT_GE(colons.size(), 6u);
    for (double x : colons)
        EXPECT_NEAR(x, colons.front(), 0.5);
    EXPECT_GT(colons.front(), pump->second.origin.x() + pump->second.width);
    EXPECT_TRUE(run(p, QStringLiteral("0.400"))); // 0.32 rounded up to a round value
    EXPECT_FALSE(run(p, QStringLiteral("0.320")));
}

// The printed substitution of the 1.2D < H < 1.8D branch carries the factor D; the subscripted
// names do not run into their equals signs.
TEST_F(Layout, AllowableDischargeBetweenWeirAndOrifice)
{
    CaseData c = WithoutGraphs(PipeCase());
    c.Pond.OutPH = 13.5; // H = 0.5 m, D = 0.35 m
    c.Pond.OutPK = 1.8;
    c.Pond.OutPC = 0.6;
    make(c, 30);
    EXPECT_TRUE(doc().findText(QStringLiteral("1.80×0.350×(1.2×0.350)")));
    EXPECT_FALSE(doc().findText(QStringLiteral("Sec)")));
    for (const char *name : {"H=1.2D", "H=1.8D"}) {
        const auto sub = findRun(QString::fromLatin1(name));
        ASSERT_TRUE(sub) << name;
        std::optional<TextOp> equals;
        for (const TextOp &t : runs(sub->first))
            if (t.text.startsWith(u'＝') && std::abs(t.origin.y() - sub->second.origin.y()) < 200 &&
                t.origin.x() > sub->second.origin.x() && !equals)
                equals = t;
        ASSERT_TRUE(equals) << name;
        EXPECT_GE(equals->origin.x(), sub->second.origin.x() + sub->second.width) << name;
    }
}

TEST_F(Layout, AreaTableInHectares)
{
    make(WithoutGraphs(PondCase()), 30);
    EXPECT_TRUE(doc().findText(QStringLiteral("面積 (ha)")));
    EXPECT_FALSE(doc().findText(QStringLiteral("(hr)流出")));
}

// The report never states a tc other than the one calculated: tc and the step times take as many
// decimals as tc has (up to two), more than TcKeta asks when needed, never fewer.
TEST_F(Layout, TimesShowTheDecimalsOfTc)
{
    struct Row {
        double tc;
        int keta;
        const char *tcText, *third;
    };
    for (const Row &row : {Row{7.5, 0, " 7.5 分", "22.5"}, Row{10, 0, " 10 分", "30"},
                           Row{10, 1, " 10.0 分", "30.0"}, Row{7.25, 0, " 7.25 分", "21.75"},
                           Row{7.5, 2, " 7.50 分", "22.50"}}) {
        CaseData c = WithoutGraphs(PondCase());
        c.Initial.Qpch = row.tc;
        c.Options.TcKeta = row.keta;
        PrintSurface s;
        MakeReport(c, MadeResults(c, 30), s, sink, watch);
        surface = std::move(s);
        EXPECT_TRUE(doc().findText(QString::fromUtf8(row.tcText))) << row.tc << " " << row.keta;
        EXPECT_TRUE(
            findRun(QString::fromUtf8(row.third), pageOf(QStringLiteral("洪水調節数値計算結果"))))
            << row.tc << " " << row.keta;
    }
}

// A user-defined character that no font draws prints as the stand-in, never as an empty box;
// the case keeps its text.
TEST_F(Layout, UserCharacterWithoutAFontPrintsTheStandIn)
{
    CaseData c = WithoutGraphs(PondCase());
    c.Initial.Plac = QStringLiteral("試験町") + QChar(0xE020) + QStringLiteral("一丁目");
    make(c, 30);
    EXPECT_TRUE(doc().findText(QStringLiteral("試験町〓一丁目")));
    EXPECT_FALSE(doc().findText(QString(QChar(0xE020))));
    EXPECT_EQ(c.Initial.Plac.at(3), QChar(0xE020));
    const TextStyle style;
    EXPECT_EQ(WithStandIns(style, QStringLiteral("普通の文字")), QStringLiteral("普通の文字"));
    EXPECT_DOUBLE_EQ(TextAdvance(style, QString(QChar(0xE07F))),
                     TextAdvance(style, QStringLiteral("〓")));
}

} // namespace ruziv::report::test
