// frmCalc: the calculation window. Runs the calculation once on its first showing, draws the
// water line step by step, shows the summary and the inflow-outflow balance error, holds at least
// 1.5 seconds, and offers the print preview, printing or copying the drawing.
#pragma once

#include "app/case/calcresults.h"
#include "app/case/casedata.h"
#include "app/messagesink.h"

#include <QDialog>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ruziv::calcui {

class CalcDrawing;

class frmCalc : public QDialog {
    Q_OBJECT
public:
    // Messages of the calculation go to sink. With autoPreview a finished calculation asks for
    // the preview and closes at once.
    frmCalc(const CaseData &c, MessageSink &sink, bool autoPreview, QWidget *parent = nullptr);

    const CalcResults &results() const { return m_results; }
    bool PreviewAfterCalc() const { return m_preview; }
    bool PrintAvailable() const { return m_results.CalcDone && m_closedNormally; }
    CalcDrawing *drawing() const { return m_drawing; }
    // Runs the calculation now (the first showing does it; tests may call it directly).
    void runCalculation();
    // Holding time after the start of the calculation, in ms (1500).
    int holdMs = 1500;

signals:
    void statusText(const QString &text);
    // F1 in this window: the page of the calculation window in the manual.
    void helpRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void afterCalculation();
    void closeWindow();
    void showContextMenu(const QPoint &globalPos);
    void printDrawing();

    const CaseData &c;
    MessageSink &sink;
    bool autoPreview = false;
    CalcResults m_results;
    CalcDrawing *m_drawing = nullptr;
    QLabel *lblWait = nullptr;
    QLabel *lblGosa = nullptr;
    QLabel *lblNote = nullptr; // the step-size warning and the water left, under the drawing
    QLabel *imgCalStat = nullptr;
    QProgressBar *aniCalc = nullptr;
    QPushButton *cmdPreview = nullptr;
    QPushButton *cmdClose = nullptr;
    bool m_started = false, m_running = false, m_preview = false, m_closedNormally = false;
};

} // namespace ruziv::calcui
