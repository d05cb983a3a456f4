// The rainfall window: tables sized from T and tc, formula kinds greying their constants, the
// second upstream frame waiting for the first, upstream titles with their last calculation, a
// pasted non-numeric intensity stored as −8888 and reported, failures on their tab, and the
// formula and waveform pictures drawn clean at any scale; an upstream file read once when the case
// is opened.
#include "app/case/settings.h"
#include "app/shell/frminpkouu.h"
#include "app/shell/frminpshoki.h"
#include "app/shell/frmmain.h"
#include "app/shell/gridmodel.h"
#include "app/shell/inputgrid.h"
#include "app/shell/inputwindows.h"
#include "app/shell/rainpictures.h"
#include "app/shell/runstate.h"
#include "controls/errortipbox.h"
#include "controls/numberbox.h"
#include "general/registry.h"
#include "shellfixture.h"
#include "tests/opencounter.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtTest>

using namespace ruziv;
using namespace ruziv::shell;

class FrmInpKouuTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString pond, upstreamCase;

    frmInpKouu *open(frmMain &m, const QString &path)
    {
        if (!m.AfterFileOpen(path, false))
            return nullptr;
        return qobject_cast<frmInpKouu *>(test::OpenInputWindow(m, QStringLiteral("Kouu")));
    }

