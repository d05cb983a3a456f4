// The one maker of fields and its arrow pair: a box made with its window's balloon, width,
// prompt and change call; the arrows step from the number the box holds (a page margin of 12
// goes to 13), stay inside the box's range, rest while the box itself is disabled, and a row
// gives the caption's access key to the field.
#include "controls/errortipbox.h"
#include "controls/fieldmaker.h"
#include "controls/numberbox.h"
#include "controls/updown.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QtTest>

using namespace kx;

class FieldMakerTest : public QObject {
    Q_OBJECT

private slots:
    void aBoxIsMadeWithItsWindowsStyle()
    {
        QDialog window;
        auto *tip = new ErrorTipBox(&window);
        tip->setObjectName(QStringLiteral("ErrorTipBox1"));
        int changes = 0;
        const FieldMaker make(
            &window,
            FieldStyle().balloon(QStringLiteral("ErrorTipBox1")).fixedWidth(60).onChange([&] {
                ++changes;
            }));
        NumberBox *box =
            make.number(QStringLiteral("txtTop"), QStringLiteral("0"), QStringLiteral("余白"), 2);
        QCOMPARE(box->objectName(), QStringLiteral("txtTop"));
        QCOMPARE(box->FormatType(), QStringLiteral("0"));
        QCOMPARE(box->MaxLength(), 2);
        QCOMPARE(box->width(), 60);
        QCOMPARE(box->ErrorTipBox(), QStringLiteral("ErrorTipBox1"));
        QCOMPARE(box->property("prompt").toString(), QStringLiteral("余白"));
        // no prompt given: none set, so that an owner's prompt shows
        QVERIFY(!make.number(QStringLiteral("txtB"), QStringLiteral("0"))
                     ->property("prompt")
                     .isValid());
        box->setNumber(QStringLiteral("5"));
        QCOMPARE(changes, 1);
    }

    void theArrowsStepFromTheBoxWithinItsRange()
    {
        QDialog window;
        int changes = 0;
        const FieldMaker make(&window, FieldStyle().onChange([&] { ++changes; }));
        NumberBox *margin = make.number(QStringLiteral("txtTop"), QStringLiteral("0"));
        UpDown *arrows = make.upDownWithin(margin, QStringLiteral("txtTopUpDown"), 5, 30);
        QCOMPARE(margin->MinNumber().toInt(), 5);
        QCOMPARE(margin->MaxNumber().toInt(), 30);
        QCOMPARE(arrows->focusPolicy(), Qt::NoFocus);
        margin->setNumber(QStringLiteral("12"));
        changes = 0;
        arrows->stepBy(1);
        QCOMPARE(margin->Number(), QStringLiteral("13"));
        QCOMPARE(changes, 2); // the box's new number, then the press
        margin->setNumber(QStringLiteral("30"));
        arrows->stepBy(1);
        QCOMPARE(margin->Number(), QStringLiteral("30"));
        // an empty box starts from the lowest value, whichever arrow is pressed
        margin->setNumber(QString());
        arrows->stepBy(1);
        QCOMPARE(margin->Number(), QStringLiteral("5"));
    }

    void theArrowsRestWhileTheBoxIsDisabled()
    {
        QDialog window;
        const FieldMaker make(&window, {});
        NumberBox *copies = make.number(QStringLiteral("txtCopies"), QStringLiteral("0"));
        UpDown *arrows = make.upDownWithin(copies, QStringLiteral("txtCopiesUpDown"), 1, 999);
        copies->setNumber(QStringLiteral("2"));
        QVERIFY(arrows->isEnabled());
        copies->setEnabled(false);
        arrows->setEnabled(false);
        copies->setNumber(QStringLiteral("1"));
        QVERIFY(!arrows->isEnabled());
        copies->setNumber(QStringLiteral("40000")); // above 32767: resting even when enabled
        copies->setEnabled(true);
        copies->setNumber(QStringLiteral("40001"));
        QVERIFY(!arrows->isEnabled());
        copies->setNumber(QStringLiteral("3"));
        QVERIFY(arrows->isEnabled());
    }

    void aRowGivesTheCaptionsAccessKeyToTheField()
    {
        QDialog window;
        auto *grid = new QGridLayout(&window);
        const FieldMaker make(&window, {});
        NumberBox *box = make.number(QStringLiteral("nmbTaisaRyo"), QStringLiteral("0.0"));
        QLabel *unit = nullptr;
        QLabel *caption = AddFieldRow(grid, 0,
                                      {QStringLiteral("堆砂量(&S)"), box, QStringLiteral("m³"),
                                       nullptr, QStringLiteral("lblTaisaRyo")},
                                      0, &unit);
        QCOMPARE(caption->buddy(), box);
        QCOMPARE(caption->objectName(), QStringLiteral("lblTaisaRyo"));
        QVERIFY(unit);
        QCOMPARE(unit->objectName(), QStringLiteral("lblTaisaRyoUnit"));
        QCOMPARE(grid->itemAtPosition(0, 2)->widget(), unit);
    }
};

QTEST_MAIN(FieldMakerTest)
#include "fieldmaker_test.moc"
