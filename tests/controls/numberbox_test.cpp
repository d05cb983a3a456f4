// The numeric field on a small input window: display format, the check on leaving with its
// exemptions, the balloon, the range messages and the Enter key.
#include "controls/errortipbox.h"
#include "controls/numberbox.h"

#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

using namespace kx;

namespace {

// A window with two fields, OK, a cancel button, an option of an array and the balloon.
struct Form {
    // Declared first so it is built before the children below that take it as parent; the dialog
    // deletes those children when it is destroyed.
    QDialog window;
    NumberBox *nmbA = new NumberBox(&window);
    NumberBox *nmbB = new NumberBox(&window);
    QPushButton *cmdOK = new QPushButton(QStringLiteral("OK"), &window);
    QPushButton *cmdCancel = new QPushButton(QStringLiteral("キャンセル"), &window);
    QRadioButton *opt1 = new QRadioButton(&window);
    QRadioButton *opt2 = new QRadioButton(&window);
    kx::ErrorTipBox *balloon = new kx::ErrorTipBox(&window);

    // Passing false leaves both fields without a balloon name, for the case where focus must still
    // return without any message.
    explicit Form(bool withBalloon = true)
    {
        window.resize(400, 300);
        nmbA->setObjectName(QStringLiteral("nmbA"));
        nmbB->setObjectName(QStringLiteral("nmbB"));
        cmdOK->setObjectName(QStringLiteral("cmdOK"));
        cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
        // A Cancel tag marks this button as one whose focus does not set off the field check.
        cmdCancel->setProperty("tag", QStringLiteral("Cancel"));
        // Both options share one object name and differ by an index property, so a skip list can
        // name them as optOrifice(1) and optOrifice(2).
        for (auto [opt, i] : {std::pair{opt1, 1}, std::pair{opt2, 2}}) {
            opt->setObjectName(QStringLiteral("optOrifice"));
            opt->setProperty("index", i);
        }
        balloon->setObjectName(QStringLiteral("ErrorTipBox"));
        nmbA->setGeometry(20, 20, 120, 24);
        nmbB->setGeometry(20, 60, 120, 24);
        cmdOK->setGeometry(20, 100, 80, 24);
        cmdCancel->setGeometry(120, 100, 80, 24);
        opt1->setGeometry(20, 140, 80, 24);
        opt2->setGeometry(120, 140, 80, 24);
        // The default button lets the Enter test show that Enter in a field does not press it.
        cmdOK->setDefault(true);
        // The balloon reads its time from the form's now field, so tests move past the clear dead
        // time without waiting; the lambda holds this, so a Form must stay where it was built.
        balloon->setClock([this] { return now; });
        if (withBalloon) {
            nmbA->setErrorTipBox(QStringLiteral("ErrorTipBox"));
            nmbB->setErrorTipBox(QStringLiteral("ErrorTipBox"));
        }
        // The checks run on focus changes, which need an active window; a failed QVERIFY here only
        // returns from the constructor.
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    // Types text into a field that has just got the focus.
    void type(NumberBox *field, const QString &text)
    {
        field->setFocus(Qt::TabFocusReason);
        // Ctrl+A then Delete empties the text box, so the text replaces what was there; an empty
        // text leaves the field blank.
        QTest::keyClick(field->textBox(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field->textBox(), Qt::Key_Delete);
        QTest::keyClicks(field->textBox(), text);
    }
    // The balloon's clock (ms), stepped by the test: clear requests right after a display are
    // ignored, so tests that correct a field step past that time.
    qint64 now = 1000;
    // Stepping by exactly ClearDeadTime reaches the point from which a clear request is honoured.
    void pastClearDeadTime() { now += ErrorTipBox::ClearDeadTime; }
};

} // namespace

// Each slot builds its own Form, so no focus or balloon state carries over from one test to the
// next.
class NumberBoxTest : public QObject {
    Q_OBJECT
private slots:
    void emptyField_data();
    void emptyField();
    void rangeMessages_data();
    void rangeMessages();
    void leavingFormatsTheNumber();
    void notNumericIsKeptAndReported();
    void errorKeepsTheFocusUntilCorrected();
    void cancelAndSkipControlsLeaveUnchecked();
    void disabledOrHiddenFieldsHaveNoError();
    void balloonBusyWithAnotherField();
    void withoutBalloonTheFocusStillReturns();
    void enterIsDiscarded();
    void changeSignalsFormatting();
    void typingOrClickingClearsOwnMessage();
    void balloonChosenByName();
    void focusToAnotherWindowDoesNotCheck();
    void fieldOnAnMdiForm();
};

void NumberBoxTest::emptyField_data()
{
    QTest::addColumn<bool>("permissionEmpty");
    QTest::addColumn<QString>("balloonOwner");
    QTest::newRow("empty refused") << false << QStringLiteral("nmbA");
    QTest::newRow("empty allowed") << true << QString();
}

void NumberBoxTest::emptyField()
{
    QFETCH(bool, permissionEmpty);
    QFETCH(QString, balloonOwner);
    Form f;
    f.nmbA->setPermissionEmpty(permissionEmpty);
    f.type(f.nmbA, QString());
    // Tabbing to nmbB is what sets off the check on nmbA; when empty is refused the balloon is
    // owned by nmbA and the focus goes back to it.
    f.nmbB->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.balloon->ErrorTipBoxOwner(), balloonOwner);
    QCOMPARE(f.balloon->isVisible(), !permissionEmpty);
    if (!permissionEmpty)
        QCOMPARE(f.balloon->Caption(), QStringLiteral("数値を入力して下さい。"));
    QCOMPARE(f.nmbA->textBox()->hasFocus(), !permissionEmpty);
}

void NumberBoxTest::rangeMessages_data()
{
    QTest::addColumn<QVariant>("max");
    QTest::addColumn<QVariant>("min");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // A default QVariant means no limit; a blank string for either limit is read the same way.
    const QVariant none;
    // Limits may be numbers or numeric strings, and a value equal to a limit passes.
    QTest::newRow("999 at max 999") << QVariant(999) << none << "0"
                                    << "999"
                                    << "";
    QTest::newRow("999.0001 above max 999") << QVariant(QStringLiteral("999")) << none << "0"
                                            << "999.0001"
                                            << "データが許容値を超えています。|v ≦ 999";
    QTest::newRow("0 below min 0.001") << none << QVariant(QStringLiteral("0.001")) << "0.000"
                                       << "0"
                                       << "データが許容値未満です。|v ≧ 0.001";
    QTest::newRow("min equal accepted") << none << QVariant(0.001) << "0.000"
                                        << "0.001"
                                        << "";
    QTest::newRow("blank limits are none") << QVariant(QString()) << QVariant(QString()) << ""
                                           << "-1e9"
                                           << "";
    QTest::newRow("not numeric") << QVariant(10) << none << "0"
                                 << "1..2"
                                 << "数値を入力して下さい。";
    // Each comma, ASCII or full-width, is reported as a misplaced decimal point rather than read
    // as grouping; a comma between letters only makes the text not numeric.
    QTest::newRow("comma as decimal point") << QVariant(10) << none << "0.00"
                                            << "0,90"
                                            << "小数点は「.」で入力して下さい。";
    QTest::newRow("full-width comma") << QVariant(10) << none << "0.00"
                                      << "１，５"
                                      << "小数点は「.」で入力して下さい。";
    QTest::newRow("a comma is never grouping") << QVariant(1000) << none << "0.000"
                                               << "0,125"
                                               << "小数点は「.」で入力して下さい。";
    QTest::newRow("every comma") << QVariant(10000) << none << "0"
                                 << "1,2,3"
                                 << "小数点は「.」で入力して下さい。";
    QTest::newRow("comma in a word") << QVariant(10) << none << "0"
                                     << "a,b"
                                     << "数値を入力して下さい。";
    // Empty text passes here because these fields keep their default permission for empty.
    QTest::newRow("empty with permission") << QVariant(10) << none << "0"
                                           << ""
                                           << "";
}

// The check on the text as it stands, as the window's own checks ask for it.
void NumberBoxTest::rangeMessages()
{
    QFETCH(QVariant, max);
    QFETCH(QVariant, min);
    QFETCH(QString, format);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Form f;
    f.nmbA->setMaxNumber(max);
    f.nmbA->setMinNumber(min);
    f.nmbA->setFormatType(format);
    f.nmbA->textBox()->setText(text); // typed, not yet formatted
    // Seeding msg shows that the call always overwrites it, with an empty string when the text
    // passes.
    QString msg = QStringLiteral("stale");
    // The expected messages use '|' where the balloon shows a line break, as the caption compared
    // in errorKeepsTheFocusUntilCorrected shows.
    QCOMPARE(f.nmbA->NumberRangeError(&msg), !message.isEmpty());
    QCOMPARE(msg, message);

    // Custom messages are checked only for the above-max and below-min rows; the other rows'
    // messages are not compared again.
    f.nmbA->setMaxErrorMessage(QStringLiteral("流域面積が大きすぎます。"));
    f.nmbA->setMinErrorMessage(QStringLiteral("流域面積が小さすぎます。"));
    f.nmbA->NumberRangeError(&msg);
    if (message.startsWith(QStringLiteral("データが許容値を超えています")))
        QCOMPARE(msg, QStringLiteral("流域面積が大きすぎます。"));
    if (message.startsWith(QStringLiteral("データが許容値未満です")))
        QCOMPARE(msg, QStringLiteral("流域面積が小さすぎます。"));
}

void NumberBoxTest::leavingFormatsTheNumber()
{
    Form f;
    f.nmbA->setFormatType(QStringLiteral("0.000"));
    f.type(f.nmbA, QStringLiteral("1.5"));
    // Until the focus leaves, the text stays as typed; the format is applied on leaving.
    QCOMPARE(f.nmbA->Number(), QStringLiteral("1.5"));
    f.nmbB->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.nmbA->Number(), QStringLiteral("1.500"));
    QVERIFY(f.nmbB->textBox()->hasFocus());
    QVERIFY(!f.balloon->isVisible());

