// The calculation report on the page model: its order and the pages each option adds or skips,
// the paged result table and lists, the stage table with sediment, the graph axes, progress,
// cancel and the three early ends.
#include "reportdocument.h"

#include "app/report/graphs_p.h"
#include "app/report/makereport.h"
#include "app/report/reporttexts.h"

#include "general/etcetera.h"

#include <QRegularExpression>

#include <stdexcept>

namespace ruziv::report::test {

// make() composes the case with the given number of result steps into surface, and status holds
// the outcome.
TEST_F(Report, OrderOfTheIndexForAGeneralPond)
{
    make(PondCase(), 72);
    ASSERT_TRUE(status.completed());
    QStringList titles;
    // Index titles in order, from the case title to the last graph page.
    for (const IndexEntry &e : doc().index)
        titles << e.title;
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("試験調整池"), QStringLiteral("貯留施設の諸元"),
                           QStringLiteral("入力データ一覧"), QStringLiteral("洪水調節数値計算結果"),
                           QStringLiteral("流入ハイドログラフ、放流量、余水吐出量"),
                           QStringLiteral("貯留量グラフ"), QStringLiteral("貯水位グラフ"),
                           QStringLiteral("貯水位と放流量グラフ")}));
    // The facility sheet takes page 0, which pushes the input list to page 1.
    EXPECT_EQ(pageOf(QStringLiteral("貯留施設の諸元")), 0);
    EXPECT_EQ(pageOf(QStringLiteral("入力データ一覧")), 1); // the sheet has its page
    // After a completed run the surface has left the document state.
    EXPECT_FALSE(surface.inDocument());
}

// Every text and line of the composed pages lies above the bottom margin (the page number below
// it excepted), for a pond with everything switched on and for a storage pipe.
TEST_F(Report, NothingCrossesTheBottomMargin)
{
    // Turns on a second orifice, the pump, sediment and a 120-value inflow series, and adds ten
    // stage rows.
    CaseData pond = PondCase();
    pond.Pond.Orifices[1] = Orifice{11.3, OrificeKind::Circular, 0.25, 0, 0.6, 1.8};
    pond.Pond.PmpFg = true;
    pond.Pond.QPmp = 0.05;
    pond.Pond.TaisaRyo = 150;
    pond.Pond.TaisaiCal = 10.5;
    pond.Initial.InFlowKD = AdditionalInflow::Series;
    pond.Initial.Qin.assign(120, 0.01);
    for (int k = 0; k < 10; ++k) { // a long stage table
        pond.Pond.Hskd.push_back(Num(13.2 + 0.2 * k));
        pond.Pond.Askd.push_back(Num(1100 + 20 * k));
    }
    for (const CaseData &c : {pond, PipeCase()}) {
        PrintSurface s;
        ASSERT_TRUE(MakeReport(c, MadeResults(c, 120), s, sink, watch).completed());
        // The margin line in twips, from the page height and the case's bottom margin in mm, with
        // one twip of slack for rounding.
        const double bottom = A4HeightTwips - kx::MmToTwip(c.Options.PRBtmMgn) + 1;
        for (int p = 0; p < s.pageCount(); ++p) {
            for (const PageOp &op : s.document().pages[size_t(p)].ops) {
                // Runs that begin with '-' are not checked; every other text's bottom, origin plus
                // height, must stay within the margin.
                if (const auto *t = std::get_if<TextOp>(&op); t && !t->text.startsWith(u'-')) {
                    EXPECT_LE(t->origin.y() + t->height, bottom)
                        << p << " " << t->text.toStdString();
                }
                if (const auto *l = std::get_if<LineOp>(&op)) {
                    EXPECT_LE(std::max(l->from.y(), l->to.y()), bottom) << "line on page " << p;
                }
            }
        }
    }
}

