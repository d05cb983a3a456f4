// The pond-shape window as an engineer uses it: the running volumes by the volume formula, the
// computed sediment level, proportional fill from the Edit menu, the balloon at the failing cell,
// the drawing's scale, and keys → OK → Save → case file.
#include "shellfixture.h"

#include "app/case/casefile.h"
#include "app/shell/editcommands.h"
#include "app/shell/frminpkeijo.h"
#include "app/shell/frminpshogen.h"
#include "app/shell/frmmain.h"
#include "app/shell/gridmodel.h"
#include "app/shell/inputgrid.h"
#include "app/shell/inputwindow.h"
#include "app/shell/ponddrawing.h"
#include "controls/errortipbox.h"
#include "controls/numberbox.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace ruziv;
using namespace ruziv::shell;
using ruziv::test::MessageScript;

namespace {
using Rows = QList<std::pair<double, double>>; // level, area

// Both columns are cleared and refilled in step, so entry i of Hskd (level) and Askd (area) always
// come from the same pair and the table has exactly rows.size() rows.
void setTable(CaseData &c, const Rows &rows)
{
    c.Pond.Hskd.clear();
    c.Pond.Askd.clear();
    for (auto [h, a] : rows) {
        c.Pond.Hskd.push_back(Cell{h, {}});
        c.Pond.Askd.push_back(Cell{a, {}});
    }
}
} // namespace

// Each test builds its own frmMain; only the temporary folder and the counter that names case
// files are shared between tests.
class FrmInpKeijoTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    int cases = 0;

    void openPond(frmMain &m, const std::function<void(CaseData &)> &edit = {})
    {
        // The pre-increment makes the first case pond1.skd, then pond2.skd, and so on, so no two
        // tests write the same file.
        const QString path = dir.filePath(QStringLiteral("pond%1.skd").arg(++cases));
        // A failing QVERIFY returns only from openPond, not from the calling test, which then goes
        // on with whatever case is open.
        QVERIFY(test::MakeCaseFile("pond_two_orifices", path, edit));
        QVERIFY(m.AfterFileOpen(path, false));
    }

