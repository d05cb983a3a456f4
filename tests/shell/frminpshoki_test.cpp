// The initial-data window: loading and storing a case, the facility type greying the allowable
// discharge and closing the pond-shape window, the failure shown at its field or table cell, the
// long-storm question asked once, tables of an open rainfall window rebuilt when T changes, and
// digits typed full-width.
#include "app/shell/frminpkouu.h"
#include "app/shell/frminpshogen.h"
#include "app/shell/frminpshoki.h"
#include "app/shell/frmmain.h"
#include "app/shell/gridmodel.h"
#include "app/shell/inputgrid.h"
#include "app/shell/inputwindows.h"
#include "controls/errortipbox.h"
#include "controls/numberbox.h"
#include "general/message.h"
#include "shellfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

using namespace ruziv;
using namespace ruziv::shell;

// Drives the initial-data window through a real main window: each test opens the shared pond case,
// opens the window by its registered name "Shoki", types into its fields or its areas table, then
// stores with RunUpdate or OK and reads the result back from the main window's case data.
// MessageScript records message boxes and feeds scripted answers, so a test can assert that no
// message appeared or that a question came up a set number of times. The error balloon is read
// through its owner's object name and caption. Each test ends by closing input windows and
// clearing the main window's change flags before its frmMain goes out of scope.
class FrmInpShokiTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Path of the case file built once in initTestCase; every test opens it again with its own
    // frmMain, so one test's edits are not seen by the next.
    QString pond;

    // The main window opens the window registered as "Shoki"; the cast gives null if that fails,
    // which most tests check with QVERIFY before using it.
    frmInpShoki *open(frmMain &m)
    {
        return qobject_cast<frmInpShoki *>(test::OpenInputWindow(m, QStringLiteral("Shoki")));
    }
    // Object name of the control the balloon points at; an empty result means no balloon is shown,
    // which the long-storm test relies on.
    static QString balloonOwner(frmInpShoki *w) { return w->errorTip()->ErrorTipBoxOwner(); }