private slots:
    void initTestCase()
    {
        test::IsolateEnvironment(dir);
        RegisterInputWindows();
        pond = dir.filePath(QStringLiteral("pond.skd"));
        QVERIFY(test::MakeCaseFile(QStringLiteral("pond_two_orifices"), pond));
        // a calculated upstream pond: the example as shipped
        upstreamCase = dir.filePath(QStringLiteral("upper.skd"));
        QVERIFY(QFile::copy(QStringLiteral(RUZIV_SOURCE_DIR "/examples/pond_two_orifices.skd"),
                            upstreamCase));
        QFile::setPermissions(upstreamCase, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void tablesSizedFromTAndTc()
    {
        test::MessageScript messages;
        frmMain m;
        QVERIFY(test::MakeCaseFile(QStringLiteral("pond_two_orifices"), pond, [](CaseData &c) {
            c.Initial.Qpch = 7; // 24 h at 7 min: 205.7 steps, 206 rows
            c.Options.AjustT = true;
        }));
        frmInpKouu *w = open(m, pond);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("降雨データの入力"));
        QCOMPARE(w->tabs->tabText(0), QStringLiteral(" 降雨 "));
        QCOMPARE(w->tabs->tabText(1), QStringLiteral("外部流入量"));
        QCOMPARE(w->tabs->currentIndex(), 0);
        QCOMPARE(w->ameModel->rowCount(), 206);
        QCOMPARE(w->ryunyuModel->rowCount(), 412);
        QCOMPARE(w->ameModel->cell(2, 1), QStringLiteral("21"));
        QCOMPARE(w->ameModel->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("降雨強度\n(㎜/hr)"));
        // rebuilding keeps the current cell, limited to the new last row
        w->vfaRyunyu->setSelectionRange(400, 2, 400, 2);
        test::Case(m).Initial.QTim = 12;
        w->GridInitialize();
        QCOMPARE(w->ameModel->rowCount(), 103);
        QCOMPARE(w->vfaRyunyu->currentIndex().row(), 205);
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
        QVERIFY(test::MakeCaseFile(QStringLiteral("pond_two_orifices"), pond));
    }

    void formulaKindsGreyTheConstantsTheyDoNotUse()
    {
        test::MessageScript messages;
        frmMain m;
        frmInpKouu *w = open(m, pond);
        QVERIFY(w->optKkou[0]->isChecked()); // Talbot: a and b
        QVERIFY(w->nmbTeisuB->isEnabled() && !w->nmbTeisuN0->isEnabled());
        w->optKkou[1]->click(); // Sherman: a and n
        QVERIFY(!w->nmbTeisuB->isEnabled() && w->nmbTeisuN0->isEnabled());
        w->optKkou[3]->click(); // Cleveland: all three
        QVERIFY(w->nmbTeisuB->isEnabled() && w->nmbTeisuN0->isEnabled());
        QVERIFY(!w->nmbTeisuN1->isVisibleTo(w)); // no fraction option
        w->optKkou[4]->click();                  // direct input: the table instead of the constants
        QVERIFY(w->vfaAme->isVisibleTo(w) && !w->nmbTeisuA->isVisibleTo(w));
        QVERIFY(w->AnyPendingUpdate());
        // the inflow kinds: only the chosen panel
        w->tabs->setCurrentIndex(1);
        w->optInFlow[0]->click();
        QVERIFY(w->nmbInflowQ->isVisibleTo(w) && !w->nmbInflowQ->isEnabled());
        w->optInFlow[1]->click();
        QVERIFY(w->nmbInflowQ->isEnabled());
        w->optInFlow[3]->click();
        QVERIFY(w->vfaRyunyu->isVisibleTo(w) && !w->nmbInflowQ->isVisibleTo(w));
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    void secondUpstreamFrameWaitsForTheFirst()
    {
        test::MessageScript messages;
        frmMain m;
        frmInpKouu *w = open(m, pond);
        w->optInFlow[2]->click();
        QVERIFY(w->upstream[0].txtFile->isEnabled());
        QVERIFY(!w->upstream[1].txtFile->isEnabled() && !w->upstream[1].cmdBrowse->isEnabled());
        w->upstream[0].nmbRyunyu->setNumber(QStringLiteral("20")); // a time is enough
        QVERIFY(w->upstream[1].txtFile->isEnabled() && w->upstream[1].nmbRyunyu->isEnabled());
        QVERIFY(!w->upstream[2].txtFile->isEnabled());
        w->upstream[0].nmbRyunyu->setNumber(QString());
        QVERIFY(!w->upstream[1].txtFile->isEnabled());
        // a file: its title, and its last calculation as the tool tip
        w->upstream[0].txtFile->setText(upstreamCase);
        QVERIFY(w->upstream[1].txtFile->isEnabled());
        QCOMPARE(w->upstream[0].txtTitle->text(), QStringLiteral("緑ヶ丘団地 1号調整池"));
        QVERIFY(w->upstream[0].txtTitle->toolTip().startsWith(QStringLiteral("最終計算日時： ")));
        w->upstream[0].txtFile->setText(dir.filePath(QStringLiteral("missing.skd")));
        QVERIFY(w->upstream[0].txtTitle->text().isEmpty());
        QVERIFY(w->upstream[0].txtTitle->toolTip().isEmpty());
        // 参照...: a file inside the data folder is written relative to it
        kx::kx_SetRegKeyValue(settings::SettingsKey(), QStringLiteral("DefaultPath"), dir.path());
        w->chooseUpstreamFile = [&](const QString &folder, const QString &) {
            return folder == dir.path() ? upstreamCase : QString();
        };
        w->upstream[0].cmdBrowse->click();
        QCOMPARE(w->upstream[0].txtFile->text(), QStringLiteral("upper.skd"));
        w->upstream[0].nmbRyunyu->setNumber(QStringLiteral("20"));
        w->RunUpdate();
        QVERIFY(!w->AnyPendingUpdate());
        const InitialData &d = m.caseData().Initial;
        QCOMPARE(d.InFlowKD, AdditionalInflow::Upstream);
        QCOMPARE(d.UpstreamCount(), 1);
        QCOMPARE(d.UpstreamPonds[0].SkdFil, QStringLiteral("upper.skd"));
        QCOMPARE(d.UpstreamPonds[0].RTm, 20.0);
        QVERIFY(d.UpstreamPonds[0].LstCal > 0);
        kx::kx_SetRegKeyValue(settings::SettingsKey(), QStringLiteral("DefaultPath"), QString());
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    // Opening a case that takes an upstream pond's outflow, with this window as the last one in
    // use, reads the upstream file once: the window shows the title read with the case.
    void openingADownstreamCaseReadsItsUpstreamFileOnce()
    {
        test::MessageScript messages;
        const QString down = dir.filePath(QStringLiteral("down.skd"));
        QVERIFY(test::MakeCaseFile(QStringLiteral("pond_downstream"), down, [](CaseData &c) {
            c.Initial.UpstreamPonds[0].SkdFil = QStringLiteral("upper.skd");
            c.Control.LastInputData = QStringLiteral("Kouu");
        }));
        test::OpenCounter upstreamOpens(upstreamCase);
        frmMain m;
        QVERIFY(m.AfterFileOpen(down, false));
        auto *w = qobject_cast<frmInpKouu *>(test::OpenInputWindow(m, QStringLiteral("Kouu")));
        QVERIFY(w);
        QCOMPARE(w->upstream[0].txtTitle->text(), QStringLiteral("緑ヶ丘団地 1号調整池"));
        QVERIFY(w->upstream[0].txtTitle->toolTip().startsWith(QStringLiteral("最終計算日時： ")));
        QCOMPARE(upstreamOpens.opens(), 1);
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    // 参照... opens in the case's folder and stores a case below it relative to it; a new name
    // takes the balloon about the old one away.
    void upstreamBesideTheCaseIsStoredRelativeToIt()
    {
        test::MessageScript messages;
        frmMain m;
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        frmInpKouu *w = open(m, pond);
        w->optInFlow[2]->click();
        QDir(dir.path()).mkpath(QStringLiteral("up"));
        const QString below = dir.filePath(QStringLiteral("up/upper2.skd"));
        QFile::remove(below);
        QVERIFY(QFile::copy(upstreamCase, below));
        QString startedIn;
        w->chooseUpstreamFile = [&](const QString &folder, const QString &) {
            startedIn = folder;
            return below;
        };
        w->upstream[0].txtFile->setText(dir.filePath(QStringLiteral("missing.skd")));
        w->upstream[0].nmbRyunyu->setNumber(QStringLiteral("20"));
        qint64 now = 0; // the balloon's clock, stepped past its dead time after showing
        w->errorTip()->setClock([&now] { return now; });
        w->RunUpdate();
        QCOMPARE(w->errorTip()->ErrorTipBoxOwner(), QStringLiteral("txtSkdFil(0)"));
        now += kx::ErrorTipBox::ClearDeadTime;
        w->upstream[0].cmdBrowse->click();
        QCOMPARE(startedIn, dir.path());
        QCOMPARE(w->upstream[0].txtFile->text(), QStringLiteral("up/upper2.skd"));
        QCOMPARE(w->errorTip()->ErrorTipBoxOwner(), QString());
        QCOMPARE(w->upstream[0].txtTitle->text(), QStringLiteral("緑ヶ丘団地 1号調整池"));
        w->RunUpdate();
        QVERIFY2(!w->AnyPendingUpdate(), qPrintable(w->errorTip()->Caption()));
        QCOMPARE(m.caseData().Initial.UpstreamPonds[0].SkdFil, QStringLiteral("up/upper2.skd"));
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    // The balloon about a missing upstream file goes on End and on a click in the field.
    void staleUpstreamBalloonGoesOnEndAndOnAClick()
    {
        test::MessageScript messages;
        frmMain m;
        QVERIFY(test::ShowWithCase(m, pond));
        frmInpKouu *w = open(m, pond);
        QVERIFY(w);
        w->optInFlow[2]->click();
        w->upstream[0].txtFile->setText(dir.filePath(QStringLiteral("missing.skd")));
        w->upstream[0].nmbRyunyu->setNumber(QStringLiteral("20"));
        qint64 now = 0;
        w->errorTip()->setClock([&now] { return now; });
        for (int way = 0; way < 2; ++way) {
            w->RunUpdate();
            QCOMPARE(w->errorTip()->ErrorTipBoxOwner(), QStringLiteral("txtSkdFil(0)"));
            now += kx::ErrorTipBox::ClearDeadTime;
            if (way == 0)
                QTest::keyClick(w->upstream[0].txtFile, Qt::Key_End);
            else
                QTest::mouseClick(w->upstream[0].txtFile, Qt::LeftButton);
            QCOMPARE(w->errorTip()->ErrorTipBoxOwner(), QString());
            QVERIFY(!w->errorTip()->isVisible());
        }
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    void pastedTextIsStoredAsBlankMarkAndReported()
    {
        test::MessageScript messages;
        frmMain m;
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        frmInpKouu *w = open(m, pond);
        w->optKkou[4]->click();
        for (int r = 0; r < w->ameModel->rowCount(); ++r)
            w->ameModel->setCell(r, 2, QStringLiteral("12.5"));
        QApplication::clipboard()->setText(QStringLiteral("雨"));
        w->vfaAme->setSelectionRange(9, 2, 9, 2);
        w->vfaAme->paste();
        QVERIFY(w->ameModel->isBad(9, 2));
        w->RunUpdate(); // the check refuses it at the cell, on the first tab
        QVERIFY(w->AnyPendingUpdate());
        QCOMPARE(w->errorTip()->ErrorTipBoxOwner(), QStringLiteral("vfaAme"));
        QCOMPARE(w->errorTip()->Caption(), QStringLiteral("数値が入力されていません。"));
        QCOMPARE(w->vfaAme->currentIndex().row(), 9);
        w->RunOk(true); // Shift+Ctrl: stored unchecked
        QCOMPARE(m.caseData().Initial.AmeCount(), 144);
        QCOMPARE(m.caseData().Initial.Ame[9], -8888.0);
        QCOMPARE(m.caseData().Initial.Ame[0], 12.5);
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    // Intensities typed step by step over 2 h at 5 min. The duration shortened to 1 h and
    // lengthened again (更新 each time) brings rows 13–24 back as the case holds them, and an OK
    // afterwards stores the 197.4 peak, not 0.
    void rowsThatComeBackShowWhatTheCaseHolds()
    {
        test::MessageScript messages;
        const QString path = dir.filePath(QStringLiteral("typed.skd"));
        QVERIFY(test::MakeCaseFile(QStringLiteral("pond_two_orifices"), path, [](CaseData &c) {
            c.Initial.QTim = 2;
            c.Initial.Qpch = 5;
            c.Initial.Etim = 0;
            c.Initial.Kkou = RainfallFormula::DirectInput;
            c.Initial.Ame.clear();
            for (int i = 0; i < 24; ++i)
                c.Initial.Ame.push_back(i == 12 ? 197.4 : i < 12 ? 10.0 + i : 0.0);
        }));
        frmMain m;
        QVERIFY(test::ShowWithCase(m, path));
        auto *shoki =
            qobject_cast<frmInpShoki *>(test::OpenInputWindow(m, QStringLiteral("Shoki")));
        auto *kouu = qobject_cast<frmInpKouu *>(test::OpenInputWindow(m, QStringLiteral("Kouu")));
        QVERIFY(shoki && kouu);
        QCOMPARE(kouu->ameModel->rowCount(), 24);
        QCOMPARE(kouu->ameModel->cell(23, 2), QStringLiteral("0")); // a typed 0 shows as 0
        for (const char *hours : {"1", "2"}) {
            test::TypeInto(shoki->nmbKouuTime, QString::fromLatin1(hours));
            shoki->updateButton()->click();
            QVERIFY2(!shoki->AnyPendingUpdate(), qPrintable(messages.texts.join('\n')));
        }
        QCOMPARE(kouu->ameModel->rowCount(), 24);
        QCOMPARE(kouu->ameModel->cell(12, 2), QStringLiteral("197.4"));
        QCOMPARE(kouu->ameModel->data(kouu->ameModel->index(12, 2), Qt::DisplayRole).toString(),
                 QStringLiteral("197.40"));
        // one cell typed, OK: every row as shown
        kouu->vfaAme->setFocus();
        kouu->vfaAme->setSelectionRange(0, 2, 0, 2);
        test::TypeIntoCell(kouu->vfaAme, QStringLiteral("55"));
        kouu->okButton()->click();
        QVERIFY2(!m.IsInputWindowOpen(QStringLiteral("Kouu")),
                 qPrintable(kouu->errorTip()->Caption()));
        const InitialData &d = m.caseData().Initial;
        QCOMPARE(d.AmeCount(), 24);
        QCOMPARE(d.Ame[0], 55.0);
        QCOMPARE(d.Ame[12], 197.4);
        QCOMPARE(d.Ame[13], 0.0);
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    // An emptied table of typed intensities (Ctrl+A, Del, OK) is refused at its first cell like
    // any empty required number; nothing reaches the case.
    void emptiedIntensityTableIsRefused()
    {
        test::MessageScript messages;
        const QString path = dir.filePath(QStringLiteral("emptied.skd"));
        QVERIFY(test::MakeCaseFile(QStringLiteral("pond_two_orifices"), path, [](CaseData &c) {
            c.Initial.QTim = 2;
            c.Initial.Qpch = 5;
            c.Initial.Kkou = RainfallFormula::DirectInput;
            c.Initial.Ame = std::vector<double>(24, 20.0);
        }));
        frmMain m;
        QVERIFY(test::ShowWithCase(m, path));
        auto *kouu = qobject_cast<frmInpKouu *>(test::OpenInputWindow(m, QStringLiteral("Kouu")));
        QVERIFY(kouu);
        kouu->vfaAme->setFocus();
        QTest::keyClick(kouu->vfaAme, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(kouu->vfaAme, Qt::Key_Delete);
        QCOMPARE(LastDataRow(*kouu->ameModel), 0);
        kouu->okButton()->click();
        QVERIFY(m.IsInputWindowOpen(QStringLiteral("Kouu")));
        QCOMPARE(kouu->errorTip()->ErrorTipBoxOwner(), QStringLiteral("vfaAme"));
        QCOMPARE(kouu->errorTip()->Caption(), QStringLiteral("数値が入力されていません。"));
        QCOMPARE(kouu->vfaAme->currentIndex().row(), 0);
        QCOMPARE(m.caseData().Initial.Ame, std::vector<double>(24, 20.0));
        // one row left empty among typed ones: refused at that row
        for (int r = 0; r < 24; ++r)
            kouu->ameModel->setCell(r, 2, r == 7 ? QString() : QStringLiteral("15"));
        kouu->okButton()->click();
        QCOMPARE(kouu->vfaAme->currentIndex().row(), 7);
        QCOMPARE(m.caseData().Initial.Ame, std::vector<double>(24, 20.0));
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    void failureOnTheSecondTabSwitchesToIt()
    {
        test::MessageScript messages;
        frmMain m;
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        frmInpKouu *w = open(m, pond);
        w->optInFlow[2]->click();
        w->upstream[0].txtFile->setText(dir.filePath(QStringLiteral("missing.skd")));
        w->upstream[0].nmbRyunyu->setNumber(QStringLiteral("20"));
        w->RunUpdate();
        QCOMPARE(w->tabs->currentIndex(), 1);
        QCOMPARE(w->errorTip()->ErrorTipBoxOwner(), QStringLiteral("txtSkdFil(0)"));
        QCOMPARE(w->errorTip()->Caption(), QStringLiteral("指定された調整池は見つかりません。"));
        w->optInFlow[1]->click();
        w->nmbInflowQ->setNumber(QString());
        w->RunUpdate();
        QCOMPARE(w->errorTip()->ErrorTipBoxOwner(), QStringLiteral("nmbInflowQ"));
        w->tabs->setCurrentIndex(1);
        w->nmbTeisuA->setNumber(QStringLiteral("0"));
        w->RunUpdate(); // the constant a fails first: back to the first tab
        QCOMPARE(w->tabs->currentIndex(), 0);
        QCOMPARE(w->errorTip()->ErrorTipBoxOwner(), QStringLiteral("nmbTeisuA"));
        QCOMPARE(w->errorTip()->Caption(), QStringLiteral("データが許容値未満です。\nv ≧ 0.10"));
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    // The pictures are drawn, not scaled bitmaps: at four times the size the soft edge round the
    // strokes stays about one pixel wide, so its share of the ink falls, where a blown-up bitmap
    // would keep it.
    void picturesAreCleanAtAnyScale()
    {
        const auto softShare = [](const QImage &img) {
            int ink = 0, soft = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const int g = qGray(img.pixel(x, y));
                    ink += g < 240;
                    soft += g >= 64 && g < 240;
                }
            return ink ? double(soft) / ink : 1.0;
        };
        for (int kind = 1; kind <= 4; ++kind) {
            QImage small(150, 44, QImage::Format_ARGB32), large(600, 176, QImage::Format_ARGB32);
            for (QImage *img : {&small, &large}) {
                img->fill(Qt::white);
                QPainter p(img);
                PaintFormula(p, QRectF(img->rect()), kind, kind == 4);
            }
            QVERIFY2(softShare(large) < 0.75 * softShare(small), qPrintable(QString::number(kind)));
        }
        QImage wave(90, 60, QImage::Format_ARGB32);
        for (int hake = 1; hake <= 3; ++hake) {
            wave.fill(Qt::white);
            QPainter p(&wave);
            PaintWaveform(p, QRectF(wave.rect()), hake);
            p.end();
            // the peak bar stands at the front, the middle or the rear
            const int peakX = hake == 1 ? 12 : hake == 2 ? 45 : 78;
            QVERIFY(qGray(wave.pixel(peakX, 14)) < 200);
        }
    }
};

QTEST_MAIN(FrmInpKouuTest)
#include "frminpkouu_test.moc"