    // A format pads, it never cuts a typed digit: 999.0001 under the pattern "0" stays as typed
    // and is checked as typed, above a limit of 999.
    f.nmbA->setFormatType(QStringLiteral("0"));
    // 999.0001 is above 999, so the balloon stays up and the focus returns to nmbA.
    f.nmbA->setMaxNumber(999);
    f.type(f.nmbA, QStringLiteral("999.0001"));
    f.nmbB->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.nmbA->Number(), QStringLiteral("999.0001"));
    QVERIFY(f.balloon->isVisible());
    QVERIFY(f.nmbA->textBox()->hasFocus());
}

void NumberBoxTest::notNumericIsKeptAndReported()
{
    Form f;
    f.nmbA->setFormatType(QStringLiteral("0.000"));
    f.type(f.nmbA, QStringLiteral("abc"));
    // Leaving toward a button sets off the same check as leaving toward another field.
    f.cmdOK->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.nmbA->Number(), QStringLiteral("abc"));
    QVERIFY(f.balloon->isVisible());
    QCOMPARE(f.balloon->ErrorTipBoxOwner(), QStringLiteral("nmbA"));
    QCOMPARE(f.balloon->Caption(), QStringLiteral("数値を入力して下さい。"));
    QVERIFY(f.nmbA->textBox()->hasFocus());
    QCOMPARE(f.nmbA->SelLength(), 3); // the whole text selected for retyping
    // the balloon points at the field: just below it
    QCOMPARE(f.balloon->geometry().top(), f.nmbA->geometry().bottom() + 1);
    QCOMPARE(f.balloon->geometry().left(), f.nmbA->geometry().left());
}