TEST_F(Report, ResultTableOf120StepsPrintsSegmentsOf50_50_20EachWithItsHeader)
{
    // 120 steps split into 50, 50 and 20 rows over three pages, each page repeating the column
    // headers.
    make(WithoutGraphs(PondCase()), 120);
    ASSERT_TRUE(status.completed());
    const int first = pageOf(QStringLiteral("洪水調節数値計算結果"));
    ASSERT_GT(first, 0);
    const int rows[3] = {50, 50, 20};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(timeRuns(first + k), rows[k]) << "segment " << k;
        EXPECT_TRUE(run(first + k, QStringLiteral("時間"))) << "segment " << k;
        EXPECT_TRUE(run(first + k, QStringLiteral("備　考"))) << "segment " << k;
    }
    // At 10 per step, the first segment ends at 500, the second begins at 510, and the third ends
    // at 1200.
    EXPECT_TRUE(run(first, QStringLiteral("500")));
    EXPECT_TRUE(run(first + 1, QStringLiteral("510")));
    EXPECT_TRUE(run(first + 2, QStringLiteral("1200")));
    // the maxima follow the last segment
    EXPECT_EQ(pageOf(QStringLiteral("最大降雨強度")), first + 2);
}

TEST_F(Report, ThreeColumnInflowListOf80StepsPutsTwoSegmentsSideBySide)
{
    CaseData c = WithoutGraphs(PondCase());
    c.Initial.InFlowKD =
        AdditionalInflow::Upstream; // upstream inflow, no pond: time, runoff, total
    make(c, 80);
    ASSERT_TRUE(status.completed());
    const int p = pageOf(QStringLiteral("流入量一覧表"));
    ASSERT_GE(p, 0);
    // In the three-column list all 80 steps fit on one page: 10 to 500 on the left and 510 to 800
    // beside them on the same top row, more than 3000 twips further right.
    const auto left = run(p, QStringLiteral("10")), end = run(p, QStringLiteral("500"));
    const auto right = run(p, QStringLiteral("510")), last = run(p, QStringLiteral("800"));
    ASSERT_TRUE(left && end && right && last);
    EXPECT_GT(right->origin.x(), end->origin.x() + 3000);
    EXPECT_NEAR(right->origin.y(), left->origin.y(), 1);
    EXPECT_EQ(timeRuns(p), 80);
    // No later page carries the list title again.
    EXPECT_FALSE(doc().findText(QStringLiteral("流入量一覧表"), p + 1));
}

TEST_F(Report, WideInflowListTakesOneSegmentPerPage)
{
    CaseData c = WithoutGraphs(PondCase());
    c.Initial.InFlowKD = AdditionalInflow::Upstream;
    // Two upstream ponds widen the list, so each page takes one segment: 50 rows, then 30.
    c.Initial.UpstreamPonds.resize(2);
    c.Initial.UpstreamPonds[0].UpTitle = QStringLiteral("上流一号");
    make(c, 80);
    const int p = pageOf(QStringLiteral("上流施設②"));
    ASSERT_GE(p, 0);
    EXPECT_EQ(timeRuns(p), 50);
    EXPECT_EQ(timeRuns(p + 1), 30);
    EXPECT_TRUE(doc().findText(QStringLiteral("上流一号"))); // the upstream table of the input list
}

TEST_F(Report, FacilitySheetOnlyForAGeneralPondWithoutNPShgn)
{
    struct Row {
        const char *name;
        CaseData c;
        bool sheet;
    };
    // NPShgn removes the sheet for a pond; a storage pipe has no sheet even with NPShgn false.
    CaseData skip = PondCase();
    skip.Options.NPShgn = true;
    CaseData pipe = PipeCase();
    pipe.Options.NPShgn = false;
    for (const Row &row : {Row{"pond", PondCase(), true}, Row{"NPShgn", skip, false},
                           Row{"storage pipe", pipe, false}}) {
        PrintSurface s;
        MakeReport(WithoutGraphs(row.c), MadeResults(row.c, 30), s, sink, watch);
        EXPECT_EQ(bool(s.document().findText(QStringLiteral("貯留施設の諸元"))), row.sheet)
            << row.name;
        // Without the sheet, the input list moves up to page 0.
        EXPECT_EQ(s.document().findText(QStringLiteral("入力データ一覧"))->page, row.sheet ? 1 : 0)
            << row.name;
    }
}

