// Another facility type typed into the initial-data window and stored with OK: the open
// pond-specification window shows the storage-pipe panel, the open pond-shape window closes as by
// Cancel (its unstored edits dropped, its change mark gone), and back to a pond the other way.
#include "shellfixture.h"

#include "app/shell/frminpkeijo.h"
#include "app/shell/frminpshogen.h"
#include "app/shell/frminpshoki.h"
#include "app/shell/frmmain.h"
#include "app/shell/gridmodel.h"
#include "app/shell/inputwindows.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace ruziv;
using namespace ruziv::shell;

class FacilityTypeTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString pond;

    template <class W> static W *open(frmMain &m, const QString &tag)
    {
        m.DataFormOpen(tag);
        return qobject_cast<W *>(m.openInputWindow(tag));
    }
    // In the initial-data window: the facility option by keys (focus, Space), then OK.
    static void chooseAndStore(frmMain &m, int option)
    {
        auto *i = open<frmInpShoki>(m, QStringLiteral("Shoki"));
        QVERIFY(i);
        i->optFcType[size_t(option)]->setFocus();
        QTest::keyClick(i->optFcType[size_t(option)], Qt::Key_Space);
        QVERIFY(i->optFcType[size_t(option)]->isChecked());
        QTest::mouseClick(i->okButton(), Qt::LeftButton);
        QTRY_VERIFY(!m.IsInputWindowOpen(QStringLiteral("Shoki")));
    }

private slots:
    void initTestCase()
    {
        test::IsolateEnvironment(dir);
        RegisterInputWindows();
        pond = dir.filePath(QStringLiteral("pond.skd"));
        QVERIFY(test::MakeCaseFile(QStringLiteral("pond_two_orifices"), pond));
    }

    void storedTypeRelaysTheSpecificationAndCancelsTheShape()
    {
        test::MessageScript messages;
        frmMain m;
        m.resize(1200, 900);
        m.show();
        QVERIFY(QTest::qWaitForWindowActive(&m));
        QVERIFY(m.AfterFileOpen(pond, false));
        m.CloseAllInputWindows(false);
        auto *k = open<frmInpKeijo>(m, QStringLiteral("Keijo"));
        QVERIFY(k);
        k->model->setCell(0, frmInpKeijo::ColArea, QStringLiteral("999")); // not stored
        k->MarkChanged();
        QVERIFY(m.state().KeijoChanged);
        auto *s = open<frmInpShogen>(m, QStringLiteral("Shogen"));
        QVERIFY(s);
        QVERIFY(s->fraGeneral->isVisible());
        QVERIFY(!s->fraPipe->isVisible());

        chooseAndStore(m, 1); // 貯留管
        QCOMPARE(m.caseData().Initial.FcType, FacilityType::StoragePipe);
        QVERIFY(m.IsInputWindowOpen(QStringLiteral("Shogen")));
        QVERIFY(s->fraPipe->isVisible());
        QVERIFY(!s->fraGeneral->isVisible());
        QVERIFY(s->fraPumpRatios->isVisible());
        QVERIFY(!s->cmdCalcSize->isVisible());
        QTRY_VERIFY(!m.IsInputWindowOpen(QStringLiteral("Keijo")));
        QVERIFY(!m.state().KeijoChanged); // as by Cancel
        QVERIFY(m.caseData().Pond.Askd[0].value() != 999.0);

        chooseAndStore(m, 0); // back to 一般調整池
        QVERIFY(s->fraGeneral->isVisible());
        QVERIFY(!s->fraPipe->isVisible());
        QVERIFY(s->cmdCalcSize->isVisible());
        QVERIFY(messages.texts.isEmpty());
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }
};

QTEST_MAIN(FacilityTypeTest)
#include "facilitytype_test.moc"