void NumberBoxTest::errorKeepsTheFocusUntilCorrected()
{
    Form f;
    f.nmbA->setMinNumber(QStringLiteral("0.001"));
    f.nmbA->setFormatType(QStringLiteral("0.000"));
    f.type(f.nmbA, QStringLiteral("0"));
    f.nmbB->setFocus(Qt::TabFocusReason);
    QVERIFY(f.nmbA->textBox()->hasFocus());
    // A refused 0 is still formatted to 0.000, while non-numeric text is kept as typed.
    QCOMPARE(f.nmbA->Number(), QStringLiteral("0.000"));
    QCOMPARE(f.balloon->Caption(), QStringLiteral("データが許容値未満です。\nv ≧ 0.001"));

    // Past the dead time, the typing below is allowed to clear the balloon.
    f.pastClearDeadTime();
    f.type(f.nmbA, QStringLiteral("0.5"));
    QVERIFY(!f.balloon->isVisible()); // gone as soon as the user types
    f.nmbB->setFocus(Qt::TabFocusReason);
    QVERIFY(f.nmbB->textBox()->hasFocus());
    QCOMPARE(f.nmbA->Number(), QStringLiteral("0.500"));
    // A corrected field gives the balloon up, leaving it with no owner.
    QCOMPARE(f.balloon->ErrorTipBoxOwner(), QString());
}