TEST_F(Report, FacilitySheetRows)
{
    make(WithoutGraphs(PondCase()), 30);
    // Sample rows of the sheet: location, intensity, duration in hours and minutes, and orifice
    // size; the pump row is absent because the case has no pump.
    EXPECT_TRUE(doc().findText(QStringLiteral("設　　置　　場　　所")));
    EXPECT_TRUE(doc().findText(QStringLiteral("試験町一丁目")));
    EXPECT_TRUE(doc().findText(QStringLiteral(" 降雨強度 50 mm/hr")));
    EXPECT_TRUE(doc().findText(QStringLiteral("        5 時間 07 分")));
    EXPECT_TRUE(doc().findText(QStringLiteral("(高) 300 ㎜×(幅) 300 ㎜")));
    EXPECT_TRUE(doc().findText(QStringLiteral("最 大 余 水 吐 出 量")));
    EXPECT_FALSE(doc().findText(QStringLiteral("ポ ン プ  放 出  量")));
}

TEST_F(Report, DirectIntensitiesPrintNumericInputWithoutWaveformOrIntensityRemark)
{
    CaseData c = WithoutGraphs(PondCase());
    // With direct input the input list says so, and neither the waveform nor the intensity remark
    // appears anywhere.
    c.Initial.Kkou = RainfallFormula::DirectInput;
    make(c, 30);
    const int p = pageOf(QStringLiteral("入力データ一覧"));
    EXPECT_TRUE(doc().findText(QStringLiteral("数値入力"), p));
    EXPECT_FALSE(doc().findText(QStringLiteral("計画降雨波形")));
    EXPECT_FALSE(doc().findText(QStringLiteral(" 降雨強度 ")));
    PrintSurface talbot;
    // The default PondCase composed with c's results still prints the waveform and the numerator
    // 5000.00.
    MakeReport(WithoutGraphs(PondCase()), MadeResults(c, 30), talbot, sink, watch);
    EXPECT_TRUE(talbot.document().findText(QStringLiteral("計画降雨波形")));
    EXPECT_TRUE(talbot.document().findText(QStringLiteral("5000.00"))); // the numerator
}

// With InpBunsu, exponent 2/3 prints as a fraction while 2/1 prints as 2.000; without InpBunsu the
// exponent gets four decimals.
TEST(FormulaText, ExponentAsAFraction)
{
    CaseData c = PondCase();
    c.Initial.Kkou = RainfallFormula::Sherman;
    c.Initial.KesN = 2;
    c.Initial.KesN1 = 3;
    c.Options.InpBunsu = true;
    EXPECT_TRUE(FormulaText(c).contains(QStringLiteral("\\U2/3%U")));
    c.Initial.KesN1 = 1;
    EXPECT_TRUE(FormulaText(c).contains(QStringLiteral("\\U2.000%U")));
    c.Options.InpBunsu = false;
    EXPECT_TRUE(FormulaText(c).contains(QStringLiteral("\\U2.0000%U")));
    c.Initial.Kkou = RainfallFormula::KunoIshiguro;
    c.Initial.KesB = -1.5;
    EXPECT_EQ(FormulaText(c),
              QStringLiteral("ｒ＝\\/5000.00~\\^-08\\R1  ｔ%R － 1.500%/   (mm/hr)"));
}

