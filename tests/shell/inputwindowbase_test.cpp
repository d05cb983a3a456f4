// The input windows as a user meets them: fields with up-downs stay empty until pressed, a
// closed window leaves no frame behind, Cancel and Esc ask before edits are dropped, a window
// takes the keys as it opens, applied options leave unedited windows unchanged, every window
// fits the main window's first size, and the pond-specification window takes the size of its panel.
#include "../shots.h"
#include "app/case/casefile.h"
#include "app/shell/frminpkouu.h"
#include "app/shell/frminpshogen.h"
#include "app/shell/frminpshoki.h"
#include "app/shell/frmmain.h"
#include "app/shell/helpwindow.h"
#include "app/shell/inputwindows.h"
#include "app/shell/optionswindow.h"
#include "controls/errortipbox.h"
#include "controls/numberbox.h"
#include "general/message.h"
#include "shellfixture.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

using namespace ruziv;
using namespace ruziv::shell;

namespace {
// Looks up a NumberBox by object name and returns null when none exists. Callers check for that
// with QVERIFY2.
kx::NumberBox *field(QWidget *w, const QString &name)
{
    return w->findChild<kx::NumberBox *>(name);
}

// Presses the up arrow of the up-down beside the field named nmbKEY ("updKEY").
void pressUp(QWidget *w, const QString &key)
{
    auto *upDown = w->findChild<QSpinBox *>(QStringLiteral("upd") + key);
    // Inside a void helper, QVERIFY2 fails the test and returns at once, so stepBy is never called
    // on a null pointer.
    QVERIFY2(upDown, qPrintable(key));
    // stepBy(1) moves the up-down one step, as a click on its up arrow does.
    upDown->stepBy(1);
}
} // namespace

// pond and pipe are case files built once in initTestCase and shared by the slots. Every slot
// makes its own main window, and each slot except upDownFieldsStayEmpty with the "new" row opens a
// case before its input windows. Most slots end by closing all input windows without storing and
// clearing the change flags.
class InputWindowBaseTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString pond, pipe;

