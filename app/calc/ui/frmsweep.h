// frmSweep: the design-variants window (設計案の比較). The user picks one or two of the case's
// design inputs with a range or a list of values, runs every combination on all cores (progress,
// 中止, the window repainting; the case is not changed), reads the table and the chart, selects a
// variant in either, adopts it into the case through the caller's door, and exports the
// variants as CSV or a workbook.
#pragma once

#include "app/calc/sweep.h"
#include "app/messagesink.h"
#include "app/report/sweepchart.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QTimer;

namespace ruziv::calcui {

class SweepChartView;
class SweepModel;

class frmSweep : public QDialog {
    Q_OBJECT
public:
    // c: the case as it stands (the variables offered are those that apply to it).
    frmSweep(const CaseData &c, MessageSink &sink, QWidget *parent = nullptr);
    ~frmSweep() override;

    // --- what the caller provides
    // The case to sweep and the context of its checks, taken when 実行 is pressed (pending edits
    // applied first); nothing stops the run.
    std::function<std::optional<std::pair<CaseData, CheckContext>>()> caseToSweep;
    // この案を採用: writes the values into the case through the one door; true when adopted
    // (the window then closes).
    std::function<bool(const std::vector<SweepSetting> &settings,
                       const std::vector<double> &values)>
        adopt;
    // The export file dialog: filter, default extension and proposed name; "" when cancelled.
    std::function<QString(const QString &filter, const QString &extension, const QString &proposed)>
        chooseExportFile;
    int jobs = 1; // worker threads (the caller gives every core)

    // --- state, for the caller and tests
    const SweepRunner *runner() const { return m_runner.get(); }
    bool running() const;
    qint64 selectedVariant() const { return m_selected; }
    void selectVariant(qint64 variant); // in the table and the chart
    // The settings as typed now; nothing (with the message shown) when refused.
    std::optional<std::vector<SweepSetting>> typedSettings(QString *error = nullptr) const;
    SweepChartView *chartView() const { return m_chart; }
    QTableView *table() const { return m_table; }

    // --- commands
    void run();
    void cancelRun();
    void adoptSelected();
    void exportCsv();
    void exportWorkbook();

signals:
    void helpRequested();
    // A run has ended (finished or cancelled) and its rows are all shown.
    void runEnded();

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct VariableRow {
        QCheckBox *use = nullptr; // the second variable only
        QComboBox *variable = nullptr;
        QLineEdit *start = nullptr, *end = nullptr, *step = nullptr, *list = nullptr;
        QLabel *current = nullptr;
    };
    QWidget *buildVariables();
    QWidget *buildResults();
    void fillVariable(VariableRow &row);
    void updateCount();
    void tick();
    void afterRun();
    void setRunning(bool running);
    void redrawChart();
    void onTableCurrentChanged();
    QString proposedName() const;
    report::SweepQuantity quantity() const;

    const CaseData m_case;
    MessageSink &m_sink;
    VariableRow m_rows[2];
    QLabel *m_count = nullptr;
    QPushButton *m_run = nullptr, *m_cancel = nullptr, *m_adopt = nullptr, *m_csv = nullptr,
                *m_xlsx = nullptr, *m_close = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr;
    QComboBox *m_quantity = nullptr;
    QTableView *m_table = nullptr;
    SweepModel *m_model = nullptr;
    QSortFilterProxyModel *m_sorted = nullptr;
    SweepChartView *m_chart = nullptr;
    QTimer *m_timer = nullptr;
    std::unique_ptr<SweepRunner> m_runner;
    qint64 m_selected = -1;
    qint64 m_chartDrawnAt = -1; // rows shown when the chart was last composed
};

} // namespace ruziv::calcui