void NumberBoxTest::cancelAndSkipControlsLeaveUnchecked()
{
    Form f;
    f.nmbA->setMaxNumber(10);
    // Entries name a control, with an index for members sharing one name; no cmdCalcSize exists on
    // this form, so only the option entry is exercised.
    f.nmbA->setErrorSkipControls(QStringLiteral("cmdCalcSize,optOrifice(2)"));
    f.type(f.nmbA, QStringLiteral("50"));
    // The Cancel tag lets the focus reach the button with no balloon, though 50 is above the limit
    // of 10.
    f.cmdCancel->setFocus(Qt::TabFocusReason);
    QVERIFY(f.cmdCancel->hasFocus());
    QVERIFY(!f.balloon->isVisible());

    f.type(f.nmbA, QStringLiteral("60"));
    // A NoCheck tag set at run time exempts OK in the same way.
    f.cmdOK->setProperty("tag", QStringLiteral("NoCheck"));
    f.cmdOK->setFocus(Qt::TabFocusReason);
    QVERIFY(f.cmdOK->hasFocus());
    QVERIFY(!f.balloon->isVisible());

    f.type(f.nmbA, QStringLiteral("70"));
    f.opt2->setFocus(Qt::TabFocusReason);
    QVERIFY(f.opt2->hasFocus());
    QVERIFY(!f.balloon->isVisible());

    f.type(f.nmbA, QStringLiteral("80"));
    f.opt1->setFocus(Qt::TabFocusReason); // optOrifice(1) is not in the list
    QVERIFY(f.nmbA->textBox()->hasFocus());
    // The 80 is refused, so the balloon now belongs to nmbA.
    QCOMPARE(f.balloon->ErrorTipBoxOwner(), QStringLiteral("nmbA"));
}

void NumberBoxTest::disabledOrHiddenFieldsHaveNoError()
{
    Form f;
    f.nmbA->setPermissionEmpty(false);
    // With empty refused, a blank field reports an error.
    f.nmbA->setNumber(QString());
    QVERIFY(f.nmbA->NumberRangeError());
    f.nmbA->setEnabled(false);
    QVERIFY(!f.nmbA->NumberRangeError());
    f.nmbA->setEnabled(true);
    // Hiding the field itself clears its error, but the tab case below shows that being unseen
    // behind an unselected page does not.
    f.nmbA->hide();
    QVERIFY(!f.nmbA->NumberRangeError());
    f.nmbA->show();

    // A field on a tab page that is not shown still gives its message when the window's
    // check asks for it.
    QTabWidget tabs(&f.window);
    auto *page = new QWidget;
    auto *inner = new NumberBox(page);
    inner->setPermissionEmpty(false);
    tabs.addTab(new QWidget, QStringLiteral("オリフィス1"));
    tabs.addTab(page, QStringLiteral("オリフィス2"));
    tabs.show();
    QVERIFY(!inner->isVisible());
    QCOMPARE(inner->NumberRangeError(), true);
}

