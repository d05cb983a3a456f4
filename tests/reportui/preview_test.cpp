// The preview: paging in the three views, the zoom steps, the status texts, the index tree (a
// heading's page, a missing heading, the heading of the page on display), the splitter limits,
// the keys and the pane settings kept in the settings store.
#include "reportdoc.h"

#include "app/report/ui/frmpreview.h"
#include "app/report/ui/pageview.h"
#include "general/registry.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

using namespace ruziv;
using namespace ruziv::reportui;

namespace {
const QString Key = QStringLiteral("Software\\Kolvex Products\\Raridirav\\2.0\\Settings");
}

class PreviewTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", dir.path().toUtf8()); }

    void pagingRules()
    {
        struct Row {
            int page, count, shown;
            ViewMode mode;
            bool ctrl;
            int next, previous;
        };
        const Row rows[] = {
            {1, 12, 6, ViewMode::Thumbnail, false, 7, 1}, // 1 → 7
            {7, 12, 6, ViewMode::Thumbnail, false, 8, 1}, // 7 + 6 is not before 12: one
            {12, 12, 6, ViewMode::Thumbnail, false, 12, 6},
            {3, 12, 6, ViewMode::OnePage, false, 4, 2},
            {3, 12, 6, ViewMode::TwoPage, true, 12, 1}, // Ctrl: last / first
            {1, 1, 6, ViewMode::OnePage, false, 1, 1},
        };
        for (const Row &r : rows) {
            QCOMPARE(NextPage(r.page, r.count, r.mode, r.shown, r.ctrl), r.next);
            QCOMPARE(PreviousPage(r.page, r.count, r.mode, r.shown, r.ctrl), r.previous);
        }
        QCOMPARE(ThumbnailFirstPage(10, 12, 6), 7);
        QCOMPARE(ThumbnailFirstPage(3, 12, 6), 3);
        QCOMPARE(ThumbnailFirstPage(3, 4, 6), 1);
    }

    void zoomSteps()
    {
        QCOMPARE(ZoomInStep(150, 48), 200);
        QCOMPARE(ZoomOutStep(75, 48), 48); // 75 → FitZoom
        QCOMPARE(ZoomInStep(48, 48), 75);
        QCOMPARE(ZoomInStep(400, 48), 400);
        QCOMPARE(ZoomOutStep(48, 48), 48);
        QCOMPARE(ZoomInStep(120, 120), 150); // a step below FitZoom is skipped
        QCOMPARE(ZoomInStep(100, 120), 120); // FitZoom is a step
        QCOMPARE(ZoomOutStep(150, 120), 120);
        QCOMPARE(ClampZoom(20, 48), 48);
        QCOMPARE(ClampZoom(900, 48), 400);
    }

    void statusTexts()
    {
        QCOMPARE(PreviewStatus(ViewMode::OnePage, 3, 12, 48, 48, 6),
                 QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ : 3 / 12 ﾍﾟｰｼﾞ      ｽﾞｰﾑ : 全体表示"));
        QCOMPARE(PreviewStatus(ViewMode::OnePage, 3, 12, 150, 48, 6),
                 QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ : 3 / 12 ﾍﾟｰｼﾞ      ｽﾞｰﾑ : 150%"));
        QCOMPARE(PreviewStatus(ViewMode::TwoPage, 3, 12, 150, 48, 6),
                 QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ : 3 / 12 ﾍﾟｰｼﾞ"));
        QCOMPARE(PreviewStatus(ViewMode::Thumbnail, 10, 12, 150, 48, 6),
                 QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ : 7 ～ 12　 (全12 ﾍﾟｰｼﾞ中)"));
    }

    void splitterLimits()
    {
        QCOMPARE(ClampTreeWidth(500, 20000), 1500);
        QCOMPARE(ClampTreeWidth(19000, 20000), 17000);
        QCOMPARE(ClampTreeWidth(4000, 20000), 4000);
        QCOMPARE(TreeWidthRatioOf(3000, 19000), 0.158);

        const report::ReportDocument doc = test::SampleReport(3, {1});
        frmPreview w;
        w.resize(1000, 700);
        w.setReport(&doc, false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.SetTreeWidthTwips(500);
        QVERIFY(qAbs(w.treeWidthTwips() - 1500) <= 30);
        w.Exit(); // the pane settings are written
        const double ratio =
            kx::kx_GetRegKeyValue(Key, QStringLiteral("TreeWidthRatio"), 0.0).toDouble();
        QCOMPARE(ratio, w.treeWidthRatio());
        QVERIFY(ratio > 0.05 && ratio < 0.15);
    }

    void treeFindsHeadingsAndFollowsThePage()
    {
        const report::ReportDocument doc = test::SampleReport(12, {1, 4, 9});
        frmPreview w;
        w.resize(1000, 700);
        w.setReport(&doc, false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.tree()->topLevelItemCount(), 1); // the case title with the headings below
        w.TreeRowChosen(3);                         // 見出し3 on page 9
        QCOMPARE(w.page(), 9);
        w.TreeRowChosen(4); // a heading that is not in the document
        QCOMPARE(w.page(), 9);
        w.TreeRowChosen(0); // the case title
        QCOMPARE(w.page(), 1);
        // the tree selects the heading of the page on display, or the last one before it
        w.GoToPage(6);
        QCOMPARE(w.selectedTreeRow(), 2);
        w.GoToPage(4);
        QCOMPARE(w.selectedTreeRow(), 2);
        w.GoToPage(12);
        QCOMPARE(w.selectedTreeRow(), 3);
        // clicking a row of the tree goes to its page
        QTreeWidgetItem *first = w.tree()->topLevelItem(0)->child(0);
        const QRect r = w.tree()->visualItemRect(first);
        QTest::mouseClick(w.tree()->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(w.page(), 1);
    }

    void pagingZoomAndViewsInTheWindow()
    {
        const report::ReportDocument doc = test::SampleReport(12, {1});
        frmPreview w;
        QString status;
        connect(&w, &frmPreview::statusChanged, this, [&](const QString &s) { status = s; });
        w.resize(1000, 700);
        w.setReport(&doc, false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int fit = w.fitZoom();
        QVERIFY(fit < 75);
        QVERIFY(!w.action("Previous")->isEnabled() && w.action("Next")->isEnabled());
        QVERIFY(!w.action("ZoomOut")->isEnabled());
        QVERIFY(status.endsWith(QStringLiteral("ｽﾞｰﾑ : 全体表示")));
        // keys: Page Down, Ctrl+Page Down, Alt+P
        QTest::keyClick(w.pageView(), Qt::Key_PageDown);
        QCOMPARE(w.page(), 2);
        QTest::keyClick(w.pageView(), Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(w.page(), 12);
        QVERIFY(!w.action("Next")->isEnabled() && !w.action("mnuNext")->isEnabled());
        QTest::keyClick(w.pageView(), Qt::Key_P, Qt::AltModifier);
        QCOMPARE(w.page(), 11);
        // zoom steps through the keys
        QTest::keyClick(w.pageView(), Qt::Key_I, Qt::AltModifier);
        QCOMPARE(w.zoom(), 75);
        for (int k = 0; k < 3; ++k)
            w.ZoomIn();
        QCOMPARE(w.zoom(), 200);
        QCOMPARE(status, QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ : 11 / 12 ﾍﾟｰｼﾞ      ｽﾞｰﾑ : 200%"));
        w.ZoomIn();
        w.ZoomIn();
        QCOMPARE(w.zoom(), 400);
        QVERIFY(!w.action("ZoomIn")->isEnabled());
        w.SetZoom(75);
        QTest::keyClick(w.pageView(), Qt::Key_O, Qt::AltModifier);
        QCOMPARE(w.zoom(), fit);
        // the view button: thumbnails, then back to one page at the zoom it had
        w.SetZoom(150);
        QCOMPARE(w.action("View")->text(), QStringLiteral("サムネイル表示"));
        QTest::keyClick(w.pageView(), Qt::Key_V, Qt::AltModifier);
        QCOMPARE(w.mode(), ViewMode::Thumbnail);
        QCOMPARE(w.action("View")->text(), QStringLiteral("１ページ表示"));
        const int shown = w.pagesShown();
        QVERIFY(shown >= 2);
        w.GoToPage(1);
        w.Next();
        QCOMPARE(w.page(), 1 + shown < 12 ? 1 + shown : 2);
        QVERIFY(status.contains(QStringLiteral("(全12 ﾍﾟｰｼﾞ中)")));
        // clicking a thumbnail shows that page alone
        emit w.pageView()->pageClicked(5);
        QCOMPARE(w.mode(), ViewMode::OnePage);
        QCOMPARE(w.page(), 5);
        QCOMPARE(w.zoom(), 150);
        // two pages from the drop-down; the button offers one page
        w.ShowView(ViewMode::TwoPage);
        QCOMPARE(status, QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ : 5 / 12 ﾍﾟｰｼﾞ"));
        // the pop-up menu's items
        w.ShowView(ViewMode::OnePage);
        w.popupMenu()->findChild<QAction *>("mnuLast")->trigger();
        QCOMPARE(w.page(), 12);
        w.popupMenu()->findChild<QAction *>("mnuFirst")->trigger();
        QCOMPARE(w.page(), 1);
        // copy of the page: a picture of the sheet's proportions
        w.CopyPage();
        const QImage copied = QApplication::clipboard()->image();
        QVERIFY(!copied.isNull());
        QVERIFY(qAbs(double(copied.height()) / copied.width() - 297.0 / 210.0) < 0.01);
        // the tree pane and its button
        QTest::keyClick(w.pageView(), Qt::Key_R, Qt::AltModifier);
        QVERIFY(!w.treeVisible());
        QCOMPARE(w.action("TreePane")->text(), QStringLiteral("表示(&R)"));
        QCOMPARE(w.action("TreePane")->toolTip(), QStringLiteral("目次の表示"));
        // F1 asks for the window's help page
        QSignalSpy help(&w, &frmPreview::helpRequested);
        QTest::keyClick(w.pageView(), Qt::Key_F1);
        QCOMPARE(help.count(), 1);
        // Exit keeps page and zoom for the same report
        w.GoToPage(4);
        QSignalSpy exited(&w, &frmPreview::exited);
        QTest::keyClick(w.pageView(), Qt::Key_C, Qt::AltModifier);
        QCOMPARE(exited.count(), 1);
        QVERIFY(!w.isVisible());
        QCOMPARE(kx::kx_GetRegKeyValue(Key, QStringLiteral("TreeVisible"), {}).toString(),
                 QStringLiteral("False"));
        w.setReport(&doc, true);
        QCOMPARE(w.page(), 4);
        QCOMPARE(w.zoom(), 150);
        w.setReport(&doc, false);
        QCOMPARE(w.page(), 1);
        // Esc leaves it too
        w.show();
        QTest::keyClick(w.pageView(), Qt::Key_Escape);
        QCOMPARE(exited.count(), 2);
        QVERIFY(!w.isVisible());
    }

    // At the width it has in the program's first window (733 pixels) every toolbar button stands
    // in the bar: 閉じる is never left in the overflow.
    void everyButtonStandsInTheBarAtTheFirstWindowSize()
    {
        const report::ReportDocument doc = test::SampleReport(12, {1});
        frmPreview w;
        w.setReport(&doc, false);
        w.resize(700, 500);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *bar = w.findChild<QToolBar *>(QStringLiteral("PreviewToolbar"));
        QVERIFY(bar);
        for (const char *key :
             {"Previous", "Next", "ZoomIn", "ZoomOut", "View", "TreePane", "Print", "Exit"}) {
            QWidget *button = bar->widgetForAction(w.action(QLatin1String(key)));
            QVERIFY2(button && button->isVisible(), key);
            QVERIFY2(bar->rect().contains(button->geometry()), key);
        }
    }
};

QTEST_MAIN(PreviewTest)
#include "preview_test.moc"
