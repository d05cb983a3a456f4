// The input-window framework on a small test window: Update / Cancel and the change flag, ranges
// and blank flags, the up-down's 32767 rule, Enter moving on (fields and the last grid cell), grid
// Select All, paste and the red cell check, and the program's message box.
#include "testinputwindow.h"

#include "app/shell/editcommands.h"
#include "app/shell/prgmsgbox.h"
#include "controls/errortipbox.h"
#include "general/ui/msgbox.h"
#include "shellfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

using namespace ruziv;
using ruziv::test::TestInputWindow;

namespace {
// True when the focus widget is w itself or lies inside it. A composite field such as a NumberBox
// holds the focus in its inner text box, so a plain equality check would miss it. Returns false
// when no widget has the focus.
bool focusIn(QWidget *w)
{
    QWidget *f = QApplication::focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}
} // namespace

// Every slot builds its own frmMain and TestInputWindow, so no window or change flag carries over
// from one slot to the next. The temporary directory lives as long as the test object.
class InputWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // Runs once before the first slot and hands the temporary directory to IsolateEnvironment for
    // the whole run.
    void initTestCase() { test::IsolateEnvironment(dir); }

    // The case value is set before the window is built, so the window reads 12.5 while it is being
    // constructed. That load counts as no edit: nothing is pending and ShokiChanged stays clear
    // until the first real change.
    void loadingMarksNothingAndUpdateStores()
    {
        shell::frmMain m;
        test::Case(m).Initial.Area = 12.5;
        TestInputWindow w(m);
        QCOMPARE(w.nmbArea->Number(), QStringLiteral("12.5"));
        QVERIFY(!w.AnyPendingUpdate());
        QVERIFY(!m.state().ShokiChanged);

        w.nmbArea->setNumber(QStringLiteral("20"));
        QVERIFY(w.AnyPendingUpdate());
        QVERIFY(m.state().ShokiChanged);
        QVERIFY(m.state().CaseChanged());

        w.checkPasses = false; // a failing check stores nothing and keeps Update
        w.RunUpdate();
        QCOMPARE(w.stored, 0);
        QVERIFY(w.AnyPendingUpdate());
        // applyPending returns false when the window's check fails, so a caller can tell that
        // nothing was stored.
        QVERIFY(!w.applyPending());
        QCOMPARE(m.caseData().Initial.Area, 12.5);

        w.checkPasses = true;
        QVERIFY(w.applyPending());
        // Two attempts were made but only the passing one stored, so the count is 2 - 1 = 1.
        QCOMPARE(w.stored, 2 - 1);
        QCOMPARE(m.caseData().Initial.Area, 20.0);
        QVERIFY(!w.AnyPendingUpdate());
    }

    // Two runs share one main window. Without Update, dropping the edits leaves the flag as clear
    // as it was at open. After an Update, later dropped edits leave the flag set, because the
    // stored case already differs.
    void cancelKeepsTheFlagOnlyAfterUpdate()
    {
        shell::frmMain m;
        {
            // Allocated and deleted inside the block, so the first window is gone before the
            // second one opens on the same main window.
            auto *w = new TestInputWindow(m);
            w->nmbArea->setNumber(QStringLiteral("3"));
            w->DropEdits(); // edits dropped, the flag clear as at open
            QVERIFY(!m.state().ShokiChanged);
            QCOMPARE(m.caseData().Initial.Area, 0.0);
            delete w;
        }
        auto *w = new TestInputWindow(m);
        w->nmbArea->setNumber(QStringLiteral("3"));
        w->RunUpdate();
        w->nmbArea->setNumber(QStringLiteral("4"));
        w->DropEdits(); // the stored data did change
        QVERIFY(m.state().ShokiChanged);
        QCOMPARE(m.caseData().Initial.Area, 3.0);
        delete w;
    }

    // RunOk with a failing check keeps the window open, stores nothing and points the error tip at
    // nmbArea. RunOk(true) stores without the check and closes the window, which deletes itself.
    void okStoresAndCloses()
    {
        shell::frmMain m;
        auto *w = new TestInputWindow(m);
        // QPointer turns null when the window is destroyed. This lets the test see the deletion
        // without touching a dangling pointer.
        QPointer<TestInputWindow> alive(w);
        w->show();
        w->nmbArea->setNumber(QStringLiteral("7"));
        w->checkPasses = false;
        w->RunOk(); // the check fails: stays open, nothing stored
        QVERIFY(w->isVisible());
        QCOMPARE(m.caseData().Initial.Area, 0.0);
        QCOMPARE(w->errorTip()->ErrorTipBoxOwner(), QStringLiteral("nmbArea"));
        w->RunOk(true); // Shift+Ctrl: stored without the check
        // Waits instead of checking at once, because the deletion happens after this call returns.
        QTRY_VERIFY(!alive);
        QCOMPARE(m.caseData().Initial.Area, 7.0);
        QVERIFY(m.state().ShokiChanged);
    }

    // The field limits come from the window itself: Area runs from 0.001 to 999 and may not be
    // empty, and Ryutatsu stops at 99. The up-down cannot go past 32767, so it cannot carry the
    // field's larger maximum.
    void fieldRangesAndBlankFlags()
    {
        shell::frmMain m;
        TestInputWindow w(m);
        QCOMPARE(w.nmbArea->MinNumber().toDouble(), 0.001);
        QCOMPARE(w.nmbArea->MaxNumber().toDouble(), 999.0);
        QVERIFY(!w.nmbArea->PermissionEmpty());
        QCOMPARE(w.nmbRyutatsu->MaxNumber().toDouble(), 99.0);
        QCOMPARE(w.updQVmax->maximum(), 32767); // 999999 is beyond the up-down

        BlankFlags flags;
        flags.set(9, true);
        flags.set(30, true); // not a field of this window: untouched
        w.nmbArea->setNumber(QString());
        w.nmbRyutatsu->setNumber(QStringLiteral("5"));
        w.show();
        // Area is blank and Ryutatsu holds 5. After the call index 5 is set and index 9 is
        // cleared, while index 30 keeps its earlier value.
        shell::MarkEmptyFields(&w, flags);
        QVERIFY(flags[5]);
        QVERIFY(!flags[9]);
        QVERIFY(flags[30]);
    }

    // The up-down mirrors its field only while the number fits it. 40000 is above 32767, so the
    // up-down is disabled and keeps its last value, 100. 250.7 brings it back with 250: the
    // fraction is dropped, not rounded. Moving the arrow writes the whole number back into the
    // field as an edit.
    void upDownFollowsItsFieldUpTo32767()
    {
        shell::frmMain m;
        TestInputWindow w(m);
        QVERIFY(w.updQVmax->isEnabled());
        QCOMPARE(w.updQVmax->value(), 100);
        w.nmbQVmax->setNumber(QStringLiteral("40000"));
        QVERIFY(!w.updQVmax->isEnabled());
        QCOMPARE(w.updQVmax->value(), 100);
        w.nmbQVmax->setNumber(QStringLiteral("250.7"));
        QVERIFY(w.updQVmax->isEnabled());
        QCOMPARE(w.updQVmax->value(), 250);
        w.updQVmax->setValue(251); // the arrow sets the field and marks the window changed
        QCOMPARE(w.nmbQVmax->Number(), QStringLiteral("251"));
        QVERIFY(w.AnyPendingUpdate());
    }

    // Built with 2 as its second argument, this window's last cell is row 1, column 2. Area 5 is
    // in range, so Enter is not held back by a failed field check.
    void enterWalksFieldsAndLeavesTheGridAfterItsLastCell()
    {
        shell::frmMain m;
        test::Case(m).Initial.Area = 5; // in range: the field lets the focus go
        TestInputWindow w(m, 2);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.nmbArea->textBox()->setFocus();
        // The key goes to whatever widget has the focus, so the test follows the focus the way a
        // user's keystrokes would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(focusIn(w.nmbQVmax)); // the up-down is passed over on the way on
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(focusIn(w.grid));

        const QModelIndex last = w.model->index(1, 2);
        w.grid->setCurrentIndex(last);
        w.grid->edit(last);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("7"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor's value reaches the model only after the event loop runs, hence the wait.
        QTRY_COMPARE(w.model->cell(1, 2), QStringLiteral("7")); // the edit is taken queued
        // After the last cell, the current cell goes back to row 0, column 1, which is the first
        // editable cell since column 0 holds row numbers. The focus then moves on to the next
        // field, nmbRyutatsu.
        QCOMPARE(w.grid->currentIndex(), w.model->index(0, 1));
        QVERIFY(focusIn(w.nmbRyutatsu));
        QVERIFY(w.AnyPendingUpdate());
    }

    // Esc is handled in two places. Inside the cell editor it only cancels the edit, and the typed
    // 9 never reaches the model. In a field it works as Cancel: with an edit pending, one question
    // is asked, and the scripted IDNO closes the window without storing.
    void escapePressesCancelOutsideTheCellEditor()
    {
        // The script supplies the answers for the message boxes and records each text shown, so no
        // modal box blocks the test.
        test::MessageScript messages;
        shell::frmMain m;
        test::Case(m).Initial.Area = 5;
        auto *w = new TestInputWindow(m);
        QPointer<TestInputWindow> alive(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->grid->setFocus();
        const QModelIndex cell = w->model->index(0, 1);
        w->grid->setCurrentIndex(cell);
        w->grid->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("9"));
        QTest::keyClick(editor, Qt::Key_Escape); // drops the edit only
        QTRY_VERIFY(!w->grid->isEditing());
        QCOMPARE(w->model->cell(0, 1), QString());
        QVERIFY(w->isVisible());
        w->nmbArea->setNumber(QStringLiteral("6"));
        w->nmbArea->textBox()->setFocus();
        messages.answers << kx::IDNO; // "データは変更されています。…": not stored
        QTest::keyClick(w->nmbArea->textBox(), Qt::Key_Escape);
        QCOMPARE(messages.texts.size(), 1);
        // The window closes itself after the answer, so the test waits until the QPointer has
        // cleared.
        QTRY_VERIFY(!alive); // closed (and deleted) without storing
        QCOMPARE(m.caseData().Initial.Area, 5.0);
        QVERIFY(!m.state().ShokiChanged);
    }

    // The cell holds "abc", which fails the cell check. A mouse-reason focus change to another
    // field is undone, and the focus is put back into the editor. The edit stays open, and the
    // model keeps its old empty value.
    void aFailingCellKeepsTheFocusWhenClickedAway()
    {
        shell::frmMain m;
        test::Case(m).Initial.Area = 5;
        TestInputWindow w(m);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.grid->setFocus();
        const QModelIndex cell = w.model->index(0, 1);
        w.grid->setCurrentIndex(cell);
        w.grid->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("abc"));
        w.nmbArea->textBox()->setFocus(Qt::MouseFocusReason); // a click on another field
        // The focus is restored after the click's own focus change, so the test waits for it.
        QTRY_COMPARE(QApplication::focusWidget(), editor);
        QVERIFY(w.grid->isEditing());
        QCOMPARE(w.model->cell(0, 1), QString());
    }

    // NzValue returns the default for an invalid QVariant and for a null one of a known type. A
    // real value comes back unchanged. An empty QString counts as a value here, so the default "x"
    // is not used.
    void nullValuesTakeTheDefault()
    {
        QCOMPARE(shell::NzValue(QVariant(), 5).toInt(), 5);
        QCOMPARE(shell::NzValue(QVariant(QMetaType(QMetaType::Double)), 5).toInt(), 5);
        QCOMPARE(shell::NzValue(2.5, 5).toDouble(), 2.5);
        QCOMPARE(shell::NzValue(QString(), QStringLiteral("x")).toString(), QString());
    }

    // Disabling also recolours. A field's text turns grey (128, 128, 128). The grid's base takes
    // the Midlight colour, and its header text takes the Button colour, so the header text blends
    // into its background. Enabling puts the application palette's colours back.
    void enableControlsGreysOut()
    {
        shell::frmMain m;
        TestInputWindow w(m);
        shell::EnableControls(false, {w.nmbArea, w.grid});
        QVERIFY(!w.nmbArea->isEnabled());
        QVERIFY(!w.grid->isEnabled());
        QCOMPARE(w.nmbArea->palette().color(QPalette::Text), QColor(128, 128, 128));
        const QPalette app = QApplication::palette();
        QCOMPARE(w.grid->palette().color(QPalette::Base), app.color(QPalette::Midlight));
        QCOMPARE(w.grid->horizontalHeader()->palette().color(QPalette::ButtonText),
                 app.color(QPalette::Button));
        shell::EnableControls(true, {w.nmbArea, w.grid});
        QVERIFY(w.grid->isEnabled());
        QCOMPARE(w.grid->palette().color(QPalette::Base), app.color(QPalette::Base));
        QCOMPARE(w.grid->horizontalHeader()->palette().color(QPalette::ButtonText),
                 app.color(QPalette::ButtonText));
        QCOMPARE(w.nmbArea->palette().color(QPalette::Text),
                 QApplication::palette().color(QPalette::Text));
    }

    // On an empty grid, Select All still covers row 0, over columns 1 to 3 and never the
    // row-number column 0. Once row 1 holds a value, the selection reaches down to row 1.
    void selectAllOnAnEmptyGrid()
    {
        shell::frmMain m;
        TestInputWindow w(m);
        w.grid->selectAll();
        const shell::CellRange s = w.grid->selectionRange();
        QCOMPARE(s.r1, 0);
        QCOMPARE(s.r2, 0);
        QCOMPARE(s.c1, 1);
        QCOMPARE(s.c2, 3);
        w.model->setCell(1, 2, QStringLiteral("4"));
        w.grid->selectAll();
        QCOMPARE(w.grid->selectionRange().r2, 1);
    }

    void rightClickSelectsAndShowsTheEditMenu()
    {
        shell::frmMain m;
        TestInputWindow w(m);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The context menu opens as a popup, so it is closed before the next click; otherwise the
        // popup would take that click.
        auto rightClick = [&w](int row, int col) {
            const QPoint at = w.grid->visualRect(w.model->index(row, col)).center();
            QTest::mouseClick(w.grid->viewport(), Qt::RightButton, {}, at);
            QTRY_VERIFY(QApplication::activePopupWidget());
            QApplication::activePopupWidget()->close();
        };
        // The clicks show three cases. A click on column 0 selects that row's data columns 1 to 3.
        // A click inside the current selection leaves it as it is. A click outside selects just
        // that cell and makes it current.
        rightClick(1, 0); // the row number: the whole row
        shell::CellRange s = w.grid->selectionRange();
        QCOMPARE(s.r1, 1);
        QCOMPARE(s.r2, 1);
        QCOMPARE(s.c1, 1);
        QCOMPARE(s.c2, 3);
        rightClick(1, 2); // inside the selection: it stays
        QCOMPARE(w.grid->selectionRange().c2, 3);
        rightClick(2, 2); // outside: that cell becomes current
        s = w.grid->selectionRange();
        QCOMPARE(s.r1, 2);
        QCOMPARE(s.c1, 2);
        QCOMPARE(s.c2, 2);
        QVERIFY(w.grid->hasFocus());
    }

    // The clipboard holds one row of two cells, "2" and "5000". It is pasted into a selection of
    // two rows, so row 1 gets "2" as well. Column 3 is derived from columns 1 and 2, so row 1
    // shows 2 + 5000 = 5002. Row 0, column 2 fails the 999 limit and is marked red. The failing
    // cell becomes current, and the grid owns the error tip.
    void pasteRechecksAndRecomputes()
    {
        shell::frmMain m;
        TestInputWindow w(m);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QApplication::clipboard()->setText(QStringLiteral("2\t5000\r"));
        w.grid->setSelectionRange(0, 1, 1, 2);
        w.grid->paste();
        QCOMPARE(w.model->cell(1, 1), QStringLiteral("2"));
        QCOMPARE(w.model->cell(1, 3), QStringLiteral("5002")); // derived column recomputed
        QVERIFY(w.model->isBad(0, 2));                         // 5000 > 999
        QVERIFY(!w.model->isBad(0, 1));
        // The display role shows the column's number pattern, with two decimals. The edit role
        // keeps the text as typed.
        QCOMPARE(w.model->index(0, 2).data().toString(), QStringLiteral("5000.00")); // its pattern
        QCOMPARE(w.model->index(0, 2).data(Qt::EditRole).toString(), QStringLiteral("5000"));
        QCOMPARE(w.grid->currentIndex(), w.model->index(0, 2));
        QCOMPARE(w.errorTip()->ErrorTipBoxOwner(), w.grid->objectName());
        QVERIFY(w.AnyPendingUpdate());
        if (qEnvironmentVariableIsSet("RUZIV_GRAB")) // a picture of the red cell and its balloon
            w.grab().save(qEnvironmentVariable("RUZIV_GRAB"));

        // CellCheck returns the message for a rejected entry and an empty string when the entry
        // passes. "|" in a message marks a line break, as PrgMsgBox turns "||" into "\n\n". The
        // computed column 3 accepts any text, and a blank entry also passes.
        QCOMPARE(w.grid->CellCheck(0, 1, QStringLiteral("abc")),
                 QStringLiteral("数値が入力されていません。"));
        QCOMPARE(w.grid->CellCheck(0, 1, QStringLiteral("0")),
                 QStringLiteral("数値の許容範囲を外れています。| I ≧ 0.001"));
        QCOMPARE(w.grid->CellCheck(0, 3, QStringLiteral("abc")), QString()); // computed: passes
        QCOMPARE(w.grid->CellCheck(0, 1, QStringLiteral("  ")), QString());

        // Copy gives the selection as tab / CR text; cut empties it.
        w.grid->setSelectionRange(0, 1, 1, 1);
        // Rows are joined by CR with no trailing CR, which gives "2\r2". Cut then empties row 0,
        // column 1, and the derived column 3 drops to 0 + 5000 = 5000.
        w.grid->cut();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("2\r2"));
        QCOMPARE(w.model->cell(0, 1), QString());
        QCOMPARE(w.model->cell(0, 3), QStringLiteral("5000"));
    }

    // The main window's edit menu follows the focused control. Grid-only items are visible only
    // while the grid has the focus. Paste is enabled because the clipboard holds "1". Copy-down
    // and Insert need a row below the selection, so both turn off on the last row, row 2.
    void editMenuFollowsGridAndTextField()
    {
        shell::frmMain m;
        test::Case(m).Initial.Area = 5;
        TestInputWindow w(m);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto item = [&m](const char *name) { return m.menuItem(QLatin1String(name)); };
        QApplication::clipboard()->setText(QStringLiteral("1"));
        w.grid->setFocus();
        QTRY_VERIFY(item("mnuEditInsert")->isVisible());
        QCOMPARE(item("mnuEditClear")->text(), QStringLiteral("消去"));
        QVERIFY(item("mnuEditCopy")->isEnabled());
        QVERIFY(item("mnuEditPaste")->isEnabled());
        QVERIFY(!item("mnuEditUndo")->isEnabled());
        QVERIFY(item("mnuEditUnderCopy")->isEnabled());
        w.grid->setSelectionRange(2, 1, 2, 1); // the last row: no copy down, no insert
        QVERIFY(!item("mnuEditUnderCopy")->isEnabled());
        QVERIFY(!item("mnuEditInsert")->isEnabled());
        QVERIFY(item("mnuEditDelete")->isEnabled());

        // Delete from the menu acts on the focused grid.
        w.model->setCell(0, 1, QStringLiteral("1"));
        w.model->setCell(1, 1, QStringLiteral("2"));
        w.grid->setSelectionRange(0, 1, 0, 1);
        // Deleting row 0 moves row 1 up, so cell (0, 1) now holds "2" and the derived column shows
        // 2.
        item("mnuEditDelete")->trigger();
        QCOMPARE(w.model->cell(0, 1), QStringLiteral("2"));
        QCOMPARE(w.model->cell(0, 3), QStringLiteral("2")); // the derived column follows

        // A text field: grid-only items hidden, Copy by the selection.
        QCOMPARE(m.statusText(), QStringLiteral("Aを入力します。")); // the current column's prompt
        w.nmbArea->textBox()->setFocus();
        QTRY_VERIFY(!item("mnuEditInsert")->isVisible());
        QCOMPARE(m.statusText(), QStringLiteral("流域面積を入力します。"));
        QCOMPARE(item("mnuEditClear")->text(), QStringLiteral("削除"));
        w.nmbArea->textBox()->selectAll();
        // Called directly, so the Copy state follows the new selection without waiting for the
        // main window's timer.
        shell::UpdateTextEditStates(m, w.nmbArea->textBox());
        QVERIFY(item("mnuEditCopy")->isEnabled());
        w.nmbArea->textBox()->deselect();
        shell::UpdateTextEditStates(m, w.nmbArea->textBox());
        QVERIFY(!item("mnuEditCopy")->isEnabled());
        QVERIFY(item("mnuEditSelectAll")->isEnabled());
    }

    // Registering a factory for "Shoki" makes DataFormOpen build this test window inside the main
    // window's MDI area. The main window's pending-update state and apply call reach into the open
    // input windows. The closing line registers a placeholder window under the same tag.
    void inTheMainWindow()
    {
        shell::RegisterInputWindow(QStringLiteral("Shoki"),
                                   [](shell::frmMain &main) { return new TestInputWindow(main); });
        shell::frmMain m;
        test::Case(m).Initial.Area = 5;
        m.show();
        QVERIFY(QTest::qWaitForWindowActive(&m));
        m.DataFormOpen(QStringLiteral("Shoki"));
        auto *w = static_cast<TestInputWindow *>(m.openInputWindow(QStringLiteral("Shoki")));
        QVERIFY(w);
        QVERIFY(m.IsInputWindowOpen(QStringLiteral("Shoki")) &&
                !m.IsInputWindowOpen(QStringLiteral("Kouu")));
        w->nmbArea->setNumber(QStringLiteral("8"));
        QVERIFY(m.AnyPendingUpdate());
        QVERIFY(m.ApplyAllInputWindows());
        QCOMPARE(m.caseData().Initial.Area, 8.0);
        QVERIFY(!m.AnyPendingUpdate());

        // The 200 ms timer follows the selection of the focused field.
        w->nmbArea->textBox()->setFocus();
        w->nmbArea->textBox()->selectAll();
        // The main window polls the focused field's selection on a timer, so the menu item and the
        // Copy button change only after a wait.
        QTRY_VERIFY(m.menuItem(QStringLiteral("mnuEditCopy"))->isEnabled());
        QVERIFY(m.mainButton(QStringLiteral("Copy"))->isEnabled());
        if (qEnvironmentVariableIsSet("RUZIV_GRAB_MAIN"))
            m.grab().save(qEnvironmentVariable("RUZIV_GRAB_MAIN"));
        m.menuItem(QStringLiteral("mnuEditClear"))->trigger(); // "削除" in a text field
        QCOMPARE(w->nmbArea->Number(), QString());
        w->nmbArea->setNumber(QStringLiteral("8"));
        w->nmbArea->textBox()->deselect();
        QTRY_VERIFY(!m.menuItem(QStringLiteral("mnuEditCopy"))->isEnabled());

        // Closed with its close box after an edit: the change flag stays for the case.
        w->nmbArea->setNumber(QStringLiteral("9"));
        // Closing the frame drops the unstored 9, and the area keeps the stored 8. ShokiChanged
        // stays set because ApplyAllInputWindows had already stored a change.
        m.mdiArea()->activeSubWindow()->close();
        QTRY_COMPARE(m.openInputWindowCount(), 0);
        QVERIFY(!m.IsInputWindowOpen(QStringLiteral("Shoki")));
        QVERIFY(m.state().ShokiChanged);
        QCOMPARE(m.caseData().Initial.Area, 8.0);
        test::RegisterPlaceholderWindow(QStringLiteral("Shoki"));
    }

    // A failure of the checks before calculation: the base window's Update shows it at the field;
    // when the window's own check finds nothing, the main window shows the message once.
    void checkFailureBeforeCalculationIsShownByTheWindow()
    {
        // The factory captures passes by reference, so each window it builds takes the value
        // passes has at that moment. With a failing check, showFailure opens the window, which
        // shows the tip at its field without storing or showing a message box. With a passing
        // check, the main window shows the message once, with itself as the owner.
        test::MessageScript messages;
        bool passes = false;
        shell::RegisterInputWindow(QStringLiteral("Shoki"), [&passes](shell::frmMain &main) {
            auto *w = new TestInputWindow(main);
            w->checkPasses = passes;
            return w;
        });
        shell::frmMain m;
        CheckResult failure;
        failure.field = 8;
        failure.message = QStringLiteral("降雨継続時間が流達時間の整数倍|になるようにして下さい。");
        // Field 8 in the InitialData group names a field of the initial-data window, and reporting
        // it opens that window.
        m.showFailure(CheckGroup::InitialData, failure);
        auto *w = static_cast<TestInputWindow *>(m.openInputWindow(QStringLiteral("Shoki")));
        QVERIFY(w && w->stored == 0 && m.state().ErrorTipShown);
        QCOMPARE(w->errorTip()->ErrorTipBoxOwner(), QStringLiteral("nmbArea"));
        QVERIFY(messages.texts.isEmpty());
        // Passing false closes the windows without storing. The test waits until the count reaches
        // 0 before reporting the failure again.
        m.CloseAllInputWindows(false);
        QTRY_COMPARE(m.openInputWindowCount(), 0);
        passes = true;
        m.showFailure(CheckGroup::InitialData, failure);
        QCOMPARE(messages.texts, QStringList{failure.message});
        QCOMPARE(messages.owners.value(0), &m);
        m.CloseAllInputWindows(false);
        test::RegisterPlaceholderWindow(QStringLiteral("Shoki"));
        test::State(m).ClearChangeFlags();
    }

    // PrgMsgBox runs a modal box, so the call blocks. A 20 ms timer, started before the call,
    // finds the box as the active modal widget, records its text and line count, and clicks its
    // default button. "||" becomes "\n\n", which gives three lines: the top line, an empty line
    // and the bottom line. After the box closes, the focus returns to the field that had it.
    void messageBoxBreaksLinesAndGivesTheFocusBack()
    {
        shell::frmMain m;
        TestInputWindow w(m);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.nmbArea->textBox()->setFocus();
        QString shown;
        int lines = 0;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            if (auto *box = qobject_cast<kx::KxMsgBoxForm *>(QApplication::activeModalWidget())) {
                shown = box->label()->text();
                lines = box->lineCount();
                box->defaultButton()->click();
            }
        });
        poll.start(20);
        QCOMPARE(shell::PrgMsgBox(QStringLiteral("上の行||下の行"), kx::MB_OK,
                                  QStringLiteral("ruziv"), &w),
                 kx::IDOK);
        QCOMPARE(shown, QStringLiteral("上の行\n\n下の行"));
        QCOMPARE(lines, 3);
        QTRY_VERIFY(focusIn(w.nmbArea));
    }
};

// QTEST_MAIN provides main(), which creates the application and runs the private slots in order.
// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(InputWindowTest)
#include "inputwindow_test.moc"
