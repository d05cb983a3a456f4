// Filters of the file dialogs and the option-button and combo helpers.
#include "general/ui/commondialog.h"
#include "general/ui/controltool.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

using namespace kx;

// Qt Test cases for ConvertFilter, which turns a '|'-separated list of caption and pattern pairs
// into Qt name filters plus the index to preselect, and for helpers that read and set the chosen
// button among option buttons told apart by an "index" property, name such controls, and select
// combo entries by their text.
class CommonDialogTest : public QObject {
    Q_OBJECT
private slots:
    void filtersBecomeQtFilters();
    void defaultExtensionPreselectsItsFilter();
    void optionButtons();
    void comboSelection();
};

void CommonDialogTest::filtersBecomeQtFilters()
{
    // A caption that already shows its patterns is kept as it is; otherwise the patterns are added
    // in parentheses with ';' turned into a space, so "CSV" with "*.csv;*.txt" becomes "CSV (*.csv
    // *.txt)".
    const QtFilterList list =
        ConvertFilter(QStringLiteral("ｹｰｽﾌｧｲﾙ (*.skd)|*.skd|CSV|*.csv;*.txt"));
    QCOMPARE(list.filters,
             (QStringList{QStringLiteral("ｹｰｽﾌｧｲﾙ (*.skd)"), QStringLiteral("CSV (*.csv *.txt)")}));
    // With no default extension given, the first filter is preselected.
    QCOMPARE(list.selected, 0);
    // An empty filter string falls back to a single filter with the pattern "*".
    QCOMPARE(ConvertFilter(QString()).filters, QStringList{QStringLiteral("すべてのﾌｧｲﾙ (*)")});
}

void CommonDialogTest::defaultExtensionPreselectsItsFilter()
{
    const QString filter = QStringLiteral("PDF (*.pdf)|*.PDF|すべてのﾌｧｲﾙ (*.*)|*.*");
    // The extension "pdf" matches the pattern "*.PDF" although the letter case differs, so index 0
    // is chosen.
    QCOMPARE(ConvertFilter(filter, QStringLiteral("pdf")).selected, 0); // other letter case
    const QString two = QStringLiteral("すべてのﾌｧｲﾙ (*.*)|*.*|CSV (*.csv)|*.csv");
    // "csv" matches the second pair's pattern and gives index 1; an extension that no pattern
    // names, such as "xlsx", leaves the first filter selected.
    QCOMPARE(ConvertFilter(two, QStringLiteral("csv")).selected, 1);
    QCOMPARE(ConvertFilter(two, QStringLiteral("xlsx")).selected, 0);
}

void CommonDialogTest::optionButtons()
{
    QWidget parent;
    QList<QAbstractButton *> opt;
    // Three radio buttons share one object name and differ only in their "index" property, so the
    // helpers must tell them apart by that property.
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(&parent);
        b->setObjectName(QStringLiteral("optOrifice"));
        b->setProperty("index", i);
        opt << b;
    }
    // With no button checked, ValidOptCtrlNumb gives 0.
    QCOMPARE(ValidOptCtrlNumb(opt), 0);
    NumbOptCtrlValid(opt, 2);
    QCOMPARE(ValidOptCtrlNumb(opt), 2);
    NumbOptCtrlValid(opt, 0); // clears every button
    QCOMPARE(ValidOptCtrlNumb(opt), 0);
    // A widget with an "index" property gets that index in parentheses after its object name; a
    // widget without the property keeps its plain object name.
    QCOMPARE(ControlExtendNmae(opt[0]), QStringLiteral("optOrifice(0)"));
    QLabel plain;
    plain.setObjectName(QStringLiteral("lblTitle"));
    QCOMPARE(ControlExtendNmae(&plain), QStringLiteral("lblTitle"));
}

void CommonDialogTest::comboSelection()
{
    QComboBox cmb;
    cmb.addItems({QStringLiteral("ＭＳ 明朝"), QStringLiteral("ＭＳ ゴシック")});
    // Text found in the list selects its row.
    SetComboListIndex(QStringLiteral("ＭＳ ゴシック"), &cmb);
    QCOMPARE(cmb.currentIndex(), 1);
    // When the text is missing, the third argument is the index to fall back to, here -1 for no
    // selection; without that argument the fallback is row 0.
    SetComboListIndex(QStringLiteral("Arial"), &cmb, -1);
    QCOMPARE(cmb.currentIndex(), -1);
    SetComboListIndex(QStringLiteral("Arial"), &cmb);
    QCOMPARE(cmb.currentIndex(), 0);
}

QTEST_MAIN(CommonDialogTest)
#include "commondialog_test.moc"
