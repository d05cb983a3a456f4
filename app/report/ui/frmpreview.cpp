// The preview window: toolbar and pop-up menu, keys, the index tree and its splitter, paging,
// zoom and views, copy of a page, the status text, and the two pane settings.
#include "frmpreview.h"

#include "pageview.h"

#include "app/case/settings.h"
#include "general/ui/window.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ruziv::reportui {

namespace {
// Item data role under which each tree item keeps its row in m_doc->index; the tree's click
// handler, selectHeadingOfPage and selectedTreeRow read the row back from it.
constexpr int RowRole = Qt::UserRole + 1;

// Key of a view, used in the object names of the view drop-down's actions and as the View action's
// data; any mode other than OnePage or TwoPage gives the thumbnail key.
QString ViewKey(ViewMode m)
{
    switch (m) {
    case ViewMode::OnePage:
        return QStringLiteral("OnePage");
    case ViewMode::TwoPage:
        return QStringLiteral("TwoPage");
    default:
        return QStringLiteral("Thumbnail");
    }
}

// Caption of a view for the View button and its drop-down, with the same fallback to the thumbnail
// caption.
QString ViewCaption(ViewMode m)
{
    switch (m) {
    case ViewMode::OnePage:
        return QStringLiteral("１ページ表示");
    case ViewMode::TwoPage:
        return QStringLiteral("２ページ表示");
    default:
        return QStringLiteral("サムネイル表示");
    }
}
} // namespace

frmPreview::frmPreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ"));
    // The stored tree ratio is read before the splitter exists, so no splitter move can overwrite
    // it first.
    m_treeRatio = settings::PreviewTreeRatio();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolbar();
    layout->addWidget(m_bar);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter"));
    // Neither pane can be dragged down to zero width.
    m_splitter->setChildrenCollapsible(false);
    m_tree = new QTreeWidget(m_splitter);
    m_tree->setObjectName(QStringLiteral("IndexTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setToolTip(QStringLiteral("目次"));
    m_view = new PageView(m_splitter);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_view);
    // Extra width goes to the page view; the tree keeps its own width.
    m_splitter->setStretchFactor(1, 1);
    layout->addWidget(m_splitter, 1);
    buildPopup();

    m_tree->setVisible(settings::PreviewTreeVisible());
    // The handle position in pixels equals the tree's width, because the tree is the splitter's
    // first widget; SetTreeWidthTwips clamps it and stores the new ratio.
    connect(m_splitter, &QSplitter::splitterMoved, this,
            [this](int pos, int) { SetTreeWidthTwips(int(pos * kx::TwipsPerPixelX(this))); });
    // m_syncingTree is set while fillTree and selectHeadingOfPage change the current item
    // themselves; without this check those changes would come back through TreeRowChosen and move
    // the page.
    const auto chosen = [this](QTreeWidgetItem *item) {
        if (item && !m_syncingTree)
            TreeRowChosen(item->data(0, RowRole).toInt());
    };
    connect(m_tree, &QTreeWidget::itemClicked, this, chosen);
    connect(m_tree, &QTreeWidget::itemActivated, this, chosen);
    // currentItemChanged also catches moves made with the keyboard inside the tree.
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [chosen](QTreeWidgetItem *item, QTreeWidgetItem *) { chosen(item); });
    // A click on a page (for example a thumbnail) opens that page in the one-page view.
    connect(m_view, &PageView::pageClicked, this, [this](int p) {
        m_view->setPage(p);
        ShowView(ViewMode::OnePage);
    });
    connect(m_view, &PageView::zoomRequested, this, &frmPreview::SetZoom);
    connect(m_view, &PageView::contextMenuRequested, this,
            [this](const QPoint &at) { m_popup->popup(at); });
    // Filtering the view, the tree and the window lets the preview's keys work whichever of them
    // has focus.
    for (QWidget *w : {static_cast<QWidget *>(m_view), static_cast<QWidget *>(m_tree),
                       static_cast<QWidget *>(this)})
        w->installEventFilter(this);
    // The first width is 20000 twips in pixels; at 15 twips per pixel that is 1333 px. A minimized
    // window is left as it is.
    if (!(windowState() & Qt::WindowMinimized))
        resize(int(20000 / kx::TwipsPerPixelX(this)), height());
    // The View button and the TreePane texts are set from the restored visibility and the current
    // mode.
    updateViewButton();
    action(QStringLiteral("TreePane"))
        ->setText(treeVisible() ? QStringLiteral("非表示(&R)") : QStringLiteral("表示(&R)"));
    action(QStringLiteral("TreePane"))
        ->setToolTip(QStringLiteral("目次の") +
                     (treeVisible() ? QStringLiteral("非表示") : QStringLiteral("表示")));
}

