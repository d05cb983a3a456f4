// The options window driven as a user does: choices typed and ticked reach the settings store and
// the saved case file; applied options reach the open input windows; out-of-range stored values;
// the template write with its read-only and missing-template rules.
#include "app/calc/checks.h"
#include "app/case/casefile.h"
#include "app/case/casepaths.h"
#include "app/case/messages.h"
#include "app/case/settings.h"
#include "app/shell/fieldservices.h"
#include "app/shell/frminpshoki.h"
#include "app/shell/frmmain.h"
#include "app/shell/inputwindows.h"
#include "app/shell/optionswindow.h"
#include "app/shell/runstate.h"
#include "controls/errortipbox.h"
#include "general/ui/msgbox.h"
#include "shellfixture.h"
#include "testinputwindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace ruziv;
using shell::frmMain;
using shell::frmOption;

namespace {
// An input window that lays itself out by the options, as the initial-data and rainfall windows do:
// one area or four, and the concentration time in the decimals of TcKeta.
class OptionFollower : public test::TestInputWindow {
public:
    using TestInputWindow::TestInputWindow;
    // Counts the option notices received; one press of Update must deliver exactly one.
    int applied = 0;
    // Copy of Options.OneArea taken at the last option notice, so the test can read what the
    // window saw.
    bool oneArea = false;
    // Only notices that carry the options flag are acted on; any other case change returns at once
    // and leaves the counter unchanged.
    void CaseChanged(const shell::CaseNotice &notice) override
    {
        if (!notice.options)
            return;
        ++applied;
        oneArea = mainWindow().caseData().Options.OneArea;
        // The option button id is TcKeta plus one, so button 3 gives TcKeta 2 and a format with
        // two decimals.
        nmbRyutatsu->setFormatType(shell::TcDecimalFormat(mainWindow().caseData().Options.TcKeta));
        // The number is set again to itself so the text is redrawn in the new format: "5" becomes
        // "5.00" once TcKeta is 2.
        nmbRyutatsu->setNumber(nmbRyutatsu->Number());
    }
};
} // namespace

class OptionsWindowTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // One case file made once and reopened by every slot; a slot that saves writes its options
    // back into it, so later slots set the options they depend on before using them.
    QString pond;

