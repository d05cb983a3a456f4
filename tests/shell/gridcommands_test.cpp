// The grid commands on a model: paste with its block rules and messages, clear, delete and insert
// rows, copy down, the selection as text.
#include "app/shell/gridcommands.h"
#include "app/shell/prgmsgbox.h"

#include <QtTest>

using namespace ruziv::shell;

namespace {
// No. | A | B | C (computed) | D, six rows; cell (r, c) holds "rc" in every non-fixed column.
GridModel *makeGrid(QObject *parent, bool filled = true)
{
    // Five columns: column 0 is the fixed row number and C (index 3) is computed. The loop below
    // fills columns 1 to 4, so cell (2, 3) holds "23".
    auto *m = new GridModel({{"No.", ColumnKind::Fixed},
                             {"A", ColumnKind::Input},
                             {"B", ColumnKind::Input},
                             {"C", ColumnKind::Computed},
                             {"D", ColumnKind::Input}},
                            6, parent);
    // When filled is false, the input cells start empty. The row-number column comes from the
    // model itself: cell(4, 0) reads "5" further down.
    if (filled)
        for (int r = 0; r < 6; ++r)
            for (int c = 1; c < 5; ++c)
                m->setCell(r, c, QStringLiteral("%1%2").arg(r).arg(c));
    return m;
}

// Reads one column from top to bottom, so a whole column can be compared as a QStringList.
QStringList column(const GridModel &m, int c)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.cell(r, c);
    return out;
}
} // namespace

class GridCommandsTest : public QObject {
    Q_OBJECT
    QStringList texts, titles;

private slots:
    void init()
    {
        texts.clear();
        titles.clear();
        // The handler stands in for the message box: it records each text and title and returns 1
        // without showing anything. cleanup restores the default handler with an empty one.
        SetPrgMsgBoxHandler([this](const QString &text, int, const QString &title, QWidget *) {
            texts << text;
            titles << title;
            return 1;
        });
    }
    void cleanup() { SetPrgMsgBoxHandler({}); }

