// The graph-settings window driven as a user does: the fill from the last calculation (and Cancel
// after it), an interval above its maximum refused at its field, and an Update that keeps the
// results while the typed scales reach the saved case file.
#include "app/calc/graphscales.h"
#include "app/case/casefile.h"
#include "app/shell/frmmain.h"
#include "app/shell/graphwindow.h"
#include "controls/errortipbox.h"
#include "controls/numberbox.h"
#include "general/strings.h"
#include "shellfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace ruziv;
using shell::frmGraph;
using shell::frmMain;

// Each test builds its own main window from the pond case file that initTestCase writes once into
// the temporary directory.
class GraphWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString pond;

    // A main window with the pond case calculated.
    void calculated(frmMain &m)
    {
        // QVERIFY returns only from this helper, so a failure here marks the test failed, but the
        // calling test carries on from its next line.
        QVERIFY(test::OpenAndCalculate(m, pond));
        QVERIFY(m.state().ResultsValid);
    }

private slots:
    void initTestCase()
    {
        test::IsolateEnvironment(dir);
        pond = dir.filePath("pond.skd");
        QVERIFY(test::MakeCaseFile("pond_two_orifices", pond));
        shell::RegisterGraphWindow();
    }

    // Tab meets each graph's check box before its scale fields.
    void tabMeetsEachGraphBoxBeforeItsScales()
    {
        test::MessageScript messages;
        frmMain m;
        calculated(m);
        // All three graphs are switched on because a graph that is off has its fields disabled
        // (see the QinMax check in the next test), and Tab skips disabled widgets.
        test::Case(m).Graph.Qplt = test::Case(m).Graph.Vplt = test::Case(m).Graph.Hplt = true;
        auto *w = new frmGraph(m);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Tab starts from TimeMax, so the first step lands on TimeSpan, the first expected name.
        w->field("TimeMax")->textBox()->setFocus();
        QStringList walked;
        // The list has 20 names and the walk stops at cmdOK, so 20 steps is enough; the cap stops
        // a broken order from looping forever.
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *f = QApplication::focusWidget();
            QString name = f->objectName();
            // A number field takes focus in its inner text box, named NumbBoxText1, so the
            // parent's name (such as nmbQinMax) is recorded in its place.
            if (f->parentWidget() && name == QStringLiteral("NumbBoxText1"))
                name = f->parentWidget()->objectName();
            walked << name;
            if (name == QStringLiteral("cmdOK"))
                break;
        }
        const QStringList expected{"nmbTimeSpan",  "chkHydro",    "nmbQinMax",    "nmbQinPitch",
                                   "nmbQinSpan",   "nmbUryoMax",  "nmbUryoPitch", "nmbUryoSpan",
                                   "chkChoryuRyo", "nmbQVmax",    "nmbQVPitch",   "nmbQVSpan",
                                   "chkChosuii",   "nmbQHMax",    "nmbQHPitch",   "nmbQHSpan",
                                   "chkQinQout",   "chkFeedPage", "cmdInit",      "cmdOK"};
        QCOMPARE(walked, expected);
        // DropEdits is the Cancel path here too, so the window goes without storing anything.
        w->DropEdits();
    }

    void initialiseFillsTheDerivedScalesAndCancelKeepsTheCase()
    {
        test::MessageScript messages;
        frmMain m;
        calculated(m);
        // Only Xmax is set after the reset; before is the copy that the Graph section is compared
        // with after Cancel.
        test::Case(m).Graph = GraphSettings{}; // nothing set: every field opens empty
        test::Case(m).Graph.Xmax = 1;
        const GraphSettings before = m.caseData().Graph;
        auto *w = new frmGraph(m);
        QVERIFY(w->field("QinMax")->Number().isEmpty());
        QVERIFY(!w->field("QinMax")->isEnabled() && !w->upDown("QinMax")->isEnabled());

        w->findChild<QPushButton *>("cmdInit")->click();
        // The expected scales come from AutoGraphScales over the same case and results, so the
        // test checks that the window shows what that function derives, not fixed numbers.
        const GraphSettings g = AutoGraphScales(m.caseData(), m.results());
        const std::pair<const char *, double> expected[] = {
            {"TimeMax", g.Xmax}, {"TimeSpan", g.XPch}, {"QinMax", g.QMax},    {"QinPitch", g.Qpch},
            {"QinSpan", g.QLng}, {"UryoMax", g.RMax},  {"UryoPitch", g.RPch}, {"UryoSpan", g.RLng},
            {"QVmax", g.VMax},   {"QVPitch", g.VPch},  {"QVSpan", g.VLng},    {"QHMax", g.Hmax},
            {"QHPitch", g.HPch}, {"QHSpan", g.HLng}};
        for (const auto &[key, value] : expected)
            QVERIFY2(qFuzzyCompare(1 + kx::Val(w->field(key)->Number()), 1 + value), key);
        QCOMPARE(w->chkHydro->isChecked(), g.Qplt);
        QCOMPARE(w->field("QinMax")->isEnabled(), g.Qplt);
        // Initialise only fills the fields and leaves an update pending; the case's Graph section
        // changes only through Update or OK.
        QVERIFY(w->AnyPendingUpdate());
        QCOMPARE(m.caseData().Graph.QMax, before.QMax); // nothing stored yet

        w->DropEdits();
        QCOMPARE(m.caseData().Graph.QMax, before.QMax);
        QCOMPARE(m.caseData().Graph.Qplt, before.Qplt);
        QVERIFY(!m.state().GraphChanged);
        delete w;
    }

    void intervalAboveItsMaximumIsRefusedAtItsField()
    {
        test::MessageScript messages;
        frmMain m;
        calculated(m);
        auto *w = new frmGraph(m);
        w->show();
        w->chkHydro->setChecked(true);
        // A maximum of 1 with an interval of 2 gives an interval above its maximum.
        test::TypeInto(w->field("QinMax"), QStringLiteral("1"));
        test::TypeInto(w->field("QinPitch"), QStringLiteral("2"));
        const GraphSettings before = m.caseData().Graph;
        w->updateButton()->click();
        QVERIFY(w->AnyPendingUpdate()); // nothing stored, the window keeps the edit
        QCOMPARE(m.caseData().Graph.Qpch, before.Qpch);
        QVERIFY(w->errorTip()->isVisible());
        // Focus may sit on the field itself or on its inner text box, so either one is accepted.
        QVERIFY(w->field("QinPitch")->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == w->field("QinPitch"));
        test::State(m).ClearChangeFlags();
        delete w;
    }

    void typedScalesReachTheFileAndTheResultsStay()
    {
        test::MessageScript messages;
        frmMain m;
        calculated(m);
        // PrintDataCurrent is set first so that the check after Update shows that Update cleared
        // it.
        test::State(m).PrintDataCurrent = true;
        auto *w = new frmGraph(m);
        w->show();
        QCOMPARE(w->field("QHMax")->isEnabled(), m.caseData().Graph.Hplt);
        w->chkChosuii->setChecked(true);
        QVERIFY(w->field("QHMax")->isEnabled());
        // The water-level graph accepts a negative maximum; the reread file and the reopened
        // window both check that it survives.
        test::TypeInto(w->field("QHMax"), QStringLiteral("-5"));
        test::TypeInto(w->field("QHPitch"), QStringLiteral("1"));
        test::TypeInto(w->field("QHSpan"), QStringLiteral("10"));
        test::TypeInto(w->field("TimeMax"), QStringLiteral("24"));
        QTest::keyClick(w->field("TimeMax")->textBox(), Qt::Key_Return); // Enter walks on
        w->chkFeedPage->setChecked(true);
        w->updateButton()->click();
        // After a successful Update, no field is left pending and every typed value is in the
        // case.
        QVERIFY(!w->AnyPendingUpdate());
        QCOMPARE(m.caseData().Graph.Hmax, -5.0);
        QCOMPARE(m.caseData().Graph.Xmax, 24);
        QVERIFY(m.caseData().Graph.FedF && m.caseData().Graph.Hplt);
        // only the prepared pages go out of date; results, printing and the window stay usable
        QVERIFY(m.results().CalcDone && m.state().ResultsValid && !m.state().PrintDataCurrent);
        QVERIFY(m.state().PrintAvailable && m.menuItem("mnuFilePrint")->isEnabled());
        QVERIFY(w->isEnabled() && w->field("QHMax")->isEnabled());
        w->RunOk();
        delete w;

        // FileSave writes to the state's CasePath, and OpenCase reads that file back into a
        // separate CaseData, so the scales are checked as stored and not as held by the window.
        m.FileSave();
        CaseData reread;
        QVERIFY(OpenCase(m.state().CasePath, reread).ok);
        QCOMPARE(reread.Graph.Hmax, -5.0);
        QCOMPARE(reread.Graph.HPch, 1.0);
        QCOMPARE(reread.Graph.HLng, 10.0);
        QCOMPARE(reread.Graph.Xmax, 24);
        QVERIFY(reread.Graph.FedF);

        // reopened: the negative maximum shows again, 0 opens empty
        frmGraph again(m);
        QCOMPARE(kx::Val(again.field("QHMax")->Number()), -5.0);
        test::Case(m).Graph.Hmax = 0;
        frmGraph zero(m);
        QVERIFY(zero.field("QHMax")->Number().isEmpty());
    }
};

QTEST_MAIN(GraphWindowTest)
#include "graphwindow_test.moc"