TEST_F(Report, SedimentBetweenTwoShapeLevelsAddsAStageRow)
{
    CaseData c = WithoutGraphs(PondCase());
    c.Pond.TaisaRyo = 150;
    c.Pond.TaisaiSpc = -1;
    c.Pond.TaisaiCal = 10.5;
    make(c, 30);
    const auto hit = findRun(QStringLiteral("10.500  "));
    ASSERT_TRUE(hit);
    int zeros = 0;
    // Counts the runs on the same line as 10.500 whose text is "0.00  ".
    for (const TextOp &t : runs(hit->first))
        if (std::abs(t.origin.y() - hit->second.origin.y()) < 1 &&
            t.text == QStringLiteral("0.00  ")) // volumes over 1000 m³
            ++zeros;
    EXPECT_EQ(zeros, 2); // section and running total of a row at the sediment level
    EXPECT_TRUE(run(hit->first, QStringLiteral(" 5")));
    EXPECT_TRUE(doc().findText(QStringLiteral("堆砂位  Hs ： 10.500 m")));
    // without sediment the four shape rows stay four
    PrintSurface plain;
    // The plain pond case, composed with c's results, shows neither the sediment row nor the
    // sediment level.
    MakeReport(WithoutGraphs(PondCase()), MadeResults(c, 30), plain, sink, watch);
    EXPECT_FALSE(plain.document().findText(QStringLiteral("10.500  ")));
    EXPECT_FALSE(plain.document().findText(QStringLiteral("堆砂位")));
}

TEST_F(Report, SeveralOrificesPrintATableAndTheOutflowList)
{
    CaseData c = WithoutGraphs(PondCase());
    c.Pond.Orifices[1] = Orifice{11.3, OrificeKind::Circular, 0.25, 0, 0.6, 1.8};
    // A second orifice brings the orifice table with its headings, the outflow list in the index,
    // and the label of the second orifice.
    make(c, 30);
    EXPECT_TRUE(doc().findText(QStringLiteral("-      ")));
    EXPECT_TRUE(doc().findText(QStringLiteral("幅B/径φ(m)")));
    EXPECT_TRUE(indexed(QStringLiteral("放流量一覧表")));
    EXPECT_TRUE(doc().findText(QStringLiteral("ｵﾘﾌｨｽ②")));
}

TEST_F(Report, FacilityPictureWithAnIconPerOrificeShapeCircularFirst)
{
    CaseData c = WithoutGraphs(PondCase());
    c.Pond.Orifices[1] = Orifice{11.3, OrificeKind::Circular, 0.25, 0, 0.6, 1.8};
    make(c, 30);
    // The picture goes from left to right: pond, circular icon, rectangular icon.
    const auto pond = findRun(QStringLiteral("調整池")),
               circle = findRun(QStringLiteral("円形ｵﾘﾌｨｽ"));
    const auto rect = findRun(QStringLiteral("矩形ｵﾘﾌｨｽ"));
    ASSERT_TRUE(pond && circle && rect);
    EXPECT_LT(pond->second.origin.x(), circle->second.origin.x());
    EXPECT_LT(circle->second.origin.x(), rect->second.origin.x());
    EXPECT_NEAR(circle->second.origin.y(), rect->second.origin.y(), 1); // bottom-aligned
    // the pond specification starts below the picture
    const auto ground = doc().findText(QStringLiteral("【グ　ラ　ン　ド】"));
    ASSERT_TRUE(ground);
    EXPECT_GT(ground->rect.top(), circle->second.origin.y());
    // a storage pipe has its own picture and no icons
    PrintSurface pipe;
    MakeReport(WithoutGraphs(PipeCase()), MadeResults(PipeCase(), 30), pipe, sink, watch);
    EXPECT_TRUE(pipe.document().findText(QStringLiteral("貯留管")));
    EXPECT_TRUE(pipe.document().findText(QStringLiteral("排出管")));
    EXPECT_FALSE(pipe.document().findText(QStringLiteral("ｵﾘﾌｨｽ")));
}