frmPreview::~frmPreview()
{
    writeSettings();
}

void frmPreview::buildToolbar()
{
    m_bar = new QToolBar(this);
    m_bar->setObjectName(QStringLiteral("PreviewToolbar"));
    // text under the icons: every button, 閉じる too, stands in the bar at the program's first
    // window size, none in the overflow
    m_bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_bar->setFocusPolicy(Qt::NoFocus);
    // The tooltip is the text without its accelerator: for "非表示(&R)", right(2) is "R)", so "(&R)"
    // is removed and "非表示" remains; a text without one, such as "前ページ", gives "(&ージ", which does
    // not occur, so the text stays whole.
    const auto add = [this](const char *key, const QString &text, QStyle::StandardPixmap icon,
                            std::function<void()> run) {
        QAction *a = m_bar->addAction(style()->standardIcon(icon), text);
        a->setObjectName(QLatin1String(key));
        a->setToolTip(QString(text).remove(QStringLiteral("(&") + text.right(2)));
        connect(a, &QAction::triggered, this, std::move(run));
        // action() searches this list before the pop-up menu.
        m_actions << a;
        return a;
    };
    add("Previous", QStringLiteral("前ページ"), QStyle::SP_ArrowBack, [this] { Previous(); });
    add("Next", QStringLiteral("次ページ"), QStyle::SP_ArrowForward, [this] { Next(); });
    m_bar->addSeparator();
    add("ZoomIn", QStringLiteral("拡大"), QStyle::SP_ArrowUp, [this] { ZoomIn(); });
    add("ZoomOut", QStringLiteral("縮小"), QStyle::SP_ArrowDown, [this] { ZoomOut(); });
    m_bar->addSeparator();
    // the view button with its drop-down
    QAction *view = add("View", ViewCaption(ViewMode::Thumbnail), QStyle::SP_FileDialogListView,
                        [this] { ViewButton(); });
    auto *menu = new QMenu(this);
    // Choosing TwoPage or Thumbnail here makes it the view the button later toggles to, and shows
    // it at once.
    for (ViewMode m : {ViewMode::TwoPage, ViewMode::Thumbnail}) {
        QAction *a = menu->addAction(ViewCaption(m), this, [this, m] {
            m_altView = m;
            ShowView(m);
        });
        a->setObjectName(QStringLiteral("menu") + ViewKey(m));
    }
    view->setMenu(menu);
    // The widget is checked because widgetForAction may not be a QToolButton.
    m_viewButton = qobject_cast<QToolButton *>(m_bar->widgetForAction(view));
    if (m_viewButton)
        m_viewButton->setPopupMode(QToolButton::MenuButtonPopup);
    add("TreePane", QStringLiteral("非表示(&R)"), QStyle::SP_FileDialogDetailedView,
        [this] { TreePane(); });
    m_bar->addSeparator();
    // The window does not print itself; the page on display is handed on through the signal.
    add("Print", QStringLiteral("印刷"), QStyle::SP_ComputerIcon,
        [this] { emit printPageRequested(page()); });
    add("Exit", QStringLiteral("閉じる"), QStyle::SP_DialogCloseButton, [this] { Exit(); });
    action(QStringLiteral("Print"))->setToolTip(QStringLiteral("表示中のページを印刷"));
    action(QStringLiteral("Exit"))->setToolTip(QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰを閉じる"));
}

void frmPreview::buildPopup()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PreviewPopup"));
    // QMenu::addAction with a receiver makes the action a child of the menu, which is how action()
    // finds these through findChild.
    const auto item = [this](const char *name, const QString &text, std::function<void()> run) {
        QAction *a = m_popup->addAction(text, this, std::move(run));
        a->setObjectName(QLatin1String(name));
    };
    item("mnuNext", QStringLiteral("次ページ(&N)"), [this] { Next(); });
    item("mnuPrevious", QStringLiteral("前ページ(&P)"), [this] { Previous(); });
    item("mnuFirst", QStringLiteral("先頭ページ(&T)"), [this] { GoToPage(1); });
    // With no pages this asks for page 0, but afterChange has then disabled mnuLast.
    item("mnuLast", QStringLiteral("最終ページ(&B)"), [this] { GoToPage(pageCount()); });
    m_popup->addSeparator();
    item("mnuZoomIn", QStringLiteral("拡大(&I)"), [this] { ZoomIn(); });
    item("mnuZoomOut", QStringLiteral("縮小(&O)"), [this] { ZoomOut(); });
    m_popup->addSeparator();
    item("mnuCopy", QStringLiteral("このﾍﾟｰｼﾞのコピー(&C)"), [this] { CopyPage(); });
}

