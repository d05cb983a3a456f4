// frmPrintData: the print-data window (印刷データ作成). Composes the report of a case onto a
// print surface with a progress bar and a turning mark; "中止" cancels. The window stays alive
// while composing: every progress step lets it repaint and answer the button.
#pragma once

#include "app/report/makereport.h"

#include <QDialog>

#include <functional>

class QProgressBar;
class QPushButton;

namespace ruziv::reportui {

class BusyMark;

class frmPrintData : public QDialog {
    Q_OBJECT
public:
    frmPrintData(const CaseData &c, const CalcResults &r, report::PrintSurface &surface,
                 MessageSink &sink, QWidget *parent = nullptr);

    // Shows the window, composes and closes; the outcome (Cancelled after "中止").
    report::ReportStatus Compose();
    // Whether the composed pages are complete (PrintDataCurrent).
    bool current() const { return m_status.completed(); }

    // "中止": asks composing to stop.
    void Cancel();
    QPushButton *cancelButton() const { return m_cancel; }
    QProgressBar *progressBar() const { return m_bar; }

    // Called on every progress step (tests press "中止" here).
    std::function<void(int percent)> onProgress;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    const CaseData &m_case;
    const CalcResults &m_results;
    report::PrintSurface &m_surface;
    MessageSink &m_sink;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancel = nullptr;
    BusyMark *m_mark = nullptr;
    bool m_cancelRequested = false;
    bool m_running = false;
    report::ReportStatus m_status;
};

} // namespace ruziv::reportui
