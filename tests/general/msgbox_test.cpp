// The library's message box: lines, buttons, icon, default and cancel buttons, layout rules.
#include "general/ui/msgbox.h"
#include "general/ui/window.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace kx;

// Qt Test cases for KxMsgBoxForm and kx_MsgBox: the '|'-separated prompt becomes label lines, the
// second argument chooses the button set, the icon and the default button, and each button carries
// its answer in a "value" property. kx_MsgBox blocks in a modal loop, so those cases first queue a
// zero-delay QTimer::singleShot that finds the box through QApplication::activeModalWidget and
// clicks or types into it once the loop runs. The last case routes ShowMessage through the box
// after InstallMessageBoxHandler and then clears the handler.
class MsgBoxTest : public QObject {
    Q_OBJECT
private slots:
    void threeLinesQuestionYesNoSecondDefault();
    void buttonSets_data();
    void buttonSets();
    void narrowTextIsWidenedToOneButton();
    void escapeAnswersOnlyWithACancelButton();
    void clickingReturnsTheButtonValue();
    void plainAccessKeysAnswer_data();
    void plainAccessKeysAnswer();
    void routesLibraryMessages();
};

void MsgBoxTest::threeLinesQuestionYesNoSecondDefault()
{
    // The second argument is a sum: 4 gives Yes and No, 32 the question icon, and 256 makes the
    // second button the default, as the checks below confirm.
    KxMsgBoxForm box(QStringLiteral("一行目|二行目|三行目"), 4 + 32 + 256, QStringLiteral("ruziv"),
                     nullptr);
    QCOMPARE(box.lineCount(), 3);
    QCOMPARE(box.label()->text(), QStringLiteral("一行目\n二行目\n三行目"));
    QCOMPARE(box.iconIndex(), 1); // question
    const QList<QPushButton *> buttons = box.shownButtons();
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons[0]->text(), QStringLiteral("はい(&Y)"));
    QCOMPARE(buttons[1]->text(), QStringLiteral("いいえ(&N)"));
    QCOMPARE(box.defaultButton(), buttons[1]);
    // No Yes/No button answers 2, so there is no cancel button.
    QVERIFY(box.cancelButton() == nullptr);
    QCOMPARE(box.windowTitle(), QStringLiteral("ruziv"));

    // "||" gives an empty line
    KxMsgBoxForm blank(QStringLiteral("上||下"), 0, QStringLiteral("t"), nullptr);
    // Splitting keeps the empty piece between the two bars, so there are three lines.
    QCOMPARE(blank.lineCount(), 3);
    QCOMPARE(blank.label()->text(), QStringLiteral("上\n\n下"));
}

void MsgBoxTest::buttonSets_data()
{
    // Each row gives the base button-set number, the captions in display order, and the value each
    // button returns.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<int>>("values");
    QTest::newRow("OK") << 0 << QStringList{"OK"} << QList<int>{1};
    QTest::newRow("OK Cancel") << 1 << QStringList{"OK", "ｷｬﾝｾﾙ"} << QList<int>{1, 2};
    QTest::newRow("Abort Retry Ignore")
        << 2 << QStringList{"中止(&A)", "再試行(&R)", "無視(&I)"} << QList<int>{3, 4, 5};
    QTest::newRow("Yes No Cancel")
        << 3 << QStringList{"はい(&Y)", "いいえ(&N)", "ｷｬﾝｾﾙ"} << QList<int>{6, 7, 2};
    QTest::newRow("Yes No") << 4 << QStringList{"はい(&Y)", "いいえ(&N)"} << QList<int>{6, 7};
    QTest::newRow("Retry Cancel") << 5 << QStringList{"再試行(&R)", "ｷｬﾝｾﾙ"} << QList<int>{4, 2};
}

void MsgBoxTest::buttonSets()
{
    QFETCH(int, buttons);
    QFETCH(QStringList, captions);
    QFETCH(QList<int>, values);
    KxMsgBoxForm box(QStringLiteral("text"), buttons + 512, QStringLiteral("t"), nullptr);
    const QList<QPushButton *> shown = box.shownButtons();
    QCOMPARE(shown.size(), captions.size());
    for (int k = 0; k < shown.size(); ++k) {
        QCOMPARE(shown[k]->text(), captions[k]);
        QCOMPARE(shown[k]->property("value").toInt(), values[k]);
    }
    // 512 chooses the third button when there is one, else the first
    QCOMPARE(box.defaultButton(), shown.size() == 3 ? shown[2] : shown[0]);
    // A cancel button exists exactly when one of the values is 2.
    QCOMPARE(box.cancelButton() != nullptr, values.contains(2));
    // No icon flag is added, so iconIndex is -1.
    QCOMPARE(box.iconIndex(), -1);
    // buttons stand in a row, centred, never overlapping
    for (int k = 1; k < shown.size(); ++k)
        QVERIFY(shown[k]->geometry().left() > shown[k - 1]->geometry().right());
}

void MsgBoxTest::narrowTextIsWidenedToOneButton()
{
    KxMsgBoxForm box(QStringLiteral("a"), 0, QStringLiteral("t"), nullptr);
    QCOMPARE(box.lineCount(), 1);
    // The rules are stated in twips; tx is twips per pixel, and subtracting one pixel's worth
    // allows for rounding to whole pixels.
    const double tx = TwipsPerPixelX(&box);
    QVERIFY(box.label()->width() * tx >= 1200 + 20 - tx);
    QVERIFY(box.width() * tx >= 1200 + 480 - tx);    // one button: at least 1200 + 480 wide
    // With no icon, the label starts 240 twips from the left edge, rounded to the nearest pixel:
    // at 15 twips per pixel that is 16 pixels.
    QCOMPARE(box.label()->x(), int(240 / tx + 0.5)); // no picture: the label moves left
}