// Toolbar actions are matched first, then the pop-up's children; view drop-down actions are found
// by neither. Callers dereference the result directly, so each key they pass must name one of
// those actions.
QAction *frmPreview::action(const QString &key) const
{
    for (QAction *a : m_actions)
        if (a->objectName() == key)
            return a;
    return m_popup ? m_popup->findChild<QAction *>(key) : nullptr;
}

void frmPreview::setReport(const report::ReportDocument *doc, bool sameReport)
{
    // The page is read before the view gets the new document, which may change it.
    const int oldPage = page();
    m_doc = doc;
    m_view->setDocument(doc);
    fillTree();
    // The same report keeps its page and its one-page zoom; a new one returns to fit zoom (0) and
    // the one-page view.
    if (sameReport) {
        m_view->setPage(oldPage);
    } else {
        m_onePageZoom = 0;
        m_view->setMode(ViewMode::OnePage);
    }
    m_view->setZoom(m_onePageZoom);
    afterChange();
}

int frmPreview::page() const
{
    return m_view->page();
}

int frmPreview::pageCount() const
{
    return m_doc ? m_doc->pageCount() : 0;
}

ViewMode frmPreview::mode() const
{
    return m_view->mode();
}

int frmPreview::fitZoom() const
{
    // The view's fit zoom, capped at MaxZoom.
    return std::min(m_view->fitZoom(), MaxZoom);
}

int frmPreview::zoom() const
{
    // 0 in m_onePageZoom means fit, and no zoom goes below fit: stored 0 with fit 62 gives 62;
    // stored 150 with fit 62 gives 150.
    return std::max(m_onePageZoom, fitZoom());
}

int frmPreview::pagesShown() const
{
    return m_view->pagesShown();
}

bool frmPreview::treeVisible() const
{
    // isHidden reports the tree's own state even while the window is hidden, when isVisible would
    // be false.
    return !m_tree->isHidden();
}