void NumberBoxTest::balloonBusyWithAnotherField()
{
    Form f;
    // Another field's message holds the balloon when nmbA is checked.
    f.balloon->DispErrorTipBox(f.nmbB, QStringLiteral("Bの誤り"));
    f.nmbA->setMaxNumber(1);
    f.type(f.nmbA, QStringLiteral("5"));
    // Past the dead time a clear would take effect, so B's message still showing means nmbA left
    // it alone.
    f.pastClearDeadTime();
    f.cmdOK->setFocus(Qt::TabFocusReason);
    QVERIFY(f.cmdOK->hasFocus()); // A counts as correct for now
    QCOMPARE(f.balloon->ErrorTipBoxOwner(), QStringLiteral("nmbB"));
    QCOMPARE(f.balloon->Caption(), QStringLiteral("Bの誤り"));
    // but the window's own check still finds A's error
    QVERIFY(f.nmbA->NumberRangeError());
}

void NumberBoxTest::withoutBalloonTheFocusStillReturns()
{
    Form f(false);
    f.nmbA->setMaxNumber(1);
    f.nmbB->setMaxNumber(1);
    f.nmbB->setNumber(QStringLiteral("7")); // B is wrong too, but never really had the focus
    f.type(f.nmbA, QStringLiteral("5"));
    f.nmbB->setFocus(Qt::TabFocusReason);
    // With no balloon named the focus still goes back to nmbA, and nothing is shown.
    QVERIFY(f.nmbA->textBox()->hasFocus());
    QVERIFY(!f.balloon->isVisible());
    // A field with no balloon name resolves to no balloon.
    QCOMPARE(f.nmbA->resolvedErrorTipBox(), nullptr);
}

void NumberBoxTest::enterIsDiscarded()
{
    Form f;
    QSignalSpy okClicked(f.cmdOK, &QPushButton::clicked);
    QSignalSpy keyPress(f.nmbA, &NumberBox::KeyPress);
    f.type(f.nmbA, QStringLiteral("12"));
    // KeyPress reports the character code of each key typed, '2' being the last here.
    QCOMPARE(keyPress.last().first().toInt(), int('2'));
    keyPress.clear();
    QTest::keyClick(f.nmbA->textBox(), Qt::Key_Return);
    QTest::keyClick(f.nmbA->textBox(), Qt::Key_Enter);
    QCOMPARE(f.nmbA->Number(), QStringLiteral("12"));
    QVERIFY(f.nmbA->textBox()->hasFocus()); // Enter does not move on
    QCOMPARE(okClicked.count(), 0);         // nor press the default button
    QCOMPARE(keyPress.count(), 2);          // the event is raised before the character is discarded
    // Return and Enter each raise one KeyPress, reported as 13.
    QCOMPARE(keyPress.last().first().toInt(), 13);
    QVERIFY(f.window.isVisible());
}

void NumberBoxTest::changeSignalsFormatting()
{
    Form f;
    QSignalSpy change(f.nmbA, &NumberBox::Change);
    f.nmbA->setFormatType(QStringLiteral("0.00"));
    f.nmbA->setNumber(QStringLiteral("2"));
    QCOMPARE(f.nmbA->Number(), QStringLiteral("2.00"));
    QCOMPARE(change.count(), 2); // "2" and then "2.00"
    f.nmbA->setNumber(QStringLiteral("2.00"));
    QCOMPARE(change.count(), 2); // nothing changed
}

