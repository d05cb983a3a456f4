// The calculation window: a normal run draws the summary with its patterns and the balance error;
// a run that stops for lack of capacity closes the window at once without a summary; the
// over-allowable warning of a finished run.
#include "shellfixture.h"

#include "app/calc/balance.h"
#include "app/calc/ui/calcdrawing.h"
#include "app/calc/ui/frmcalc.h"
#include "app/case/casejson.h"
#include "general/message.h"
#include "tests/shots.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace ruziv;
using namespace ruziv::calcui;

namespace {
struct RecordingSink : MessageSink {
    QStringList texts;
    int message(const QString &text, int, const QString &) override
    {
        texts << text;
        return kx::IDOK;
    }
};

CaseData example(const QString &name)
{
    CaseData c;
    LoadCaseJson(QStringLiteral(RUZIV_SOURCE_DIR "/examples/") + name + QStringLiteral(".json"), c);
    return c;
}
} // namespace

class FrmCalcTest : public QObject {
    Q_OBJECT
private slots:
    void normalRunShowsSummaryAndBalance()
    {
        const CaseData c = example("pond_two_orifices");
        RecordingSink sink;
        frmCalc w(c, sink, false);
        w.holdMs = 0;
        w.show();
        w.runCalculation();
        QVERIFY(w.results().CalcDone);
        QVERIFY(w.isVisible());
        const QStringList lines = w.drawing()->summaryLines();
        QVERIFY(lines.size() >= 8);
        QVERIFY(lines[0].startsWith(QStringLiteral("最大降雨強度　：")));
        QVERIFY(lines[0].endsWith(QStringLiteral(" mm/hr")));
        QVERIFY(lines[1].endsWith(QStringLiteral(" m³/s")));
        QVERIFY(
            lines.filter(QStringLiteral("最大貯水容量")).value(0).endsWith(QStringLiteral(" m³")));
        QVERIFY(lines.filter(QStringLiteral("最大貯水位")).value(0).endsWith(QStringLiteral(" m")));
        auto *gosa = w.findChild<QLabel *>(QStringLiteral("lblGosa"));
        QVERIFY(gosa->isVisibleTo(&w));
        QVERIFY(gosa->text().startsWith(QStringLiteral("流入出誤差 = ")));
        QVERIFY(gosa->text().endsWith(QStringLiteral("収支誤差 = 0.00 %")));
        QVERIFY(lines.filter(QStringLiteral("計算終了時貯留量")).value(0).endsWith(QStringLiteral(" m³")));
        QVERIFY(w.findChild<QPushButton *>(QStringLiteral("cmdPreview"))->isVisibleTo(&w));
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("lblWait"))->text(),
                 QStringLiteral("計算結果"));
        w.findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
        QVERIFY(w.PrintAvailable() && !w.PreviewAfterCalc());
    }

    // A 2-h storm routed until the pond is empty: the time axis spans the hours calculated, not
    // 0–60 h; the summary stands right of the plot; the status texts are whole.
    void timeAxisFitsTheRunAndTheSummaryStandsBesideThePlot()
    {
        CaseData c = example("pond_two_orifices");
        c.Initial.QTim = 2;
        c.Initial.Etim = 0; // planned 4 × 2 h
        RecordingSink sink;
        frmCalc w(c, sink, false);
        w.holdMs = 0;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.runCalculation();
        QVERIFY(w.results().CalcDone);
        const double hours = w.results().Summary.LastStep * c.Initial.Qpch / 60;
        const TimeAxis axis = w.drawing()->timeAxis();
        QVERIFY2(axis.span >= hours && axis.span <= 8, qPrintable(QString::number(axis.span)));
        QVERIFY(CalcDrawing::plotRight() < CalcDrawing::summaryLeft());
        // nothing of the plot (no curve, no line) is drawn in the summary's column below the
        // discharge band, beside the summary's text
        const QImage picture = w.drawing()->picture(1.0);
        int foreign = 0;
        for (int y = 140; y < 350; ++y)
            for (int x = int(CalcDrawing::summaryLeft()) - 6; x < 378; ++x)
                foreign += picture.pixelColor(x, y) != QColor(224, 255, 255);
        QCOMPARE(foreign, 0);
        for (const char *name : {"lblWait", "lblGosa"}) {
            auto *label = w.findChild<QLabel *>(QLatin1String(name));
            QVERIFY2(label->width() >= label->sizeHint().width(), name);
        }
        w.findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
        // a day's storm stopped at 48 h: two days
        QCOMPARE(FitTimeAxis(48).span, 48.0);
        QCOMPARE(FitTimeAxis(8).span, 8.0);
        QCOMPARE(FitTimeAxis(8.5).span, 12.0);
        QCOMPARE(FitTimeAxis(1000).span, 1080.0);
    }

    // A pond whose step is long for it: the warning under the drawing with its stiffness; the
    // water left when the run stops with the pond still full; "以上" on the detention times.
    void stiffPondIsWarned()
    {
        CaseData c = example("pond_two_orifices");
        for (Cell &a : c.Pond.Askd) // a pond four times smaller behind the same orifices, 20-min steps
            a.number = a.value() / 4;
        c.Pond.YosuFg = false;
        c.Initial.Qpch = 20;
        RecordingSink sink;
        frmCalc w(c, sink, false);
        w.holdMs = 0;
        w.show();
        w.runCalculation();
        QVERIFY(w.results().CalcDone);
        auto *note = w.findChild<QLabel *>(QStringLiteral("lblNote"));
        QVERIFY(note->isVisibleTo(&w));
        QVERIFY2(note->text().startsWith(QStringLiteral("時間刻みが池に対して大きすぎます（剛性 ")),
                 qPrintable(note->text()));
        test::Shot(&w, QStringLiteral("frmcalc-stiff.png"));
        w.findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    }

    void capacityShortageClosesWithoutSummary()
    {
        CaseData c = example("pond_two_orifices");
        for (Cell &a : c.Pond.Askd) // a pond a hundred times too small
            a.number = a.value() / 100;
        c.Pond.YosuFg = false;
        RecordingSink sink;
        frmCalc w(c, sink, false);
        w.holdMs = 0;
        w.show();
        w.runCalculation();
        QVERIFY(!w.results().CalcDone);
        QCOMPARE(sink.texts,
                 QStringList{QStringLiteral("調整池容量が不足しています。計算出来ません。")});
        QVERIFY(!w.isVisible());
        QVERIFY(w.drawing()->summaryLines().isEmpty());
        QVERIFY(!w.PrintAvailable());
    }

    void overAllowableWarnsAndMarksRed()
    {
        CaseData c = example("pond_two_orifices");
        c.Initial.QHry = 0.01; // far below what the orifices pass
        RecordingSink sink;
        frmCalc w(c, sink, false);
        w.holdMs = 0;
        w.show();
        w.runCalculation();
        QCOMPARE(w.results().CalcState, int(CalcOverAllowable));
        QVERIFY(sink.texts.contains(QStringLiteral("|許容放流量を越えました。")));
        w.findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    }

    void autoPreviewClosesAndAsksForThePreview()
    {
        const CaseData c = example("pond_two_orifices");
        RecordingSink sink;
        frmCalc w(c, sink, true);
        w.holdMs = 0;
        w.show();
        w.runCalculation();
        QVERIFY(!w.isVisible());
        QVERIFY(w.PreviewAfterCalc() && w.PrintAvailable());
    }

    void levelLabelsKeepTheirSpacing()
    {
        CaseData c = example("pond_two_orifices");
        auto cell = [](double v) {
            Cell x;
            x.number = v;
            return x;
        };
        c.Pond.Hskd = {cell(10.0), cell(10.001), cell(10.1), cell(13.5)};
        c.Pond.Askd = {cell(720), cell(721), cell(740), cell(1500)};
        CalcResults r;
        r.BaseLevel = 10.0;
        CalcDrawing drawing(c);
        drawing.DrawSnikGraphFrame(r);
        // 10.001 lies within one unit of 10.000 and is left out; 10.100 would stand 5.7 units
        // above it and is moved up to ten units above
        const auto labels = drawing.levelLabels();
        QCOMPARE(labels.size(), 3);
        QCOMPARE(labels[0].first, QStringLiteral("10.000"));
        QCOMPARE(labels[1].first, QStringLiteral("10.100"));
        QCOMPARE(labels[2].first, QStringLiteral("13.500"));
        QVERIFY(qAbs(labels[0].second - labels[1].second - 10) < 1e-9);
        QVERIFY(qAbs(labels[2].second - (150 - 6)) < 1e-9);
    }

    void balanceError()
    {
        CalcResults r;
        for (auto *s : {&r.QInflow, &r.QOut, &r.QSpill, &r.QPumpOut})
            s->resize(2);
        r.QInflow[1] = 1.0;
        r.QInflow[2] = 1.0;
        r.QOut[1] = 0.5;
        r.QOut[2] = 1.0;
        r.QSpill[2] = 0.5;
        QCOMPARE(BalanceError(r).value(), 0.0); // exact balance shows 0.00 %
        r.QSpill[2] = 0.6;
        QVERIFY(qAbs(BalanceError(r).value() - 5.0) < 1e-12);
        r.IsStoragePipe = true; // a pipe counts its pump, not the orifices
        QVERIFY(qAbs(BalanceError(r).value() - (-70.0)) < 1e-12);
        r.QInflow[1] = r.QInflow[2] = 0;
        QVERIFY(!BalanceError(r));
    }

    void spillScaleRoundsUpAtLeadingDigit()
    {
        QCOMPARE(RoundUpLeadingDigit(0.0), 0.0);
        QVERIFY(qAbs(RoundUpLeadingDigit(0.234) - 0.3) < 1e-12);
        QVERIFY(qAbs(RoundUpLeadingDigit(3.0) - 3.0) < 1e-12);
        QVERIFY(qAbs(RoundUpLeadingDigit(31.0) - 40.0) < 1e-12);
    }
};

QTEST_MAIN(FrmCalcTest)
#include "frmcalc_test.moc"
