// Shared pieces of the shell tests: isolated settings and temporary folder, example case files,
// scripted message boxes, closing the calculation window.
#include "shellfixture.h"

#include "app/calc/ui/frmcalc.h"
#include "app/case/casefile.h"
#include "app/case/casejson.h"
#include "app/shell/frmmain.h"
#include "app/shell/inputwindow.h"
#include "app/shell/prgmsgbox.h"
#include "app/shell/windowtable.h"
#include "controls/errortipbox.h"
#include "controls/numberbox.h"
#include "general/message.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace ruziv::test {

// Each call gives the settings and temporary paths fresh subfolders of dir: XDG_CONFIG_HOME and
// TMPDIR are read when a settings store or temporary path is first needed, so this has to run
// before any window or settings object exists.
void IsolateEnvironment(const QTemporaryDir &dir)
{
    QDir(dir.path()).mkpath(QStringLiteral("config"));
    QDir(dir.path()).mkpath(QStringLiteral("tmp"));
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("TMPDIR", dir.filePath(QStringLiteral("tmp")).toUtf8());
    // Only tags with no factory yet get a placeholder, so a real window registered before this
    // call is kept.
    for (const QString &tag : shell::InputWindowTags())
        if (!shell::InputWindowRegistered(tag))
            RegisterPlaceholderWindow(tag);
}

void RegisterPlaceholderWindow(const QString &tag)
{
    // The tag is captured by value because the factory runs later, when the caller's string may be
    // gone; the main window argument is not used.
    shell::RegisterInputWindow(tag, [tag](shell::frmMain &) {
        auto *w = new shell::InputWindow(tag);
        auto *layout = new QVBoxLayout(w);
        layout->addWidget(new QLabel(shell::InputWindowCaption(tag), w));
        w->resize(420, 260);
        return w;
    });
}

bool MakeCaseFile(const QString &exampleName, const QString &target,
                  const std::function<void(CaseData &)> &edit)
{
    CaseData c;
    const QString json =
        QStringLiteral(RUZIV_SOURCE_DIR "/examples/") + exampleName + QStringLiteral(".json");
    // When the example JSON does not load, nothing is written and target is left as it was.
    if (!LoadCaseJson(json, c).ok())
        return false;
    if (edit)
        edit(c);
    // QFile::copy does not overwrite an existing file, so an old target is removed first.
    QFile::remove(target);
    // The chain stops at the first failing step: the blank file is copied, given owner read and
    // write, and only then is the edited case saved into it.
    return QFile::copy(QStringLiteral(RUZIV_BIN_DIR "/blank.skdd"), target) &&
           QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
           SaveCase(target, c, true);
}

// The handler captures this, so the script must outlive every message box shown while it is
// installed; texts and owners grow in call order, and answers are taken from the front, one per
// box.
MessageScript::MessageScript()
{
    shell::SetPrgMsgBoxHandler(
        [this](const QString &text, int style, const QString &, QWidget *owner) {
            texts << text;
            owners << owner;
            return answers.isEmpty() ? kx::DefaultAnswer(style) : answers.takeFirst();
        });
}

MessageScript::~MessageScript()
{
    // Clearing the handler here keeps a box shown after destruction from reaching the dead
    // object's lists.
    shell::SetPrgMsgBoxHandler({});
}

void TypeInto(kx::NumberBox *box, const QString &text)
{
    // Selecting all first makes the typed keys replace the whole text; with empty text, Delete
    // removes the selection and leaves the field blank.
    box->textBox()->setFocus();
    box->textBox()->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box->textBox(), Qt::Key_Delete);
    else
        QTest::keyClicks(box->textBox(), text);
}

void TypeIntoCell(QWidget *grid, const QString &text)
{
    // The first character goes to the grid itself to open the cell editor; the rest are typed into
    // whichever QLineEdit then has focus. The text must not be empty: with no first key the editor
    // never opens and the wait below fails.
    QTest::keyClicks(grid, text.left(1));
    QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Waiting until focus leaves the line edit confirms that Return committed the edit before the
    // caller goes on.
    QTRY_VERIFY(!qobject_cast<QLineEdit *>(QApplication::focusWidget()));
}

// Each character is sent as a press and a release with key code 0 and only the text set, so
// characters with no Qt::Key value are delivered too; sendEvent delivers each event before
// returning.
void TypeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// The timer has no parent and polls every 20 ms, looking for a visible calculation window whose
// cmdClose is enabled. If no such window ever appears, it keeps running.
void CloseCalcWindowWhenDone()
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *calc = qobject_cast<calcui::frmCalc *>(w); calc && calc->isVisible()) {
                auto *close = calc->findChild<QPushButton *>(QStringLiteral("cmdClose"));
                if (close && close->isEnabled()) {
                    // Stopping and scheduling deletion before the click keeps a later tick from
                    // clicking again while the window closes.
                    timer->stop();
                    timer->deleteLater();
                    close->click();
                }
            }
    });
    timer->start();
}

shell::InputWindow *OpenInputWindow(shell::frmMain &m, const QString &tag)
{
    // DataFormOpen is the menu command's path; openInputWindow then looks up the window it opened.
    m.DataFormOpen(tag);
    return m.openInputWindow(tag);
}

bool ShowWithCase(shell::frmMain &m, const QString &path)
{
    m.show();
    m.activateWindow();
    // Waiting for exposure uses QTest's default timeout, and a failure to expose ends the call
    // with false before any case is opened.
    if (!QTest::qWaitForWindowExposed(&m))
        return false;
    // under Xvfb without a window manager it may never be active
    (void)QTest::qWaitForWindowActive(&m, 1000);
    return m.AfterFileOpen(path, false);
}

bool OpenAndCalculate(shell::frmMain &m, const QString &path)
{
    // A zero hold keeps the calculation window from waiting before its close button can be used.
    m.calcHoldMs = 0;
    if (!m.AfterFileOpen(path, false))
        return false;
    // The close watcher is started before Calculate so that its ticks are already scheduled while
    // the calculation runs.
    CloseCalcWindowWhenDone();
    m.Calculate(true);
    return m.results().CalcDone;
}

} // namespace ruziv::test