// Builds the hierarchy from the flat, levelled index. parents holds the last item at each level:
// it is cut back to the entry's level, and the entry becomes a child of its last item. For levels
// 0, 2, 1: A is top-level, giving [A]; B (level 2) goes under A and is padded in as [A,B,B]; C
// (level 1) cuts back to [A] and goes under A.
void frmPreview::fillTree()
{
    m_syncingTree = true;
    m_tree->clear();
    QList<QTreeWidgetItem *> parents; // the last item of each level
    if (m_doc)
        for (int row = 0; row < int(m_doc->index.size()); ++row) {
            const report::IndexEntry &e = m_doc->index[size_t(row)];
            // A negative level counts as 0.
            const int level = std::max(0, e.level);
            while (parents.size() > level)
                parents.removeLast();
            auto *item = parents.isEmpty() ? new QTreeWidgetItem(m_tree)
                                           : new QTreeWidgetItem(parents.last());
            // Only the first row gets the placeholder; the tooltip keeps the real title.
            item->setText(0, e.title.isEmpty() && row == 0 ? QStringLiteral("(無題)") : e.title);
            item->setToolTip(0, e.title);
            item->setData(0, RowRole, row);
            while (parents.size() < level)
                parents.append(item);
            parents.append(item);
        }
    m_tree->expandAll();
    m_syncingTree = false;
}

// Recomputes which commands are enabled, the tree selection and the status text after any change
// of page, zoom, view or size. For page 1 of 5, Previous, mnuPrevious and mnuFirst are disabled
// and the Next commands enabled; with no pages Next, copy and Print are disabled.
void frmPreview::afterChange()
{
    const int count = pageCount();
    const bool notLast = page()<count, notFirst = page()> 1;
    for (const char *k : {"Next", "mnuNext", "mnuLast"})
        action(QLatin1String(k))->setEnabled(notLast);
    for (const char *k : {"Previous", "mnuPrevious", "mnuFirst"})
        action(QLatin1String(k))->setEnabled(notFirst);
    // Zoom only counts in the one-page view; in other views ZoomOut is disabled and ZoomIn stays
    // enabled, since it switches to one page.
    const int z = mode() == ViewMode::OnePage ? zoom() : 0;
    const bool canOut = mode() == ViewMode::OnePage && z > fitZoom();
    for (const char *k : {"ZoomOut", "mnuZoomOut"})
        action(QLatin1String(k))->setEnabled(canOut);
    for (const char *k : {"ZoomIn", "mnuZoomIn"})
        action(QLatin1String(k))->setEnabled(mode() != ViewMode::OnePage || z < MaxZoom);
    action(QStringLiteral("mnuCopy"))->setEnabled(count > 0);
    action(QStringLiteral("Print"))->setEnabled(count > 0);
    selectHeadingOfPage();
    m_status = PreviewStatus(mode(), page(), count, zoom(), fitZoom(), pagesShown());
    emit statusChanged(m_status);
}

// Selection and current item are cleared first, so a page with no heading (row < 0) leaves nothing
// selected; the guard keeps this selection from moving the page.
void frmPreview::selectHeadingOfPage()
{
    if (!m_doc)
        return;
    const int row = HeadingRowOfPage(*m_doc, page());
    m_syncingTree = true;
    m_tree->clearSelection();
    m_tree->setCurrentItem(nullptr);
    if (row >= 0)
        for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
            if ((*it)->data(0, RowRole).toInt() == row) {
                m_tree->setCurrentItem(*it);
                m_tree->scrollToItem(*it);
                break;
            }
    m_syncingTree = false;
}

int frmPreview::selectedTreeRow() const
{
    const auto items = m_tree->selectedItems();
    return items.isEmpty() ? -1 : items.front()->data(0, RowRole).toInt();
}

void frmPreview::GoToPage(int p)
{
    m_view->setPage(p);
    afterChange();
}

void frmPreview::Next(bool ctrl)
{
    // NextPage and PreviousPage get the mode and pages shown, so the step matches the current
    // view.
    GoToPage(NextPage(page(), pageCount(), mode(), pagesShown(), ctrl));
}

void frmPreview::Previous(bool ctrl)
{
    GoToPage(PreviousPage(page(), pageCount(), mode(), pagesShown(), ctrl));
}

void frmPreview::ZoomIn()
{
    // Coming from another view, the step starts one below fit zoom instead of the stored one-page
    // zoom, and the view then switches to one page.
    const int from = mode() == ViewMode::OnePage ? zoom() : fitZoom() - 1;
    m_onePageZoom = ZoomInStep(from, fitZoom());
    m_view->setZoom(m_onePageZoom);
    ShowView(ViewMode::OnePage);
}

