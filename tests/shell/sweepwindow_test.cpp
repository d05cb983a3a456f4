// The design-variants window as a user drives it: a variable chosen with the keys, values typed,
// 実行, the first passing row clicked (the chart selects it too), この案を採用, then 計算開始 —
// the result equals `ruziv-cli calc` of the case with that value; a long sweep cancelled and
// closed leaves the case, its flags and its results as they were; the window and chart with one
// and two variables (RUZIV_SHOTS: pictures).
#include "shellfixture.h"

#include "app/calc/ui/frmsweep.h"
#include "app/calc/ui/sweepchartview.h"
#include "app/calc/ui/sweepmodel.h"
#include "app/case/casejson.h"
#include "app/shell/inputwindows.h"
#include "tests/shots.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace ruziv;
using namespace ruziv::shell;

namespace {

// This is the same JSON MakeCaseFile reads for "pond_two_orifices"; it is read raw here to build
// the case given to the command line.
const QString Example = QStringLiteral(RUZIV_SOURCE_DIR "/examples/pond_two_orifices.json");

// The lookup is by object name over all descendants; it gives nullptr when nothing matches.
template <class W> W *child(QWidget *w, const char *name)
{
    return w->findChild<W *>(QString::fromLatin1(name));
}

// Picks the variable of that caption in the combo box with the arrow keys.
bool chooseWithKeys(QComboBox *box, const QString &caption)
{
    // Home starts from the first item, and at most count Down presses follow. The match is on the
    // start of the item text, so a caption without its tail still matches; the return is false
    // when no item starts with it.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int k = 0; k < box->count() && !box->currentText().startsWith(caption); ++k)
        QTest::keyClick(box, Qt::Key_Down);
    return box->currentText().startsWith(caption);
}

// Replaces a line's text as a user does: select all, type.
void retype(QLineEdit *e, const QString &text)
{
    e->setFocus();
    // Ctrl+A selects the whole line; TypeText then delivers the characters as text-only key
    // events.
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        test::TypeText(e, text);
}

// The table's row whose verdict is ○, first from the top; -1 when none.
int firstPassingRow(QTableView *table)
{
    // The verdict is taken to be the last column, and a row passes when its shown text is exactly
    // ○.
    const int verdict = table->model()->columnCount() - 1;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        if (table->model()->index(r, verdict).data().toString() == QStringLiteral("○"))
            return r;
    return -1;
}

// Runs body on the window as soon as the modal window is up.
void whenShown(frmMain &m, std::function<void(calcui::frmSweep &)> body)
{
    // The hook receives the window before it is shown modally; singleShot(0) defers body until an
    // event loop runs, and &w as context drops the call if the window is destroyed first. Each
    // body sets driven as its last step: a failed QVERIFY inside only returns from the lambda, so
    // driven stays false and the outer check fails.
    m.beforeSweepWindow = [body](calcui::frmSweep &w) {
        QTimer::singleShot(0, &w, [&w, body] { body(w); });
    };
}

} // namespace

class SweepWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        // The settings and temporary paths are moved before any window is created.
        test::IsolateEnvironment(dir);
        RegisterInputWindows();
    }

    void adoptedVariantCalculatesAsTheCli()
    {
        frmMain m;
        const QString path = dir.filePath(QStringLiteral("pond.skd"));
        QVERIFY(test::MakeCaseFile(QStringLiteral("pond_two_orifices"), path));
        QVERIFY(test::ShowWithCase(m, path));
        m.CloseAllInputWindows(false);
        // The adopted value is kept outside the lambda for building the command-line case
        // afterwards.
        double adoptedValue = 0;
        bool driven = false;
        whenShown(m, [&](calcui::frmSweep &w) {
            auto *variable = child<QComboBox>(&w, "cboVariable1");
            QVERIFY(chooseWithKeys(variable, QStringLiteral("オリフィス1 幅 B")));
            retype(child<QLineEdit>(&w, "txtList1"), QStringLiteral("0.45,0.35,0.25,0.15"));
            // Four listed values of one variable give four variants.
            QCOMPARE(child<QLabel>(&w, "lblCount")->text(), QStringLiteral("案の数: 4"));
            QSignalSpy ended(&w, &calcui::frmSweep::runEnded);
            QTest::mouseClick(child<QPushButton>(&w, "cmdRun"), Qt::LeftButton);
            QVERIFY(ended.wait(60000));
            QTableView *table = w.table();
            QCOMPARE(table->model()->rowCount(), 4);
            test::Shot(&w, QStringLiteral("sweep-one-variable-run.png"));
            const int row = firstPassingRow(table);
            QCOMPARE(row, 2); // 0.25: the first value that keeps the outflow within Qc
            const QRect cell = table->visualRect(table->model()->index(row, 0));
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
            // The selection is compared by the variant id stored under VariantRole, not by row
            // number.
            const qint64 variant =
                table->model()->index(row, 0).data(calcui::SweepModel::VariantRole).toLongLong();
            QCOMPARE(w.selectedVariant(), variant);
            // values(variant) holds one value per variable, so [0] is the width chosen for that
            // variant.
            adoptedValue = w.runner()->values(variant)[0];
            QCOMPARE(adoptedValue, 0.25);
            // a click on the chart's mark of another variant selects it in the table
            const calcui::SweepChartView *chart = w.chartView();
            // The mark of variant 0 belongs to a different variant from the passing row, so
            // clicking it proves the chart changes the table's selection.
            const report::SweepChartMark *other = nullptr;
            for (const report::SweepChartMark &mark : chart->chart().marks)
                if (mark.variant == 0)
                    other = &mark;
            QVERIFY(other);
            // Mark rectangles are in chart coordinates, so they are mapped to widget coordinates
            // before the click.
            QTest::mouseClick(w.chartView(), Qt::LeftButton, {},
                              chart->toWidget(other->rect.center()).toPoint());
            QCOMPARE(w.selectedVariant(), qint64(0));
            QCOMPARE(table->currentIndex().data(calcui::SweepModel::VariantRole).toLongLong(), 0);
            test::Shot(&w, QStringLiteral("sweep-one-variable-selected.png"));
            // back to the passing row, and adopt it
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseClick(child<QPushButton>(&w, "cmdAdopt"), Qt::LeftButton);
            driven = true;
        });
        // The flag is checked clear first, so its being set afterwards can only come from the
        // adoption.
        QVERIFY(!m.state().ShogenChanged);
        // Triggering the menu item shows the modal window; the body runs inside its loop, and the
        // call returns after the window has closed.
        m.menuItem(QStringLiteral("mnuToolSweep"))->trigger();
        QVERIFY(driven);
        // the value is in the case, its window's change flag set, nothing else changed
        QCOMPARE(m.caseData().Pond.Orifices[0].Borf, 0.25);
        QVERIFY(m.state().ShogenChanged);
        QVERIFY(!m.state().ShokiChanged);
        // Adoption changes the pond specification only: the initial-condition flag stays clear,
        // and the old results no longer count as valid.
        QVERIFY(!m.state().ResultsValid);
        // calculate, and compare with the command line's calculation of that case
        test::CloseCalcWindowWhenDone();
        m.calcHoldMs = 0;
        m.Calculate();
        QVERIFY(m.results().CalcDone);
        QFile in(Example);
        QVERIFY(in.open(QIODevice::ReadOnly));
        // The same Borf that the window changed is set in the raw example's "池諸元データ" table, and
        // the result is written as the command line's input.
        QJsonObject tables = QJsonDocument::fromJson(in.readAll()).object();
        QJsonObject spec = tables[QStringLiteral("池諸元データ")].toObject();
        spec[QStringLiteral("Borf")] = adoptedValue;
        tables[QStringLiteral("池諸元データ")] = spec;
        const QString variantPath = dir.filePath(QStringLiteral("variant.json"));
        QFile out(variantPath);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QJsonDocument(tables).toJson());
        out.close();
        const QString json = dir.filePath(QStringLiteral("variant.out.json"));
        QProcess cli;
        // The command line writes its results as JSON; it is allowed up to 120 s.
        cli.start(QStringLiteral(RUZIV_BIN_DIR "/ruziv-cli"),
                  {QStringLiteral("calc"), variantPath, QStringLiteral("--json"), json});
        QVERIFY(cli.waitForFinished(120000));
        QCOMPARE(cli.exitCode(), 0);
        QFile f(json);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Each summary value from the window's calculation must equal the command line's; the
        // detention time is compared as text.
        const QJsonObject s =
            QJsonDocument::fromJson(f.readAll()).object()[QStringLiteral("summary")].toObject();
        const CalcSummary &r = m.results().Summary;
        QCOMPARE(r.MaxOutflow, s[QStringLiteral("MaxOutflow")].toDouble());
        QCOMPARE(r.MaxDepth, s[QStringLiteral("MaxDepth")].toDouble());
        QCOMPARE(r.MaxVolume, s[QStringLiteral("MaxVolume")].toDouble());
        QCOMPARE(r.MaxInflow, s[QStringLiteral("MaxInflow")].toDouble());
        QCOMPARE(r.DetentionTime, s[QStringLiteral("DetentionTime")].toString());
    }

    void cancellingALongSweepChangesNothing()
    {
        frmMain m;
        const QString path = dir.filePath(QStringLiteral("pond2.skd"));
        QVERIFY(test::MakeCaseFile(QStringLiteral("pond_two_orifices"), path));
        QVERIFY(test::ShowWithCase(m, path));
        m.CloseAllInputWindows(false);
        test::CloseCalcWindowWhenDone();
        m.calcHoldMs = 0;
        // A finished calculation first makes ResultsValid true, so the later check shows that
        // cancelling did not clear it.
        m.Calculate();
        QVERIFY(m.state().ResultsValid);
        // The case is compared as serialised JSON bytes, so any change to any field shows up.
        const QByteArray before = WriteCaseJson(m.caseData());
        const RunState stateBefore = m.state();
        bool driven = false;
        whenShown(m, [&](calcui::frmSweep &w) {
            // From 0.1 to 0.9 at step 0.0001 there are (0.9−0.1)/0.0001 + 1 = 8001 variants, both
            // ends included; with jobs at 1 the cancel is expected to land before done reaches
            // total.
            w.jobs = 1;
            QVERIFY(chooseWithKeys(child<QComboBox>(&w, "cboVariable1"),
                                   QStringLiteral("オリフィス1 幅 B")));
            retype(child<QLineEdit>(&w, "txtStart1"), QStringLiteral("0.1"));
            retype(child<QLineEdit>(&w, "txtEnd1"), QStringLiteral("0.9"));
            retype(child<QLineEdit>(&w, "txtStep1"), QStringLiteral("0.0001"));
            QCOMPARE(child<QLabel>(&w, "lblCount")->text(), QStringLiteral("案の数: 8001"));
            QSignalSpy ended(&w, &calcui::frmSweep::runEnded);
            QTest::mouseClick(child<QPushButton>(&w, "cmdRun"), Qt::LeftButton);
            // Cancel is clicked only after at least one row has appeared, so it hits a sweep that
            // is still running; adoption stays disabled meanwhile.
            QTRY_VERIFY_WITH_TIMEOUT(w.table()->model()->rowCount() > 0, 20000);
            QVERIFY(!child<QPushButton>(&w, "cmdAdopt")->isEnabled());
            QTest::mouseClick(child<QPushButton>(&w, "cmdCancel"), Qt::LeftButton);
            QVERIFY(ended.wait(60000));
            QVERIFY(w.runner()->cancelled());
            QVERIFY(w.runner()->done() < w.runner()->total());
            // Every finished variant has exactly one row, and no more.
            QCOMPARE(qint64(w.table()->model()->rowCount()), w.runner()->done());
            // Escape closes the window without adopting anything.
            QTest::keyClick(&w, Qt::Key_Escape);
            driven = true;
        });
        m.menuItem(QStringLiteral("mnuToolSweep"))->trigger();
        QVERIFY(driven);
        QCOMPARE(WriteCaseJson(m.caseData()), before);
        QCOMPARE(m.state().ShogenChanged, stateBefore.ShogenChanged);
        QCOMPARE(m.state().ShokiChanged, stateBefore.ShokiChanged);
        QVERIFY(m.state().ResultsValid);
        QVERIFY(m.results().CalcDone);
    }

    void twoVariablesDrawAGrid()
    {
        frmMain m;
        const QString path = dir.filePath(QStringLiteral("pond3.skd"));
        QVERIFY(test::MakeCaseFile(QStringLiteral("pond_two_orifices"), path));
        QVERIFY(test::ShowWithCase(m, path));
        m.CloseAllInputWindows(false);
        bool driven = false;
        whenShown(m, [&](calcui::frmSweep &w) {
            QVERIFY(chooseWithKeys(child<QComboBox>(&w, "cboVariable1"),
                                   QStringLiteral("オリフィス1 幅 B")));
            retype(child<QLineEdit>(&w, "txtList1"), QStringLiteral("0.15,0.2,0.25,0.3,0.35,0.4"));
            // The click at (4, 4) lands on the check box's indicator at its left edge, so the box
            // toggles.
            QTest::mouseClick(child<QCheckBox>(&w, "chkVariable2"), Qt::LeftButton, {},
                              QPoint(4, 4));
            QVERIFY(chooseWithKeys(child<QComboBox>(&w, "cboVariable2"),
                                   QStringLiteral("貯水面積の倍率")));
            // The list is emptied so that the range fields give the second variable's values: 0.7
            // to 1.2 at step 0.1 makes 6 values, and 6 × 6 = 36 variants.
            retype(child<QLineEdit>(&w, "txtList2"), QString());
            retype(child<QLineEdit>(&w, "txtStart2"), QStringLiteral("0.7"));
            retype(child<QLineEdit>(&w, "txtEnd2"), QStringLiteral("1.2"));
            retype(child<QLineEdit>(&w, "txtStep2"), QStringLiteral("0.1"));
            QCOMPARE(child<QLabel>(&w, "lblCount")->text(), QStringLiteral("案の数: 36"));
            QSignalSpy ended(&w, &calcui::frmSweep::runEnded);
            QTest::mouseClick(child<QPushButton>(&w, "cmdRun"), Qt::LeftButton);
            QVERIFY(ended.wait(60000));
            // one mark per cell of the grid
            QCOMPARE(w.chartView()->chart().marks.size(), size_t(36));
            // A variant is selected before the picture, so the picture shows a selection.
            w.selectVariant(9);
            test::Shot(&w, QStringLiteral("sweep-two-variables.png"));
            auto *quantity = child<QComboBox>(&w, "cboQuantity");
            QVERIFY(quantity->isEnabled());
            quantity->setCurrentIndex(1);
            test::Shot(&w, QStringLiteral("sweep-two-variables-level.png"));
            // the export writes the table as the command line does
            const QString csv = dir.filePath(QStringLiteral("grid.csv"));
            // The file chooser is replaced so that no dialog opens; the export always goes to
            // grid.csv.
            w.chooseExportFile = [csv](const QString &, const QString &, const QString &) {
                return csv;
            };
            QTest::mouseClick(child<QPushButton>(&w, "cmdCsv"), Qt::LeftButton);
            QFile f(csv);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The export writes lines ending in CRLF: one header line plus one line per variant,
            // 37 in all.
            QCOMPARE(f.readAll().count("\r\n"), 1 + 36);
            QTest::mouseClick(child<QPushButton>(&w, "cmdClose"), Qt::LeftButton);
            driven = true;
        });
        m.menuItem(QStringLiteral("mnuToolSweep"))->trigger();
        QVERIFY(driven);
    }
};

QTEST_MAIN(SweepWindowTest)
#include "sweepwindow_test.moc"