private slots:
    void initTestCase()
    {
        test::IsolateEnvironment(dir);
        RegisterInputWindows();
        pond = dir.filePath(QStringLiteral("pond.skd"));
        // Every test in this class starts from this one example case, so the expected values below
        // (24 h, tc 10, four areas) come from it.
        QVERIFY(test::MakeCaseFile(QStringLiteral("pond_two_orifices"), pond));
    }

    // A 件名 pasted longer than its 50 characters is cut, and the balloon says by how much.
    void pastedLongTitleIsCutAndSaidSo()
    {
        test::MessageScript messages;
        frmMain m;
        QVERIFY(test::ShowWithCase(m, pond));
        frmInpShoki *w = open(m);
        QVERIFY(w);
        // Sixty characters against a limit of fifty, so the caption checked below must report the
        // 10 that were cut.
        const QString sixty = QString(60, QChar(u'調'));
        QApplication::clipboard()->setText(sixty);
        w->txtTitle->setFocus();
        // Ctrl+A before Ctrl+V makes the paste replace the current title rather than append to it.
        QTest::keyClick(w->txtTitle, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w->txtTitle, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->txtTitle->text(), QString(50, QChar(u'調')));
        QCOMPARE(balloonOwner(w), QStringLiteral("txtTitle"));
        QCOMPARE(w->errorTip()->Caption(),
                 QStringLiteral("50文字までです。\n超えた10文字は入力されませんでした。"));
        w->okButton()->click();
        QCOMPARE(m.caseData().Initial.Titl, QString(50, QChar(u'調')));
        test::State(m).ClearChangeFlags();
    }

    // Numbers as typed: a comma is never a thousands separator (the balloon asks for the point,
    // in the field and in the table), and a format pads but never cuts a typed digit.
    void commasAreRefusedAndTypedDigitsKept()
    {
        test::MessageScript messages;
        frmMain m;
        QVERIFY(test::ShowWithCase(m, pond));
        frmInpShoki *w = open(m);
        QVERIFY(w);
        qint64 now = 0; // the balloon's clock, stepped past its dead time after each showing
        w->errorTip()->setClock([&now] { return now; });
        // Qc "0,010": refused at the field, not taken as 10
        test::TypeInto(w->nmbHouryu, QStringLiteral("0,010"));
        // Return makes the field check its text; the refused text stays in the box and keeps
        // focus, so the user can correct it in place.
        QTest::keyClick(w->nmbHouryu->textBox(), Qt::Key_Return);
        QCOMPARE(balloonOwner(w), QStringLiteral("nmbHouryu"));
        QCOMPARE(w->errorTip()->Caption(), QStringLiteral("小数点は「.」で入力して下さい。"));
        QVERIFY(w->nmbHouryu->textBox()->hasFocus());
        QCOMPARE(w->nmbHouryu->Number(), QStringLiteral("0,010"));
        // Moving the clock on lets the next balloon show; without it a second failure could fall
        // inside the dead time of the first.
        now += kx::ErrorTipBox::ClearDeadTime;
        test::TypeInto(w->nmbHouryu, QStringLiteral("0.012345"));
        QTest::keyClick(w->nmbHouryu->textBox(), Qt::Key_Return);
        QCOMPARE(w->nmbHouryu->Number(), QStringLiteral("0.012345")); // format "0.0000" pads only
        // an area "0,125" in the table: refused, the editor keeps it
        w->vfaAreas->setFocus();
        QTRY_VERIFY(w->vfaAreas->hasFocus());
        // Row 0, column 1 is the first area cell; column 0 holds the row number and takes no
        // input.
        w->vfaAreas->setSelectionRange(0, 1, 0, 1);
        // A key typed on a selected cell opens its editor with that key, so the rest of the text
        // goes to the editor that now has focus.
        QTest::keyClicks(w->vfaAreas, QStringLiteral("0"));
        QTRY_VERIFY(w->vfaAreas->isEditing());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(",125"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Return with a comma does not commit: the editor stays open with its text, and the
        // balloon gives the reason.
        QVERIFY(w->vfaAreas->isEditing());
        QCOMPARE(w->errorTip()->Caption(), QStringLiteral("小数点は「.」で入力して下さい。"));
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);
        now += kx::ErrorTipBox::ClearDeadTime;
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("3.2456"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!w->vfaAreas->isEditing());
        QCOMPARE(w->areasModel->data(w->areasModel->index(0, 1), Qt::DisplayRole).toString(),
                 QStringLiteral("3.2456"));
        w->okButton()->click();
        // If the window stays open, the failure message shows the balloon caption, which tells why
        // the store was refused.
        QVERIFY2(!m.IsInputWindowOpen(QStringLiteral("Shoki")),
                 qPrintable(w->errorTip()->Caption()));
        QCOMPARE(m.caseData().Initial.QHry, 0.012345);
        QCOMPARE(m.caseData().Initial.Areas[0].value(), 3.2456);
        test::State(m).ClearChangeFlags();
    }

    // Tab walks the input cells of the areas table (never the № column) and leaves it after the
    // last one for the allowable discharge, as Enter does; Shift+Tab goes back.
    void tabWalksTheAreasAndLeavesAfterTheLast()
    {
        test::MessageScript messages;
        frmMain m;
        QVERIFY(test::ShowWithCase(m, pond));
        frmInpShoki *w = open(m);
        QVERIFY(w);
        w->vfaAreas->setFocus();
        w->vfaAreas->setSelectionRange(0, 1, 0, 1);
        QList<QPair<int, int>> walked;
        // Seven Tabs from (0,1) should visit the seven remaining input cells of four rows; the
        // loop stops early if focus leaves, so a short walk fails the comparison instead of
        // recording cells outside the grid.
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(w->vfaAreas, Qt::Key_Tab);
            if (!w->vfaAreas->hasFocus())
                break;
            walked << qMakePair(w->vfaAreas->currentIndex().row(),
                                w->vfaAreas->currentIndex().column());
        }
        const QList<QPair<int, int>> cells{{0, 2}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}};
        QCOMPARE(walked, cells);
        // The eighth Tab leaves the last cell (3,2) and moves on to the allowable-discharge field.
        QTest::keyClick(w->vfaAreas, Qt::Key_Tab); // past the last cell
        QTRY_VERIFY(w->nmbHouryu->textBox()->hasFocus());
        // Tab out of an open cell editor in the last cell too
        w->vfaAreas->setFocus();
        w->vfaAreas->setSelectionRange(3, 2, 3, 2);
        QTest::keyClicks(w->vfaAreas, QStringLiteral("0"));
        QTRY_VERIFY(w->vfaAreas->isEditing());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(".7"));
        // Tab from an open editor first commits ".7" after the typed "0", giving "0.7" in the
        // model, then leaves the grid just like Tab from the cell.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(w->nmbHouryu->textBox()->hasFocus());
        QCOMPARE(w->areasModel->cell(3, 2), QStringLiteral("0.7"));
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    void showsTheCaseAndStoresWhatIsTyped()
    {
        test::MessageScript messages;
        frmMain m;
        // The main window is not shown here, unlike ShowWithCase, because only the stored data is
        // checked.
        QVERIFY(m.AfterFileOpen(pond, false));
        frmInpShoki *w = open(m);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("初期データの入力"));
        QCOMPARE(w->txtTitle->text(), QStringLiteral("緑ヶ丘団地 1号調整池"));
        QCOMPARE(w->nmbKouuTime->Number(), QStringLiteral("24"));
        QCOMPARE(w->nmbRyutatsu->Number(), QStringLiteral("10"));
        QVERIFY(w->optFcType[0]->isChecked());
        QVERIFY(w->vfaAreas->isVisibleTo(w) && !w->nmbArea->isVisibleTo(w)); // four areas
        QCOMPARE(w->areasModel->rowCount(), 4);
        QVERIFY(!w->nmbKakuritsuNen->isVisibleTo(w) && !w->cmdCalcTc->isVisibleTo(w));

        w->txtTitle->clear();
        test::TypeText(w->txtTitle, QStringLiteral("北町調整池"));
        w->nmbBreakTime->textBox()->clear();
        QTest::keyClicks(w->nmbBreakTime->textBox(), QStringLiteral("30"));
        w->areasModel->setCell(1, 1, QStringLiteral("2.5"));
        w->areasModel->setCell(1, 2, QStringLiteral("0.8"));
        // An edit marks both the window as pending and the main window's state as changed before
        // anything is stored.
        QVERIFY(w->AnyPendingUpdate() && m.state().ShokiChanged);
        w->RunUpdate();
        QVERIFY(!w->AnyPendingUpdate());
        const InitialData &d = m.caseData().Initial;
        QCOMPARE(d.Titl, QStringLiteral("北町調整池"));
        QCOMPARE(d.Etim, 30);
        QCOMPARE(d.AreaCount, 2);
        QCOMPARE(d.Areas[1].value(), 2.5);
        QCOMPARE(d.FOuts[1].value(), 0.8);
        QVERIFY(!m.caseData().Blank[10]);
        // the cut-off time left empty is a blank, not a zero
        w->nmbBreakTime->setNumber(QString());
        w->RunUpdate();
        QCOMPARE(m.caseData().Initial.Etim, 0);
        QVERIFY(m.caseData().Blank[10]);
        QVERIFY(messages.texts.isEmpty());
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    // Each failure of the core's check lands at its own control, with the entry box's message
    // for a value out of range.
    void failureAtItsFieldOrCell_data()
    {
        // The field column names a NumberBox by object name, or "coef2" for the table cell at row
        // 1, column 2; in message, '|' stands for a line break and is turned into '\n' when
        // compared.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("message");
        QTest::newRow("T above 72") << "nmbKouuTime"
                                    << "80"
                                    << "nmbKouuTime"
                                    << "データが許容値を超えています。|v ≦ 72";
        QTest::newRow("tc empty") << "nmbRyutatsu"
                                  << ""
                                  << "nmbRyutatsu"
                                  << "数値を入力して下さい。";
        // The case has T = 24 h, and 24 is not a whole multiple of 7, so storing tc 7 fails at the
        // tc field.
        QTest::newRow("T no multiple of tc")
            << "nmbRyutatsu"
            << "7"
            << "nmbRyutatsu"
            << "降雨継続時間が流達時間の整数倍|になるようにして下さい。";
        QTest::newRow("coefficient missing in row 2") << "coef2"
                                                      << ""
                                                      << "vfaAreas"
                                                      << "数値が入力されていません。";
    }
    void failureAtItsFieldOrCell()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, owner);
        QFETCH(QString, message);
        test::MessageScript messages;
        frmMain m;
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        QVERIFY(m.AfterFileOpen(pond, false));
        frmInpShoki *w = open(m);
        // The table cell is emptied through the model rather than by typing, then GridAfterAction
        // is called on the grid.
        if (field == QLatin1String("coef2")) {
            w->areasModel->setCell(1, 2, text);
            w->vfaAreas->GridAfterAction();
        } else
            w->findChild<kx::NumberBox *>(field)->setNumber(text);
        // The snapshot is taken before the store so the QTim comparison shows that nothing was
        // written.
        const InitialData before = m.caseData().Initial;
        w->RunUpdate();
        QVERIFY(w->AnyPendingUpdate()); // nothing stored
        QCOMPARE(m.caseData().Initial.QTim, before.QTim);
        QCOMPARE(balloonOwner(w), owner);
        QCOMPARE(w->errorTip()->Caption(), QString(message).replace('|', '\n'));
        if (owner == QLatin1String("vfaAreas")) {
            // A failing cell also becomes the grid's current cell and is marked bad in the model.
            QCOMPARE(w->vfaAreas->currentIndex(), w->areasModel->index(1, 2));
            QVERIFY(w->areasModel->isBad(1, 2));
        }
        QVERIFY(messages.texts.isEmpty());
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    void storagePipeGreysTheDischargeAndClosesTheShapeWindow()
    {
        test::MessageScript messages;
        frmMain m;
        QVERIFY(m.AfterFileOpen(pond, false));
        // The pond-shape window is opened first so the test can see that storing a storage pipe
        // closes it.
        m.DataFormOpen(QStringLiteral("Keijo"));
        auto *spec =
            qobject_cast<frmInpShogen *>(test::OpenInputWindow(m, QStringLiteral("Shogen")));
        QVERIFY(spec && spec->fraGeneral->isVisibleTo(spec));
        frmInpShoki *w = open(m);
        QVERIFY(w->nmbHouryu->isEnabled());
        w->optFcType[1]->click();
        QVERIFY(!w->nmbHouryu->isEnabled());
        QVERIFY(w->AnyPendingUpdate());
        QVERIFY(m.IsInputWindowOpen(QStringLiteral("Keijo"))); // not before it is stored
        w->RunUpdate();
        QCOMPARE(m.caseData().Initial.FcType, FacilityType::StoragePipe);
        // QTRY polls the event loop, so the close may happen after RunUpdate returns.
        QTRY_VERIFY(!m.IsInputWindowOpen(QStringLiteral("Keijo")));
        // With a storage pipe stored, the pond-shape menu entry stays disabled.
        QVERIFY(!m.menuItem(QStringLiteral("mnuDataKeijo"))->isEnabled());
        // the open pond-specification window heard it: the storage pipe's panel
        QVERIFY(spec->fraPipe->isVisibleTo(spec) && !spec->fraGeneral->isVisibleTo(spec));
        // Clicking back to a pond enables the discharge at once, before anything is stored.
        w->optFcType[0]->click();
        QVERIFY(w->nmbHouryu->isEnabled());
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    void longStormQuestionIsAskedOnceUntilTOrTcChange()
    {
        test::MessageScript messages;
        frmMain m;
        QVERIFY(m.AfterFileOpen(pond, false));
        frmInpShoki *w = open(m);
        w->nmbBreakTime->setNumber(QString());
        // T 24 h is 1440 minutes, so tc 1 min gives 1440 steps, above the 750 the question names.
        w->nmbRyutatsu->setNumber(QStringLiteral("1")); // 1440 steps, no cut-off time
        // The first answer is No, which leaves the data unstored.
        messages.answers = {kx::IDNO};
        w->RunUpdate();
        QCOMPARE(messages.texts,
                 QStringList{QStringLiteral("降雨計算数が 750を越えて|全量排出まで計算できない"
                                            "可能性があります。|よろしいですか。")});
        QVERIFY(w->AnyPendingUpdate()); // refused, without a balloon
        QVERIFY(balloonOwner(w).isEmpty());
        // tc keeps the file's 10 because the refused store wrote nothing.
        QCOMPARE(m.caseData().Initial.Qpch, 10.0);
        messages.answers = {kx::IDYES};
        w->RunUpdate();
        // Asked a second time because the first answer refused; Yes stores tc 1 and sets EtmChk.
        QCOMPARE(messages.texts.size(), 2);
        QCOMPARE(m.caseData().Initial.Qpch, 1.0);
        QVERIFY(m.caseData().Initial.EtmChk);
        w->txtRiver->setText(QStringLiteral("東川"));
        // MarkChanged makes the window pending again without touching T or tc, so RunUpdate stores
        // without asking.
        w->MarkChanged();
        w->RunUpdate(); // accepted: not asked again
        QCOMPARE(messages.texts.size(), 2);
        // 13 h is 780 minutes, still above 750 at tc 1.
        w->nmbKouuTime->setNumber(QStringLiteral("13")); // T changes: 780 steps, asked again
        w->RunUpdate();
        QCOMPARE(messages.texts.size(), 3);
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    void storingTRebuildsTheOpenRainfallTables()
    {
        test::MessageScript messages;
        frmMain m;
        QVERIFY(m.AfterFileOpen(pond, false));
        auto *rain = qobject_cast<frmInpKouu *>(test::OpenInputWindow(m, QStringLiteral("Kouu")));
        QVERIFY(rain);
        // 24 h at 10-minute steps is 144 rainfall rows; the inflow table has twice as many.
        QCOMPARE(rain->ameModel->rowCount(), 144); // 24 h at 10 min
        QCOMPARE(rain->ryunyuModel->rowCount(), 288);
        frmInpShoki *w = open(m);
        w->nmbKouuTime->setNumber(QStringLiteral("12"));
        w->RunUpdate();
        // 12 h gives 72 and 144 rows; the last rainfall row reads 720, that is 72 × 10 minutes.
        QCOMPARE(rain->ameModel->rowCount(), 72);
        QCOMPARE(rain->ryunyuModel->rowCount(), 144);
        QCOMPARE(rain->ameModel->cell(71, 1), QStringLiteral("720"));
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    void fullWidthDigitsReadAsDigitsAndTheGridClosesTheInputMethod()
    {
        test::MessageScript messages;
        frmMain m;
        m.show();
        QVERIFY(QTest::qWaitForWindowActive(&m));
        QVERIFY(m.AfterFileOpen(pond, false));
        frmInpShoki *w = open(m);
        w->nmbKouuTime->textBox()->setFocus();
        w->nmbKouuTime->textBox()->selectAll();
        test::TypeText(w->nmbKouuTime->textBox(), QStringLiteral("１２"));
        w->txtTitle->setFocus(); // leaving formats the field
        QCOMPARE(w->nmbKouuTime->Number(), QStringLiteral("12"));
        // the grid takes the focus with the input method closed, and so does its cell editor
        w->vfaAreas->setFocus();
        QTRY_VERIFY(w->vfaAreas->hasFocus());
        QVERIFY(!w->vfaAreas->testAttribute(Qt::WA_InputMethodEnabled));
        w->vfaAreas->setSelectionRange(1, 1, 1, 1);
        // A key on the selected cell opens the cell editor, which is then checked for a closed
        // input method.
        QTest::keyClick(w->vfaAreas, '3');
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor && !editor->testAttribute(Qt::WA_InputMethodEnabled));
        // setText bypasses the input method, so full-width text can still reach the cell and must
        // be read as digits when stored.
        editor->setText(QStringLiteral("３．２５")); // arrived full-width all the same
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(w->areasModel->cell(1, 1), QStringLiteral("３．２５")); // taken queued
        w->areasModel->setCell(1, 2, QStringLiteral("０．５"));
        w->nmbKouuTime->setNumber(QStringLiteral("24"));
        // Both full-width cells are stored as the numbers 3.25 and 0.5.
        w->RunUpdate();
        QVERIFY(!w->AnyPendingUpdate());
        QCOMPARE(m.caseData().Initial.Areas[1].value(), 3.25);
        QCOMPARE(m.caseData().Initial.FOuts[1].value(), 0.5);
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    void oneAreaOptionShowsTheSingleFields()
    {
        test::MessageScript messages;
        frmMain m;
        QVERIFY(m.AfterFileOpen(pond, false));
        // Windows are closed before the case is edited through test::Case, so the window opened
        // next reads the edited options and values.
        m.CloseAllInputWindows(false);
        test::Case(m).Options.OneArea = true;
        test::Case(m).Options.TcKeta = 1;
        test::Case(m).Initial.Area = 12.3456;
        test::Case(m).Initial.FOut = 0.75;
        frmInpShoki *w = open(m);
        QVERIFY(w->nmbArea->isVisibleTo(w) && !w->vfaAreas->isVisibleTo(w));
        QCOMPARE(w->nmbArea->Number(), QStringLiteral("12.3456")); // padded, never cut
        // With TcKeta set to 1, tc is shown with one decimal.
        QCOMPARE(w->nmbRyutatsu->Number(), QStringLiteral("10.0"));
        // FOut 0.75 sits at 7 on the arrows; one step up gives 8, shown as 0.80.
        QCOMPARE(w->updDrain->value(), 7); // the arrows step by 0.1
        w->updDrain->stepUp();
        QCOMPARE(w->nmbDrain->Number(), QStringLiteral("0.80"));
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }
};

// QTEST_MAIN creates the application and runs every private slot in order; the .moc include is
// needed because this Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(FrmInpShokiTest)
#include "frminpshoki_test.moc"
