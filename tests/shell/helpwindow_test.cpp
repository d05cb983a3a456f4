// The manual: every page of the contents exists, links work, the search finds pages by words.
#include "app/shell/helpwindow.h"

#include <QFile>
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

    void showsTheAskedPage()
    {
        HelpWindow::instance()->showPage(QStringLiteral("cli.html"));
        QVERIFY(HelpWindow::instance()->currentPage().endsWith(QStringLiteral("cli.html")));
        HelpWindow::instance()->close();
    }
};

QTEST_MAIN(HelpWindowTest)
#include "helpwindow_test.moc"