void frmPreview::ZoomOut()
{
    m_onePageZoom = ZoomOutStep(zoom(), fitZoom());
    m_view->setZoom(m_onePageZoom);
    ShowView(ViewMode::OnePage);
}

void frmPreview::SetZoom(int percent)
{
    // The mouse zoom is clamped and keeps the current view; only afterChange follows, not
    // ShowView.
    m_onePageZoom = ClampZoom(percent, fitZoom());
    m_view->setZoom(m_onePageZoom);
    afterChange();
}

void frmPreview::ShowView(ViewMode m)
{
    // The one-page view gets the effective zoom (at least fit), not the stored value that may be
    // 0.
    if (m == ViewMode::OnePage)
        m_view->setZoom(zoom());
    m_view->setMode(m);
    updateViewButton();
    afterChange();
}

void frmPreview::ViewButton()
{
    ShowView(mode() == ViewMode::OnePage ? m_altView : ViewMode::OnePage);
}

void frmPreview::updateViewButton()
{
    QAction *view = action(QStringLiteral("View"));
    // The button offers the view it would switch to: the alternative view while one page shows,
    // otherwise one page.
    const ViewMode offered = mode() == ViewMode::OnePage ? m_altView : ViewMode::OnePage;
    view->setText(ViewCaption(offered));
    view->setToolTip(ViewCaption(offered));
    view->setIcon(style()->standardIcon(offered == ViewMode::OnePage
                                            ? QStyle::SP_FileIcon
                                            : (offered == ViewMode::Thumbnail
                                                   ? QStyle::SP_FileDialogListView
                                                   : QStyle::SP_FileDialogDetailedView)));
    view->setData(ViewKey(offered));
}

void frmPreview::TreePane()
{
    const bool show = !treeVisible();
    m_tree->setVisible(show);
    QAction *a = action(QStringLiteral("TreePane"));
    // The text names what the next click does: "非表示" while the tree shows.
    a->setText(show ? QStringLiteral("非表示(&R)") : QStringLiteral("表示(&R)"));
    a->setToolTip(QStringLiteral("目次の") +
                  (show ? QStringLiteral("非表示") : QStringLiteral("表示")));
    // The width is reapplied from the ratio on showing, because the splitter's sizes may be stale.
    if (show)
        applyTreeWidth();
    afterChange();
}

void frmPreview::TreeRowChosen(int row)
{
    if (!m_doc || row < 0 || row >= int(m_doc->index.size()))
        return;
    const QString key = m_doc->index[size_t(row)].key;
    // Row 0 (the case title) and the key "$" go to the first page without a search.
    if (row == 0 || key == QStringLiteral("$")) {
        GoToPage(1);
        return;
    }
    const auto hit = m_doc->findText(key);
    if (!hit)
        return;
    // The hit's page is 0-based.
    GoToPage(hit->page + 1);
    const double down = m_view->viewport()->height() * kx::TwipsPerPixelY(this);
    // The rectangle, in twips like down, is widened 100 twips above and one viewport height below,
    // which brings the heading to the top with the text after it.
    m_view->ensureVisible(hit->rect.adjusted(0, -100, 0, down));
}

void frmPreview::CopyPage()
{
    // With no pages nothing is copied; a null document also gives 0 pages, so m_doc is set past
    // this point.
    if (pageCount() == 0)
        return;
    // a picture of the page at 150 dpi
    const double widthTwips = m_doc->pages[size_t(page() - 1)].size.width();
    // Twips / 1440 gives inches, times 150 the pixel width: an 11906-twip-wide page gives 1240 px.
    QApplication::clipboard()->setImage(m_view->pagePicture(page(), int(widthTwips / 1440 * 150)));
}

// The window is hidden, not closed, so its page and zoom remain for setReport with the same
// report.
void frmPreview::Exit()
{
    writeSettings();
    hide();
    emit exited();
}

int frmPreview::treeWidthTwips() const
{
    return int(m_tree->width() * kx::TwipsPerPixelX(this));
}

