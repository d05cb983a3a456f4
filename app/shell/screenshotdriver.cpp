// The picture walk of RUZIV_SHOTS: main window → input windows → Open dialog → calculation
// window → graph settings → options → help → closing question.
#include "screenshotdriver.h"

#include "aboutwindow.h"
#include "frmmain.h"
#include "helpwindow.h"
#include "inputwindowbase.h"
#include "optionswindow.h"

#include "app/calc/ui/frmcalc.h"
#include "general/ui/msgbox.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace ruziv::shell {

namespace {
QString shotFolder()
{
    // The folder is both the switch and the destination: when it is empty, StartScreenshotDriver
    // returns at once.
    return qEnvironmentVariable("RUZIV_SHOTS");
}

void save(QWidget *w, const QString &name)
{
    const QString path = QDir(shotFolder()).filePath(name);
    QPixmap pm;
    // A null widget grabs the whole primary screen; otherwise the top-level window that holds w is
    // grabbed.
    if (QScreen *screen = QGuiApplication::primaryScreen(); screen && !w)
        pm = screen->grabWindow(0);
    else if (w)
        pm = w->window()->grab();
    pm.save(path);
    qInfo("picture: %s", qPrintable(path));
}

template <class T> T *findTopLevel()
{
    // Only visible top-level widgets count, so a hidden one of the same type is passed over.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            return t;
    return nullptr;
}

// Calls step every 200 ms until it returns true.
void poll(std::function<bool()> step)
{
    // poll itself returns at once; the timer, with a copy of step, keeps asking every 200 ms.
    auto *timer = new QTimer(qApp); // gone with the program when its step never comes
    timer->setInterval(200);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        if (step()) {
            timer->stop();
            // deleteLater is used because the timer is stopped from inside its own timeout slot.
            timer->deleteLater();
        }
    });
    timer->start();
}
// The initial-data window and both tabs of the rainfall window of the open case, each as its
// own picture and once more over the main window.
void shootInputWindows(frmMain &main)
{
    const auto shoot = [&main](const QString &tag, const QString &name) {
        main.DataFormOpen(tag);
        InputWindow *w = main.openInputWindow(tag);
        if (!w)
            return;
        // Pending events are processed first, so the window is painted before it is grabbed.
        QCoreApplication::processEvents();
        save(w->parentWidget(), name);
        // The first picture is the whole top-level window; this one, prefixed "w", is the input
        // window's parent alone.
        w->parentWidget()->grab().save(QDir(shotFolder()).filePath(QStringLiteral("w") + name));
    };
    shoot(QStringLiteral("Shoki"), QStringLiteral("9-shoki.png"));
    shoot(QStringLiteral("Kouu"), QStringLiteral("10-kouu-rain.png"));
    if (auto *tabs = main.findChild<QTabWidget *>(QStringLiteral("tabKouu"))) {
        tabs->setCurrentIndex(1);
        QCoreApplication::processEvents();
        main.openInputWindow(QStringLiteral("Kouu"))
            ->parentWidget()
            ->grab()
            .save(QDir(shotFolder()).filePath(QStringLiteral("w11-kouu-inflow.png")));
        // The first tab is selected again, so the later pictures of this window start from it.
        tabs->setCurrentIndex(0);
    }
    // the typed series: both tables, then the edits dropped again
    if (auto *kouu =
            qobject_cast<InputWindowBase *>(main.openInputWindow(QStringLiteral("Kouu")))) {
        const auto choose = [kouu](const QString &name, int index) {
            // Buttons of one group share an object name and are told apart by their "index"
            // property; the one with the wanted index is clicked.
            for (QRadioButton *b : kouu->findChildren<QRadioButton *>(name))
                if (b->property("index").toInt() == index)
                    b->click();
        };
        choose(QStringLiteral("optKkou"), 4);
        choose(QStringLiteral("optInFlow"), 3);
        QCoreApplication::processEvents();
        kouu->parentWidget()->grab().save(
            QDir(shotFolder()).filePath(QStringLiteral("w12-kouu-table.png")));
        if (auto *tabs = kouu->findChild<QTabWidget *>(QStringLiteral("tabKouu"))) {
            tabs->setCurrentIndex(1);
            QCoreApplication::processEvents();
            kouu->parentWidget()->grab().save(
                QDir(shotFolder()).filePath(QStringLiteral("w13-kouu-inflow-table.png")));
        }
        kouu->DropEdits(); // the walk changed its choices: closed without the question
    }
}
} // namespace

