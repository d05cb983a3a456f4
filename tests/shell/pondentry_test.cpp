// A pond entered from New: initial data, rainfall, pond specification and shape typed into their
// windows, saved, reopened and calculated — the same result as the example case given as JSON to
// ruziv-cli calc. And the calculation's failing check group opens the pond window with the balloon
// at the field.
#include "shellfixture.h"

#include "app/calc/checks.h"
#include "app/calc/routing.h"
#include "app/case/casefile.h"
#include "app/case/casejson.h"
#include "app/shell/frminpkeijo.h"
#include "app/shell/frminpkouu.h"
#include "app/shell/frminpshogen.h"
#include "app/shell/frminpshoki.h"
#include "app/shell/frmmain.h"
#include "app/shell/gridmodel.h"
#include "app/shell/inputgrid.h"
#include "app/shell/inputwindows.h"
#include "controls/errortipbox.h"
#include "controls/numberbox.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace ruziv;
using namespace ruziv::shell;
using ruziv::test::MessageScript;

namespace {
// The example case file: the values typed below come from it, and the command-line run near the
// end reads the same file, so both calculations start from the same data.
const QString Example = QStringLiteral(RUZIV_SOURCE_DIR "/examples/pond_two_orifices.json");

// Types into a field and walks on with Enter.
void type(kx::NumberBox *box, const QString &text)
{
    test::TypeInto(box, text);
    // The key goes to the number box's inner text box, the widget that received the typed text.
    QTest::keyClick(box->textBox(), Qt::Key_Return);
}

// DataFormOpen asks the main window to open the window registered under the tag, and
// openInputWindow returns it; qobject_cast yields null when no window is open under the tag or it
// is not a W, which each caller checks with QVERIFY.
template <class W> W *openWindow(frmMain &m, const QString &tag)
{
    m.DataFormOpen(tag);
    return qobject_cast<W *>(m.openInputWindow(tag));
}

// The tab is 1-based, and so is the kind's code value, so both subtract 1 to index the arrays.
// Values are matched to fields in the order Hc, B, D (rectangular only), C, K. For example, the
// rectangular {"10.25","0.3","0.3","0.6","1.8"} fills Hc, B, D, C and K, while the circular
// {"11.3","0.25","0.6","1.8"} skips D.
void typeOrifice(frmInpShogen *w, int tab, OrificeKind kind, const QStringList &values)
{
    QTest::mouseClick(w->tabOrifice[size_t(tab - 1)], Qt::LeftButton);
    QTest::mouseClick(w->optKeijo[size_t(CodeValue(kind) - 1)], Qt::LeftButton, {}, QPoint(4, 4));
    // Absent only selects its option button and types nothing, so it can be passed an empty list.
    if (kind == OrificeKind::Absent)
        return;
    QList<kx::NumberBox *> fields{w->nmbHc, w->nmbB};
    if (kind == OrificeKind::Rectangular)
        fields << w->nmbD;
    fields << w->nmbC << w->nmbK;
    for (int i = 0; i < fields.size(); ++i)
        type(fields[i], values[i]);
}
} // namespace

class PondEntryTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        test::IsolateEnvironment(dir);
        // Runs once before both tests, so the window tags used below can be opened.
        RegisterInputWindows();
    }

    void newPondThroughTheWindowsCalculatesAsTheCli()
    {
        CaseData example;
        // Parse the example first, so its values serve as the input to type and as the expected
        // counts.
        QVERIFY(LoadCaseJson(Example, example).ok());
        // Captures any message box text; each stage checks it stays empty, so a validation
        // complaint fails at the stage that caused it.
        MessageScript messages;
        // No extension here; the save adds ".skd", which is why the file is reopened as path +
        // ".skd".
        const QString path = dir.filePath(QStringLiteral("entered"));
        {
            // This window lives only in the block, so the calculation below works on the file as
            // saved and reopened by a fresh window.
            frmMain m;
            m.resize(1200, 900);
            m.show();
            m.FileNew();
            // --- the options the case uses (their window is not part of this test)
            CaseData draft = m.caseData();
            draft.Options.Qtype = example.Options.Qtype;
            draft.Options.Vtype = example.Options.Vtype;
            draft.Options.HKijun = example.Options.HKijun;
            // The options are set through ApplyToCase on a copy of the case rather than typed.
            m.ApplyToCase(QStringLiteral("Option"), draft);
            // --- initial data, typed (New has opened the window)
            auto *ini = openWindow<frmInpShoki>(m, QStringLiteral("Shoki"));
            QVERIFY(ini);
            // Waits until the window is active, so the simulated keystrokes reach the focused
            // field.
            QVERIFY(QTest::qWaitForWindowActive(&m));
            ini->txtTitle->setFocus();
            test::TypeText(ini->txtTitle, example.Initial.Titl);
            test::TypeText(ini->txtPlace, example.Initial.Plac);
            test::TypeText(ini->txtRiver, example.Initial.Rivr);
            QTest::mouseClick(ini->optFcType[0], Qt::LeftButton, {}, QPoint(4, 4));
            ini->vfaAreas->setFocus();
            // Starts at row 0, column 1; each TypeIntoCell enters one cell, so each row takes its
            // area and then its outflow value.
            ini->vfaAreas->setSelectionRange(0, 1, 0, 1);
            for (int r = 0; r < example.Initial.AreaCount; ++r) // Enter walks the cells
                for (const Cell &c :
                     {example.Initial.Areas[size_t(r)], example.Initial.FOuts[size_t(r)]})
                    test::TypeIntoCell(ini->vfaAreas, QString::number(c.value()));
            type(ini->nmbHouryu, QStringLiteral("0.35"));
            type(ini->nmbKouuTime, QStringLiteral("24"));
            type(ini->nmbRyutatsu, QStringLiteral("10"));
            // These literals must match the example file, or the comparison with the command line
            // fails.
            type(ini->nmbBreakTime, QStringLiteral("48"));
            QTest::mouseClick(ini->okButton(), Qt::LeftButton);
            // OK closes the window only after its data is accepted; QTRY_VERIFY polls until the
            // tag no longer has an open window.
            QTRY_VERIFY(!m.openInputWindow(QStringLiteral("Shoki")));
            QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
            // --- rainfall, typed: Talbot 5000 / (t + 40), centred storm, no inflow
            auto *r = openWindow<frmInpKouu>(m, QStringLiteral("Kouu"));
            QVERIFY(r);
            QTest::mouseClick(r->optKkou[0], Qt::LeftButton, {}, QPoint(4, 4));
            type(r->nmbTeisuA, QStringLiteral("5000"));
            type(r->nmbTeisuB, QStringLiteral("40"));
            QTest::mouseClick(r->optHake[1], Qt::LeftButton, {}, QPoint(4, 4));
            QTest::mouseClick(r->okButton(), Qt::LeftButton);
            QTRY_VERIFY(!m.openInputWindow(QStringLiteral("Kouu")));
            QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
            // The rainfall window must keep the catchment count and inflow setting that came from
            // the initial data.
            QCOMPARE(m.caseData().Initial.AreaCount, example.Initial.AreaCount);
            QCOMPARE(m.caseData().Initial.InFlowKD, example.Initial.InFlowKD);
            // --- the pond specification, typed
            auto *s = openWindow<frmInpShogen>(m, QStringLiteral("Shogen"));
            QVERIFY(s);
            QVERIFY(QTest::qWaitForWindowActive(&m));
            type(s->nmbHG, QStringLiteral("10"));
            typeOrifice(s, 1, OrificeKind::Rectangular, {"10.25", "0.3", "0.3", "0.6", "1.8"});
            typeOrifice(s, 2, OrificeKind::Circular, {"11.3", "0.25", "0.6", "1.8"});
            typeOrifice(s, 3, OrificeKind::Absent, {});
            // A click toggles the box, so click only when it is unchecked, leaving it checked
            // either way.
            if (!s->chkYosui->isChecked())
                QTest::mouseClick(s->chkYosui, Qt::LeftButton, {}, QPoint(4, 4));
            type(s->nmbHwL, QStringLiteral("12.4"));
            type(s->nmbYosuB, QStringLiteral("4"));
            type(s->nmbYosuC, QStringLiteral("1.8"));
            QTest::mouseClick(s->okButton(), Qt::LeftButton);
            QTRY_VERIFY(!m.openInputWindow(QStringLiteral("Shogen")));
            QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
            // --- the pond shape, typed row by row, and the sediment
            auto *k = openWindow<frmInpKeijo>(m, QStringLiteral("Keijo"));
            QVERIFY(k);
            k->vfaKeijo->setFocus();
            // Starts at the level column of row 0; each row is typed as its level and then its
            // area.
            k->vfaKeijo->setSelectionRange(0, frmInpKeijo::ColLevel, 0, frmInpKeijo::ColLevel);
            for (int i = 0; i < example.Pond.ShapeCount(); ++i) {
                test::TypeIntoCell(k->vfaKeijo,
                                   QString::number(example.Pond.Hskd[size_t(i)].value()));
                test::TypeIntoCell(k->vfaKeijo,
                                   QString::number(example.Pond.Askd[size_t(i)].value()));
            }
            type(k->nmbTaisaRyo, QStringLiteral("150"));
            type(k->nmbTaisai, QStringLiteral("10.25"));
            // The window derives this label itself from the sediment figures typed just above,
            // shown to three decimals.
            QCOMPARE(k->lblTaisaiCal->text(), QStringLiteral("10.202"));
            QTest::mouseClick(k->okButton(), Qt::LeftButton);
            QTRY_VERIFY(!m.openInputWindow(QStringLiteral("Keijo")));
            QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
            // --- Save (as)
            m.chooseSaveFile = [&](const QString &, const QString &) { return path; };
            m.FileSave();
            // A successful save clears the case's change state.
            QVERIFY(!m.state().CaseChanged());
        }
        // --- reopened and calculated
        frmMain m;
        QVERIFY(m.AfterFileOpen(path + ".skd", false));
        // The pre-calculation check must let the reopened case proceed before Calculate is called.
        QVERIFY(CheckBeforeCalculation(m.caseData(), {}, false).goAhead);
        MessageSink sink;
        ProgressObserver observer;
        const CalcResults mine = Calculate(m.caseData(), sink, observer);
        QVERIFY(mine.CalcDone);
        // --- the example through the command line
        const QString json = dir.filePath(QStringLiteral("cli.json"));
        QProcess cli;
        cli.start(QStringLiteral(RUZIV_BIN_DIR "/ruziv-cli"),
                  {QStringLiteral("calc"), Example, QStringLiteral("--json"), json});
        // Waits up to 120000 ms, two minutes; the call returns false on timeout and fails the
        // test.
        QVERIFY(cli.waitForFinished(120000));
        QCOMPARE(cli.exitCode(), 0);
        QFile f(json);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonObject out = QJsonDocument::fromJson(f.readAll()).object();
        QCOMPARE(out["CalcState"].toInt(), mine.CalcState);
        const QJsonObject summary = out["summary"].toObject();
        const CalcSummary &sm = mine.Summary;
        // Six summary values are compared within an absolute tolerance of 1e-9, with the JSON key
        // as the failure message.
        for (auto [name, value] :
             {std::pair{"MaxDepth", sm.MaxDepth}, std::pair{"MaxOutflow", sm.MaxOutflow},
              std::pair{"MaxVolume", sm.MaxVolume}, std::pair{"MaxSpill", sm.MaxSpill},
              std::pair{"MaxInflow", sm.MaxInflow}, std::pair{"Capacity", sm.Capacity}})
            QVERIFY2(std::abs(summary[QLatin1String(name)].toDouble() - value) < 1e-9, name);
        const QJsonArray depth = out["steps"].toObject()["WaterDepth"].toArray();
        QCOMPARE(depth.size(), mine.WaterDepth.size());
        // JSON element i-1 is paired with WaterDepth[i], for i from 1 to the size.
        for (int i = 1; i <= mine.WaterDepth.size(); ++i)
            QVERIFY(std::abs(depth[i - 1].toDouble() - mine.WaterDepth[i]) < 1e-9);
    }

    void failingGroupOpensItsPondWindowAtTheField()
    {
        MessageScript messages;
        // an orifice coefficient out of range: the pond-specification window on orifice ②
        {
            frmMain m;
            m.show();
            const QString path = dir.filePath(QStringLiteral("badspec.skd"));
            QVERIFY(test::MakeCaseFile("pond_two_orifices", path,
                                       [](CaseData &c) { c.Pond.Orifices[1].ccc = 5; }));
            QVERIFY(m.AfterFileOpen(path, false));
            // The preparation fails, and the failing check opens the owning window instead of a
            // message box.
            QVERIFY(!m.PrepareCalculation(false));
            auto *w = qobject_cast<frmInpShogen *>(m.openInputWindow(QStringLiteral("Shogen")));
            QVERIFY(w);
            // Orifices[1] in the data is the window's orifice 2, counting from 1.
            QCOMPARE(w->currentOrifice(), 2);
            // The balloon is attached to nmbC, the coefficient field, the same field typeOrifice
            // fills.
            QCOMPARE(w->errorTip()->ErrorTipBoxOwner(), QStringLiteral("nmbC"));
        }
        // three equal levels: the shape window at the third of them
        frmMain m;
        m.show();
        const QString path = dir.filePath(QStringLiteral("badshape.skd"));
        QVERIFY(test::MakeCaseFile("pond_two_orifices", path, [](CaseData &c) {
            c.Pond.Hskd[2] = c.Pond.Hskd[1];
            // Levels at indices 1, 2 and 3 now share one value.
            c.Pond.Hskd[3] = c.Pond.Hskd[1];
        }));
        QVERIFY(m.AfterFileOpen(path, false));
        QVERIFY(!m.PrepareCalculation(false));
        auto *w = qobject_cast<frmInpKeijo *>(m.openInputWindow(QStringLiteral("Keijo")));
        QVERIFY(w);
        QCOMPARE(w->errorTip()->ErrorTipBoxOwner(), QStringLiteral("vfaKeijo"));
        // Row 3 is the last of the three equal levels, so the grid's current cell lands on the
        // third one.
        QCOMPARE(w->vfaKeijo->currentIndex().row(), 3);
        QVERIFY(messages.texts.isEmpty()); // the balloon, no message box
    }
};

QTEST_MAIN(PondEntryTest)
#include "pondentry_test.moc"
