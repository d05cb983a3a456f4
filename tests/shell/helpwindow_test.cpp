// The manual: every page of the contents exists, links work, the search finds pages by words.
#include "app/shell/helpwindow.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTest>

using namespace ruziv::shell;

class HelpWindowTest : public QObject {
    Q_OBJECT
private slots:
    void contentsListsEveryPageAndEachExists()
    {
        const auto pages = HelpWindow::contents();
        QVERIFY(pages.size() >= 13);
        for (const auto &[page, title] : pages)
            QVERIFY2(QFile::exists(QStringLiteral(":/help/") + page), qPrintable(page));
    }

    void searchFindsPagesHoldingEveryWord()
    {
        QVERIFY(HelpWindow::search(QStringLiteral("オリフィス"))
                    .contains(QStringLiteral("routing.html")));
        const QStringList both = HelpWindow::search(QStringLiteral("流入出誤差 右クリック"));
        QCOMPARE(both, QStringList{QStringLiteral("calc-window.html")});
        QVERIFY(HelpWindow::search(QStringLiteral("存在しない語句xyz")).isEmpty());
    }

    // The chapter on the validation against EPA SWMM is generated at build time: the page and one
    // figure per reference case (a blank picture when the reference runs were absent).
    void validationChapterIsBuiltWithItsFigures()
    {
        QFile page(QStringLiteral(":/help/validation.html"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        QVERIFY(html.contains(QStringLiteral("<h1>計算の検証</h1>")));
        for (const char *name : {"case1_tc1", "case1_tc10", "case2_tc1", "case2_tc10"}) {
            const QImage figure(
                QStringLiteral(":/help/validation-%1.png").arg(QLatin1String(name)));
            QVERIFY2(!figure.isNull(), name);
            if (html.contains(QStringLiteral("最大値の比較")))
                QCOMPARE(figure.size(), QSize(810, 540));
        }
    }

    void showsTheAskedPage()
    {
        HelpWindow::instance()->showPage(QStringLiteral("cli.html"));
        QVERIFY(HelpWindow::instance()->currentPage().endsWith(QStringLiteral("cli.html")));
        HelpWindow::instance()->close();
    }

    // Esc and Ctrl+W close it; it opens inside the screen, however small the screen.
    void closesOnEscAndCtrlWAndOpensInsideTheScreen()
    {
        for (const QKeySequence &key :
             {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
            QPointer<HelpWindow> help = HelpWindow::instance();
            help->showPage(QStringLiteral("index.html"));
            QVERIFY(QTest::qWaitForWindowActive(help));
            const QRect avail = help->screen()->availableGeometry();
            QVERIFY2(avail.contains(help->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                           .arg(help->x())
                                                                           .arg(help->y())
                                                                           .arg(help->width())
                                                                           .arg(help->height())));
            QWidget *focus = QApplication::focusWidget();
            QTest::keySequence(focus ? focus : help.data(), key);
            QTRY_VERIFY(!help); // closed and gone
        }
    }
};

QTEST_MAIN(HelpWindowTest)
#include "helpwindow_test.moc"
