// A new case entered as a user does: New, keys into the initial-data and rainfall windows, OK,
// Save; what reaches the case file, reopening it and calculating. Then an upstream pond replaced
// on disk between two calculations is read again, and two windows applied at once both reach the
// case.
#include "app/case/casefile.h"
#include "app/case/casejson.h"
#include "app/case/resulttable.h"
#include "app/shell/frminpkouu.h"
#include "app/shell/frminpshogen.h"
#include "app/shell/frminpshoki.h"
#include "app/shell/frmmain.h"
#include "app/shell/gridmodel.h"
#include "app/shell/inputgrid.h"
#include "app/shell/inputwindows.h"
#include "controls/errortipbox.h"
#include "controls/numberbox.h"
#include "shellfixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace ruziv;
using namespace ruziv::shell;

namespace {
void type(kx::NumberBox *box, const QString &text)
{
    box->textBox()->setFocus();
    box->textBox()->selectAll();
    QTest::keyClicks(box->textBox(), text);
    QTest::keyClick(box->textBox(), Qt::Key_Return); // Enter walks on to the next field
}

// Types into the current cell's editor and presses Enter (the edit is taken queued).
bool enterCell(InputGrid *grid, const QString &text)
{
    QTest::keyClick(grid, text[0].toLatin1()); // the first key opens the cell editor
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    return QTest::qWaitFor([grid] { return !grid->isEditing(); });
}

} // namespace

class InputWindowsEndToEndTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        test::IsolateEnvironment(dir);
        RegisterInputWindows();
    }

    void newCaseThroughTheWindowsSavesReopensAndCalculates()
    {
        test::MessageScript messages;
        frmMain m;
        m.calcHoldMs = 0;
        m.show();
        QVERIFY(QTest::qWaitForWindowActive(&m));
        m.FileNew();
        auto *shoki = qobject_cast<frmInpShoki *>(m.openInputWindow(QStringLiteral("Shoki")));
        QVERIFY(shoki);
        QTRY_VERIFY(shoki->isVisible());
        // --- initial data, typed
        shoki->txtTitle->setFocus();
        test::TypeText(shoki->txtTitle, QStringLiteral("南台調整池"));
        test::TypeText(shoki->txtPlace, QStringLiteral("南台三丁目"));
        shoki->optFcType[0]->click();
        shoki->vfaAreas->setFocus();
        shoki->vfaAreas->setSelectionRange(0, 1, 0, 1);
        for (const char *cell : {"3.2", "0.9", "1.5", "0.5"}) // Enter walks the cells
            QVERIFY(enterCell(shoki->vfaAreas, QString::fromLatin1(cell)));
        type(shoki->nmbHouryu, QStringLiteral("0.35"));
        type(shoki->nmbKouuTime, QStringLiteral("24"));
        type(shoki->nmbRyutatsu, QStringLiteral("10"));
        type(shoki->nmbBreakTime, QStringLiteral("48"));
        shoki->okButton()->click();
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        QTRY_VERIFY(!m.IsInputWindowOpen(QStringLiteral("Shoki")));
        QCOMPARE(m.caseData().Initial.AreaCount, 2);
        QVERIFY(m.menuItem(QStringLiteral("mnuDataKouu"))->isEnabled());

        // --- rainfall, typed
        m.menuItem(QStringLiteral("mnuDataKouu"))->trigger();
        auto *kouu = qobject_cast<frmInpKouu *>(m.openInputWindow(QStringLiteral("Kouu")));
        QVERIFY(kouu);
        QCOMPARE(kouu->ameModel->rowCount(), 144);
        kouu->optKkou[0]->click();
        type(kouu->nmbTeisuA, QStringLiteral("5000"));
        type(kouu->nmbTeisuB, QStringLiteral("40"));
        kouu->optHake[1]->click();
        kouu->tabs->setCurrentIndex(1);
        kouu->optInFlow[1]->click();
        type(kouu->nmbInflowQ, QStringLiteral("0.05"));
        kouu->okButton()->click();
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        QTRY_VERIFY(!m.IsInputWindowOpen(QStringLiteral("Kouu")));

        // --- the pond windows are not built yet: the pond from the example case
        CaseData example;
        QVERIFY(LoadCaseJson(QStringLiteral(RUZIV_SOURCE_DIR "/examples/pond_two_orifices.json"),
                             example)
                    .ok());
        test::Case(m).Pond = example.Pond;

        // --- Save (as a new case: Save As)
        const QString target = dir.filePath(QStringLiteral("minamidai.skd"));
        m.chooseSaveFile = [&](const QString &, const QString &) { return target; };
        m.FileSave();
        QVERIFY(QFile::exists(target));
        CaseData saved;
        QVERIFY(LoadCase(target, saved, target).ok);
        const InitialData &d = saved.Initial;
        QCOMPARE(d.Titl, QStringLiteral("南台調整池"));
        QCOMPARE(d.Plac, QStringLiteral("南台三丁目"));
        QCOMPARE(d.FcType, FacilityType::GeneralPond);
        QCOMPARE(d.AreaCount, 2);
        QCOMPARE(d.Areas[0].value(), 3.2);
        QCOMPARE(d.FOuts[1].value(), 0.5);
        QCOMPARE(d.QHry, 0.35);
        QCOMPARE(d.QTim, 24);
        QCOMPARE(d.Qpch, 10.0);
        QCOMPARE(d.Etim, 48);
        QCOMPARE(d.Kkou, RainfallFormula::Talbot);
        QCOMPARE(d.KesA, 5000.0);
        QCOMPARE(d.KesB, 40.0);
        QCOMPARE(d.Hake, RainfallWaveform::Centre);
        QCOMPARE(d.InFlowKD, AdditionalInflow::Constant);
        QCOMPARE(d.InFlowQ, 0.05);

        // --- reopen and calculate
        QVERIFY(m.AfterFileOpen(target, false));
        m.CloseAllInputWindows(false);
        test::CloseCalcWindowWhenDone();
        m.Calculate();
        QVERIFY2(m.results().CalcDone, qPrintable(messages.texts.join('\n')));
        QCOMPARE(m.results().Summary.TotalArea, 4.7);
        QVERIFY(m.results().Summary.MaxInflow > 0.05);
        test::State(m).ClearChangeFlags();
    }

    // The open case never keeps an upstream pond's outflow: a file replaced between two
    // calculations is read again, and a file removed is reported by the check at its frame.
    void upstreamPondReplacedOnDiskIsReadAgain()
    {
        test::MessageScript messages;
        const QString upper = dir.filePath(QStringLiteral("pond_two_orifices.skd"));
        const QString lower = dir.filePath(QStringLiteral("lower.skd"));
        QFile::remove(upper);
        QVERIFY(
            QFile::copy(QStringLiteral(RUZIV_SOURCE_DIR "/examples/pond_two_orifices.skd"), upper));
        QFile::setPermissions(upper, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(test::MakeCaseFile(QStringLiteral("pond_downstream"), lower));
        frmMain m;
        m.calcHoldMs = 0;
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        QVERIFY(m.AfterFileOpen(lower, false));
        m.CloseAllInputWindows(false);
        test::CloseCalcWindowWhenDone();
        m.Calculate();
        QVERIFY2(m.results().CalcDone, qPrintable(messages.texts.join('\n')));
        const double firstPeak = m.results().QUpstream[10][0];
        QVERIFY(m.caseData().Initial.UpstreamPonds[0].Results == std::nullopt);
        // the upstream pond is calculated again elsewhere: a steady 1 m³/s outflow
        QVERIFY(WriteResults(upper, 10, QList<double>(300, 1.0), 300));
        test::CloseCalcWindowWhenDone();
        m.Calculate();
        QVERIFY(m.results().CalcDone);
        QCOMPARE(m.results().QUpstream[10][0], 1.0);
        QVERIFY(firstPeak != 1.0);
        // removed: the check finds it missing and shows it at the file of frame 1
        QVERIFY(QFile::remove(upper));
        m.Calculate();
        QVERIFY(!m.state().ResultsValid); // refused before calculating
        auto *kouu = qobject_cast<frmInpKouu *>(m.openInputWindow(QStringLiteral("Kouu")));
        QVERIFY(kouu);
        QCOMPARE(kouu->tabs->currentIndex(), 1);
        QCOMPARE(kouu->errorTip()->ErrorTipBoxOwner(), QStringLiteral("txtSkdFil(0)"));
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    // Two windows applied within a moment (the second OK already queued while the first stores):
    // the second copies the case with the first's value in it, so both reach the case file.
    void twoWindowsAppliedAtOnceKeepBothValues()
    {
        test::MessageScript messages;
        const QString path = dir.filePath(QStringLiteral("race.skd"));
        QVERIFY(test::MakeCaseFile(QStringLiteral("pond_two_orifices"), path));
        frmMain m;
        m.calcHoldMs = 0;
        QVERIFY(test::OpenAndCalculate(m, path)); // results to withdraw, the preview's command on
        auto *shogen =
            qobject_cast<frmInpShogen *>(test::OpenInputWindow(m, QStringLiteral("Shogen")));
        auto *shoki =
            qobject_cast<frmInpShoki *>(test::OpenInputWindow(m, QStringLiteral("Shoki")));
        QVERIFY(shogen && shoki);
        test::TypeInto(shogen->nmbHG, QStringLiteral("12.345"));
        test::TypeText(shoki->txtTitle, QStringLiteral("二号"));
        QVERIFY(shogen->AnyPendingUpdate() && shoki->AnyPendingUpdate());
        // the second OK queued before the first is pressed
        QTimer::singleShot(0, shoki->okButton(), &QPushButton::click);
        shogen->okButton()->click();
        QTRY_VERIFY(!m.IsInputWindowOpen(QStringLiteral("Shoki")));
        QVERIFY(!m.IsInputWindowOpen(QStringLiteral("Shogen")));
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        QCOMPARE(m.caseData().Pond.HGrd, 12.345);
        QVERIFY(m.caseData().Initial.Titl.endsWith(QStringLiteral("二号")));
        m.FileSave();
        CaseData saved;
        QVERIFY(LoadCase(path, saved, path).ok);
        QCOMPARE(saved.Pond.HGrd, 12.345);
        QCOMPARE(saved.Initial.Titl, m.caseData().Initial.Titl);
        test::State(m).ClearChangeFlags();
    }
};

QTEST_MAIN(InputWindowsEndToEndTest)
#include "inputwindows_e2e_test.moc"