void StartScreenshotDriver(frmMain &main)
{
    if (shotFolder().isEmpty())
        return;
    QDir().mkpath(shotFolder());
    // The first pictures are taken 800 ms after the walk starts.
    QTimer::singleShot(800, &main, [&main] {
        {
            // Splash and about windows live only inside this block, so they are gone before the
            // main window is grabbed.
            frmSplash splash;
            splash.show();
            QCoreApplication::processEvents();
            save(&splash, QStringLiteral("0-splash.png"));
            frmAbout about(&main);
            about.show();
            QCoreApplication::processEvents();
            save(&about, QStringLiteral("7-about.png"));
        }
        save(&main, QStringLiteral("1-main.png"));
        shootInputWindows(main);
        // --- the Open dialog (Qt's own, in Japanese), cancelled
        poll([] {
            auto *dialog = findTopLevel<QFileDialog>();
            if (!dialog)
                return false;
            // The dialog gets 300 ms to draw before it is grabbed and rejected; returning true
            // ends the poll at once.
            QTimer::singleShot(300, dialog, [dialog] {
                save(dialog, QStringLiteral("9-open-dialog.png"));
                dialog->reject();
            });
            return true;
        });
        main.FileOpen();
        // --- the calculation window, once it shows its summary
        poll([&main] {
            auto *calc = findTopLevel<calcui::frmCalc>();
            auto *close =
                calc ? calc->findChild<QPushButton *>(QStringLiteral("cmdClose")) : nullptr;
            // The calculation window counts as finished only once its Close button exists and is
            // enabled.
            if (!close || !close->isEnabled())
                return false;
            QTimer::singleShot(300, calc, [calc, close] {
                save(calc, QStringLiteral("2-calc.png"));
                // A null widget grabs the whole screen with the calculation window on it.
                save(nullptr, QStringLiteral("3-screen.png"));
                close->click();
            });
            return true;
        });
        // The delay of 0 runs this once control is back in the event loop, after FileOpen has
        // returned.
        QTimer::singleShot(0, &main, [&main] {
            main.Calculate();
            save(&main, QStringLiteral("4-after-calc.png"));
            // --- the graph-settings window, usable after the calculation
            main.DataFormOpen(QStringLiteral("Graph"));
            if (QWidget *graph = main.openInputWindow(QStringLiteral("Graph"))) {
                QCoreApplication::processEvents();
                save(graph->parentWidget(), QStringLiteral("10-graph.png"));
                main.CloseAllInputWindows(false);
            }
            // --- the options window (modal), each of its tabs, then cancelled
            QTimer::singleShot(500, &main, [&main] {
                auto *options = main.findChild<frmOption *>();
                if (!options)
                    return;
                for (int i = 0; i < options->tabs->count(); ++i) {
                    options->tabs->setCurrentIndex(i);
                    QCoreApplication::processEvents();
                    save(options, QStringLiteral("11-options-%1.png").arg(i + 1));
                }
                options->cancelButton()->click();
            });
            main.DataFormOpen(QStringLiteral("Option"));
            if (auto *file = main.findChild<QMenu *>(QStringLiteral("mnuFile"))) {
                // The file menu pops up at main's (0,20) mapped to screen coordinates, is grabbed,
                // then hidden.
                file->popup(main.mapToGlobal(QPoint(0, 20)));
                QCoreApplication::processEvents();
                save(file, QStringLiteral("8-file-menu.png"));
                file->hide();
            }
            // RUZIV_SHOTS_HELP names another page of the manual to look at
            const QString page = qEnvironmentVariable("RUZIV_SHOTS_HELP");
            // Without RUZIV_SHOTS_HELP the help window shows the calculation window's page.
            main.ShowHelp(page.isEmpty() ? QStringLiteral("calc-window.html") : page);
            QTimer::singleShot(500, &main, [&main] {
                save(HelpWindow::instance(), QStringLiteral("5-help.png"));
                HelpWindow::instance()->close();
                // --- closing: the question, answered as asked
                poll([] {
                    auto *box = findTopLevel<kx::KxMsgBoxForm>();
                    if (!box)
                        return false;
                    save(nullptr, QStringLiteral("6-question.png"));
                    // Any value other than "yes", unset included, clicks the button whose text
                    // starts with "いいえ".
                    const bool yes =
                        qEnvironmentVariable("RUZIV_SHOTS_ANSWER") == QLatin1String("yes");
                    // Buttons are matched by the start of their text, so each one starting with
                    // the chosen answer is clicked.
                    for (QPushButton *b : box->shownButtons())
                        if (b->text().startsWith(yes ? QStringLiteral("はい")
                                                     : QStringLiteral("いいえ")))
                            b->click();
                    return true;
                });
                main.close();
            });
        });
    });
}

} // namespace ruziv::shell
