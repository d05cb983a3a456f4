// frmCalc: runs the calculation with the live graph, then the summary, the balance error, the
// warnings of a finished run over the allowable discharge, and the preview / print / copy commands.
#include "frmcalc.h"

#include "app/calc/routing.h"
#include "app/calc/summarylines.h"
#include "calcdrawing.h"
#include "general/message.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace ruziv::calcui {

// Builds every widget in its state before a result exists: the preview button and the balance and
// note labels stay hidden, and Close stays disabled until runCalculation ends. The calculation
// itself does not start here but on the first showing.
frmCalc::frmCalc(const CaseData &cd, MessageSink &s, bool autoPrev, QWidget *parent)
    : QDialog(parent), c(cd), sink(s), autoPreview(autoPrev)
{
    setObjectName(QStringLiteral("frmCalc"));
    setWindowTitle(QStringLiteral("雨水調整池計算"));
    setWindowModality(Qt::WindowModal); // the help window stays usable beside it
    m_drawing = new CalcDrawing(c, this);
    m_drawing->setObjectName(QStringLiteral("drwResult"));
    lblWait = new QLabel(QStringLiteral("計算準備中 しばらくお待ち下さい..."), this);
    lblWait->setObjectName(QStringLiteral("lblWait"));
    lblGosa = new QLabel(this);
    lblGosa->setObjectName(QStringLiteral("lblGosa"));
    lblGosa->hide();
    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    lblNote->hide();
    imgCalStat = new QLabel(this);
    imgCalStat->setObjectName(QStringLiteral("imgCalStat"));
    aniCalc = new QProgressBar(this); // a running bar in place of the animation clip
    aniCalc->setObjectName(QStringLiteral("aniCalc"));
    // A range of 0 to 0 makes the bar run without a value, since the number of steps is not known
    // in advance.
    aniCalc->setRange(0, 0);
    aniCalc->setMaximumWidth(120);
    aniCalc->setTextVisible(false);
    cmdPreview = new QPushButton(QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ"), this);
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    cmdPreview->hide();
    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setEnabled(false);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(imgCalStat);
    bottom->addWidget(aniCalc);
    bottom->addWidget(lblWait);
    bottom->addStretch(1);
    bottom->addWidget(lblGosa);
    bottom->addSpacing(16);
    bottom->addWidget(cmdPreview);
    bottom->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_drawing, 1);
    layout->addWidget(lblNote);
    layout->addLayout(bottom);

    connect(cmdClose, &QPushButton::clicked, this, &frmCalc::closeWindow);
    // Closes the same way as the Close button but leaves m_preview set, so PreviewAfterCalc tells
    // the caller to open the preview.
    connect(cmdPreview, &QPushButton::clicked, this, [this] {
        m_preview = true;
        closeWindow();
    });
    connect(m_drawing, &CalcDrawing::contextMenuWanted, this, &frmCalc::showContextMenu);
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &frmCalc::helpRequested);
    resize(700, 470);
}

void frmCalc::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Moves by the difference of the two centres, so the dialog's centre lands on the parent's
    // centre.
    if (parentWidget()) // centred on the main window
        move(parentWidget()->geometry().center() - rect().center());
    // Queued with a zero delay so the window is shown before the blocking loop of the calculation
    // begins; m_started keeps a later showing from queuing it again.
    if (!m_started)
        QTimer::singleShot(0, this, &frmCalc::runCalculation);
}