void MsgBoxTest::escapeAnswersOnlyWithACancelButton()
{
    // Without a cancel button, neither Escape nor closing the window gives an answer, so result
    // stays 0 and the box stays visible.
    KxMsgBoxForm yesNo(QStringLiteral("q"), 4, QStringLiteral("t"), nullptr);
    yesNo.show();
    QTest::keyClick(&yesNo, Qt::Key_Escape);
    QVERIFY(yesNo.isVisible());
    QCOMPARE(yesNo.result(), 0);
    yesNo.close(); // the close box does nothing either
    QVERIFY(yesNo.isVisible());

    KxMsgBoxForm yesNoCancel(QStringLiteral("q"), 3, QStringLiteral("t"), nullptr);
    yesNoCancel.show();
    QTest::keyClick(&yesNoCancel, Qt::Key_Escape);
    // With Yes/No/Cancel, Escape answers 2 and hides the box.
    QCOMPARE(yesNoCancel.result(), 2);
    QVERIFY(!yesNoCancel.isVisible());
    // Escape and close were both refused, so a button click is the way left to end the first box.
    yesNo.shownButtons()[0]->click();
}

void MsgBoxTest::clickingReturnsTheButtonValue()
{
    // kx_MsgBox does not return until the box is answered, so the click is queued to run inside
    // its modal loop.
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<KxMsgBoxForm *>(QApplication::activeModalWidget());
        QVERIFY(box);
        box->shownButtons()[1]->click(); // いいえ
    });
    // 4096 is added as well; clicking the second button of Yes/No returns 7.
    QCOMPARE(kx_MsgBox(QStringLiteral("保存しますか？"), 4 + 32 + 4096, QStringLiteral("ruziv")),
             7);

    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<KxMsgBoxForm *>(QApplication::activeModalWidget());
        QVERIFY(box);
        // 256 made the second button the default, so Return answers 7 again.
        QTest::keyClick(box, Qt::Key_Return); // the default button
    });
    QCOMPARE(kx_MsgBox(QStringLiteral("続けますか？"), 4 + 256, QStringLiteral("ruziv")), 7);
}

void MsgBoxTest::plainAccessKeysAnswer_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("answer");
    // Rows with key 0 carry only text, so the box has to match the character itself; the row with
    // empty text sends a key code with Alt and no text.
    const int none = Qt::NoModifier;
    QTest::newRow("y") << 3 << int(Qt::Key_Y) << "y" << none << int(IDYES);
    QTest::newRow("N") << 3 << int(Qt::Key_N) << "N" << int(Qt::ShiftModifier) << int(IDNO);
    QTest::newRow("Alt+N") << 4 << int(Qt::Key_N) << "" << int(Qt::AltModifier) << int(IDNO);
    QTest::newRow("full-width ｙ") << 4 << 0 << "ｙ" << none << int(IDYES);
    QTest::newRow("kana ん (the Y key)") << 4 << 0 << "ん" << none << int(IDYES);
    QTest::newRow("kana み (the N key)") << 3 << 0 << "み" << none << int(IDNO);
    QTest::newRow("r: retry") << 5 << int(Qt::Key_R) << "r" << none << int(IDRETRY);
    QTest::newRow("i: ignore") << 2 << int(Qt::Key_I) << "i" << none << int(IDIGNORE);
}

// Y and N answer without Alt, in either width and with the kana a Japanese keyboard gives; a
// key that is no button's leaves the box open.
void MsgBoxTest::plainAccessKeysAnswer()
{
    QFETCH(int, buttons);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(int, answer);
    QTimer::singleShot(0, [=] {
        auto *box = qobject_cast<KxMsgBoxForm *>(QApplication::activeModalWidget());
        QVERIFY(box);
        QTest::keyClick(box, Qt::Key_X); // no button's: nothing happens
        QVERIFY(box->isVisible());
        // Keys go to the focused widget when there is one, where real typing would arrive.
        QWidget *target = box->focusWidget() ? box->focusWidget() : box;
        // Empty text means a plain keyClick with modifiers; otherwise the given text travels with
        // the key event.
        if (text.isEmpty())
            QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key(key), text,
                                Qt::KeyboardModifiers(modifiers));
    });
    QCOMPARE(kx_MsgBox(QStringLiteral("保存しますか？"), buttons, QStringLiteral("ruziv")), answer);
}

void MsgBoxTest::routesLibraryMessages()
{
    // After InstallMessageBoxHandler, ShowMessage opens a KxMsgBoxForm, so the same queued lookup
    // finds it.
    InstallMessageBoxHandler();
    QString seen;
    QTimer::singleShot(0, [&seen] {
        auto *box = qobject_cast<KxMsgBoxForm *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen = box->label()->text();
        box->shownButtons()[0]->click();
    });
    // The label shows the bars turned into newlines, and clicking the first button returns 1.
    QCOMPARE(ShowMessage(QStringLiteral("a|b"), 48, QStringLiteral("t")), 1);
    QCOMPARE(seen, QStringLiteral("a\nb"));
    // Clearing the handler keeps later ShowMessage calls from opening the box.
    SetMessageHandler({});
}

QTEST_MAIN(MsgBoxTest)
#include "msgbox_test.moc"
