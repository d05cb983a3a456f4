// The caption box: the largest font height that fits, the quarter turn in a tall box, no text
// when nothing fits, and mouse events reported and passed on to the container.
#include "controls/eventboxshape.h"

#include "general/ui/window.h"

#include <QtTest>

using namespace kx;

namespace {

// Counts the mouse presses that reach a widget.
struct PressCounter : QObject {
    // Counts only the presses that reach the object the filter is installed on, which here is the
    // parent window.
    int presses = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        // A bool adds as 0 or 1, so only press events raise the count; returning false lets each
        // event go on to the watched object unchanged.
        presses += e->type() == QEvent::MouseButtonPress;
        return false;
    }
};

} // namespace

// Each private slot runs as one QtTest case; the moc include at the end supplies the meta-object
// code Q_OBJECT needs.
class EventBoxShapeTest : public QObject {
    Q_OBJECT
private slots:
    void wideBoxTakesTheLargestHeightThatFits();
    void tallBoxTurnsTheCaption();
    void nothingFitsShowsNoText();
    void clicksReachTheContainer();
};

void EventBoxShapeTest::wideBoxTakesTheLargestHeightThatFits()
{
    QWidget window;
    EventBoxShape box(&window);
    // A 72-point font is far too tall for a 40-pixel box, so the layout has to search down from
    // the widget's font rather than keep it.
    QFont f = box.font();
    f.setPointSize(72);
    box.setFont(f);
    box.setCaption(QStringLiteral("調整池"));
    box.resize(200, 40);
    const EventBoxShape::CaptionLayout l = box.layoutCaption();
    QVERIFY(l.pixelHeight > 0);
    QVERIFY(!l.vertical);
    QVERIFY(l.area.width() < 200 && l.area.height() < 40);
    // One pixel above the chosen height, with the same family, the caption must overrun either the
    // width or the height; that shows pixelHeight is the largest that fits.
    QFont bigger(box.font().family());
    bigger.setPixelSize(l.pixelHeight + 1);
    const QFontMetrics fm(bigger);
    QVERIFY(fm.horizontalAdvance(box.Caption()) >= 200 || fm.height() >= 40);
    QCOMPARE(l.area.center(), box.rect().center());
}

void EventBoxShapeTest::tallBoxTurnsTheCaption()
{
    QWidget window;
    EventBoxShape box(&window);
    box.setCaption(QStringLiteral("流入量"));
    // The size is given in twips, so 300 by 1500 twips makes a box about five times as tall as it
    // is wide at any screen scale.
    const double t = TwipsPerPixelX(&box);
    box.resize(qRound(300 / t), qRound(1500 / t));
    const EventBoxShape::CaptionLayout l = box.layoutCaption();
    QVERIFY(l.vertical);
    QVERIFY(l.area.height() > l.area.width()); // the text runs up the box
    // The centres are compared with one pixel of slack on each axis rather than exactly, as in the
    // wide case.
    QVERIFY(qAbs(l.area.center().x() - box.rect().center().x()) <= 1);
    QVERIFY(qAbs(l.area.center().y() - box.rect().center().y()) <= 1);
}

void EventBoxShapeTest::nothingFitsShowsNoText()
{
    EventBoxShape box;
    // No font height fits 200 characters into a 6 by 3 box, so the area comes back empty rather
    // than holding clipped text.
    box.resize(6, 3);
    box.setCaption(QString(200, QLatin1Char('W')));
    QVERIFY(box.layoutCaption().area.isEmpty());
    // An empty caption also gives an empty area, even once the box is large enough.
    box.setCaption(QString());
    box.resize(200, 40);
    QVERIFY(box.layoutCaption().area.isEmpty());
}

void EventBoxShapeTest::clicksReachTheContainer()
{
    QWidget window;
    window.resize(200, 100);
    EventBoxShape box(&window);
    box.setGeometry(10, 10, 100, 30);
    PressCounter counter;
    // The parent's filter only sees a press if the box lets it propagate, so a count of one shows
    // the press went on after the box reported it.
    window.installEventFilter(&counter);
    window.show();
    // Real mouse delivery needs a shown, exposed window.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy click(&box, &EventBoxShape::Click);
    QSignalSpy down(&box, &EventBoxShape::MouseDown);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(click.count(), 1);
    QCOMPARE(down.count(), 1);
    // The first MouseDown argument is the button code, 1 for the left button.
    QCOMPARE(down.first().at(0).toInt(), 1);
    QCOMPARE(counter.presses, 1);
}

QTEST_MAIN(EventBoxShapeTest)
#include "eventboxshape_test.moc"