void frmPreview::SetTreeWidthTwips(int twips)
{
    const double tpp = kx::TwipsPerPixelX(this);
    const int windowTwips = int(width() * tpp);
    // The width is clamped against the window width, but its ratio is taken against the splitter
    // width; the view keeps at least 1 px.
    const int w = ClampTreeWidth(twips, windowTwips);
    m_treeRatio = TreeWidthRatioOf(w, int(m_splitter->width() * tpp));
    const int px = int(w / tpp);
    m_splitter->setSizes({px, std::max(1, m_splitter->width() - px)});
}

void frmPreview::applyTreeWidth()
{
    const double tpp = kx::TwipsPerPixelX(this);
    const int windowTwips = int(width() * tpp);
    // Ratio times splitter width, clamped: 0.15 of 1000 px at 15 twips per pixel is 2250 twips,
    // then 150 px if inside the limits.
    const int w = ClampTreeWidth(int(m_treeRatio * m_splitter->width() * tpp), windowTwips);
    const int px = int(w / tpp);
    m_splitter->setSizes({px, std::max(1, m_splitter->width() - px)});
}

void frmPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The tree keeps its proportion of the new width; fit zoom and pages shown may change, hence
    // afterChange.
    if (treeVisible())
        applyTreeWidth();
    if (m_doc)
        afterChange();
}

void frmPreview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (treeVisible())
        applyTreeWidth();
    // Focus goes to the page view so the paging keys and scrolling reach it first.
    m_view->setFocus();
    afterChange();
}

void frmPreview::writeSettings() const
{
    // Runs both on Exit and in the destructor.
    settings::SetPreviewTreeRatio(m_treeRatio);
    settings::SetPreviewTreeVisible(treeVisible());
}

bool frmPreview::previewKey(int key, Qt::KeyboardModifiers mods, bool run)
{
    // ShortcutOverride calls come with run false and only claim the key from application
    // shortcuts; the KeyPress that follows runs it.
    const bool alt = mods & Qt::AltModifier, ctrl = mods & Qt::ControlModifier;
    std::function<void()> command;
    if (key == Qt::Key_PageDown || (alt && key == Qt::Key_N))
        command = [this, ctrl] { Next(ctrl); };
    else if (key == Qt::Key_PageUp || (alt && key == Qt::Key_P))
        command = [this, ctrl] { Previous(ctrl); };
    else if (alt && key == Qt::Key_I)
        command = [this] { ZoomIn(); };
    else if (alt && key == Qt::Key_O)
        command = [this] { ZoomOut(); };
    else if (alt && key == Qt::Key_V)
        command = [this] { ViewButton(); };
    else if (alt && key == Qt::Key_R)
        command = [this] { TreePane(); };
    else if (alt && key == Qt::Key_T)
        command = [this] { emit printPageRequested(page()); };
    else if ((alt && key == Qt::Key_C) || (key == Qt::Key_Escape && !mods))
        command = [this] { Exit(); };
    else if (key == Qt::Key_F1 && !mods)
        command = [this] { emit helpRequested(); };
    if (!command)
        return false;
    if (run) {
        // a disabled command does nothing
        const QString name = key == Qt::Key_PageDown || key == Qt::Key_N ? QStringLiteral("Next")
                             : key == Qt::Key_PageUp || key == Qt::Key_P
                                 ? QStringLiteral("Previous")
                             : key == Qt::Key_I ? QStringLiteral("ZoomIn")
                             : key == Qt::Key_O ? QStringLiteral("ZoomOut")
                                                : QString();
        if (name.isEmpty() || ctrl || action(name)->isEnabled())
            command();
    }
    return true;
}

bool frmPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Accepting ShortcutOverride makes Qt deliver the key as a KeyPress; returning true keeps
        // the watched widget, e.g. the tree on PageDown, from handling it too.
        if (previewKey(k->key(), k->modifiers(), event->type() == QEvent::KeyPress)) {
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ruziv::reportui