    void oneCellFillsTheWholeSelection()
    {
        QObject owner;
        GridModel *m = makeGrid(&owner, false);
        CellRange block;
        QVERIFY(
            GridPaste(*m, CellRange::of(1, 1, 3, 2), QStringLiteral("7.5\r\n"), nullptr, &block));
        QCOMPARE(block.rows(), 3);
        QCOMPARE(block.cols(), 2);
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 2; ++c)
                QCOMPARE(m->cell(r, c), QStringLiteral("7.5"));
        QCOMPARE(m->cell(0, 1), QString());
        QCOMPARE(m->cell(4, 1), QString());
        QVERIFY(texts.isEmpty());
    }

    void blockMustDivideTheSelection()
    {
        QObject owner;
        GridModel *m = makeGrid(&owner, false);
        const QString twoRows = QStringLiteral("1\r2\r");
        // A two-line block over three rows is refused because 3 is not a multiple of 2, and
        // nothing is written. Over four rows (0–3) it goes in twice, giving 1, 2, 1, 2, while rows
        // 4 and 5 stay empty.
        QVERIFY(!GridPaste(*m, CellRange::of(0, 1, 2, 1), twoRows));
        QCOMPARE(texts, QStringList{"コピー領域と貼り付け領域が違うので、貼り付けできません。"});
        QCOMPARE(titles, QStringList{"ruziv (貼り付け)"});
        QCOMPARE(column(*m, 1), QStringList(6, QString()));

        QVERIFY(GridPaste(*m, CellRange::of(0, 1, 3, 1), twoRows));
        QCOMPARE(column(*m, 1), (QStringList{"1", "2", "1", "2", "", ""}));
    }

    void computedColumnKeepsItsValues()
    {
        QObject owner;
        GridModel *m = makeGrid(&owner);
        // Three fields over B, C, D: C keeps its text, B and D take theirs.
        QVERIFY(GridPaste(*m, CellRange::of(0, 2, 1, 4), QStringLiteral("x\ty\tz\r")));
        QCOMPARE(column(*m, 3), (QStringList{"03", "13", "23", "33", "43", "53"}));
        QCOMPARE(m->cell(0, 2), QStringLiteral("x"));
        QCOMPARE(m->cell(1, 4), QStringLiteral("z"));
    }

    void refusedPastes_data()
    {
        QTest::addColumn<int>("r1");
        QTest::addColumn<int>("c1");
        QTest::addColumn<int>("r2");
        QTest::addColumn<int>("c2");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Row 5 is the last row, so a two-line block starting there runs past the grid. In the
        // same way, two fields starting in D (column 4) run past the last column.
        QTest::newRow("below the last row") << 5 << 1 << 5 << 1 << "1\r2\r"
                                            << "貼り付け領域が範囲を超えます。貼り付けできません。";
        QTest::newRow("right of the last column")
            << 0 << 4 << 0 << 4 << "1\t2\r"
            << "貼り付け領域が範囲を超えます。貼り付けできません。";
        QTest::newRow("computed only") << 0 << 3 << 1 << 3 << "1\r"
                                       << "指定位置には貼り付けできません。";
        QTest::newRow("three fields on two columns")
            << 0 << 1 << 0 << 2 << "1\t2\t3\r"
            << "コピー領域と貼り付け領域が違うので、貼り付けできません。";
    }

    void refusedPastes()
    {
        QFETCH(int, r1);
        QFETCH(int, c1);
        QFETCH(int, r2);
        QFETCH(int, c2);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QObject owner;
        GridModel *m = makeGrid(&owner);
        QVERIFY(!GridPaste(*m, CellRange::of(r1, c1, r2, c2), text));
        QCOMPARE(texts, QStringList{message});
        // The top of column A and the bottom of column D are unchanged, so the refused paste wrote
        // nothing.
        QCOMPARE(column(*m, 1).first(), QStringLiteral("01"));
        QCOMPARE(m->cell(5, 4), QStringLiteral("54"));
        // An empty clipboard fails without a message.
        texts.clear();
        // The same range with an empty clipboard returns false and shows no message.
        QVERIFY(!GridPaste(*m, CellRange::of(r1, c1, r2, c2), QString()));
        QVERIFY(texts.isEmpty());
    }

    void deleteRowsShiftsOnlySelectedColumns()
    {
        QObject owner;
        GridModel *m = makeGrid(&owner);
        // Rows 2–3 of A, B and C: A and B move up by two, C (computed) and D stay.
        QVERIFY(GridDeleteRows(*m, CellRange::of(3, 3, 2, 1)));
        QCOMPARE(column(*m, 1), (QStringList{"01", "11", "41", "51", "", ""}));
        QCOMPARE(column(*m, 2), (QStringList{"02", "12", "42", "52", "", ""}));
        QCOMPARE(column(*m, 3), (QStringList{"03", "13", "23", "33", "43", "53"}));
        QCOMPARE(column(*m, 4), (QStringList{"04", "14", "24", "34", "44", "54"}));
        QCOMPARE(m->cell(4, 0), QStringLiteral("5")); // row numbers stay
    }

    void insertRowsPushesDownAndLosesTheTail()
    {
        QObject owner;
        GridModel *m = makeGrid(&owner);
        // Two empty rows go in at rows 1 and 2 of column A. The old rows 1–3 move to rows 3–5, and
        // "41" and "51" drop off the end. Column B is outside the range and keeps "12".
        GridInsertRows(*m, CellRange::of(1, 1, 2, 1));
        QCOMPARE(column(*m, 1), (QStringList{"01", "", "", "11", "21", "31"}));
        QCOMPARE(column(*m, 2).at(1), QStringLiteral("12"));
    }

    void clearAndDeleteRefuseComputedOnly()
    {
        QObject owner;
        GridModel *m = makeGrid(&owner);
        // A range covering only the computed column is refused by both Clear and Delete, each with
        // its own message.
        QVERIFY(!GridClear(*m, CellRange::of(0, 3, 5, 3)));
        QVERIFY(!GridDeleteRows(*m, CellRange::of(0, 3, 1, 3)));
        QCOMPARE(texts,
                 (QStringList{"指定位置の消去はできません。", "指定位置の削除はできません。"}));
        QCOMPARE(titles, (QStringList{"ruziv (消去)", "ruziv (消去)"}));
        QCOMPARE(column(*m, 3).first(), QStringLiteral("03"));

        // Clearing B to D empties B and D, keeps the computed C, and leaves A, which is outside
        // the range, untouched.
        QVERIFY(GridClear(*m, CellRange::of(0, 2, 1, 4)));
        QCOMPARE(m->cell(0, 2), QString());
        QCOMPARE(m->cell(1, 4), QString());
        QCOMPARE(m->cell(0, 3), QStringLiteral("03"));
        QCOMPARE(m->cell(0, 1), QStringLiteral("01"));
    }

    void copyDownAndSelectionText()
    {
        QObject owner;
        GridModel *m = makeGrid(&owner);
        // Cells in a row are joined with a tab and rows with a CR, with no CR after the last row.
        QCOMPARE(GridSelectionText(*m, CellRange::of(0, 1, 1, 2)),
                 QStringLiteral("01\t02\r11\t12"));
        // Row 2's A and B are copied into row 3, and D in row 3 keeps "34". The return value is
        // the row reached: 3 here, and 5 below, where row 5 has no row beneath it.
        QCOMPARE(GridCopyDown(*m, CellRange::of(2, 1, 2, 2), 2), 3);
        QCOMPARE(m->cell(3, 1), QStringLiteral("21"));
        QCOMPARE(m->cell(3, 2), QStringLiteral("22"));
        QCOMPARE(m->cell(3, 4), QStringLiteral("34"));
        QCOMPARE(GridCopyDown(*m, CellRange::of(5, 1, 5, 1), 5), 5); // no row below
        // For six filled rows (indices 0–5) LastDataRow gives 6, while LastDataColumn gives 4, the
        // index of D.
        QCOMPARE(LastDataRow(*m), 6);
        QCOMPARE(LastDataColumn(*m), 4);
    }
};

QTEST_MAIN(GridCommandsTest)
#include "gridcommands_test.moc"