private slots:
    void initTestCase()
    {
        test::IsolateEnvironment(dir);
        // Registers the real input windows and the options window, so the tags used below open
        // them.
        RegisterInputWindows();
        RegisterOptionsWindow();
        pond = dir.filePath(QStringLiteral("pond.skd"));
        QVERIFY(test::MakeCaseFile(QStringLiteral("pond_two_orifices"), pond));
        pipe = dir.filePath(QStringLiteral("pipe.skd"));
        QVERIFY(test::MakeCaseFile(QStringLiteral("pipe_with_pump"), pipe));
    }

    // Every field with an up-down shows empty while the case holds nothing for it; the arrow
    // starts from the minimum only when pressed, and an empty field is stored empty.
    void upDownFieldsStayEmpty_data()
    {
        // Each row gives a window tag, how the case is prepared, the fields expected empty, the
        // field whose up arrow is pressed, and the text that press must produce.
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("edit"); // how the case is prepared
        QTest::addColumn<QStringList>("empty");
        QTest::addColumn<QString>("pressed"); // the field whose up arrow is pressed
        QTest::addColumn<QString>("minimum");
        QTest::newRow("initial data after New")
            << "Shoki"
            << "new" << QStringList{"KouuTime", "Ryutatsu", "BreakTime", "KakuritsuNen"}
            << "KouuTime"
            << "1";
        QTest::newRow("initial data, Et and f left empty")
            << "Shoki"
            << "emptyEt" << QStringList{"BreakTime", "Drain"} << "BreakTime"
            << "1";
        QTest::newRow("rainfall, upstream flow time")
            << "Kouu"
            << "upstream" << QStringList{"Ryunyu(0)", "Ryunyu(1)", "Ryunyu(2)"} << "Ryunyu(0)"
            << "0";
        QTest::newRow("graph settings")
            << "Graph"
            << "noGraph" << QStringList{"TimeMax", "TimeSpan", "QinMax", "QinPitch", "QinSpan"}
            << "TimeMax"
            << "1";
        QTest::newRow("pump ratios of a pipe")
            << "Shogen"
            << "pumpRatios" << QStringList{"PumpQs", "PumpQe"} << "PumpQs"
            << "1";
    }
    // For the "new" row, FileNew is expected to leave the initial-data window open, so it is
    // looked up without being opened. The other rows write a case file, changed by the lambda,
    // open it, and then open the window. A field with nothing stored must show empty and count as
    // no edit. One press of its up arrow must give the minimum and make an edit pending.
    void upDownFieldsStayEmpty()
    {
        QFETCH(QString, tag);
        QFETCH(QString, edit);
        QFETCH(QStringList, empty);
        QFETCH(QString, pressed);
        QFETCH(QString, minimum);
        test::MessageScript messages;
        frmMain m;
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        const QString file = dir.filePath(QStringLiteral("updown.skd"));
        if (edit == QLatin1String("new")) {
            m.FileNew();
            test::ShotScreen(QStringLiteral("new-initial-data.png"));
        } else {
            // Only the pump-ratio row is built from the pipe template. Its settings are the last
            // branch of the lambda, which runs on the case data before the file is written.
            const bool isPipe = edit == QLatin1String("pumpRatios");
            QVERIFY(test::MakeCaseFile(isPipe ? QStringLiteral("pipe_with_pump")
                                              : QStringLiteral("pond_two_orifices"),
                                       file, [&](CaseData &c) {
                                           if (edit == QLatin1String("emptyEt")) {
                                               c.Initial.Etim = 0;
                                               c.Options.OneArea = true;
                                               c.Initial.FOut = 0;
                                               c.Initial.Area = 5;
                                           } else if (edit == QLatin1String("upstream")) {
                                               c.Initial.InFlowKD = AdditionalInflow::Upstream;
                                           } else if (edit == QLatin1String("noGraph")) {
                                               c.Graph = GraphSettings{};
                                           } else if (isPipe) {
                                               c.Pond.PmpFg = true;
                                               c.Pond.PmpQs = 0;
                                               c.Pond.PmpQe = 0;
                                           }
                                       }));
            QVERIFY(m.AfterFileOpen(file, false));
            test::OpenInputWindow(m, tag);
        }
        auto *w = qobject_cast<InputWindowBase *>(m.openInputWindow(tag));
        QVERIFY(w);
        for (const QString &key : empty) {
            kx::NumberBox *box = field(w, QStringLiteral("nmb") + key);
            QVERIFY2(box, qPrintable(key));
            QVERIFY2(box->Number().isEmpty(),
                     qPrintable(key + QStringLiteral(": ") + box->Number()));
        }
        QVERIFY(!w->AnyPendingUpdate());
        pressUp(w, pressed);
        QCOMPARE(field(w, QStringLiteral("nmb") + pressed)->Number(), minimum);
        QVERIFY(w->AnyPendingUpdate());
        // With BreakTime emptied, OK must close the window. If it stays open, the error tip's
        // caption becomes the failure text. The empty field is stored as Etim 0, survives a save
        // and reread, and shows empty again on reopening. Kkrt keeps 30.
        if (tag == QLatin1String("Shoki") && edit == QLatin1String("emptyEt")) {
            // emptied again, stored with the check and saved: still empty on reopening
            test::TypeInto(field(w, QStringLiteral("nmbBreakTime")), QString());
            test::TypeInto(field(w, QStringLiteral("nmbDrain")), QStringLiteral("0.5"));
            w->okButton()->click();
            QVERIFY2(!m.openInputWindow(tag), qPrintable(w->errorTip()->Caption()));
            QCOMPARE(m.caseData().Initial.Etim, 0);
            m.FileSave();
            CaseData reread;
            QVERIFY(OpenCase(file, reread).ok);
            QCOMPARE(reread.Initial.Etim, 0);
            QCOMPARE(reread.Initial.Kkrt, 30); // the hidden return period as it was
            auto *again = test::OpenInputWindow(m, tag);
            QVERIFY(field(again, QStringLiteral("nmbBreakTime"))->Number().isEmpty());
        }
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
        // The "new" row leaves an untitled case, so the flag is set back to false before the next
        // row.
        test::State(m).CaseIsUntitled = false;
    }

    // OK and Cancel close the window and its frame at once: nothing is left in the workspace.
    void closedWindowLeavesNoFrame_data()
    {
        // The same check runs for the OK button, the Cancel button and the Esc key.
        QTest::addColumn<QString>("how");
        QTest::newRow("OK") << "ok";
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Esc") << "esc";
    }
    // Each of the five windows is opened and closed the chosen way. Its MDI frame must already be
    // hidden when the call returns, and no message box may appear. The graph window is skipped for
    // OK, because that check needs results this case does not have.
    void closedWindowLeavesNoFrame()
    {
        QFETCH(QString, how);
        test::MessageScript messages;
        frmMain m;
        QVERIFY(test::ShowWithCase(m, pond));
        for (const char *tag : {"Shoki", "Kouu", "Shogen", "Keijo", "Graph"}) {
            if (how == QLatin1String("ok") && QLatin1String(tag) == QLatin1String("Graph"))
                continue; // its scales are checked against results this case has not
            auto *w = qobject_cast<InputWindowBase *>(test::OpenInputWindow(m, tag));
            QVERIFY2(w, tag);
            auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
            QVERIFY(sub && sub->isVisible());
            if (how == QLatin1String("ok"))
                w->okButton()->click();
            else if (how == QLatin1String("cancel"))
                w->cancelButton()->click();
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY2(!sub->isVisible(), tag); // at once, not at the next repaint
            QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.value(0)));
            if (how == QLatin1String("ok") && QLatin1String(tag) == QLatin1String("Shoki"))
                test::ShotScreen(QStringLiteral("workspace-after-ok.png"));
        }
        // Removal from the sub-window list can come after the hiding, so the test waits for the
        // list to empty.
        QTRY_VERIFY(m.mdiArea()->subWindowList().isEmpty());
        test::State(m).ClearChangeFlags();
    }

    void cancelAsksOnlyWhenThereAreEdits_data()
    {
        QTest::addColumn<bool>("byEsc");
        QTest::addColumn<int>("answer");
        QTest::newRow("button, cancel") << false << int(kx::IDCANCEL);
        QTest::newRow("button, no") << false << int(kx::IDNO);
        QTest::newRow("Esc, yes") << true << int(kx::IDYES);
        QTest::newRow("Esc, no") << true << int(kx::IDNO);
    }
    // Typing 0.25 into nmbHouryu makes an edit pending, so Cancel or Esc asks exactly once.
    // IDCANCEL keeps the window open. IDYES stores QHry = 0.25. IDNO closes without storing and
    // leaves ShokiChanged clear; every other answer leaves it set.
    void cancelAsksOnlyWhenThereAreEdits()
    {
        QFETCH(bool, byEsc);
        QFETCH(int, answer);
        test::MessageScript messages;
        frmMain m;
        QVERIFY(test::ShowWithCase(m, pond));
        auto *w = qobject_cast<frmInpShoki *>(test::OpenInputWindow(m, QStringLiteral("Shoki")));
        test::TypeInto(w->nmbHouryu, QStringLiteral("0.25"));
        messages.answers << answer;
        if (byEsc)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            w->cancelButton()->click();
        QCOMPARE(messages.texts, QList<QString>{QStringLiteral(
                                     "データは変更されています。 ||データを更新しますか？")});
        QCOMPARE(m.openInputWindow(QStringLiteral("Shoki")) != nullptr, answer == kx::IDCANCEL);
        QCOMPARE(m.caseData().Initial.QHry == 0.25, answer == kx::IDYES);
        QCOMPARE(m.state().ShokiChanged, answer != kx::IDNO);
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    // Keys typed right after the Data menu command go into the window's first field; brought
    // forward again, it returns to the field it had last.
    void windowTakesTheKeysWhenOpened()
    {
        // Opening a window from the menu puts the focus in it, so the typed "East" replaces the
        // selected title. The window also keeps the focus it had last: nmbKouuTime gets the focus
        // back after Kouu is opened and Shoki is brought forward again.
        test::MessageScript messages;
        frmMain m;
        QVERIFY(test::ShowWithCase(m, pond));
        m.menuItem(QStringLiteral("mnuDataShoki"))->trigger();
        auto *shoki = qobject_cast<frmInpShoki *>(m.openInputWindow(QStringLiteral("Shoki")));
        QVERIFY(shoki);
        QTRY_VERIFY(shoki->txtTitle->hasFocus());
        shoki->txtTitle->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("East"));
        QCOMPARE(shoki->txtTitle->text(), QStringLiteral("East"));
        shoki->nmbKouuTime->textBox()->setFocus();
        m.menuItem(QStringLiteral("mnuDataKouu"))->trigger();
        QWidget *kouu = m.openInputWindow(QStringLiteral("Kouu"));
        QTRY_VERIFY(kouu->isAncestorOf(QApplication::focusWidget()));
        m.menuItem(QStringLiteral("mnuDataShoki"))->trigger();
        QTRY_COMPARE(QApplication::focusWidget(), shoki->nmbKouuTime->textBox());
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    // Options applied re-lay the open windows without marking them changed.
    void appliedOptionsLeaveUneditedWindowsUnchanged()
    {
        // Switching on one-area mode and choosing button 2 of optTcKeta changes the layout of the
        // open windows but is not an edit: nothing is pending and no flag is set. The Shoki frame
        // must end at its new size hint, with a height different from before, so no blank band is
        // left.
        test::MessageScript messages;
        frmMain m;
        QVERIFY(test::ShowWithCase(m, pond));
        auto *shoki = qobject_cast<InputWindowBase *>(test::OpenInputWindow(m, "Shoki"));
        auto *kouu = qobject_cast<InputWindowBase *>(test::OpenInputWindow(m, "Kouu"));
        const int heightBefore = shoki->parentWidget()->height();
        auto *options = new frmOption(m);
        options->show();
        options->chkOneArea->click();
        options->optTcKeta->button(2)->click();
        options->okButton()->click();
        QVERIFY(!shoki->AnyPendingUpdate() && !kouu->AnyPendingUpdate());
        QVERIFY(!m.state().ShokiChanged && !m.state().KouuChanged);
        // the window follows the one-area switch without a blank band
        QCOMPARE(shoki->parentWidget()->size(), shoki->parentWidget()->sizeHint());
        QVERIFY(shoki->parentWidget()->height() != heightBefore);
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    // At the main window's first size every input window shows whole, its buttons included.
    void everyWindowFitsTheFirstMainWindow()
    {
        // Each button's rectangle is mapped into the MDI viewport's coordinates and must lie fully
        // inside the viewport. On failure, the message gives the button's right and bottom edges
        // and the viewport size.
        test::MessageScript messages;
        frmMain m;
        QVERIFY(test::ShowWithCase(m, pond));
        for (const char *tag : {"Shoki", "Kouu", "Shogen", "Keijo", "Graph"}) {
            auto *w = qobject_cast<InputWindowBase *>(test::OpenInputWindow(m, tag));
            QVERIFY2(w, tag);
            QWidget *viewport = m.mdiArea()->viewport();
            test::ShotScreen(QStringLiteral("first-size-%1.png").arg(QLatin1String(tag)));
            for (QPushButton *b : {w->okButton(), w->cancelButton(), w->updateButton()}) {
                const QRect r(b->mapTo(viewport, QPoint(0, 0)), b->size());
                QVERIFY2(viewport->rect().contains(r),
                         qPrintable(QStringLiteral("%1 %2 at %3,%4 in %5x%6")
                                        .arg(QLatin1String(tag), b->text())
                                        .arg(r.right())
                                        .arg(r.bottom())
                                        .arg(viewport->width())
                                        .arg(viewport->height())));
            }
            w->CloseWindow();
        }
        test::State(m).ClearChangeFlags();
    }

    // F1 opens the window's page at the section of the tab shown, in the modal options window
    // too; the contents list marks the page.
    void f1OpensTheSectionOfTheTabShown()
    {
        // DataFormOpen("Option") blocks while the modal options window runs. The single-shot
        // callback, queued beforehand, therefore runs inside that window's event loop: it switches
        // to tab 1, presses F1 and cancels. The help page carries the tab's section anchor, and
        // the contents page is the page without it. The same holds for Help, This Window on the
        // Kouu window's second tab.
        test::MessageScript messages;
        frmMain m;
        QVERIFY(test::ShowWithCase(m, pond));
        QTimer::singleShot(0, &m, [&m] {
            auto *options = m.findChild<frmOption *>();
            QVERIFY(options);
            options->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), options);
            options->tabs->setCurrentIndex(1);
            QTest::keyClick(options->tabs->currentWidget(), Qt::Key_F1);
            options->cancelButton()->click();
        });
        m.DataFormOpen(QStringLiteral("Option"));
        QCOMPARE(HelpWindow::instance()->currentPage(), QStringLiteral("options.html#calc"));
        QCOMPARE(HelpWindow::instance()->currentContentsPage(), QStringLiteral("options.html"));
        auto *kouu = qobject_cast<frmInpKouu *>(test::OpenInputWindow(m, QStringLiteral("Kouu")));
        kouu->tabs->setCurrentIndex(1);
        m.menuItem(QStringLiteral("mnuHelpThisWindow"))->trigger();
        QCOMPARE(HelpWindow::instance()->currentPage(), QStringLiteral("input-kouu.html#inflow"));
        QCOMPARE(HelpWindow::instance()->currentContentsPage(), QStringLiteral("input-kouu.html"));
        HelpWindow::DestroyInstance();
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    // A stored change of facility type re-lays the open pond-specification window to its new panel.
    void pondSpecWindowTakesTheSizeOfItsPanel()
    {
        // With a pipe case open, each facility type chosen in the Shoki window and stored by
        // Update must leave the Shogen frame at its new size hint. For type 0, nmbHouryu is also
        // set to 0.5. If Update fails, the error tip's caption is printed.
        test::MessageScript messages;
        frmMain m;
        QVERIFY(test::ShowWithCase(m, pipe));
        auto *shogen = test::OpenInputWindow(m, QStringLiteral("Shogen"));
        auto *shoki =
            qobject_cast<frmInpShoki *>(test::OpenInputWindow(m, QStringLiteral("Shoki")));
        QWidget *frame = shogen->parentWidget();
        for (int type : {0, 1}) {
            shoki->optFcType[type]->click();
            if (type == 0)
                test::TypeInto(shoki->nmbHouryu, QStringLiteral("0.5"));
            shoki->updateButton()->click();
            QVERIFY2(!shoki->AnyPendingUpdate(), qPrintable(shoki->errorTip()->Caption()));
            QCOMPARE(frame->size(), frame->sizeHint());
        }
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }
};

// QTEST_MAIN provides main() and runs every private slot, including each data row of the
// _data-driven slots.
QTEST_MAIN(InputWindowBaseTest)
#include "inputwindowbase_test.moc"
