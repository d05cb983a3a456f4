// frmPreview: the print preview (印刷ﾌﾟﾚﾋﾞｭｰ). The composed report's pages beside the index tree
// of its headings, with paging, zoom steps, one-page / two-page / thumbnail views, the pop-up
// menu, keys, copy of a page and the status-line text. Printing of the page on display is handed
// to whoever shows the window.
#pragma once

#include "previewrules.h"

#include <QWidget>

class QAction;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ruziv::reportui {

class PageView;

class frmPreview : public QWidget {
    Q_OBJECT
public:
    // The index pane's width and visibility are kept in the settings (settings.h).
    explicit frmPreview(QWidget *parent = nullptr);
    ~frmPreview() override;

    // Shows doc (owned by the caller, alive while shown). The same report opened again keeps
    // the page and zoom it had at Exit.
    void setReport(const report::ReportDocument *doc, bool sameReport);

    int page() const;
    int pageCount() const;
    ViewMode mode() const;
    int zoom() const; // the one-page zoom (at least FitZoom)
    int fitZoom() const;
    int pagesShown() const;
    ViewMode altViewMode() const { return m_altView; }
    bool treeVisible() const;
    QString statusText() const { return m_status; }

    // --- the commands (toolbar, pop-up menu and keys)
    void Next(bool ctrl = false);
    void Previous(bool ctrl = false);
    void GoToPage(int page);
    void ZoomIn();
    void ZoomOut();
    void SetZoom(int percent); // a zoom made with the mouse
    void ShowView(ViewMode mode);
    void ViewButton(); // the view button: one page ↔ the alternative view
    void TreePane();
    void CopyPage();
    void Exit();
    // A row of the index tree chosen by the user (0 = the case title).
    void TreeRowChosen(int row);
    // The tree pane's width asked by the splitter (twips); kept within its limits.
    void SetTreeWidthTwips(int twips);
    int treeWidthTwips() const;
    double treeWidthRatio() const { return m_treeRatio; }
    // The row selected in the tree, -1 when none.
    int selectedTreeRow() const;

    QAction *action(const QString &key) const;
    QMenu *popupMenu() const { return m_popup; }
    PageView *pageView() const { return m_view; }
    QTreeWidget *tree() const { return m_tree; }

signals:
    void statusChanged(const QString &text);
    // The Print button: the page on display, without a dialog.
    void printPageRequested(int page);
    void exited();
    // F1 (the main window's own F1 does not know this window).
    void helpRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildToolbar();
    void buildPopup();
    void fillTree();
    void afterChange();
    void selectHeadingOfPage();
    void updateViewButton();
    void applyTreeWidth();
    void writeSettings() const;
    // The keys of the window; true when consumed.
    bool previewKey(int key, Qt::KeyboardModifiers mods, bool run);

    const report::ReportDocument *m_doc = nullptr;
    QToolBar *m_bar = nullptr;
    QToolButton *m_viewButton = nullptr;
    QSplitter *m_splitter = nullptr;
    QTreeWidget *m_tree = nullptr;
    PageView *m_view = nullptr;
    QMenu *m_popup = nullptr;
    QList<QAction *> m_actions;
    ViewMode m_altView = ViewMode::Thumbnail;
    int m_onePageZoom = 0; // 0: FitZoom
    double m_treeRatio = 0.15;
    bool m_syncingTree = false;
    QString m_status;
};

} // namespace ruziv::reportui