TEST_F(Report, StoragePipeWithGroundReference)
{
    CaseData c = WithoutGraphs(PipeCase());
    // With the ground surface as reference, heights print as GL values and the ground-height
    // heading drops out; the pipe has overflow and allowed-discharge entries instead of the
    // outflow list.
    c.Options.HKijun = HeightReference::GroundSurface;
    make(c, 30);
    ASSERT_TRUE(status.completed());
    EXPECT_FALSE(doc().findText(QStringLiteral("【地　　表　　高】")));
    EXPECT_TRUE(doc().findText(QStringLiteral("GL 8.500 m")));
    EXPECT_TRUE(indexed(QStringLiteral("許容排出量")));
    EXPECT_TRUE(doc().findText(QStringLiteral("溢水量")));
    EXPECT_TRUE(doc().findText(QStringLiteral("GL (m)")));
    EXPECT_TRUE(doc().findText(QStringLiteral("最大溢水量")));
    EXPECT_FALSE(indexed(QStringLiteral("放流量一覧表")));
}

TEST_F(Report, StoragePipeWithUserReferenceAndNoOverflow)
{
    CaseData c = WithoutGraphs(PipeCase());
    // The user text DL replaces GL, and with MaxSpill 0 the maximum overflow line is left out.
    c.Options.HKijun = HeightReference::UserText;
    c.Options.HkMoj = QStringLiteral("DL");
    CalcResults r = MadeResults(c, 30);
    r.Summary.MaxSpill = 0;
    make(c, r);
    EXPECT_TRUE(doc().findText(QStringLiteral("【地　　表　　高】")));
    EXPECT_TRUE(doc().findText(QStringLiteral("  DL14.000 m")));
    EXPECT_TRUE(doc().findText(QStringLiteral("DL(m)")));
    EXPECT_FALSE(doc().findText(QStringLiteral("最大溢水量")));
}

TEST_F(Report, GraphSwitchesOffSkipTheirPagesAndIndexEntries)
{
    // Turning Qplt and Hplt off removes their pages and index entries, while the other two graphs
    // stay.
    CaseData c = PondCase();
    c.Graph.Qplt = false;
    c.Graph.Hplt = false;
    make(c, 72);
    EXPECT_FALSE(indexed(QStringLiteral("流入ハイドログラフ、放流量、余水吐出量")));
    EXPECT_FALSE(indexed(QStringLiteral("貯水位グラフ")));
    EXPECT_FALSE(doc().findText(QStringLiteral("貯 水 位")));
    EXPECT_TRUE(indexed(QStringLiteral("貯留量グラフ")));
    EXPECT_TRUE(indexed(QStringLiteral("貯水位と放流量グラフ")));
}

TEST_F(Report, PageBreakBeforeTheGraphsWhenFedF)
{
    // With FedF the storage graph starts on the page after the maxima; without it, it shares their
    // page.
    for (bool fedF : {false, true}) {
        CaseData c = WithoutGraphs(PondCase());
        c.Graph.Vplt = true;
        c.Graph.FedF = fedF;
        PrintSurface s;
        MakeReport(c, MadeResults(c, 20), s, sink, watch);
        const int maxima = s.document().findText(QStringLiteral("最大降雨強度"))->page;
        const int graph = s.document().findText(QStringLiteral("貯 留 量"))->page;
        EXPECT_EQ(graph, fedF ? maxima + 1 : maxima) << fedF;
    }
}