private slots:
    void initTestCase()
    {
        test::IsolateEnvironment(dir);
        // Registered once here so the tests that open the window by the name "Keijo" get a
        // frmInpKeijo.
        RegisterFrmInpKeijo();
    }

    void volumesFollowTheVolumeFormula()
    {
        // Formula 1 expects (A1 + A2 + √(A1·A2))·h/3 = (100 + 400 + 200)·2/3 ≈ 466.67, where 200
        // is √(100·400). Formula 2 expects (A1 + A2)·h/2 = 500.
        for (int Vtype : {1, 2}) {
            frmMain m;
            openPond(m, [&](CaseData &c) {
                c.Options.Vtype = SectionVolumeFormula(Vtype);
                setTable(c, {{10, 100}, {12, 400}});
                c.Pond.TaisaRyo = 0;
            });
            frmInpKeijo w(m);
            // The bottom row is the reference level, so its running volume is 0.
            QCOMPARE(w.model->cell(0, frmInpKeijo::ColVolume).toDouble(), 0.0);
            const double v = Vtype == 1 ? (100 + 400 + 200) * 2 / 3.0 : (100 + 400) * 2 / 2.0;
            QCOMPARE(w.model->cell(1, frmInpKeijo::ColVolume).toDouble(), v);
            // Rows beyond the two-row table hold no volume at all, not 0.
            QCOMPARE(w.model->cell(2, frmInpKeijo::ColVolume), QString());
            // The display text rounds to one decimal: 466.7 for formula 1, 500.0 for formula 2.
            QCOMPARE(w.model->data(w.model->index(1, 3), Qt::DisplayRole).toString(),
                     QString::number(v, 'f', 1));
            // shaded by rows: light grey on odd rows, silver on even rows
            QCOMPARE(
                w.model->data(w.model->index(0, 3), Qt::BackgroundRole).value<QBrush>().color(),
                QColor(224, 224, 224));
            QCOMPARE(
                w.model->data(w.model->index(1, 3), Qt::BackgroundRole).value<QBrush>().color(),
                QColor(192, 192, 192));
            // Computing volumes on opening does not count as an edit waiting for 更新.
            QVERIFY(!w.AnyPendingUpdate());
        }
    }

    void computedSedimentLevel()
    {
        frmMain m;
        // prism volumes 0, 100, 200 m³ at 10, 11, 12 m
        openPond(m, [](CaseData &c) {
            c.Options.Vtype = SectionVolumeFormula::Prism;
            setTable(c, {{10, 100}, {11, 100}, {12, 100}});
            c.Pond.TaisaRyo = 0;
            c.Pond.TaisaiSpc = -1;
        });
        frmInpKeijo w(m);
        // With a sediment volume of 0 there is no computed level, and the label is blank.
        QCOMPARE(w.lblTaisaiCal->text(), QString());
        w.nmbTaisaRyo->setNumber(QStringLiteral("120"));
        // 120 m³ falls between 100 at 11 m and 200 at 12 m, so the level is 11 + (120 − 100)/(200
        // − 100) = 11.2, shown with three decimals.
        QCOMPARE(w.lblTaisaiCal->text(), QStringLiteral("11.200"));
        QVERIFY(w.computedLevel() && w.computedLevel()->level > 11 &&
                w.computedLevel()->level < 12);
        QCOMPARE(w.nmbTaisai->property("prompt").toString(),
                 QStringLiteral("空白の場合は計算値(=11.200m)が採用されます。"));
        // The computed level is also handed to the drawing.
        QVERIFY(w.picKeijo->picture().computedSediment.has_value());
        w.nmbTaisaRyo->setNumber(QStringLiteral("250")); // above the table's 200 m³
        // A volume beyond the table's largest running volume gives no level, and computedLevel()
        // is empty too.
        QCOMPARE(w.lblTaisaiCal->text(), QString());
        QVERIFY(!w.computedLevel());
        w.nmbTaisaRyo->setNumber(QStringLiteral("200")); // exactly full: no row exceeds it
        QCOMPARE(w.lblTaisaiCal->text(), QString());
        w.nmbTaisaRyo->setNumber(QStringLiteral("50"));
        w.RunOk(true); // Shift+Ctrl OK: this small table lacks the orifice sill level
        // 50 m³ is halfway between 0 and 100, giving 10.5. That computed value is stored even
        // though the adopted level stays −1 (blank).
        QCOMPARE(m.caseData().Pond.TaisaiCal, 10.5);
        QCOMPARE(m.caseData().Pond.TaisaRyo, 50.0);
        QCOMPARE(m.caseData().Pond.TaisaiSpc, -1.0);
    }

    void proportionalFillFromTheEditMenu()
    {
        MessageScript messages;
        frmMain m;
        m.show();
        openPond(m, [](CaseData &c) {
            setTable(c, {{10, 100}, {10.5, 0}, {11, 0}, {11.5, 0}, {12, 0}, {12.5, 0}, {13, 700}});
            c.Pond.TaisaRyo = 0;
        });
        auto *w = qobject_cast<frmInpKeijo *>(test::OpenInputWindow(m, QStringLiteral("Keijo")));
        QVERIFY(w);
        QAction *hirei = m.menuItem(QStringLiteral("mnuEditCalcHirei"));
        // The menu item follows focus: hidden while the sediment box has focus, shown again when
        // the grid has it.
        QTRY_VERIFY(w->vfaKeijo->hasFocus()); // the window opens in its first field, the table
        w->nmbTaisaRyo->textBox()->setFocus();
        QTRY_VERIFY(!hirei->isVisible());
        w->vfaKeijo->setFocus();
        QTRY_VERIFY(hirei->isVisible());
        // Takes 1-based row numbers, selects only the area column, then recomputes the menu item's
        // enabled state before reading it.
        const auto select = [&](int r1, int r2) {
            w->vfaKeijo->setSelectionRange(r1 - 1, frmInpKeijo::ColArea, r2 - 1,
                                           frmInpKeijo::ColArea);
            UpdateCalcHireiEnabled(m);
            return hirei->isEnabled();
        };
        QVERIFY(select(3, 7));
        // The two-row range 3–4 leaves the command disabled, unlike 3–7.
        QVERIFY(!select(3, 4));
        w->vfaKeijo->setSelectionRange(2, frmInpKeijo::ColLevel, 6, frmInpKeijo::ColArea);
        UpdateCalcHireiEnabled(m);
        QVERIFY(!hirei->isEnabled()); // levels and areas: not the area column alone
        // an empty end area is refused with the row named
        QVERIFY(select(2, 5));
        hirei->trigger();
        QCOMPARE(messages.texts.value(0),
                 QStringLiteral("選択範囲の両端に数値が入力されていません。||№ 2 "
                                "の貯水面積に数値を入力して下さい。"));
        // Rows 1–7 run from 100 to 700 over six steps of 100 each. Row index 3 gets 100 + 3·100 =
        // 400, and row index 1 gets 200.
        QVERIFY(select(1, 7));
        hirei->trigger();
        // The fill succeeds without adding a second message.
        QCOMPARE(messages.texts.size(), 1);
        QCOMPARE(w->model->cell(3, frmInpKeijo::ColArea), QStringLiteral("400.0"));
        QCOMPARE(w->model->cell(1, frmInpKeijo::ColArea), QStringLiteral("200.0"));
        // The filled values are waiting for 更新 / OK, and the volumes are already recomputed from
        // them.
        QVERIFY(w->AnyPendingUpdate());
        QVERIFY(w->model->cell(6, frmInpKeijo::ColVolume).toDouble() > 0);
        w->okButton()->setFocus();
        QTRY_VERIFY(!hirei->isVisible());
    }

    void failingCellGetsTheBalloon()
    {
        frmMain m;
        // The level 10.25 appears three times in a row.
        openPond(m, [](CaseData &c) {
            setTable(c, {{10, 720}, {10.25, 774}, {10.25, 800}, {10.25, 900}, {13.5, 1560}});
        });
        frmInpKeijo w(m);
        w.show();
        // A sediment volume is entered before 更新 so that the run reaches the table check.
        w.nmbTaisaRyo->setNumber(QStringLiteral("100"));
        w.RunUpdate();
        QVERIFY(w.AnyPendingUpdate());
        // The balloon is owned by the grid. The current cell moves to row index 3, the third
        // 10.25, and that level cell is flagged bad.
        QCOMPARE(w.errorTip()->ErrorTipBoxOwner(), QStringLiteral("vfaKeijo"));
        QCOMPARE(w.vfaKeijo->currentIndex().row(), 3);
        QVERIFY(w.model->isBad(3, frmInpKeijo::ColLevel));
        // the cell check: 0 to 300000
        QCOMPARE(w.vfaKeijo->CellCheck(0, 2, QStringLiteral("-1")),
                 QStringLiteral("数値の許容範囲を外れています。| I ≧ 0 "));
        // Both bounds are inclusive: −1 and 300001 are each one step outside 0–300000.
        QCOMPARE(w.vfaKeijo->CellCheck(0, 2, QStringLiteral("300001")),
                 QStringLiteral("数値の許容範囲を外れています。| I ≦ 300000 "));
        // Column 1 refuses text that is not a number.
        QCOMPARE(w.vfaKeijo->CellCheck(0, 1, QStringLiteral("abc")),
                 QStringLiteral("数値が入力されていません。"));
    }

    void drawingScale()
    {
        PondPicture p;
        p.levels = {10, 12};
        p.areas = {100, 400};
        p.groundLevel = 13;
        p.spillway = true;
        p.spillwayCrest = 9;
        const auto s = ScaleOf(p, 3000, 2400, 30);
        QVERIFY(s);
        // The spillway crest at 9 lies below the table's lowest level, 10, and widens the range
        // downward.
        QCOMPARE(s->lowest, 9.0);   // the spillway both ways
        QCOMPARE(s->highest, 13.0); // the ground upwards
        // The largest area, 400, maps to 2930, written as 2900 plus the 30 passed as the last
        // argument.
        QCOMPARE(s->x(400), 2900 + 30.0);
        // Levels 9 to 13 span y = 2200 up to 200: 4 m over 2000 units, 500 per metre.
        QCOMPARE(s->y(9), 2200.0);
        QVERIFY(std::abs(s->y(13) - 200) < 1e-9);
        p.levels = {10};
        p.areas = {100};
        QVERIFY(!ScaleOf(p, 3000, 2400, 30)); // fewer than two rows: nothing drawn
    }

    void keysOkAndSaveReachTheCaseFile()
    {
        MessageScript messages;
        frmMain m;
        m.resize(1200, 900);
        m.show();
        openPond(m);
        auto *w = qobject_cast<frmInpKeijo *>(test::OpenInputWindow(m, QStringLiteral("Keijo")));
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowActive(&m));
        // row 12: a new top level, typed and confirmed with Enter
        w->vfaKeijo->setFocus();
        // Row index 11 is the first row after the example's table. After Enter on the level, the
        // current cell moves right to the area.
        w->vfaKeijo->setSelectionRange(11, 1, 11, 1);
        test::TypeIntoCell(w->vfaKeijo, QStringLiteral("14"));
        QCOMPARE(w->vfaKeijo->currentIndex().column(), int(frmInpKeijo::ColArea));
        test::TypeIntoCell(w->vfaKeijo, QStringLiteral("1700"));
        // The new top row receives a running volume as soon as its area is typed.
        QVERIFY(w->model->cell(11, frmInpKeijo::ColVolume).toDouble() > 0);
        // the adopted sediment level emptied: the computed one is used
        test::TypeInto(w->nmbTaisai, QString());
        QTest::mouseClick(w->okButton(), Qt::LeftButton);
        // A successful OK closes the window.
        QTRY_VERIFY(!m.openInputWindow(QStringLiteral("Keijo")));
        m.FileSave();
        CaseData saved;
        // The case is read back from disk, so the checks below see what FileSave wrote, not what
        // is in memory.
        QVERIFY(LoadCase(m.state().CasePath, saved, m.state().CasePath).ok);
        QCOMPARE(saved.Pond.ShapeCount(), 12);
        QCOMPARE(saved.Pond.Hskd[11].value(), 14.0);
        QCOMPARE(saved.Pond.Askd[11].value(), 1700.0);
        QCOMPARE(saved.Pond.TaisaiSpc, -1.0);
        QCOMPARE(saved.Pond.TaisaiCal, 10.202);
        // 150 m³ is not typed in this test; it comes from the example case unchanged.
        QCOMPARE(saved.Pond.TaisaRyo, 150.0);
    }

    // A left click on a row number selects the row; an inserted empty row is passed over by the
    // volumes, the sediment level and the drawing; the adopted level is formatted on leaving.
    void rowNumbersEmptyRowsAndTheAdoptedLevel()
    {
        MessageScript messages;
        frmMain m;
        m.resize(1200, 900);
        m.show();
        openPond(m, [](CaseData &c) {
            c.Options.Vtype = SectionVolumeFormula::Prism;
            setTable(c, {{10, 100}, {11, 100}, {12, 100}});
            c.Pond.TaisaRyo = 0;
            c.Pond.TaisaiSpc = -1;
        });
        auto *w = qobject_cast<frmInpKeijo *>(test::OpenInputWindow(m, QStringLiteral("Keijo")));
        QVERIFY(QTest::qWaitForWindowActive(&m));
        InputGrid *grid = w->vfaKeijo;
        // A click in the row-number column selects the whole row, from the level column to the
        // last column.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(w->model->index(1, frmInpKeijo::ColNo)).center());
        const CellRange sel = grid->selectionRange();
        QVERIFY(sel.r1 == 1 && sel.r2 == 1 && sel.c1 == frmInpKeijo::ColLevel &&
                sel.c2 == frmInpKeijo::ColumnCount - 1);
        QVERIFY(grid->canInsert());
        grid->insertRows();
        // The inserted empty row pushes level 11 down to row index 2.
        QCOMPARE(w->model->cell(1, frmInpKeijo::ColLevel), QString());
        QCOMPARE(w->model->cell(2, frmInpKeijo::ColLevel), QStringLiteral("11"));
        QCOMPARE(w->model->cell(1, frmInpKeijo::ColVolume), QString());
        // The volumes skip the empty row: 11 m still holds 100 m³ and 12 m holds 200 m³. The
        // drawing keeps only the three filled levels.
        QCOMPARE(w->model->cell(2, frmInpKeijo::ColVolume).toDouble(), 100.0);
        QCOMPARE(w->model->cell(3, frmInpKeijo::ColVolume).toDouble(), 200.0);
        QCOMPARE(w->picKeijo->picture().levels, (std::vector<double>{10, 11, 12}));
        w->nmbTaisaRyo->setNumber(QStringLiteral("50"));
        QCOMPARE(w->lblTaisaiCal->text(), QStringLiteral("10.500"));
        // an area left empty in a row: that row is passed over too
        w->model->setCell(2, frmInpKeijo::ColArea, QString());
        // Clearing a cell through setCell does not recompute on its own; GridAfterAction triggers
        // it. With the 11 m row skipped, 12 m still gets 100·2 = 200.
        grid->GridAfterAction();
        QCOMPARE(w->model->cell(3, frmInpKeijo::ColVolume).toDouble(), 200.0);
        // the adopted level, left with Tab for OK
        test::TypeInto(w->nmbTaisai, QStringLiteral("10.3"));
        w->okButton()->setFocus(Qt::TabFocusReason);
        // Leaving the box with Tab rewrites 10.3 as 10.300.
        QCOMPARE(w->nmbTaisai->textBox()->text(), QStringLiteral("10.300"));
        // Pending edits and change flags are dropped so the window and main form close without
        // those edits outstanding.
        w->DropEdits();
        test::State(m).ClearChangeFlags();
    }

    // The pond specification stored in its own window: the open shape window draws the new sill.
    void storedSpecificationRedrawsTheShape()
    {
        MessageScript messages;
        RegisterFrmInpShogen();
        frmMain m;
        openPond(m);
        auto *w = qobject_cast<frmInpKeijo *>(test::OpenInputWindow(m, QStringLiteral("Keijo")));
        auto *spec =
            qobject_cast<frmInpShogen *>(test::OpenInputWindow(m, QStringLiteral("Shogen")));
        QVERIFY(w && spec);
        // Adding 0.01 m guarantees a sill different from the one drawn now, as the next check
        // confirms.
        const double sill = m.caseData().Pond.Orifices[0].HOrf + 0.01;
        QVERIFY(w->picKeijo->picture().sills.at(0).level != sill);
        // The value is typed with three decimals, the precision the sill is compared at
        // afterwards.
        test::TypeInto(spec->nmbHc, QString::number(sill, 'f', 3));
        spec->RunUpdate();
        QCOMPARE(m.caseData().Pond.Orifices[0].HOrf, sill);
        // Storing the specification in its own window redraws the already open shape window with
        // the new sill.
        QCOMPARE(w->picKeijo->picture().sills.at(0).level, sill);
        QVERIFY(messages.texts.isEmpty());
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
        // Puts a placeholder back under the name Shogen after the real window was registered for
        // this test.
        test::RegisterPlaceholderWindow(QStringLiteral("Shogen"));
    }

    // A picture for looking at the window (RUZIV_TEST_SHOTS = folder; run on a real display).
    void pictures()
    {
        const QString folder = qEnvironmentVariable("RUZIV_TEST_SHOTS");
        // Pictures are written only when the variable names a folder.
        if (folder.isEmpty())
            QSKIP("RUZIV_TEST_SHOTS is not set");
        frmMain m;
        m.resize(1100, 760);
        m.show();
        openPond(m);
        auto *w = qobject_cast<frmInpKeijo *>(test::OpenInputWindow(m, QStringLiteral("Keijo")));
        QVERIFY(w);
        m.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m));
        w->vfaKeijo->setFocus();
        w->vfaKeijo->setSelectionRange(2, frmInpKeijo::ColArea, 6, frmInpKeijo::ColArea);
        QTRY_VERIFY(w->vfaKeijo->hasFocus());
        UpdateCalcHireiEnabled(m);
        m.grab().save(QDir(folder).filePath(QStringLiteral("keijo-pond_two_orifices.png")));
        // the Edit menu with proportional fill, as the grid's pop-up shows it
        if (auto *edit = m.findChild<QMenu *>(QStringLiteral("mnuEdit"))) {
            edit->popup(w->vfaKeijo->mapToGlobal(QPoint(120, 120)));
            QVERIFY(QTest::qWaitForWindowExposed(edit));
            // The pop-up is a separate top-level window, so the whole primary screen is grabbed
            // rather than the main form.
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QDir(folder).filePath(QStringLiteral("keijo-popup.png")));
            edit->hide();
        }
        // The selection and focus changes made for the picture are discarded before the window
        // closes.
        w->DropEdits();
    }
};

// QTEST_MAIN runs every private slot in declaration order under one application object.
QTEST_MAIN(FrmInpKeijoTest)
#include "frminpkeijo_test.moc"
