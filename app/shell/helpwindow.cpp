// The help window over the manual in the resources (":/help/"): contents on the left, the page on
// the right, a search field whose hits open the page.
#include "helpwindow.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace ruziv::shell {

namespace {
// Returns the page's plain text with its tags dropped by QTextDocument; a page that cannot be
// opened gives empty text, so it matches no search word.
QString pageText(const QString &page)
{
    QFile f(QStringLiteral(":/help/") + page);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(f.readAll()));
    return doc.toPlainText();
}
} // namespace

QList<QPair<QString, QString>> HelpWindow::contents()
{
    // The contents page lists the pages in order as links "<a href="page.html">title</a>".
    QList<QPair<QString, QString>> list{{QStringLiteral("index.html"), QStringLiteral("目次")}};
    QFile f(QStringLiteral(":/help/index.html"));
    if (!f.open(QIODevice::ReadOnly))
        return list;
    // Only links of exactly this form whose file name is lowercase letters, digits and hyphens are
    // listed; other links on the page are skipped.
    static const QRegularExpression link(
        QStringLiteral("<a href=\"([a-z0-9-]+\\.html)\">([^<]+)</a>"));
    const QString html = QString::fromUtf8(f.readAll());
    for (auto it = link.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        list << qMakePair(m.captured(1), m.captured(2));
    }
    return list;
}

QStringList HelpWindow::search(const QString &query)
{
    // The query is split at whitespace, and a page matches only when every word occurs in it,
    // ignoring case. "pump flow" matches a page that contains both words.
    const QStringList words = query.simplified().split(' ', Qt::SkipEmptyParts);
    QStringList found;
    if (words.isEmpty())
        return found;
    // Each search rereads and converts every page, and the hits come back in contents order.
    for (const auto &[page, title] : contents()) {
        const QString text = pageText(page);
        if (std::all_of(words.begin(), words.end(),
                        [&](const QString &w) { return text.contains(w, Qt::CaseInsensitive); }))
            found << page;
    }
    return found;
}

namespace {
// The QPointer is cleared when the window is destroyed (it deletes itself on close), so instance()
// builds a new window on the next call.
QPointer<HelpWindow> &windowRef()
{
    static QPointer<HelpWindow> window;
    return window;
}
} // namespace

HelpWindow *HelpWindow::instance()
{
    if (!windowRef())
        windowRef() = new HelpWindow;
    return windowRef();
}

void HelpWindow::DestroyInstance()
{
    delete windowRef().data();
}

HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("ruziv ヘルプ"));
    toc = new QListWidget(this);
    for (const auto &[page, title] : contents()) {
        auto *item = new QListWidgetItem(title, toc);
        item->setData(Qt::UserRole, page);
    }
    searchField = new QLineEdit(this);
    searchField->setPlaceholderText(QStringLiteral("検索する語句"));
    hits = new QListWidget(this);
    browser = new QTextBrowser(this);
    // Relative links and the page names given to setSource are resolved inside ":/help".
    browser->setSearchPaths({QStringLiteral(":/help")});
    browser->setOpenExternalLinks(false);

    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(QStringLiteral("目次"), left));
    // The stretch factors give the contents list twice the spare height of the hit list.
    leftLayout->addWidget(toc, 2);
    leftLayout->addWidget(new QLabel(QStringLiteral("検索"), left));
    leftLayout->addWidget(searchField);
    leftLayout->addWidget(hits, 1);
    auto *splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(browser);
    splitter->setStretchFactor(1, 3);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(splitter);

    // Items carry their page name in UserRole. The "not found" item has none, so clicking it shows
    // index.html through showPage's empty-page rule.
    auto open = [this](QListWidgetItem *item) {
        if (item)
            showPage(item->data(Qt::UserRole).toString());
    };
    connect(toc, &QListWidget::itemClicked, this, open);
    connect(hits, &QListWidget::itemClicked, this, open);
    connect(searchField, &QLineEdit::returnPressed, this, &HelpWindow::runSearch);
    // the contents mark the page shown, however it was reached (link, search, F1)
    connect(browser, &QTextBrowser::sourceChanged, this, [this](const QUrl &url) {
        // Only the last path segment is compared with the contents names; a page not in the
        // contents leaves the current mark as it is.
        const QString page = url.path().section(QLatin1Char('/'), -1);
        for (int i = 0; i < toc->count(); ++i)
            if (toc->item(i)->data(Qt::UserRole).toString() == page) {
                // Blocks the list's signals, so marking the row does not report a change of the
                // current row.
                QSignalBlocker quiet(toc);
                toc->setCurrentRow(i);
                return;
            }
    });
    // Esc and Ctrl+W close it, as the other windows close on Esc
    for (const QKeySequence &key :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto *shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
    resize(900, 640);
}

void HelpWindow::placeOnScreen()
{
    // inside the screen of the window the user works in, whatever its size
    const QWidget *active = QApplication::activeWindow();
    QScreen *screen = active ? active->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect avail = screen->availableGeometry();
    const QSize frame = frameGeometry().size() - geometry().size(); // title bar and borders
    // Keeps 40 px spare besides the frame, with a 320×240 floor. On a 1366×728 area with an 8×31
    // frame, room is 1318×657, so a 900×640 window keeps its size.
    const QSize room(avail.width() - frame.width() - 40, avail.height() - frame.height() - 40);
    resize(size().boundedTo(room.expandedTo(QSize(320, 240))));
    QRect want(QPoint(), size());
    want.moveCenter(avail.center());
    // The window is centred, but its left and top edges are never placed outside the available
    // area.
    move(std::max(avail.left(), want.left()), std::max(avail.top(), want.top()));
}

void HelpWindow::runSearch()
{
    hits->clear();
    const auto all = contents();
    // Titles are looked up from the contents, so the hits appear in the same order as the search
    // results.
    for (const QString &page : search(searchField->text()))
        for (const auto &[p, title] : all)
            if (p == page) {
                auto *item = new QListWidgetItem(title, hits);
                item->setData(Qt::UserRole, page);
            }
    // The placeholder item has no page data.
    if (hits->count() == 0)
        new QListWidgetItem(QStringLiteral("（見つかりません）"), hits);
}

void HelpWindow::showPage(const QString &page)
{
    // An empty page name opens the contents page.
    browser->setSource(QUrl(page.isEmpty() ? QStringLiteral("index.html") : page));
    // The window is placed only while hidden, so an open window that was moved keeps its position.
    if (!isVisible())
        placeOnScreen();
    show();
    raise();
    activateWindow();
}

QString HelpWindow::currentPage() const
{
    // Gives the full source URL, while currentContentsPage gives the bare page name of the marked
    // contents row, or empty text when none is marked.
    return browser->source().toString();
}

QString HelpWindow::currentContentsPage() const
{
    const QListWidgetItem *item = toc->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

} // namespace ruziv::shell