// Odd input composes without a crash: no results at all, no shape rows, scales of zero, a last
// step beyond the series, a huge sediment level.
TEST_F(Report, OddInputComposesWithoutACrash)
{
    CaseData noShape = PondCase();
    noShape.Pond.Hskd.clear();
    noShape.Pond.Askd.clear();
    CaseData zeroScales = PondCase();
    zeroScales.Graph.XPch = 0;
    zeroScales.Graph.Qpch = zeroScales.Graph.RPch = zeroScales.Graph.VPch = zeroScales.Graph.HPch =
        0;
    CaseData sediment = PondCase();
    sediment.Pond.TaisaiCal = 1e6;
    CalcResults beyond = MadeResults(PondCase(), 10);
    // Last steps far beyond the 10 made results, and a negative peak step.
    beyond.Summary.LastStep = beyond.Summary.LastInflowStep = 5000;
    beyond.Summary.MaxDepthStep = -3;
    struct Row {
        const char *name;
        CaseData c;
        CalcResults r;
    };
    for (const Row &row : {Row{"no results", PondCase(), CalcResults{}},
                           Row{"no shape rows", noShape, MadeResults(noShape, 20)},
                           Row{"zero scales", zeroScales, MadeResults(zeroScales, 20)},
                           Row{"sediment above the pond", sediment, MadeResults(sediment, 20)},
                           Row{"last step beyond the series", PondCase(), beyond},
                           Row{"pipe without results", PipeCase(), CalcResults{}}}) {
        PrintSurface s;
        // Each row must still complete and give at least one page.
        EXPECT_TRUE(MakeReport(row.c, row.r, s, sink, watch).completed()) << row.name;
        EXPECT_GE(s.pageCount(), 1) << row.name;
    }
}

// With a 10-minute step there are 6 steps per hour; labels are every 24 hours from 97 to 100,
// every 12 from 49 to 96, every 6 at 24, every 2 from 7 to 12, and every hour at 5.
TEST(TimeAxis, LabelAndTickIntervals)
{
    struct Row {
        int Xmax, label, tick;
    };
    for (const Row &r : {Row{100, 24, 4}, Row{97, 24, 4}, Row{96, 12, 2}, Row{49, 12, 2},
                         Row{24, 6, 1}, Row{12, 2, 1}, Row{7, 2, 1}, Row{5, 1, 1}}) {
        const TimeTicks t = TimeAxisTicks(r.Xmax, 10);
        EXPECT_EQ(t.labelHours, r.label) << r.Xmax;
        EXPECT_EQ(t.tickHours, r.tick) << r.Xmax;
        EXPECT_EQ(t.stepsPerHour, 6);
    }
}

TEST_F(Report, HundredHourAxisIsLabelledEvery24Hours)
{
    CaseData c = WithoutGraphs(PondCase());
    c.Graph.Vplt = true;
    // A 100-hour axis is labelled at 24, 48, 72 and 96, but not at 12, 36 or at its end, 100.
    c.Graph.Xmax = 100;
    c.Graph.XPch = 0.2;
    make(c, 120);
    const int p = pageOf(QStringLiteral("貯 留 量"));
    ASSERT_GE(p, 0);
    for (const char *hour : {"24", "48", "72", "96"})
        EXPECT_TRUE(run(p, QString::fromLatin1(hour))) << hour;
    for (const char *hour : {"12", "36", "100"})
        EXPECT_FALSE(run(p, QString::fromLatin1(hour))) << hour;
}

TEST_F(Report, ProgressRunsFrom0To100)
{
    // The progress values passed to watch rise from 0 to 100 without going back, and pass each of
    // the listed marks.
    make(PondCase(), 72);
    ASSERT_FALSE(watch.values.empty());
    EXPECT_EQ(watch.values.front(), 0);
    EXPECT_EQ(watch.values.back(), 100);
    EXPECT_TRUE(std::is_sorted(watch.values.begin(), watch.values.end()));
    for (int v : {8, 80, 85, 90, 95})
        EXPECT_NE(std::find(watch.values.begin(), watch.values.end(), v), watch.values.end()) << v;
}

TEST_F(Report, GraphScalesNotSetEndWithTheMessage)
{
    CaseData c = PondCase();
    // Xmax 0 counts as scales not set: one message, both flags set, and the document is closed.
    c.Graph.Xmax = 0;
    make(c, 30);
    EXPECT_EQ(status.outcome, ReportOutcome::ScalesNotSet);
    EXPECT_TRUE(status.PrintDataFailed);
    EXPECT_TRUE(status.CancelRequested);
    EXPECT_EQ(sink.texts, QStringList{ScalesNotSetText});
    EXPECT_FALSE(surface.inDocument()); // EndReport ran
}

