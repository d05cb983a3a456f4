// The page setup: filling from the case's options (stored values not in a list fall back on the
// item's default), typing into the tabs and OK storing into the options, the checks (a top
// margin of 4 mm stops OK on the margins tab with the balloon at its box; a font that is not
// installed), Shift+Ctrl OK, and the template write of "現在の設定を既定値
// とする" (a read-only template stays read-only; a missing one is refused).
#include "../shots.h"

#include "app/case/casefile.h"
#include "app/case/messages.h"
#include "app/report/ui/frmpagesetup.h"
#include "controls/errortipbox.h"
#include "controls/numberbox.h"
#include "general/message.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace ruziv;
using namespace ruziv::reportui;

namespace {
struct RecordingSink : MessageSink {
    QStringList texts, titles;
    int message(const QString &text, int, const QString &title) override
    {
        texts << text;
        titles << title;
        return kx::IDOK;
    }
};

template <class T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

void typeInto(kx::NumberBox *box, const QString &text)
{
    box->setFocus();
    box->textBox()->selectAll();
    QTest::keyClicks(box->textBox(), text);
}
} // namespace

class PageSetupTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", dir.path().toUtf8()); }

    void opensWithStoredValuesAndDefaults()
    {
        CaseOptions o;
        o.Border = 7;                             // outside 1–3: the box
        o.PNFontName = QStringLiteral("Nowhere"); // not in the list: the item's default font
        o.PNFontSize = 13;                        // not in the list: 11
        o.PNFormat.clear();                       // the first format of the list
        o.PNStartNumb = 0;                        // 1
        o.HFLocate = 2;
        RecordingSink sink;
        frmPageSetup w(o, {}, {}, sink);
        QVERIFY(child<QAbstractButton>(w, "optBorder3")->isChecked());
        QCOMPARE(child<QComboBox>(w, "cmbFontPN")->currentText(),
                 QStringLiteral("ＭＳ Ｐゴシック"));
        QCOMPARE(child<QComboBox>(w, "cmbSizePN")->currentText(), QStringLiteral("11"));
        QCOMPARE(child<QComboBox>(w, "cmbFormat")->currentText(), QStringLiteral("#"));
        QCOMPARE(child<kx::NumberBox>(w, "txtStartNumb")->Number(), QStringLiteral("1"));
        QCOMPARE(child<QComboBox>(w, "cmbLocateHF")->currentText(), QStringLiteral("ページ上中央"));
        QCOMPARE(child<QComboBox>(w, "cmbLocatePN")->count(), 7);
        w.show();
        for (int k = 0; k < 4; ++k) {
            w.tabs()->setCurrentIndex(k);
            test::Shot(&w, QStringLiteral("pagesetup-%1.png").arg(k + 1));
        }
    }

    void typedSettingsReachTheOptions()
    {
        CaseOptions o;
        RecordingSink sink;
        frmPageSetup w(o, {}, {}, sink);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.tabs()->setCurrentIndex(1);
        typeInto(child<kx::NumberBox>(w, "txtTop"), QStringLiteral("15"));
        typeInto(child<kx::NumberBox>(w, "txtLeft"), QStringLiteral("25"));
        w.tabs()->setCurrentIndex(3);
        child<QLineEdit>(w, "txtUserHdrFtr")->setFocus();
        QTest::keyClicks(child<QLineEdit>(w, "txtUserHdrFtr"), QStringLiteral("Draft A-2"));
        child<QComboBox>(w, "cmbLocateUS")->setCurrentIndex(4);
        w.tabs()->setCurrentIndex(0);
        child<QAbstractButton>(w, "optBorder2")->click();
        child<QAbstractButton>(w, "optColor")->click();
        child<QPushButton>(w, "cmdOK")->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(o.PRTopMgn, 15);
        QCOMPARE(o.PRLftMgn, 25);
        QCOMPARE(o.UserHdrFtr, QStringLiteral("Draft A-2"));
        QCOMPARE(o.USLocate, 4);
        QCOMPARE(o.Border, 2);
        QVERIFY(o.Color);
        QVERIFY(sink.texts.isEmpty());
    }

    void failingChecksStopOkOnTheirTab()
    {
        CaseOptions o;
        const CaseOptions before = o;
        RecordingSink sink;
        frmPageSetup w(o, {}, {}, sink);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        qint64 now = 0; // the balloon's clock
        w.balloon()->setClock([&now] { return now; });
        // a top margin of 4 mm
        child<kx::NumberBox>(w, "txtTop")->setNumber(QStringLiteral("4"));
        w.tabs()->setCurrentIndex(0);
        w.OK();
        QVERIFY(w.isVisible());
        QCOMPARE(w.tabs()->currentIndex(), 1);
        QCOMPARE(w.balloon()->ErrorTipBoxOwner(), QStringLiteral("txtTop"));
        test::Shot(&w, QStringLiteral("pagesetup-balloon.png"));
        QCOMPARE(o.PRTopMgn, before.PRTopMgn);
        // a change hides the balloon
        child<kx::NumberBox>(w, "txtTop")->setNumber(QStringLiteral("10"));
        now += kx::ErrorTipBox::ClearDeadTime;
        child<kx::NumberBox>(w, "txtTop")->setNumber(QStringLiteral("12"));
        QCOMPARE(w.balloon()->ErrorTipBoxOwner(), QString());
        // the format's failure (nothing printed for the number 1) belongs to the format box
        QCOMPARE(w.controlOfField(26), child<QComboBox>(w, "cmbFormat"));
        // an uninstalled font stops OK on its tab
        child<QComboBox>(w, "cmbFontUS")->setEditable(true);
        child<QComboBox>(w, "cmbFontUS")->setCurrentText(QStringLiteral("Nowhere Sans"));
        w.OK();
        QVERIFY(w.isVisible());
        QCOMPARE(w.tabs()->currentIndex(), 3);
        QCOMPARE(w.balloon()->ErrorTipBoxOwner(), QStringLiteral("cmbFontUS"));
        // Shift+Ctrl OK takes the settings without the checks
        w.OK(true);
        QCOMPARE(o.USFontName, QStringLiteral("Nowhere Sans"));
        QCOMPARE(o.PRTopMgn, 12);
    }

    void defaultsGoIntoTheTemplate()
    {
        const QString blank = dir.filePath(QStringLiteral("blank.skdd"));
        QVERIFY(QFile::copy(QStringLiteral(RUZIV_BIN_DIR "/blank.skdd"), blank));
        QFile::setPermissions(blank, QFile::ReadOwner); // read-only
        CaseOptions o;
        o.HKijun = HeightReference::TP; // not a page setting: the template keeps its own
        RecordingSink sink;
        const QString user = dir.filePath(QStringLiteral("config/ruziv/blank.skdd"));
        frmPageSetup w(o, {}, TemplateFiles{blank, user, true}, sink);
        child<kx::NumberBox>(w, "txtBottom")->setNumber(QStringLiteral("17"));
        child<QPushButton>(w, "cmdDefault")->click();
        QVERIFY(sink.texts.isEmpty());
        QCOMPARE(o.PRBtmMgn, 17);
        QVERIFY(!(QFile::permissions(blank) & QFile::WriteOwner));
        CaseData t;
        QVERIFY(LoadCase(blank, t, blank).ok);
        QCOMPARE(t.Options.PRBtmMgn, 17);
        QVERIFY(t.Options.HKijun != HeightReference::TP);
        QVERIFY(!QFile::exists(user));
        // a missing template
        frmPageSetup missing(
            o, {}, TemplateFiles{dir.filePath(QStringLiteral("none.skdd")), user, true}, sink);
        child<QPushButton>(missing, "cmdDefault")->click();
        QCOMPARE(sink.texts, QStringList{QStringLiteral("環境が壊れています。実行できません。")});
        QCOMPARE(sink.titles, QStringList{QStringLiteral("Raridirav")});
    }

    // Installed, the program's template is not written: the user's copy in the settings folder
    // takes the page settings; when that folder cannot be made, the message says so.
    void anInstalledProgramsDefaultsGoIntoTheUsersCopy()
    {
        const QString shipped = dir.filePath(QStringLiteral("installed.skdd"));
        QVERIFY(QFile::copy(QStringLiteral(RUZIV_BIN_DIR "/blank.skdd"), shipped));
        const QByteArray before = [&] {
            QFile f(shipped);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const QString user = dir.filePath(QStringLiteral("settings/ruziv/blank.skdd"));
        CaseOptions o;
        RecordingSink sink;
        frmPageSetup w(o, {}, TemplateFiles{shipped, user, false}, sink);
        child<kx::NumberBox>(w, "txtBottom")->setNumber(QStringLiteral("19"));
        child<QPushButton>(w, "cmdDefault")->click();
        QVERIFY(sink.texts.isEmpty());
        CaseData t;
        QVERIFY(LoadCase(user, t, user).ok);
        QCOMPARE(t.Options.PRBtmMgn, 19);
        QFile f(shipped);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);

        const QString blocked = dir.filePath(QStringLiteral("blocked"));
        QFile(blocked).open(QIODevice::WriteOnly);
        frmPageSetup refused(
            o, {}, TemplateFiles{shipped, blocked + QStringLiteral("/ruziv/blank.skdd"), false},
            sink);
        child<QPushButton>(refused, "cmdDefault")->click();
        QCOMPARE(sink.texts,
                 QStringList{casetext::TemplateNotWritable(blocked + QStringLiteral("/ruziv"))});
    }
};

QTEST_MAIN(PageSetupTest)
#include "pagesetup_test.moc"
