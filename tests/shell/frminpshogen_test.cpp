// The pond-specification window as an engineer uses it: orifice tabs with their working copy and
// the "なし" rule, a typed 0 apart from an empty field, the datum labels of a storage pipe, the
// balloon at the failing orifice, the orifice-size proposal, and keys → OK → Save → case file.
#include "shellfixture.h"

#include "app/case/casefile.h"
#include "app/shell/frminpshogen.h"
#include "app/shell/frmmain.h"
#include "controls/errortipbox.h"
#include "controls/numberbox.h"
#include "general/message.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace ruziv;
using namespace ruziv::shell;
using ruziv::test::MessageScript;

namespace {

bool bold(const QToolButton *b)
{
    return b->font().bold();
}
} // namespace

class FrmInpShogenTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString pond, pipe;

    // The pond example with an edit before the window opens.
    void openPond(frmMain &m, const std::function<void(CaseData &)> &edit = {})
    {
        const QString path = dir.filePath(QStringLiteral("pond%1.skd").arg(++cases));
        QVERIFY(test::MakeCaseFile("pond_two_orifices", path, edit));
        QVERIFY(m.AfterFileOpen(path, false));
    }
    int cases = 0;

private slots:
    void initTestCase()
    {
        test::IsolateEnvironment(dir);
        RegisterFrmInpShogen();
    }

    void orificeTwoNoneClosesTheLaterTabsAndStoresThemAsNone()
    {
        frmMain m;
        openPond(m, [](CaseData &c) {
            c.Pond.Orifices[2] = {11.8, OrificeKind::Circular, 0.2, 0, 0.6, 1.8};
        });
        frmInpShogen w(m);
        QCOMPARE(w.currentOrifice(), 1);
        QVERIFY(w.tabOrifice[2]->isEnabled() && bold(w.tabOrifice[2]));
        QVERIFY(w.tabOrifice[3]->isEnabled() && !bold(w.tabOrifice[3]));
        QVERIFY(!w.tabOrifice[4]->isEnabled());
        // orifice ① is rectangular: box picture, "幅 Ｂ", height usable, size button on
        QCOMPARE(w.lblB->text(), QStringLiteral("幅 Ｂ"));
        QVERIFY(w.nmbD->isEnabled() && w.cmdCalcSize->isEnabled());

        w.tabOrifice[1]->click();
        QCOMPARE(w.currentOrifice(), 2);
        QCOMPARE(w.nmbHc->Number(), QStringLiteral("11.300"));
        QCOMPARE(w.lblB->text(), QStringLiteral("径 φ"));
        QVERIFY(!w.nmbD->isEnabled());        // circular: no height
        QVERIFY(!w.cmdCalcSize->isEnabled()); // only on orifice ①
        w.optKeijo[2]->click();               // "なし"
        for (int k : {2, 3, 4})
            QVERIFY2(!w.tabOrifice[size_t(k)]->isEnabled() && !bold(w.tabOrifice[size_t(k)]),
                     qPrintable(QString::number(k + 1)));
        QVERIFY(!bold(w.tabOrifice[1]) && bold(w.tabOrifice[0]));
        QVERIFY(!w.nmbHc->isEnabled() && !w.nmbB->isEnabled() && !w.nmbC->isEnabled());
        QVERIFY(w.AnyPendingUpdate());

        w.tabOrifice[0]->click(); // the working copy keeps orifice ②'s edit
        w.tabOrifice[1]->click();
        QVERIFY(w.optKeijo[2]->isChecked());
        w.RunUpdate();
        QVERIFY(!w.AnyPendingUpdate());
        const auto &o = m.caseData().Pond.Orifices;
        QCOMPARE(o[0].KjOrf, OrificeKind::Rectangular);
        QCOMPARE(o[1].KjOrf, OrificeKind::Absent);
        QCOMPARE(o[2].KjOrf, OrificeKind::Absent); // typed circular, stored as none after ②
        QCOMPARE(o[2].HOrf, 11.8);                 // its values stay
        QCOMPARE(o[1].Borf, 0.25);
    }

    void typedZeroSurvivesReopeningAndEmptyStaysEmpty()
    {
        frmMain m;
        openPond(m);
        {
            frmInpShogen w(m);
            test::TypeInto(w.nmbHG, QStringLiteral("0"));
            w.RunOk(true); // Shift+Ctrl OK: stored without the check (0 lies below the table)
        }
        QCOMPARE(m.caseData().Pond.HGrd, 1e-30);
        QVERIFY(!m.caseData().Blank[25]);
        {
            frmInpShogen w(m);
            QCOMPARE(w.nmbHG->Number(), QStringLiteral("0.000"));
            test::TypeInto(w.nmbHG, QString());
            w.RunOk(true);
        }
        QCOMPARE(m.caseData().Pond.HGrd, 0.0);
        QVERIFY(m.caseData().Blank[25]);
        frmInpShogen w(m);
        QCOMPARE(w.nmbHG->Number(), QString());
        // the same holds for a sill below zero, which a file keeps as typed
        test::TypeInto(w.nmbHc, QStringLiteral("-1.5"));
        w.RunOk(true);
        QCOMPARE(m.caseData().Pond.Orifices[0].HOrf, -1.5);
        frmInpShogen again(m);
        QCOMPARE(again.nmbHc->Number(), QStringLiteral("-1.500"));
    }

    void storagePipeLabelsFollowTheHeightReference()
    {
        struct Row {
            int HKijun;
            QString HkMoj, label, glPrompt;
            bool glShown;
        };
        const QList<Row> rows{
            {1, {}, "管底高 Hb", "地表の標高を -99<ＧL≦9999mの範囲で入力します。", true},
            {2,
             {},
             "管底高 Hb (T.P.)",
             "地表のT.P.による高さを -99<ＧL≦9999mの範囲で入力します。",
             true},
            {4,
             {},
             "管底高 Hb (GL)",
             "地表のGLからの深さを -99<ＧL≦9999mの範囲で入力します。",
             false},
            {5, "AP", "管底高 Hb (AP)", "地表のAPによる高さを -99<ＧL≦9999mの範囲で入力します。",
             true},
        };
        for (const Row &r : rows) {
            frmMain m;
            const QString path = dir.filePath(QStringLiteral("pipe%1.skd").arg(++cases));
            QVERIFY(test::MakeCaseFile("pipe_with_pump", path, [&](CaseData &c) {
                c.Options.HKijun = HeightReference(r.HKijun);
                c.Options.HkMoj = r.HkMoj;
                c.Pond.OutPFg = -1;
            }));
            QVERIFY(m.AfterFileOpen(path, false));
            frmInpShogen w(m);
            QVERIFY(w.fraPipe->isVisibleTo(&w) && !w.fraGeneral->isVisibleTo(&w));
            QVERIFY(!w.cmdCalcSize->isVisibleTo(&w));
            QVERIFY(w.fraPumpRatios->isVisibleTo(&w) && !w.fraPumpLevels->isVisibleTo(&w));
            QCOMPARE(w.lblPipeH->text(), r.label);
            QCOMPARE(w.nmbGL->property("prompt").toString(), r.glPrompt);
            QCOMPARE(w.nmbGL->isVisibleTo(&w), r.glShown); // datum 4 hides GL, ticked or not
            w.chkOutPipe->click();
            QVERIFY(!w.nmbGL->isVisibleTo(&w) && !w.nmbOutpD->isEnabled());
            QVERIFY(w.AnyPendingUpdate());
        }
    }

    void failingOrificeFieldOpensItsTabWithTheBalloon()
    {
        frmMain m;
        openPond(m, [](CaseData &c) { c.Pond.Orifices[1].ccc = 5; });
        frmInpShogen w(m);
        w.show();
        w.nmbHG->setNumber(QStringLiteral("10.05"));
        w.RunUpdate();
        QVERIFY(w.AnyPendingUpdate()); // nothing stored
        QCOMPARE(m.caseData().Pond.HGrd, 10.0);
        QCOMPARE(w.currentOrifice(), 2);
        QCOMPARE(w.errorTip()->ErrorTipBoxOwner(), QStringLiteral("nmbC"));
        // no orifice, no pump, no spillway: the balloon at "なし"
        w.nmbC->setNumber(QStringLiteral("0.6"));
        w.tabOrifice[0]->click();
        w.optKeijo[2]->click();
        w.chkYosui->click();
        w.RunUpdate();
        QCOMPARE(w.errorTip()->ErrorTipBoxOwner(), QStringLiteral("optKeijo(2)"));
    }

    void sillPromptNamesTheSedimentLevel()
    {
        frmMain m;
        openPond(m); // adopted 10.25, computed 10.202
        frmInpShogen w(m);
        QCOMPARE(w.nmbHc->property("prompt").toString(),
                 QStringLiteral("オリフィス口の標高を 0<Ｈc≦9999mの範囲で入力します。"
                                "　　(参考： 採用堆砂位 = 10.250 m)"));
    }

    void orificeSizeButtonProposesTheDiameter()
    {
        MessageScript messages;
        frmMain m;
        openPond(m, [](CaseData &c) {
            c.Initial.QHry = 0.5;
            c.Pond.Orifices[0] = {10.4, OrificeKind::Circular, 0, 0, 0.6, 1.8};
        });
        frmInpShogen w(m);
        QCOMPARE(w.nmbB->Number(), QString()); // the width may still be empty
        QVERIFY(w.cmdCalcSize->isEnabled());
        w.cmdCalcSize->click(); // HWL = spillway 12.4 m, head 2.0 m, C 0.6
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(w.nmbB->Number(), QStringLiteral("0.420"));
        QVERIFY(w.AnyPendingUpdate());
        // a rectangle gets a square opening; a sill above the spillway is refused
        w.optKeijo[1]->click();
        w.cmdCalcSize->click();
        QCOMPARE(w.nmbD->Number(), w.nmbB->Number());
        test::TypeInto(w.nmbHc, QStringLiteral("12.5"));
        w.chkYosui->click(); // then the top of the shape table (13.5 m) is the flood level
        w.cmdCalcSize->click();
        QVERIFY(messages.texts.isEmpty()); // 1 m of head: a proposal
        test::TypeInto(w.nmbHc, QStringLiteral("13.6"));
        w.cmdCalcSize->click();
        QCOMPARE(messages.texts.value(0),
                 QStringLiteral("形状データの最高貯水位がオリフィス敷高以下になっています。|"
                                "計画洪水水位を得ることができません。"));
    }

    void keysOkAndSaveReachTheCaseFile()
    {
        MessageScript messages;
        frmMain m;
        m.resize(1200, 900);
        m.show();
        openPond(m);
        auto *w = qobject_cast<frmInpShogen *>(test::OpenInputWindow(m, QStringLiteral("Shogen")));
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(&m));
        // ground sill, then Enter walks on to the next field
        test::TypeInto(w->nmbHG, QStringLiteral("10.1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() != w->nmbHG->textBox());
        // orifice ②: a new sill
        QTest::mouseClick(w->tabOrifice[1], Qt::LeftButton);
        test::TypeInto(w->nmbHc, QStringLiteral("11.35"));
        // the pump, with start and stop levels
        w->chkPump->click();
        test::TypeInto(w->nmbPump, QStringLiteral("0.05"));
        test::TypeInto(w->nmbPumpHs, QStringLiteral("11"));
        test::TypeInto(w->nmbPumpHe, QStringLiteral("10.3"));
        QTest::mouseClick(w->okButton(), Qt::LeftButton);
        QTRY_VERIFY(!m.openInputWindow(QStringLiteral("Shogen")));
        QVERIFY(m.state().ShogenChanged);
        m.FileSave();
        CaseData saved;
        QVERIFY(LoadCase(m.state().CasePath, saved, m.state().CasePath).ok);
        QCOMPARE(saved.Pond.HGrd, 10.1);
        QCOMPARE(saved.Pond.Orifices[1].HOrf, 11.35);
        QCOMPARE(saved.Pond.Orifices[0].HOrf, 10.25);
        QVERIFY(saved.Pond.PmpFg);
        QCOMPARE(saved.Pond.QPmp, 0.05);
        QCOMPARE(saved.Pond.PmpHs, 11.0);
        QCOMPARE(saved.Pond.PmpHe, 10.3);
        QCOMPARE(saved.Pond.Orifices[2].KjOrf, OrificeKind::Absent);
    }

    // Pictures for looking at the window (RUZIV_TEST_SHOTS = folder; run on a real display).
    void pictures()
    {
        const QString folder = qEnvironmentVariable("RUZIV_TEST_SHOTS");
        if (folder.isEmpty())
            QSKIP("RUZIV_TEST_SHOTS is not set");
        for (const char *example : {"pond_two_orifices", "pipe_with_pump"}) {
            frmMain m;
            m.resize(1100, 860);
            m.show();
            m.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&m));
            const QString path = dir.filePath(QString::fromLatin1(example) + ".skd");
            QVERIFY(test::MakeCaseFile(QString::fromLatin1(example), path));
            QVERIFY(m.AfterFileOpen(path, false));
            auto *w =
                qobject_cast<frmInpShogen *>(test::OpenInputWindow(m, QStringLiteral("Shogen")));
            QVERIFY(w);
            w->nmbHG->textBox()->setFocus();
            QTRY_VERIFY(w->nmbHG->textBox()->hasFocus());
            m.grab().save(QDir(folder).filePath(QStringLiteral("shogen-%1.png").arg(example)));
            if (!m.caseData().isStoragePipe()) {
                w->tabOrifice[1]->click();
                QTRY_VERIFY(w->tabOrifice[1]->isChecked());
                m.grab().save(
                    QDir(folder).filePath(QStringLiteral("shogen-%1-tab2.png").arg(example)));
            }
            w->DropEdits();
        }
    }
};

QTEST_MAIN(FrmInpShogenTest)
#include "frminpshogen_test.moc"