void NumberBoxTest::typingOrClickingClearsOwnMessage()
{
    Form f;
    f.nmbA->setFocus(Qt::TabFocusReason);
    f.balloon->DispErrorTipBox(f.nmbA, QStringLiteral("Aの誤り"));
    f.now += ErrorTipBox::ClearDeadTime - 1;
    QTest::keyClick(f.nmbA->textBox(), Qt::Key_1); // within 0.3 s: the message stays
    QVERIFY(f.balloon->isVisible());
    // Exactly ClearDeadTime after the display, the next key clears the message.
    f.now += 1;
    QTest::keyClick(f.nmbA->textBox(), Qt::Key_2);
    QVERIFY(!f.balloon->isVisible());

    // a click into the field clears it as well, and is reported
    QSignalSpy click(f.nmbA, &NumberBox::Click);
    QSignalSpy mouseUp(f.nmbA, &NumberBox::MouseUp);
    f.balloon->DispErrorTipBox(f.nmbA, QStringLiteral("Aの誤り"));
    f.pastClearDeadTime();
    QTest::mouseClick(f.nmbA->textBox(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!f.balloon->isVisible());
    QCOMPARE(click.count(), 1);
    QCOMPARE(mouseUp.count(), 1);
    QCOMPARE(mouseUp.first().at(0).toInt(), 1); // left button
}

void NumberBoxTest::balloonChosenByName()
{
    Form f;
    auto *second = new kx::ErrorTipBox(&f.window); // a balloon array: ErrorTipBox(0), (1)
    second->setObjectName(QStringLiteral("ErrorTipBox"));
    second->setProperty("index", 1);
    f.balloon->setProperty("index", 0);
    // A name with an index in brackets picks, among balloons sharing the name, the one whose index
    // property matches.
    f.nmbA->setErrorTipBox(QStringLiteral("ErrorTipBox(1)"));
    f.nmbB->setFocus(Qt::TabFocusReason); // the balloon is resolved on entering the field
    f.nmbA->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.nmbA->resolvedErrorTipBox(), second);
    f.nmbA->setErrorTipBox(QStringLiteral("ErrorTipBox(7)")); // no such member: keep the last
    f.nmbB->setFocus(Qt::TabFocusReason);
    f.nmbA->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.nmbA->resolvedErrorTipBox(), second);
    // This name gives the field no balloon at all.
    f.nmbA->setErrorTipBox(QStringLiteral("(なし)"));
    f.nmbB->setFocus(Qt::TabFocusReason);
    f.nmbA->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.nmbA->resolvedErrorTipBox(), nullptr);
}

void NumberBoxTest::focusToAnotherWindowDoesNotCheck()
{
    Form f;
    f.nmbA->setMaxNumber(1);
    f.type(f.nmbA, QStringLiteral("5"));
    // Activating another top-level window takes the focus out of the form without running the
    // field's check, so no balloon appears and the 5 stays.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!f.balloon->isVisible());
    QCOMPARE(f.nmbA->Number(), QStringLiteral("5"));
}

// An input window inside the main window's MDI area is the host of its fields and balloon.
void NumberBoxTest::fieldOnAnMdiForm()
{
    QMdiArea area;
    area.resize(600, 400);
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("frmInpShoki"));
    auto *nmbKesA = new NumberBox(form);
    nmbKesA->setObjectName(QStringLiteral("nmbKesA"));
    nmbKesA->setGeometry(30, 40, 100, 24);
    nmbKesA->setMaxNumber(100);
    nmbKesA->setErrorTipBox(QStringLiteral("ErrorTipBox"));
    auto *cmdOK = new QPushButton(QStringLiteral("OK"), form);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(30, 100, 80, 24);
    auto *balloon = new kx::ErrorTipBox(form);
    balloon->setObjectName(QStringLiteral("ErrorTipBox"));
    area.addSubWindow(form)->resize(300, 250);
    area.show();
    area.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&area));
    nmbKesA->setFocus(Qt::TabFocusReason);
    // The text is set directly after focusing, so the field still sees its entry and its leaving.
    nmbKesA->textBox()->setText(QStringLiteral("150"));
    cmdOK->setFocus(Qt::TabFocusReason);
    QVERIFY(nmbKesA->textBox()->hasFocus());
    QCOMPARE(balloon->ErrorTipBoxOwner(), QStringLiteral("nmbKesA"));
    // The balloon stays a child of the form, not of the MDI area or its subwindow.
    QCOMPARE(balloon->parentWidget(), form);
    // (30, 64) is the field's left edge and the row under it in form coordinates: 40 + 24.
    QCOMPARE(balloon->geometry().topLeft(), QPoint(30, 64));
}

QTEST_MAIN(NumberBoxTest)
#include "numberbox_test.moc"