TEST_F(Report, CancelInTheFacilitySheetEndsAsACancellation)
{
    // cancelAfter 3 cancels during the facility sheet, before the input list, and no message is
    // shown.
    watch.cancelAfter = 3;
    make(PondCase(), 30);
    EXPECT_EQ(status.outcome, ReportOutcome::Cancelled);
    EXPECT_TRUE(status.CancelRequested);
    EXPECT_FALSE(status.PrintDataFailed);
    EXPECT_TRUE(sink.texts.isEmpty());
    EXPECT_FALSE(doc().findText(QStringLiteral("入力データ一覧")));
    EXPECT_FALSE(surface.inDocument());
}

TEST_F(Report, UnusableFontAbandonsWithoutAMessageOfItsOwn)
{
    CaseData c = PondCase();
    // A font name that cannot be resolved abandons the report.
    c.Options.PNFontName = QStringLiteral("存在しない書体");
    make(c, 30);
    EXPECT_EQ(status.outcome, ReportOutcome::Abandoned);
    EXPECT_TRUE(status.CancelRequested);
    ASSERT_EQ(sink.titles.size(), 1); // only the page engine's font message
    EXPECT_EQ(sink.titles[0], QStringLiteral("ﾌｫﾝﾄｴﾗｰ"));
}

TEST_F(Report, UnexpectedErrorGivesItsNumberAndText)
{
    // failAt 8 makes the watch raise an error; the single message joins UnexpectedErrorText, the
    // number 5 and the text boom, under the title ruziv.
    watch.failAt = 8;
    make(PondCase(), 30);
    EXPECT_EQ(status.outcome, ReportOutcome::Failed);
    EXPECT_TRUE(status.PrintDataFailed);
    ASSERT_EQ(sink.texts.size(), 1);
    EXPECT_EQ(sink.texts[0], UnexpectedErrorText + QStringLiteral("5 : boom"));
    EXPECT_EQ(sink.titles[0], QStringLiteral("ruziv"));
    EXPECT_FALSE(surface.inDocument());
}

TEST_F(Report, UnitsPrintWithARaisedSmallerExponent)
{
    make(WithoutGraphs(PondCase()), 30);
    const int p = pageOf(QStringLiteral("洪水調節数値計算結果"));
    // The unit prints as "(m" followed by a smaller "3" placed higher, with a lower y value,
    // nearer the page top.
    const auto m = run(p, QStringLiteral("(m")), three = run(p, QStringLiteral("3"));
    ASSERT_TRUE(m && three);
    EXPECT_LT(three->font.size, m->font.size);
    EXPECT_LT(three->origin.y(), m->origin.y());
}

TEST_F(Report, DischargeAboveQcIsRedInColourAndBoldInBlackAndWhite)
{
    for (bool colour : {true, false}) {
        CaseData c = WithoutGraphs(PondCase());
        // QHry 0.2 is below the 0.3200 discharge, which prints red in colour and bold black in
        // black and white.
        c.Initial.QHry = 0.2;
        c.Options.Color = colour;
        PrintSurface s;
        MakeReport(c, MadeResults(c, 30), s, sink, watch);
        const auto hit = s.document().findText(QStringLiteral("洪水調節数値計算結果"));
        ASSERT_TRUE(hit);
        bool found = false;
        for (const PageOp &op : s.document().pages[size_t(hit->page)].ops)
            if (const auto *t = std::get_if<TextOp>(&op);
                t && t->text == QStringLiteral("0.3200 ")) {
                EXPECT_EQ(t->color, colour ? QColor(255, 0, 0) : QColor(0, 0, 0));
                EXPECT_EQ(t->font.bold, !colour);
                found = true;
            }
        EXPECT_TRUE(found);
        EXPECT_EQ(bool(s.document().findText(QStringLiteral("out"))), true);
    }
}

