// The help window: the program's Japanese manual (HTML pages built into the program) with its
// contents, links between the pages and a search field over all pages.
#pragma once

#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace ruziv::shell {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // The one help window of the program (made on first use).
    static HelpWindow *instance();
    // Closes and deletes it (at exit).
    static void DestroyInstance();
    // Shows a page ("index.html" = contents; "page.html#section" at that section) and brings
    // the window forward (inside the screen); Esc and Ctrl+W close it.
    void showPage(const QString &page);
    QString currentPage() const;
    // The page marked in the contents list (it follows the page shown).
    QString currentContentsPage() const;
    // The pages whose text holds every word of the query (page file names, in contents order).
    static QStringList search(const QString &query);
    // The manual's pages in contents order: file name and title.
    static QList<QPair<QString, QString>> contents();

private:
    HelpWindow();
    void runSearch();
    // On first showing: sized and placed inside the available screen.
    void placeOnScreen();

    QListWidget *toc = nullptr;
    QTextBrowser *browser = nullptr;
    QLineEdit *searchField = nullptr;
    QListWidget *hits = nullptr;
};

} // namespace ruziv::shell
