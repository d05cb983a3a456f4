// The print-data window: its layout, the turning mark, composing with progress and cancel.
#include "frmprintdata.h"

#include <QApplication>

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace ruziv::reportui {

// A small turning mark: a page with a pen that moves while the report is composed.
class BusyMark : public QWidget {
public:
    // The mark turns on its own through the timer only while the event loop is free; during
    // composing, tick() moves it instead.
    explicit BusyMark(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(48, 48);
        m_timer.setInterval(80);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // The phase runs through 12 states, 4 ruled lines times 3 pen positions, then starts
            // again at 0.
            m_phase = (m_phase + 1) % 12;
            update();
        });
    }
    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }
    // Advances the mark when its time has come (composing keeps the event loop busy).
    void tick()
    {
        // A first call, before the clock is started, always advances. After that the mark moves at
        // most once per 80 ms however often composing calls in, so it turns at the same pace as
        // the timer.
        if (m_clock.isValid() && m_clock.elapsed() < 80)
            return;
        m_clock.restart();
        m_phase = (m_phase + 1) % 12;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::gray);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 4, 28, 38));
        for (int k = 0; k < 4; ++k)
            p.drawLine(QPointF(14, 12 + 7 * k), QPointF(k <= m_phase / 3 ? 34 : 14, 12 + 7 * k));
        p.setPen(QPen(palette().color(QPalette::Highlight), 3));
        // The pen moves across the line in three steps and down one line every three phases; for
        // phase 7, x = 14 + 20·1/2 = 24 and y = 12 + 7·2 = 26.
        const double x = 14 + 20 * (m_phase % 3) / 2.0, y = 12 + 7 * (m_phase / 3);
        p.drawLine(QPointF(x, y), QPointF(x + 8, y - 8));
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_phase = 0;
};

namespace {
// Progress and cancel of MakeReport into the window; events are processed on every step.
class WindowObserver : public ProgressObserver {
public:
    // The observer holds references to the window's cancel flag and hook, so it must not outlive
    // them; Compose keeps it on its own stack.
    WindowObserver(QProgressBar *bar, BusyMark *mark, const bool &cancel,
                   const std::function<void(int)> &hook)
        : m_bar(bar), m_mark(mark), m_cancel(cancel), m_hook(hook)
    {
    }
    void progress(int percent) override
    {
        // Only the bar's value is clamped to 0–100; the hook gets the percent as MakeReport
        // reported it.
        m_bar->setValue(std::clamp(percent, 0, 100));
        if (m_hook)
            m_hook(percent);
        pump();
    }
    bool cancelRequested() override
    {
        pump();
        return m_cancel;
    }

private:
    void pump()
    {
        m_mark->tick();
        // Clicks on "中止" and Esc are handled here, in the middle of MakeReport; they set the flag
        // that cancelRequested returns right after.
        QApplication::processEvents();
    }
    QProgressBar *m_bar;
    BusyMark *m_mark;
    const bool &m_cancel;
    const std::function<void(int)> &m_hook;
};
} // namespace

frmPrintData::frmPrintData(const CaseData &c, const CalcResults &r, report::PrintSurface &surface,
                           MessageSink &sink, QWidget *parent)
    : QDialog(parent), m_case(c), m_results(r), m_surface(surface), m_sink(sink)
{
    setObjectName(QStringLiteral("frmPrintData"));
    setWindowTitle(QStringLiteral("印刷データ作成"));
    setModal(true);
    // no close box: only "中止" ends composing early
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *label = new QLabel(QStringLiteral("印刷データ作成中  しばらくお待ち下さい...."), this);
    m_mark = new BusyMark(this);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_cancel = new QPushButton(QStringLiteral("中止"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    // The button stays disabled until Compose starts, so a click before then cannot leave a stale
    // cancel request.
    m_cancel->setEnabled(false);
    connect(m_cancel, &QPushButton::clicked, this, &frmPrintData::Cancel);

    auto *top = new QHBoxLayout;
    top->addWidget(m_mark);
    top->addWidget(label, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_bar, 1);
    bottom->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    setMinimumWidth(420);
}

report::ReportStatus frmPrintData::Compose()
{
    // The window is shown and painted before MakeReport takes over the thread; without
    // processEvents it would appear blank until the first progress step.
    show();
    QApplication::processEvents();
    m_mark->start();
    m_cancel->setEnabled(true);
    m_cancel->setFocus();
    m_running = true;
    WindowObserver observer(m_bar, m_mark, m_cancelRequested, onProgress);
    m_status = report::MakeReport(m_case, m_results, m_surface, m_sink, observer);
    // A cancel request replaces whatever outcome MakeReport returned, even when it finished all
    // pages after the click.
    if (m_cancelRequested) {
        m_status.outcome = report::ReportOutcome::Cancelled;
        m_status.CancelRequested = true;
    }
    // m_running is cleared before hide(), so closeEvent no longer refuses the close.
    m_running = false;
    m_mark->stop();
    hide();
    return m_status;
}

void frmPrintData::Cancel()
{
    m_cancelRequested = true;
    // Disabling the button keeps a second click or Esc from asking again.
    m_cancel->setEnabled(false);
}

void frmPrintData::closeEvent(QCloseEvent *event)
{
    // While composing, a close request is refused, so composing can only be ended early by Cancel.
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void frmPrintData::keyPressEvent(QKeyEvent *event)
{
    // Esc is "中止" while composing
    if (event->key() == Qt::Key_Escape) {
        // Esc is swallowed in every case, so it never reaches QDialog's default handling, which
        // would reject the window.
        if (m_running && m_cancel->isEnabled())
            Cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ruziv::reportui