private slots:
    void initTestCase()
    {
        // Keeps settings and the template folder inside the temporary directory, so DefaultPath
        // and AutoPreview written here touch no real user settings.
        test::IsolateEnvironment(dir);
        pond = dir.filePath("pond.skd");
        QVERIFY(test::MakeCaseFile("pond_two_orifices", pond));
        shell::RegisterOptionsWindow();
    }

    void choicesReachTheSettingsAndTheCaseFile()
    {
        test::MessageScript messages;
        frmMain m;
        QVERIFY(m.AfterFileOpen(pond, false));
        auto *w = new frmOption(m);
        w->show();
        // The symbol box stays disabled until the free choice (id 5) is taken.
        QVERIFY(!w->txtKjnMoji->isEnabled());
        w->optHKijun->button(5)->click(); // "任意" enables the symbol
        QVERIFY(w->txtKjnMoji->isEnabled());
        // With choice 5 and an empty symbol, OK is refused: the window stays open, the error tip
        // shows on tab 0, and HKijun in the case is unchanged.
        w->okButton()->click(); // the symbol is missing: refused at its box
        QVERIFY(w->isVisible());
        QVERIFY(w->errorTip()->isVisible());
        QCOMPARE(w->tabs->currentIndex(), 0);
        QVERIFY(m.caseData().Options.HKijun != HeightReference(5));

        // The box takes at most four characters, so the fifth key is dropped.
        QTest::keyClicks(w->txtKjnMoji, "ABCDE"); // four characters at most
        QCOMPARE(w->txtKjnMoji->text(), QStringLiteral("ABCD"));
        w->chkOneArea->click();
        w->optTcKeta->button(3)->click();
        w->tabs->setCurrentIndex(2);
        w->chkNoPrSShgn->click(); // greys the rainfall-intensity box, keeps its value
        QVERIFY(!w->chkNoKouuKyodo->isEnabled());
        w->tabs->setCurrentIndex(0);
        // The leading spaces are trimmed before storing, which is why DefaultPath compares equal
        // to the bare path.
        w->txtDefoultFolder->setText(QStringLiteral("  ") + dir.path());
        w->chkAutoPreview->click();
        // Case options go to the case, while the folder and preview choices go to the per-user
        // settings store.
        w->okButton()->click();
        QCOMPARE(m.caseData().Options.HKijun, HeightReference(5));
        QCOMPARE(m.caseData().Options.HkMoj, QStringLiteral("ABCD"));
        QCOMPARE(m.caseData().Options.TcKeta, 2);
        QVERIFY(m.caseData().Options.OneArea && m.caseData().Options.NPShgn);
        QCOMPARE(settings::DefaultPath(), dir.path());
        QVERIFY(settings::AutoPreview());

        m.FileSave();
        CaseData reread;
        // Reading the file back shows that the options reach the saved case file, not just the
        // memory copy.
        QVERIFY(OpenCase(m.state().CasePath, reread).ok);
        QCOMPARE(reread.Options.HkMoj, QStringLiteral("ABCD"));
        QCOMPARE(reread.Options.TcKeta, 2);
        QVERIFY(reread.Options.OneArea && reread.Options.NPShgn);
    }

    // Finer routing on its calculation tab by its access key (Alt+S), into the saved case file;
    // a case file without the column reads it off.
    void finerRoutingByItsAccessKey()
    {
        test::MessageScript messages;
        frmMain m;
        QVERIFY(m.AfterFileOpen(pond, false));
        QVERIFY(!m.caseData().Options.Saibun);
        auto *w = new frmOption(m);
        w->show();
        // The Alt shortcut only reaches the active window, so the test waits for activation first.
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->tabs->setCurrentIndex(1);
        // Tab 1 must be showing, because the access key only reaches a visible check box.
        QTRY_VERIFY(w->chkSaibun->isVisible());
        QTest::keyClick(w, Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(w->chkSaibun->isChecked());
        QVERIFY(!w->chkSaibun->property("prompt").toString().isEmpty());
        w->okButton()->click();
        QVERIFY(m.caseData().Options.Saibun);
        m.FileSave();
        CaseData reread;
        QVERIFY(OpenCase(m.state().CasePath, reread).ok);
        QVERIFY(reread.Options.Saibun);
    }

    void appliedOptionsReachTheOpenInputWindows()
    {
        test::MessageScript messages;
        frmMain m;
        QVERIFY(m.AfterFileOpen(pond, false));
        // Both are set back because an earlier save may have left them in the shared file; the
        // single Update below must then change them.
        test::Case(m).Options.OneArea = false;
        test::Case(m).Options.TcKeta = 0;
        OptionFollower *follower = nullptr;
        // The lambda captures the local follower by reference, so this factory must be replaced
        // before the slot returns, which is done further down.
        shell::RegisterInputWindow(
            "Shoki", [&](frmMain &main) { return follower = new OptionFollower(main); });
        // Closes the window that reopening the case created, so DataFormOpen builds a new one
        // through the factory above.
        m.CloseAllInputWindows(false); // the window the case reopened
        m.DataFormOpen("Shoki");
        QVERIFY(follower);
        follower->nmbRyutatsu->setNumber("5");
        follower->DisableUpdate();
        frmOption w(m);
        w.chkOneArea->click();
        w.optTcKeta->button(3)->click();
        // Update applies the options without closing the window; the button then stays disabled
        // until another change.
        w.updateButton()->click();
        QVERIFY(!w.updateButton()->isEnabled());
        QCOMPARE(follower->applied, 1);
        QVERIFY(follower->oneArea);
        QCOMPARE(follower->nmbRyutatsu->textBox()->text(), QStringLiteral("5.00"));
        // Any stored result was calculated with the old options, so applying new ones withdraws
        // it.
        QVERIFY(!m.state().ResultsValid); // the stored result goes with the old options
        test::RegisterPlaceholderWindow("Shoki");
        m.CloseAllInputWindows(false);
    }

    void changedCaseOptionsAreOfferedOnSave()
    {
        test::MessageScript messages;
        frmMain m;
        QVERIFY(m.AfterFileOpen(pond, false));
        // Starts from no change flags, so only what this slot does is counted.
        test::State(m).ClearChangeFlags();
        {
            // Each window lives in its own block and is destroyed before the next one opens.
            frmOption w(m); // a per-user setting alone changes no case
            w.chkAutoPreview->click();
            w.okButton()->click();
        }
        // A per-user setting alone never marks the case as changed.
        QVERIFY(!m.state().CaseChanged());
        {
            frmOption w(m);
            w.chkOneArea->click();
            w.okButton()->click();
        }
        QVERIFY(m.state().OptionChanged && !m.state().ShokiChanged);
        // Answering No to the single save prompt lets ConfirmSaveChanges go on without saving, so
        // it returns true.
        messages.answers = {kx::IDNO};
        QVERIFY(m.ConfirmSaveChanges());
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts[0].contains(QStringLiteral("変更を保存しますか")));
        test::State(m).ClearChangeFlags();
    }

    void oneAreaRelaysTheOpenInitialDataWindow()
    {
        test::MessageScript messages;
        // The real input windows replace the placeholders here and are put back at the end of the
        // slot.
        shell::RegisterInputWindows();
        frmMain m;
        QVERIFY(m.AfterFileOpen(pond, false));
        m.CloseAllInputWindows(false);
        test::Case(m).Options.OneArea = false;
        test::Case(m).Options.TcKeta = 0;
        // the catchment entered in the table only: 0.18 ha at 0.90
        InitialData &d = test::Case(m).Initial;
        // Area and FOut are zeroed so that only the table holds the catchment, as one
        // sub-catchment.
        d.Area = d.FOut = 0;
        d.Areas = {Cell{0.18, {}}, Cell{}, Cell{}, Cell{}};
        d.FOuts = {Cell{0.90, {}}, Cell{}, Cell{}, Cell{}};
        d.AreaCount = 1;
        m.DataFormOpen("Shoki");
        auto *shoki = qobject_cast<shell::frmInpShoki *>(m.openInputWindow("Shoki"));
        QVERIFY(shoki);
        // While OneArea is off, the table is shown and the single area box is hidden.
        QVERIFY(shoki->vfaAreas->isVisibleTo(shoki) && !shoki->nmbArea->isVisibleTo(shoki));
        frmOption w(m);
        QTest::keyClick(w.chkOneArea, Qt::Key_Space);
        QVERIFY(w.chkOneArea->isChecked());
        // Button 2 gives TcKeta 1, so the concentration time now shows a decimal point.
        w.optTcKeta->button(2)->click();
        w.okButton()->click();
        QVERIFY(shoki->nmbArea->isVisibleTo(shoki) && !shoki->vfaAreas->isVisibleTo(shoki));
        QVERIFY(shoki->nmbRyutatsu->Number().contains('.'));
        // the one area shows what the table held, and the checks before calculation pass
        QCOMPARE(shoki->nmbArea->Number(), QStringLiteral("0.180"));
        QCOMPARE(shoki->nmbDrain->Number(), QStringLiteral("0.90"));
        QCOMPARE(m.caseData().Initial.Area, 0.18);
        QCOMPARE(m.caseData().Initial.FOut, 0.9);
        // The carried values count as already stored, so the window has nothing pending.
        QVERIFY(!shoki->AnyPendingUpdate());
        QVERIFY(CheckInitialData(m.caseData()).passed());
        // two sub-catchments: their total and area-weighted coefficient, the same runoff
        CaseData two = m.caseData();
        two.Options.OneArea = true;
        two.Initial.Area = two.Initial.FOut = 0;
        two.Initial.Areas[1] = Cell{0.30, {}};
        two.Initial.FOuts[1] = Cell{0.50, {}};
        two.Initial.AreaCount = 2;
        // The total is 0.18 + 0.30 = 0.48, and the weighted coefficient is (0.162 + 0.15) / 0.48 =
        // 0.65.
        shell::CarryCatchment(two);
        QCOMPARE(two.Initial.Area, 0.48);
        // A tolerance is used because the weighted division need not come out exactly in floating
        // point.
        QVERIFY(std::abs(two.Initial.FOut * 0.48 - (0.18 * 0.9 + 0.3 * 0.5)) < 1e-12);
        // typed values are never replaced
        two.Initial.Area = 1.0;
        shell::CarryCatchment(two);
        QCOMPARE(two.Initial.Area, 1.0);
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
        // Restores the placeholders so that later slots never open the real windows.
        test::RegisterPlaceholderWindow("Shoki");
        test::RegisterPlaceholderWindow("Kouu");
        test::RegisterPlaceholderWindow("Shogen");
        test::RegisterPlaceholderWindow("Keijo");
    }

    void storedValuesOutOfRangeOpenAsTheFirstChoice()
    {
        test::MessageScript messages;
        frmMain m;
        QVERIFY(m.AfterFileOpen(pond, false));
        // Each stored value lies outside its button group: TcKeta 5 and HKijun 0, with Qtype 3 and
        // Vtype 3.
        test::Case(m).Options.TcKeta = 5;
        test::Case(m).Options.HKijun = HeightReference(0);
        test::Case(m).Options.Qtype = FlowAveraging(3);
        test::Case(m).Options.Vtype = SectionVolumeFormula(3);
        frmOption w(m);
        for (QButtonGroup *g : {w.optTcKeta, w.optHKijun, w.optQType, w.optVType})
            QCOMPARE(g->checkedId(), 1);
        w.chkOneArea->click();
        // Update writes all groups back, so the out-of-range values are replaced by the first
        // choice: TcKeta 0 and id 1 for the rest.
        w.updateButton()->click();
        const CaseOptions &o = m.caseData().Options;
        QCOMPARE(o.TcKeta, 0);
        QCOMPARE(int(o.HKijun), 1);
        QCOMPARE(int(o.Qtype), 1);
        QCOMPARE(int(o.Vtype), 1);
    }

    void withNoCaseOnlyTheUserSettingsCanBeChanged()
    {
        frmMain m;
        frmOption w(m);
        // With no case open, only the per-user settings stay editable; the case options and the
        // template button are disabled.
        QVERIFY(w.txtDefoultFolder->isEnabled() && w.chkAutoPreview->isEnabled());
        QVERIFY(!w.chkOneArea->isEnabled() && !w.optQType->button(1)->isEnabled());
        QVERIFY(!w.findChild<QPushButton *>("cmdSetDefault")->isEnabled());
    }

    void setAsDefaultWritesTheTemplate()
    {
        test::MessageScript messages;
        frmMain m;
        QVERIFY(m.AfterFileOpen(pond, false));
        const QString tpl = dir.filePath("blank.skdd");
        QFile::remove(tpl);
        QVERIFY(QFile::copy(QDir(ProgramFolder()).filePath("blank.skdd"), tpl));
        // The template is made read-only to show that the write gets past that and then restores
        // it.
        QVERIFY(QFile::setPermissions(tpl, QFile::ReadOwner | QFile::ReadUser));
        frmOption w(m);
        // With the flag true, the first path is written in place and the second is never created.
        w.templateFiles = {tpl, dir.filePath("config-copy/blank.skdd"), true};
        w.chkExplainText->click();
        w.optVType->button(2)->click();
        w.findChild<QPushButton *>("cmdSetDefault")->click();
        CaseData fresh; // what New starts with
        QVERIFY(OpenCase(tpl, fresh).ok);
        QVERIFY(fresh.Options.ExpTxt);
        QCOMPARE(int(fresh.Options.Vtype), 2);
        QVERIFY(!(QFile::permissions(tpl) & QFile::WriteOwner)); // read-only again
        QVERIFY(messages.texts.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath("config-copy/blank.skdd")));

        // a missing template: the message, and nothing written
        const QString missing = dir.filePath("none/blank.skdd");
        // A template that does not exist gives the broken-environment message and is not created.
        w.templateFiles = {missing, dir.filePath("config-copy/blank.skdd"), true};
        w.findChild<QPushButton *>("cmdSetDefault")->click();
        QCOMPARE(messages.texts.value(0), QStringLiteral("環境が壊れています。実行できません。"));
        QVERIFY(!QFile::exists(missing));
    }

    void setAsDefaultOfAnInstalledProgramWritesTheUsersCopy()
    {
        test::MessageScript messages;
        frmMain m;
        QVERIFY(m.AfterFileOpen(pond, false));
        const QString shipped = dir.filePath("installed/blank.skdd");
        QDir().mkpath(dir.filePath("installed"));
        QFile::remove(shipped);
        QVERIFY(QFile::copy(QDir(ProgramFolder()).filePath("blank.skdd"), shipped));
        const QString user = dir.filePath("settings/ruziv/blank.skdd");
        frmOption w(m);
        // With the flag false, the installed template is only read and the user copy in the second
        // path is written.
        w.templateFiles = {shipped, user, false};
        w.chkExplainText->click();
        w.findChild<QPushButton *>("cmdSetDefault")->click();
        QVERIFY(messages.texts.isEmpty());
        CaseData fromUser, fromShipped;
        QVERIFY(OpenCase(user, fromUser).ok);
        QVERIFY(fromUser.Options.ExpTxt);
        QVERIFY(OpenCase(shipped, fromShipped).ok);
        QVERIFY(!fromShipped.Options.ExpTxt); // the installed template is never written
        // Once the user copy exists, it is the template that New reads.
        QCOMPARE(TemplateToRead(w.templateFiles), user);

        // the settings folder cannot be made: the message names it, nothing is written
        const QString blocked = dir.filePath("blocked");
        // A plain file named "blocked" stops the settings folder beneath it from being made.
        QFile(blocked).open(QIODevice::WriteOnly);
        w.templateFiles = {shipped, blocked + "/ruziv/blank.skdd", false};
        w.findChild<QPushButton *>("cmdSetDefault")->click();
        // The message names the folder that could not be made, not the template file.
        QCOMPARE(messages.texts.value(0), casetext::TemplateNotWritable(blocked + "/ruziv"));
    }
};

QTEST_MAIN(OptionsWindowTest)
#include "optionswindow_test.moc"
