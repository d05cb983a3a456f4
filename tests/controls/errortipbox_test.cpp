// The error balloon on a window: placement below, above and shifted left, line breaks and
// height, the owner rules of clearing, the 0.3-second rule and the display time.
#include "controls/errortipbox.h"

#include "general/ui/window.h"

#include <QLineEdit>
#include <QtTest>

using namespace kx;

namespace {

// A 400 × 300 window with three fields: one at the top left, one ending at y 284 near the bottom,
// and one ending at x 390 near the right edge. The balloon is a child of the same window.
struct Form {
    QWidget window;
    kx::ErrorTipBox *balloon = new kx::ErrorTipBox(&window);
    QLineEdit *txtTop = new QLineEdit(&window);
    QLineEdit *txtBottom = new QLineEdit(&window);
    QLineEdit *txtRight = new QLineEdit(&window);

    Form()
    {
        window.resize(400, 300);
        balloon->setObjectName(QStringLiteral("ErrorTipBox"));
        txtTop->setObjectName(QStringLiteral("txtTop"));
        txtBottom->setObjectName(QStringLiteral("txtBottom"));
        txtRight->setObjectName(QStringLiteral("txtRight"));
        txtTop->setGeometry(20, 20, 100, 24);
        txtBottom->setGeometry(20, 260, 100, 24);
        txtRight->setGeometry(330, 20, 60, 24);
        // The balloon reads its time from now, so the tests step time by hand instead of waiting.
        // The lambda captures this, so a Form must stay where it was built.
        balloon->setClock([this] { return now; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Converts twips to whole pixels. At 15 twips per pixel, 120 twips gives 8 px.
    int px(double twips) const { return qRound(twips / TwipsPerPixelX(&window)); }
    // The balloon's clock (ms), stepped by the test.
    qint64 now = 1000;
    void pastClearDeadTime() { now += ErrorTipBox::ClearDeadTime; }
};

} // namespace

class ErrorTipBoxTest : public QObject {
    Q_OBJECT
private slots:
    void startsHidden();
    void placedBelowTheField();
    void placedAboveNearTheBottomEdge();
    void shiftedLeftNearTheRightEdge();
    void cellRectangleGivenByTheCaller();
    void barBreaksTheLine();
    void clearingFollowsTheOwner();
    void clearRightAfterDisplayIsIgnored();
    void clickHidesAtOnce();
    void displayTimeEndsTheMessage();
    void ownerElsewhereOnlyBeeps();
    void withoutShadowStaysWithoutShadow();
};

void ErrorTipBoxTest::startsHidden()
{
    Form f;
    QVERIFY(!f.balloon->isVisible());
    QCOMPARE(f.balloon->ErrorTipBoxOwner(), QString());
    QCOMPARE(f.balloon->Caption(), QStringLiteral("ErrorTipBox"));
}

void ErrorTipBoxTest::placedBelowTheField()
{
    Form f;
    f.balloon->DispErrorTipBox(f.txtTop, QStringLiteral("数値を入力して下さい。"));
    QVERIFY(f.balloon->isVisible());
    QCOMPARE(f.balloon->ErrorTipBoxOwner(), QStringLiteral("txtTop"));
    // Below the field: x 20 as the field, y 44 = 20 + 24, the field's bottom.
    QCOMPARE(f.balloon->geometry().topLeft(), QPoint(20, 44));
    QCOMPARE(f.balloon->ShadowMode(), kx::ErrorTipBox::kxcShadowUnder);
    // the shadow lies 120 twips right of and below the body
    QCOMPARE(f.balloon->shadowRect().topLeft() - f.balloon->bodyRect().topLeft(),
             QPoint(f.px(120), f.px(120)));
}

void ErrorTipBoxTest::placedAboveNearTheBottomEdge()
{
    Form f;
    f.balloon->DispErrorTipBox(f.txtBottom, QStringLiteral("データが許容値未満です。|v ≧ 0.001"));
    QCOMPARE(f.balloon->ShadowMode(), kx::ErrorTipBox::kxcShadowUpper);
    // Near the bottom the balloon goes above the field. With the shadow upper, the shadow starts
    // at the top and the body sits 120 twips lower.
    QCOMPARE(f.balloon->geometry().bottom() + 1, 260); // ends where the field begins
    QCOMPARE(f.balloon->shadowRect().top(), 0);
    QCOMPARE(f.balloon->bodyRect().top(), f.px(120));
}

void ErrorTipBoxTest::shiftedLeftNearTheRightEdge()
{
    Form f;
    f.balloon->DispErrorTipBox(f.txtRight, QStringLiteral("データが許容値を超えています。"));
    const QRect g = f.balloon->geometry();
    QVERIFY(g.left() < 330);
    // The right edge lands 20 twips inside the window, ±1 px for rounding.
    QVERIFY(qAbs(g.right() + 1 - (400 - f.px(20))) <= 1); // 20 twips from the edge
    // a message wider than the window starts at the left edge
    f.balloon->DispErrorTipBox(f.txtRight, QString(60, QChar(0x6570)));
    QCOMPARE(f.balloon->geometry().left(), 0);
}

void ErrorTipBoxTest::cellRectangleGivenByTheCaller()
{
    Form f;
    const double t = TwipsPerPixelX(&f.window);
    // The four values are pixels times t, i.e. 100, 150, 20 and 60 pixels as twips. The balloon
    // lands at x 150 and y 120 = 100 + 20, just below the given cell.
    f.balloon->DispErrorTipBox(f.txtTop, QStringLiteral("セルの誤り"), 100 * t, 150 * t, 20 * t,
                               60 * t);
    QCOMPARE(f.balloon->geometry().topLeft(), QPoint(150, 120));
}

void ErrorTipBoxTest::barBreaksTheLine()
{
    Form f;
    f.balloon->DispErrorTipBox(f.txtTop, QStringLiteral("A"));
    const int oneLine = f.balloon->height();
    f.balloon->DispErrorTipBox(f.txtTop, QStringLiteral("A|B"));
    QCOMPARE(f.balloon->Caption(), QStringLiteral("A\nB"));
    const QFontMetrics fm(f.balloon->font());
    const int twoLines =
        fm.boundingRect(QRect(0, 0, 1000, 1000), 0, QStringLiteral("A\nB")).height();
    // "|" becomes a line break. The height is the two-line text height plus 240 twips of padding.
    QVERIFY(qAbs(f.balloon->height() - (twoLines + f.px(240))) <= 1);
    QVERIFY(f.balloon->height() > oneLine);
}

void ErrorTipBoxTest::clearingFollowsTheOwner()
{
    Form f;
    f.balloon->DispErrorTipBox(f.txtTop, QStringLiteral("誤り"));
    f.pastClearDeadTime();
    // A clear for a control other than the owner leaves the balloon up. "all" clears it whoever
    // owns it.
    f.balloon->ClearErrorTipBox(f.txtBottom);
    QVERIFY(f.balloon->isVisible());
    f.balloon->ClearErrorTipBox(QStringLiteral("all"));
    QVERIFY(!f.balloon->isVisible());
    QCOMPARE(f.balloon->ErrorTipBoxOwner(), QString());

    f.balloon->DispErrorTipBox(f.txtTop, QStringLiteral("誤り"));
    f.pastClearDeadTime();
    f.balloon->ClearErrorTipBox(f.txtTop);
    QVERIFY(!f.balloon->isVisible());
}

void ErrorTipBoxTest::clearRightAfterDisplayIsIgnored()
{
    Form f;
    f.balloon->DispErrorTipBox(f.txtTop, QStringLiteral("誤り"));
    // Within the dead time even a clear for all is ignored. "All" and "all" both work as the
    // all-clear.
    f.balloon->ClearErrorTipBox(QStringLiteral("All"));
    QVERIFY(f.balloon->isVisible());
    f.now += ErrorTipBox::ClearDeadTime - 1; // still within 0.3 s
    f.balloon->ClearErrorTipBox(f.txtTop);
    QVERIFY(f.balloon->isVisible());
    // Exactly ClearDeadTime after the display the clear is accepted.
    f.now += 1;
    f.balloon->ClearErrorTipBox(QStringLiteral("All"));
    QVERIFY(!f.balloon->isVisible());
    // the dead time counts from the latest display
    f.balloon->DispErrorTipBox(f.txtTop, QStringLiteral("誤り"));
    f.balloon->ClearErrorTipBox(f.txtTop);
    QVERIFY(f.balloon->isVisible());
}

void ErrorTipBoxTest::clickHidesAtOnce()
{
    Form f;
    f.balloon->DispErrorTipBox(f.txtTop, QStringLiteral("誤り"));
    // A click hides the balloon and drops its owner without waiting out the dead time.
    QTest::mouseClick(f.balloon, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!f.balloon->isVisible());
    QCOMPARE(f.balloon->ErrorTipBoxOwner(), QString());
}

void ErrorTipBoxTest::displayTimeEndsTheMessage()
{
    Form f;
    constexpr int DisplayTime = 200; // ms
    QElapsedTimer shown;
    shown.start();
    // The -1s mean no cell rectangle. The last argument is the display time in milliseconds.
    f.balloon->DispErrorTipBox(f.txtTop, QStringLiteral("誤り"), -1, -1, -1, -1, DisplayTime);
    f.pastClearDeadTime();             // the display time ends it, not the 0.3-second rule
    QCoreApplication::processEvents(); // what is due at once has run
    QVERIFY(f.balloon->isVisible());
    // QTRY_VERIFY keeps processing events and retrying until the timer hides the balloon or its
    // timeout runs out.
    QTRY_VERIFY(!f.balloon->isVisible());
    // never before its time (a coarse timer fires at most 5 % early; a slow machine only adds)
    QVERIFY2(shown.elapsed() >= DisplayTime * 9 / 10,
             qPrintable(QString::number(shown.elapsed())));
    QCOMPARE(f.balloon->ErrorTipBoxOwner(), QString());
    // a clear for another control does not keep a timed message up
    f.balloon->DispErrorTipBox(f.txtTop, QStringLiteral("誤り"), -1, -1, -1, -1, DisplayTime);
    f.pastClearDeadTime();
    f.balloon->ClearErrorTipBox(f.txtBottom);
    QVERIFY(f.balloon->isVisible());
    QTRY_VERIFY(!f.balloon->isVisible());
}

void ErrorTipBoxTest::ownerElsewhereOnlyBeeps()
{
    Form f;
    QLineEdit stranger; // not on the balloon's window
    stranger.setObjectName(QStringLiteral("txtTop"));
    // The stranger's name matches txtTop, but it is not on the balloon's window, so nothing is
    // shown and no owner is set.
    f.balloon->DispErrorTipBox(&stranger, QStringLiteral("誤り"));
    QVERIFY(!f.balloon->isVisible());
    QCOMPARE(f.balloon->ErrorTipBoxOwner(), QString());
    f.balloon->DispErrorTipBox(f.txtTop, QString()); // an empty message shows nothing
    QVERIFY(!f.balloon->isVisible());
}

void ErrorTipBoxTest::withoutShadowStaysWithoutShadow()
{
    Form f;
    f.balloon->setShadowMode(kx::ErrorTipBox::kxcShadowNone);
    f.balloon->DispErrorTipBox(f.txtTop, QStringLiteral("誤り"));
    QCOMPARE(f.balloon->ShadowMode(), kx::ErrorTipBox::kxcShadowNone);
    QVERIFY(f.balloon->shadowRect().isEmpty());
    // Without a shadow the body fills the whole widget.
    QCOMPARE(f.balloon->bodyRect().size(), f.balloon->size());
}

// QTEST_MAIN supplies main() and runs each private slot as a test. The moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(ErrorTipBoxTest)
#include "errortipbox_test.moc"
