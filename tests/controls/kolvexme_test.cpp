// Input-method modes: the open state and conversion bits per mode, and what a mode does to
// the widget it controls.
#include "controls/kolvexme.h"

#include <QLineEdit>
#include <QtTest>

using namespace kx;

class KolvexMETest : public QObject {
    Q_OBJECT
private slots:
    void modeTable_data();
    void modeTable();
    void modesReachTheWidget();
};

void KolvexMETest::modeTable_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("conversion");
    // before: open, conversion 0x10 | KATAKANA 2 (a bit the modes never touch, and one they do)
    QTest::newRow("NoControl") << 0 << true << 0x12;
    QTest::newRow("On") << 1 << true << (0x10 | 1 | 8);
    QTest::newRow("Off") << 2 << false << 0x12;
    QTest::newRow("Disable closes like Off") << 3 << false << 0x12;
    QTest::newRow("Hiragana") << 4 << true << (0x10 | 1 | 8);
    QTest::newRow("Katakana") << 5 << true << (0x10 | 1 | 2 | 8);
    QTest::newRow("KatakanaHalf") << 6 << true << (0x10 | 1 | 2);
    QTest::newRow("AlphaFull") << 7 << true << (0x10 | 8);
    QTest::newRow("Alpha") << 8 << true << 0x10;
    QTest::newRow("out of range") << 9 << true << 0x12;
}

void KolvexMETest::modeTable()
{
    QFETCH(int, mode);
    QFETCH(bool, open);
    QFETCH(int, conversion);
    const ImeState after = ApplyIMEMode(mode, ImeState{true, 0x12});
    QCOMPARE(after.open, open);
    QCOMPARE(after.conversion, conversion);
}

void KolvexMETest::modesReachTheWidget()
{
    QLineEdit txtTitl;
    KolvexME ime;
    ime.setIMEMode(kxIMEModeOff); // no widget yet: nothing changes
    QVERIFY(txtTitl.testAttribute(Qt::WA_InputMethodEnabled));
    ime.sethWnd(&txtTitl); // setting the widget applies the stored mode
    QVERIFY(!txtTitl.testAttribute(Qt::WA_InputMethodEnabled));
    ime.setIMEMode(kxIMEModeHiragana);
    QVERIFY(txtTitl.testAttribute(Qt::WA_InputMethodEnabled));
    QVERIFY(!(txtTitl.inputMethodHints() & Qt::ImhLatinOnly));
    ime.setIMEMode(kxIMEModeAlpha);
    QVERIFY(txtTitl.inputMethodHints() & Qt::ImhLatinOnly);
    QCOMPARE(ime.Phonetic(), QString());
}

QTEST_MAIN(KolvexMETest)
#include "kolvexme_test.moc"