void frmCalc::runCalculation()
{
    // Guards against a second run when a test calls this and the first showing calls it too.
    if (m_started)
        return;
    m_started = m_running = true;
    QElapsedTimer clock;
    clock.start();
    m_drawing->setCursor(Qt::WaitCursor);
    // The drawing is handed over as the progress observer, so the routing draws the frame, each
    // step of the water line and the summary through it.
    FloodRouting routing(c, sink, *m_drawing);
    if (routing.start()) {
        lblWait->setText(QStringLiteral("計算中..."));
        // Events are processed between steps so the drawing repaints while closing is refused,
        // since m_running is set. If start fails, no step runs but finish and takeResults still
        // happen.
        while (routing.step())
            QCoreApplication::processEvents();
    }
    routing.finish();
    m_results = routing.takeResults();
    // Only a finished run is held: the loop waits until holdMs has passed since the start, so a
    // run of 400 ms waits about another 1100 ms. It stops early once the window is hidden.
    if (m_results.CalcDone)
        while (clock.elapsed() < holdMs && isVisible())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Cleared before afterCalculation, because closeWindow, called there with autoPreview, returns
    // at once while m_running is set.
    m_running = false;
    cmdClose->setEnabled(true);
    m_drawing->unsetCursor();
    // Any state other than CalcNormal shows the warning icon; afterCalculation may still switch a
    // normal run to the warning icon when notes exist.
    const QStyle::StandardPixmap icon = m_results.CalcState != CalcNormal
                                            ? QStyle::SP_MessageBoxWarning
                                            : QStyle::SP_DialogApplyButton;
    imgCalStat->setPixmap(style()->standardIcon(icon).pixmap(24, 24));
    afterCalculation();
}

void frmCalc::afterCalculation()
{
    // A run that did not finish ends the dialog as Rejected, so PrintAvailable stays false.
    if (!m_results.CalcDone) { // the message has been given: close at once
        done(QDialog::Rejected);
        return;
    }
    aniCalc->hide();
    lblWait->setText(QStringLiteral("計算結果"));
    cmdPreview->show();
    if (const QString balance = BalanceLine(m_results); !balance.isEmpty()) {
        lblGosa->setText(balance);
        lblGosa->show();
    }
    // Notes switch the status picture to the warning icon even when CalcState is normal.
    if (const std::vector<QString> notes = CalcNotes(c, m_results); !notes.empty()) {
        QStringList lines(notes.begin(), notes.end());
        lblNote->setText(lines.join(u'\n'));
        lblNote->show();
        // the status picture warns as well
        imgCalStat->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(24, 24));
    }
    emit statusText(QStringLiteral("結果表示部で右クリックするとショートカットメニューが表示され、"
                                   "計算結果の印刷またはコピーを行なうことができます。"));
    // This message comes only after the labels and the status text are set, so those are already
    // filled while it is open.
    if (m_results.CalcState == CalcOverAllowable)
        sink.message(ExceededWarning(m_results), kx::MB_OK | kx::MB_ICONEXCLAMATION,
                     QStringLiteral("ruziv"));
    if (autoPreview) {
        m_preview = true;
        closeWindow();
    }
}

void frmCalc::closeWindow()
{
    // While the calculation runs, neither Close nor the preview button can end the dialog.
    if (m_running)
        return;
    QCoreApplication::processEvents();
    // PrintAvailable needs this flag together with CalcDone; a dialog ended through
    // QDialog::reject leaves it false.
    m_closedNormally = true;
    emit statusText(QString());
    accept();
}

void frmCalc::reject()
{
    if (m_running)
        return; // the close box is off while the calculation runs
    // After a finished run, Escape and the close box end the dialog as Close does, so the dialog
    // is accepted and PrintAvailable becomes true.
    if (m_results.CalcDone)
        closeWindow();
    else
        QDialog::reject();
}

void frmCalc::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmCalc::showContextMenu(const QPoint &globalPos)
{
    // The menu is offered only after a finished run has shown the preview button.
    if (!cmdPreview->isVisible())
        return;
    QMenu menu(this);
    menu.addAction(QStringLiteral("結果の印刷(&P)"), this, &frmCalc::printDrawing);
    menu.addAction(QStringLiteral("結果のコピー(&C)"), this,
                   [this] { QApplication::clipboard()->setImage(m_drawing->picture()); });
    menu.exec(globalPos);
}

void frmCalc::printDrawing()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter p(&printer);
    const QImage image = m_drawing->picture(4.0);
    const QRect page = p.viewport();
    // The image is scaled to fit the page with its 640:380 shape kept. The viewport shrinks to
    // that size at the page's corner and the window is set to the image's pixels, so the image
    // drawn at 0,0 fills it. A page viewport of 4000 × 3000 gives 4000 × 2375.
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    p.setViewport(page.x(), page.y(), size.width(), size.height());
    p.setWindow(image.rect());
    p.drawImage(0, 0, image);
}

} // namespace ruziv::calcui