TEST_F(Report, RemarkOfAStepThatStartsDetentionAndPeaks)
{
    struct Row {
        const char *name;
        double sediment;
        bool ground, peak;
    };
    for (const Row &row :
         {Row{"ground level", 0, true, false}, Row{"sediment", 10.5, false, false}}) {
        CaseData c = WithoutGraphs(PondCase());
        c.Pond.TaisaiCal = row.sediment;
        CalcResults r = MadeResults(c, 30);
        // Detention start and peak are both at step 15: the ground remark appears only without
        // sediment, the peak remark in neither row, and the rain-end remark in both.
        r.Summary.DetentionStart = r.Summary.MaxDepthStep = 15;
        PrintSurface s;
        MakeReport(c, r, s, sink, watch);
        EXPECT_EQ(bool(s.document().findText(QStringLiteral(" ｸﾞﾗﾝﾄﾞ始"))), row.ground) << row.name;
        EXPECT_EQ(bool(s.document().findText(QStringLiteral(" ﾋﾟｰｸ水位"))), row.peak) << row.name;
        EXPECT_TRUE(s.document().findText(QStringLiteral(" 降雨完了"))) << row.name;
    }
}

TEST_F(Report, PumpDischargeIsUnderlinedWithItsNote)
{
    CaseData c = WithoutGraphs(PondCase());
    // With the pump on, all 30 discharge values print underlined with a trailing blank, and a note
    // gives the pump flow.
    c.Pond.PmpFg = true;
    c.Pond.QPmp = 0.1;
    make(c, 30);
    const int p = pageOf(QStringLiteral("洪水調節数値計算結果"));
    int underlined = 0;
    for (const TextOp &t : runs(p))
        underlined += t.font.underline && t.text.endsWith(u' ');
    EXPECT_EQ(underlined, 30);
    EXPECT_TRUE(doc().findText(QStringLiteral("付きの数値はポンプ放出量（0.1000m"), p));
    EXPECT_TRUE(doc().findText(QStringLiteral("最大ポンプ放出量")));
}

TEST_F(Report, PeakLabelsKeepClearOfEachOther)
{
    CaseData c = WithoutGraphs(PondCase());
    c.Graph.Qplt = true;
    CalcResults r = MadeResults(c, 72);
    // Both peaks share one step and one value, yet their labels still sit at least 3.8 mm apart,
    // less one twip for rounding.
    r.Summary.MaxOutflowStep = r.Summary.MaxInflowStep; // both peaks at one step
    r.Summary.MaxOutflow = r.Summary.MaxInflow;
    make(c, r);
    const int p = pageOf(QStringLiteral("流入ハイドログラフ、放流量、余水吐出量"));
    std::optional<TextOp> qi, qo;
    for (const TextOp &t : runs(p)) {
        if (t.text.startsWith(QStringLiteral("Qi=")))
            qi = t;
        if (t.text.startsWith(QStringLiteral("Qo=")))
            qo = t;
    }
    ASSERT_TRUE(qi && qo);
    EXPECT_GE(std::abs(qi->origin.y() - qo->origin.y()), kx::MmToTwip(3.8) - 1);
}

TEST_F(Report, ExplanationsInPeakLabels)
{
    CaseData c = WithoutGraphs(PondCase());
    c.Graph.Vplt = true;
    // ExpTxt adds explanations to the peak labels: the storage explanation is in size 9 and on the
    // same page as the Vp value.
    c.Options.ExpTxt = true;
    make(c, 72);
    const auto e = findRun(QStringLiteral("貯留量"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->second.font.size, 9);
    EXPECT_TRUE(doc().findText(QStringLiteral("貯留量 Vp=3000.00m"), e->first));
}

} // namespace ruziv::report::test
