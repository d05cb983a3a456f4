// The input grids driven with keys and the clipboard in their windows: a refused cell keeps its
// text, the focus and the balloon, and the value typed next lands in it; a comma typed as the
// decimal point is told as such; pasted lines end with CR LF, LF or CR; Esc after Enter left
// the grid asks before the window's edits are dropped.
#include "../shots.h"
#include "app/shell/frminpkouu.h"
#include "app/shell/frminpshoki.h"
#include "app/shell/frmmain.h"
#include "app/shell/gridmodel.h"
#include "app/shell/inputgrid.h"
#include "app/shell/inputwindows.h"
#include "controls/errortipbox.h"
#include "general/message.h"
#include "shellfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace ruziv;
using namespace ruziv::shell;

namespace {
// The grid, its model and the input column to type into, of the window open in m.
struct GridUnderTest {
    InputWindowBase *window = nullptr;
    InputGrid *grid = nullptr;
    GridModel *model = nullptr;
    int col = 0;
};

GridUnderTest openGrid(frmMain &m, const QString &which)
{
    GridUnderTest g;
    if (which == QLatin1String("areas")) {
        auto *w = qobject_cast<frmInpShoki *>(test::OpenInputWindow(m, QStringLiteral("Shoki")));
        g = {w, w->vfaAreas, w->areasModel, 1};
    } else {
        auto *w = qobject_cast<frmInpKouu *>(test::OpenInputWindow(m, QStringLiteral("Kouu")));
        w->optKkou[4]->click(); // direct intensities: the table
        g = {w, w->vfaAme, w->ameModel, 2};
    }
    g.grid->setFocus();
    g.grid->setSelectionRange(0, g.col, 0, g.col);
    return g;
}

QLineEdit *cellEditor(InputGrid *grid)
{
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    return editor && grid->isAncestorOf(editor) ? editor : nullptr;
}

// The first key opens the cell editor, the others go into it, then Enter.
void typeCell(InputGrid *grid, const QString &text)
{
    QTest::keyClicks(grid, text.left(1));
    QLineEdit *editor = cellEditor(grid);
    QVERIFY(editor);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}

// The cell's rectangle in the window's coordinates.
QRect cellRect(const GridUnderTest &g, int row, int col)
{
    const QRect r = g.grid->visualRect(g.model->index(row, col));
    return QRect(g.grid->viewport()->mapTo(g.window, r.topLeft()), r.size());
}
} // namespace

class InputGridTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString pond;

private slots:
    void initTestCase()
    {
        test::IsolateEnvironment(dir);
        RegisterInputWindows();
        pond = dir.filePath(QStringLiteral("pond.skd"));
        QVERIFY(test::MakeCaseFile(QStringLiteral("pond_two_orifices"), pond,
                                   [](CaseData &c) { c.Options.OneArea = false; }));
    }

    void refusedCellKeepsItsTextAndTakesTheNextValue_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("next");
        const QString comma = QStringLiteral("小数点は「.」で入力して下さい。");
        for (const char *grid : {"areas", "rainfall"}) {
            const QString g = QLatin1String(grid);
            QTest::addRow("%s decimal comma", grid) << g << "0,90" << comma << "21.7";
            QTest::addRow("%s comma, one digit", grid) << g << "1,5" << comma << "22.6";
            QTest::addRow("%s negative", grid)
                << g << "-5" << QStringLiteral("数値の許容範囲を外れています。") << "3";
            QTest::addRow("%s letters", grid)
                << g << "abc" << QStringLiteral("数値が入力されていません。") << "4.5";
        }
    }
    void refusedCellKeepsItsTextAndTakesTheNextValue()
    {
        QFETCH(QString, grid);
        QFETCH(QString, refused);
        QFETCH(QString, message);
        QFETCH(QString, next);
        test::MessageScript messages;
        frmMain m;
        QVERIFY(test::ShowWithCase(m, pond));
        const GridUnderTest g = openGrid(m, grid);
        QVERIFY(g.grid);
        QTRY_VERIFY(g.grid->hasFocus());
        kx::ErrorTipBox *tip = g.window->errorTip();
        qint64 now = 0; // the balloon's clock
        tip->setClock([&now] { return now; });
        typeCell(g.grid, refused);
        // the refused cell keeps its editor, its text (marked) and the balloon
        QCoreApplication::processEvents(); // anything queued after Enter has run
        QLineEdit *editor = cellEditor(g.grid);
        QVERIFY(editor);
        QCOMPARE(editor->text(), refused);
        QCOMPARE(editor->selectedText(), refused);
        QCOMPARE(g.grid->currentIndex(), g.model->index(0, g.col));
        test::ShotScreen(QStringLiteral("refused-%1-%2.png")
                             .arg(grid, QTest::currentDataTag())
                             .replace(QLatin1Char(' '), QLatin1Char('-')));
        QVERIFY(tip->isVisible());
        QCOMPARE(tip->ErrorTipBoxOwner(), g.grid->objectName());
        QVERIFY2(tip->Caption().startsWith(message), qPrintable(tip->Caption()));
        const QRect cell = cellRect(g, 0, g.col);
        QVERIFY2(tip->x() <= cell.left() &&
                     (tip->y() == cell.bottom() + 1 || tip->geometry().bottom() < cell.top()),
                 qPrintable(QStringLiteral("balloon at %1,%2, cell at %3,%4")
                                .arg(tip->x())
                                .arg(tip->y())
                                .arg(cell.left())
                                .arg(cell.bottom())));
        // the next value (typed a moment later) replaces the refused text and is taken
        now += kx::ErrorTipBox::ClearDeadTime;
        QTest::keyClicks(editor, next);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(g.model->cell(0, g.col), next);
        QVERIFY(!g.model->isBad(0, g.col));
        QTRY_VERIFY(!g.grid->isEditing());
        QVERIFY(!tip->isVisible());
        // and reaches the case with OK
        if (grid == QLatin1String("rainfall"))
            for (int r = 1; r < g.model->rowCount(); ++r)
                g.model->setCell(r, g.col, QStringLiteral("10"));
        else
            g.model->setCell(0, 2, QStringLiteral("0.5"));
        g.window->okButton()->click();
        QVERIFY2(!m.openInputWindow(g.window->Tag()), qPrintable(g.window->errorTip()->Caption()));
        if (grid == QLatin1String("rainfall"))
            QCOMPARE(m.caseData().Initial.Ame[0], next.toDouble());
        else
            QCOMPARE(m.caseData().Initial.Areas[0].value(), next.toDouble());
        test::State(m).ClearChangeFlags();
    }

    void pastedLinesEndInAnyWay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("cells"); // the first four rows afterwards
        const QStringList three{"77", "453", "543", ""};
        QTest::newRow("CR LF") << "77\r\n453\r\n543\r\n" << three;
        QTest::newRow("LF") << "77\n453\n543\n" << three;
        QTest::newRow("CR") << "77\r453\r543\r" << three;
        QTest::newRow("LF without a last line end") << "77\n453\n543" << three;
        QTest::newRow("two trailing line ends") << "77\n453\n\n"
                                                << QStringList{"77", "453", "", ""};
        QTest::newRow("tabs split cells") << "1.5\t0.8\n2.5\t0.6\n"
                                          << QStringList{"1.5", "2.5", "", ""};
    }
    void pastedLinesEndInAnyWay()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, cells);
        test::MessageScript messages;
        frmMain m;
        QVERIFY(test::ShowWithCase(m, pond));
        const GridUnderTest g = openGrid(m, QStringLiteral("areas"));
        for (int r = 0; r < 4; ++r)
            for (int c = 1; c <= 2; ++c)
                g.model->setCell(r, c, QString());
        QTRY_VERIFY(g.grid->hasFocus());
        QApplication::clipboard()->setText(text);
        QTest::keyClick(g.grid, Qt::Key_V, Qt::ControlModifier);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.value(0)));
        for (int r = 0; r < 4; ++r)
            QCOMPARE(g.model->cell(r, 1), cells[r]);
        if (text.contains(QLatin1Char('\t')))
            QCOMPARE(g.model->cell(1, 2), QStringLiteral("0.6"));
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    // Enter in the last cell leaves the grid for the next field; Esc there afterwards meets the
    // Cancel question, and the typed intensities stay unless the user lets them go.
    void escAfterTheGridAsksBeforeDroppingTheTable_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addRow("cancel: the window stays") << int(kx::IDCANCEL);
        QTest::addRow("no: dropped") << int(kx::IDNO);
        QTest::addRow("yes: stored and closed") << int(kx::IDYES);
    }
    void escAfterTheGridAsksBeforeDroppingTheTable()
    {
        QFETCH(int, answer);
        test::MessageScript messages;
        frmMain m;
        QVERIFY(test::ShowWithCase(m, pond));
        const GridUnderTest g = openGrid(m, QStringLiteral("rainfall"));
        QTRY_VERIFY(g.grid->hasFocus());
        const int rows = g.model->rowCount();
        g.grid->setSelectionRange(rows - 2, g.col, rows - 2, g.col);
        for (int r = 0; r < rows - 2; ++r)
            g.model->setCell(r, g.col, QStringLiteral("5"));
        typeCell(g.grid, QStringLiteral("12.5"));
        QTRY_VERIFY(!g.grid->isEditing());
        typeCell(g.grid, QStringLiteral("7"));
        QTRY_VERIFY(!g.grid->isEditing());
        // the last cell: on to the next field
        QTRY_VERIFY(g.window->isAncestorOf(QApplication::focusWidget()) &&
                    !g.grid->isAncestorOf(QApplication::focusWidget()) &&
                    QApplication::focusWidget() != g.grid);
        messages.answers << answer;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(messages.texts.size(), 1);
        QCOMPARE(messages.texts[0],
                 QStringLiteral("データは変更されています。 ||データを更新しますか？"));
        // the window closed by the answer goes with the posted deletes; the one kept stays
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_COMPARE(m.openInputWindow(QStringLiteral("Kouu")) != nullptr, answer == kx::IDCANCEL);
        if (answer == kx::IDCANCEL)
            QCOMPARE(g.model->cell(rows - 1, g.col), QStringLiteral("7"));
        if (answer == kx::IDYES)
            QCOMPARE(m.caseData().Initial.Ame[size_t(rows - 1)], 7.0);
        else
            QVERIFY(m.caseData().Initial.AmeCount() < rows ||
                    m.caseData().Initial.Ame[size_t(rows - 1)] != 7.0);
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    // Every grid command from the keyboard: Alt+E opens the Edit menu with the grid's commands
    // on and its selection kept; the Menu key and Shift+F10 open the grid's pop-up; Ctrl+Z takes
    // the last change back (a typed cell, a paste, rows inserted or deleted).
    void gridCommandsFromTheKeyboard()
    {
        test::MessageScript messages;
        frmMain m;
        QVERIFY(test::ShowWithCase(m, pond));
        const GridUnderTest g = openGrid(m, QStringLiteral("areas"));
        QTRY_VERIFY(g.grid->hasFocus());
        const QStringList before{g.model->cell(0, 1), g.model->cell(1, 1)};
        QVERIFY(!before[0].isEmpty() && !before[1].isEmpty());
        auto *edit = m.findChild<QMenu *>(QStringLiteral("mnuEdit"));
        QVERIFY(edit);
        const auto item = [&m](const char *name) { return m.menuItem(QLatin1String(name)); };
        const auto chooseFrom = [](QMenu *menu, Qt::Key key) {
            QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(menu));
            QTest::keyClick(menu, key);
            QTRY_VERIFY(!menu->isVisible());
        };
        // --- Alt+E, 挿入 by its key
        g.grid->setSelectionRange(0, 1, 1, 2);
        QTest::keyClick(g.grid, Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(edit));
        for (const char *name :
             {"mnuEditInsert", "mnuEditDelete", "mnuEditCopy", "mnuEditCut", "mnuEditClear"})
            QVERIFY2(item(name)->isVisible() && item(name)->isEnabled(), name);
        QVERIFY(item("mnuEditUnderCopy")->isVisible()); // (enabled for one row only)
        QCOMPARE(item("mnuEditClear")->text(), QStringLiteral("消去"));
        QCOMPARE(g.grid->selectionRange().r2, 1); // the selection is kept
        QCOMPARE(g.grid->selectionRange().c2, 2);
        chooseFrom(edit, Qt::Key_I);
        QTRY_VERIFY(g.grid->hasFocus());
        QCOMPARE(g.model->cell(0, 1), QString());
        QCOMPARE(g.model->cell(2, 1), before[0]);
        // --- Ctrl+Z: back as it was
        QVERIFY(item("mnuEditUndo")->isEnabled());
        QTest::keyClick(g.grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(g.model->cell(0, 1), before[0]);
        QCOMPARE(g.model->cell(1, 1), before[1]);
        QCOMPARE(g.model->cell(2, 1), QString());
        // --- the Menu key: the pop-up, 削除 by its key; Ctrl+Z
        g.grid->setSelectionRange(0, 1, 0, 2);
        QTest::keyClick(g.grid, Qt::Key_Menu);
        chooseFrom(edit, Qt::Key_D);
        QCOMPARE(g.model->cell(0, 1), before[1]);
        QTest::keyClick(g.grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(g.model->cell(0, 1), before[0]);
        // --- Shift+F10: the pop-up; a typed cell and a paste are taken back too
        QTest::keyClick(g.grid, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(edit));
        QTest::keyClick(edit, Qt::Key_Escape);
        QTRY_VERIFY(!edit->isVisible());
        g.grid->setSelectionRange(3, 1, 3, 1);
        typeCell(g.grid, QStringLiteral("9.5"));
        QTRY_VERIFY(!g.grid->isEditing());
        QApplication::clipboard()->setText(QStringLiteral("4.25"));
        g.grid->setSelectionRange(3, 2, 3, 2);
        QTest::keyClick(g.grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(g.model->cell(3, 2), QStringLiteral("4.25"));
        QTest::keyClick(g.grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(g.model->cell(3, 2), QString());
        QCOMPARE(g.model->cell(3, 1), QStringLiteral("9.5"));
        QTest::keyClick(g.grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(g.model->cell(3, 1), QString());
        QVERIFY(messages.texts.isEmpty());
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }

    // In the rainfall table Ctrl+Home goes to the first intensity, not the row number; Esc that
    // drops a refused entry takes its balloon away.
    void ctrlHomeAndEscInTheRainfallTable()
    {
        test::MessageScript messages;
        frmMain m;
        QVERIFY(test::ShowWithCase(m, pond));
        const GridUnderTest g = openGrid(m, QStringLiteral("rainfall"));
        QTRY_VERIFY(g.grid->hasFocus());
        g.grid->setSelectionRange(40, 2, 40, 2);
        QTest::keyClick(g.grid, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(g.grid->currentIndex(), g.model->index(0, 2));
        kx::ErrorTipBox *tip = g.window->errorTip();
        qint64 now = 0;
        tip->setClock([&now] { return now; });
        g.grid->setSelectionRange(3, 2, 3, 2);
        typeCell(g.grid, QStringLiteral("abc"));
        QVERIFY(g.grid->isEditing());
        QVERIFY(tip->isVisible());
        now += kx::ErrorTipBox::ClearDeadTime;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!g.grid->isEditing());
        QCOMPARE(g.model->cell(3, 2), QString());
        QVERIFY(!tip->isVisible());
        QVERIFY(!g.model->isBad(3, 2));
        QVERIFY(m.openInputWindow(QStringLiteral("Kouu"))); // Esc in the editor is no Cancel
        m.CloseAllInputWindows(false);
        test::State(m).ClearChangeFlags();
    }
};

QTEST_MAIN(InputGridTest)
#include "inputgrid_test.moc"
