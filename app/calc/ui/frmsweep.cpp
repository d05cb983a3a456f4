// The design-variants window: the variables and their values, the run on worker threads watched
// by a timer (rows and chart fill in as variants finish), selection shared by table and chart,
// adoption through the caller's door, and the exports.
#include "frmsweep.h"

#include "sweepchartview.h"
#include "sweepmodel.h"

#include "app/calc/sweeptexts.h"
#include "app/case/nmbrng.h"
#include "app/export/exportfile.h"
#include "app/export/exporttexts.h"
#include "app/export/sweepworkbook.h"
#include "general/message.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace ruziv::calcui {

namespace {

// On each tick the finished rows move into the model and the progress bar is updated.
constexpr int TickMs = 50;         // the rows and the progress follow the run this often
// Composing the chart is costlier than adding rows, so it waits for this many new rows; see tick.
constexpr int ChartEveryRows = 50; // the chart is composed again after this many new rows

// The unit follows in brackets when there is one: caption Q with unit m³/s gives "Q (m³/s)".
QString Caption(const SweepVariable &v)
{
    return v.unit.isEmpty() ? v.caption
                            : v.caption + QStringLiteral(" (") + v.unit + QLatin1Char(')');
}

// The decimals a variable's entry shows.
int DecimalsOf(const SweepVariable &v, const CaseOptions &o)
{
    // Counts the characters after the point in the display format. "0.000" has its point at 1 in a
    // size of 5, giving 3 decimals; a format without a point gives 0. A variable without a field
    // uses "0.00", giving 2.
    const QString format = v.field ? FieldDisplayFormat(v.field, o) : QStringLiteral("0.00");
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    return point < 0 ? 0 : int(format.size() - point - 1);
}

QString Text(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

} // namespace

// Builds the variable rows and the results first, because the buttons and setRunning use widgets
// made there. setRunning(false) and updateCount then set the enabled states from the start values
// that fillVariable typed in.
frmSweep::frmSweep(const CaseData &c, MessageSink &sink, QWidget *parent)
    : QDialog(parent), m_case(c), m_sink(sink)
{
    setObjectName(QStringLiteral("frmSweep"));
    setWindowTitle(QStringLiteral("設計案の比較"));
    setSizeGripEnabled(true);
    resize(1100, 720);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildVariables());
    layout->addWidget(buildResults(), 1);
    // --- the buttons of the window
    auto *buttons = new QHBoxLayout;
    m_adopt = new QPushButton(QStringLiteral("この案を採用(&A)"), this);
    m_adopt->setObjectName(QStringLiteral("cmdAdopt"));
    m_adopt->setToolTip(QStringLiteral("選んだ案の値を事例に入れます（計算結果は取り消されます）"));
    m_csv = new QPushButton(QStringLiteral("CSV出力(&C)..."), this);
    m_csv->setObjectName(QStringLiteral("cmdCsv"));
    m_xlsx = new QPushButton(QStringLiteral("Excel出力(&X)..."), this);
    m_xlsx->setObjectName(QStringLiteral("cmdXlsx"));
    auto *help = new QPushButton(QStringLiteral("ヘルプ(&H)"), this);
    m_close = new QPushButton(QStringLiteral("閉じる"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    // Auto default is off so a focused button never becomes the default; Run stays the default,
    // and Enter in a field moves the focus instead.
    for (QPushButton *b : {m_adopt, m_csv, m_xlsx, help, m_close})
        b->setAutoDefault(false);
    buttons->addWidget(m_adopt);
    buttons->addSpacing(16);
    buttons->addWidget(m_csv);
    buttons->addWidget(m_xlsx);
    buttons->addStretch(1);
    buttons->addWidget(help);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    m_timer = new QTimer(this);
    m_timer->setInterval(TickMs);
    connect(m_timer, &QTimer::timeout, this, &frmSweep::tick);
    connect(m_adopt, &QPushButton::clicked, this, &frmSweep::adoptSelected);
    connect(m_csv, &QPushButton::clicked, this, &frmSweep::exportCsv);
    connect(m_xlsx, &QPushButton::clicked, this, &frmSweep::exportWorkbook);
    connect(help, &QPushButton::clicked, this, &frmSweep::helpRequested);
    connect(m_close, &QPushButton::clicked, this, &frmSweep::reject);
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &frmSweep::helpRequested);
    setRunning(false);
    updateCount();
    m_rows[0].variable->setFocus();
}

// The runner is a member and is destroyed before the model, a child that QDialog deletes later.
// Stopping the timer and detaching the model first keeps either of them from reaching a destroyed
// runner.
frmSweep::~frmSweep()
{
    m_timer->stop();
    m_model->setRunner(nullptr);
}

// ------------------------------------------------------------------- layout

QWidget *frmSweep::buildVariables()
{
    auto *box = new QGroupBox(QStringLiteral("変える値"), this);
    auto *grid = new QGridLayout(box);
    // The empty first heading stands over the column of row labels and the checkbox.
    const QStringList heads{QString(),
                            QStringLiteral("変数"),
                            QStringLiteral("開始"),
                            QStringLiteral("終了"),
                            QStringLiteral("刻み"),
                            QStringLiteral("または値の一覧（, 区切り）"),
                            QStringLiteral("現在の値")};
    for (int k = 0; k < heads.size(); ++k)
        grid->addWidget(new QLabel(heads[k], box), 0, k);
    // The first row is always used and has no checkbox, so row.use stays null for it;
    // typedSettings and setRunning test that null. The second row counts only while its checkbox
    // is on.
    for (int r = 0; r < 2; ++r) {
        VariableRow &row = m_rows[r];
        const QString n = QString::number(r + 1);
        if (r == 0) {
            auto *label = new QLabel(QStringLiteral("変数&1"), box);
            grid->addWidget(label, 1, 0);
            row.variable = new QComboBox(box);
            label->setBuddy(row.variable);
        } else {
            row.use = new QCheckBox(QStringLiteral("変数&2"), box);
            row.use->setObjectName(QStringLiteral("chkVariable2"));
            grid->addWidget(row.use, 2, 0);
            row.variable = new QComboBox(box);
        }
        row.variable->setObjectName(QStringLiteral("cboVariable") + n);
        row.variable->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        const std::vector<SweepVariable> &all = SweepVariables();
        // Only the variables that apply to the case are listed, so the item data keeps the index
        // into SweepVariables, which can differ from the combo position.
        for (size_t k = 0; k < all.size(); ++k)
            if (all[k].applies(m_case))
                row.variable->addItem(Caption(all[k]), int(k));
        // The second row starts on another variable, since typedSettings rejects the same variable
        // twice.
        if (r == 1 && row.variable->count() > 1)
            row.variable->setCurrentIndex(1);
        // Each field recounts the variants on every change. During construction updateCount
        // returns early because m_count does not exist yet.
        const auto edit = [&](const char *name, int width) {
            auto *e = new QLineEdit(box);
            e->setObjectName(QString::fromLatin1(name) + n);
            e->setMinimumWidth(width);
            connect(e, &QLineEdit::textChanged, this, &frmSweep::updateCount);
            // Enter walks the fields
            connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
            return e;
        };
        row.start = edit("txtStart", 70);
        row.end = edit("txtEnd", 70);
        row.step = edit("txtStep", 70);
        row.list = edit("txtList", 180);
        row.list->setPlaceholderText(QStringLiteral("例: 0.3, 0.35, 0.45"));
        row.current = new QLabel(box);
        grid->addWidget(row.variable, r + 1, 1);
        grid->addWidget(row.start, r + 1, 2);
        grid->addWidget(row.end, r + 1, 3);
        grid->addWidget(row.step, r + 1, 4);
        grid->addWidget(row.list, r + 1, 5);
        grid->addWidget(row.current, r + 1, 6);
        // Choosing another variable replaces the range and list with defaults for it, then
        // recounts.
        connect(row.variable, &QComboBox::currentIndexChanged, this, [this, r] {
            fillVariable(m_rows[r]);
            updateCount();
        });
        fillVariable(row);
    }
    // The checkbox enables or disables the second row's fields, then recounts.
    connect(m_rows[1].use, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget *w :
             std::initializer_list<QWidget *>{m_rows[1].variable, m_rows[1].start, m_rows[1].end,
                                              m_rows[1].step, m_rows[1].list})
            w->setEnabled(on);
        updateCount();
    });
    // Runs the handler once with false so the second row starts disabled, even though the checkbox
    // itself sends no signal yet.
    emit m_rows[1].use->toggled(false);
    // --- the count, the run and its progress
    auto *runLine = new QHBoxLayout;
    m_count = new QLabel(box);
    m_count->setObjectName(QStringLiteral("lblCount"));
    m_count->setMinimumWidth(260);
    m_count->setWordWrap(true);
    m_run = new QPushButton(QStringLiteral("実行(&R)"), box);
    m_run->setObjectName(QStringLiteral("cmdRun"));
    m_run->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("中止(&S)"), box);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_progress = new QProgressBar(box);
    m_progress->setObjectName(QStringLiteral("prgSweep"));
    m_status = new QLabel(box);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    runLine->addWidget(m_count, 2);
    runLine->addWidget(m_run);
    runLine->addWidget(m_cancel);
    runLine->addWidget(m_progress, 2);
    runLine->addWidget(m_status, 2);
    // The run line spans all seven columns under the two rows.
    grid->addLayout(runLine, 3, 0, 1, heads.size());
    connect(m_run, &QPushButton::clicked, this, &frmSweep::run);
    connect(m_cancel, &QPushButton::clicked, this, &frmSweep::cancelRun);
    return box;
}

QWidget *frmSweep::buildResults()
{
    auto *split = new QSplitter(Qt::Horizontal, this);
    // The table sees the model through a proxy that sorts on the model's SortRole data rather than
    // on the shown text.
    m_model = new SweepModel(this);
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_model);
    m_sorted->setSortRole(SweepModel::SortRole);
    m_table = new QTableView(split);
    m_table->setObjectName(QStringLiteral("tblVariants"));
    m_table->setModel(m_sorted);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->horizontalHeader()->setDefaultSectionSize(96);
    // captions in two or three lines
    m_table->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    m_table->horizontalHeader()->setMinimumHeight(3 * m_table->fontMetrics().height() + 8);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    // Selection follows the current row, whether it is set by a click, by the keys or by
    // selectVariant.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &frmSweep::onTableCurrentChanged);
    auto *right = new QWidget(split);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *quantityLine = new QHBoxLayout;
    auto *quantityLabel = new QLabel(QStringLiteral("格子の値(&G)"), right);
    m_quantity = new QComboBox(right);
    m_quantity->setObjectName(QStringLiteral("cboQuantity"));
    // The combo data holds the enum as an int, which quantity() turns back into the enum.
    for (report::SweepQuantity q : {report::SweepQuantity::Outflow, report::SweepQuantity::Level,
                                    report::SweepQuantity::Volume})
        m_quantity->addItem(report::SweepQuantityCaption(q), int(q));
    quantityLabel->setBuddy(m_quantity);
    quantityLine->addWidget(quantityLabel);
    quantityLine->addWidget(m_quantity);
    quantityLine->addStretch(1);
    rightLayout->addLayout(quantityLine);
    m_chart = new SweepChartView(right);
    m_chart->setObjectName(QStringLiteral("chartVariants"));
    rightLayout->addWidget(m_chart, 1);
    connect(m_quantity, &QComboBox::currentIndexChanged, this, &frmSweep::redrawChart);
    // A click on the chart goes through selectVariant, so the table and the chart always share one
    // selection.
    connect(m_chart, &SweepChartView::variantClicked, this, &frmSweep::selectVariant);
    split->setStretchFactor(0, 5);
    split->setStretchFactor(1, 6);
    return split;
}

void frmSweep::fillVariable(VariableRow &row)
{
    const int k = row.variable->currentData().toInt();
    // With no item, currentData gives 0, but the return comes before that index is used.
    if (row.variable->currentIndex() < 0)
        return;
    const SweepVariable &v = SweepVariables()[size_t(k)];
    const double now = v.get(m_case);
    const int decimals = DecimalsOf(v, m_case.Options);
    // a level around its value; any other value from half to one and a half of it
    double start = now - 0.5, end = now + 0.5, step = 0.25;
    if (!v.elevation) {
        start = now > 0 ? now * 0.5 : 0;
        end = now > 0 ? now * 1.5 : 1;
        step = now > 0 ? now * 0.25 : 0.25;
    }
    const double unit = std::pow(10.0, -decimals);
    // The step is rounded to the entry's last decimal, but it is at least one unit of it. With 2
    // decimals and a value of 0.01, the step 0.0025 would round to 0 and becomes 0.01.
    step = std::max(unit, std::round(step / unit) * unit);
    row.start->setText(Text(start, decimals));
    row.end->setText(Text(end, decimals));
    row.step->setText(Text(step, decimals));
    row.list->clear();
    row.current->setText(QStringLiteral("現在 ") + Text(now, decimals));
}

// ------------------------------------------------------------------- the values as typed

std::optional<std::vector<SweepSetting>> frmSweep::typedSettings(QString *error) const
{
    // On failure the result is nullopt and error is filled when given. A call without a pointer,
    // as in setRunning, only tests whether the entries are valid.
    std::vector<SweepSetting> settings;
    for (int r = 0; r < 2; ++r) {
        const VariableRow &row = m_rows[r];
        // Skips an unchecked second row and a combo without items.
        if ((row.use && !row.use->isChecked()) || row.variable->currentIndex() < 0)
            continue;
        SweepSetting s;
        s.variable = &SweepVariables()[size_t(row.variable->currentData().toInt())];
        for (const SweepSetting &earlier : settings)
            if (earlier.variable == s.variable) {
                if (error)
                    *error = sweeptext::SameVariableTwice(s.variable->caption);
                return std::nullopt;
            }
        // A list that holds anything wins. Otherwise the three range fields are joined as
        // start:end:step, such as "0.20:0.60:0.10", for ParseSweepValues.
        const QString text = row.list->text().trimmed().isEmpty()
                                 ? row.start->text() + QLatin1Char(':') + row.end->text() +
                                       QLatin1Char(':') + row.step->text()
                                 : row.list->text();
        QString why;
        const auto values = ParseSweepValues(text, why);
        if (!values) {
            if (error)
                *error = s.variable->caption + QStringLiteral(": ") + why;
            return std::nullopt;
        }
        s.values = *values;
        settings.push_back(s);
    }
    if (settings.empty()) {
        if (error)
            *error = sweeptext::NoValues();
        return std::nullopt;
    }
    // The product of all rows is checked against the cap before any run can start.
    const qint64 total = CountVariants(settings);
    if (total > MaxSweepVariants) {
        if (error)
            *error = sweeptext::TooMany(total, MaxSweepVariants);
        return std::nullopt;
    }
    return settings;
}

void frmSweep::updateCount()
{
    // Recounts from the edits can arrive during construction, before this label exists.
    if (!m_count)
        return;
    QString error;
    const auto settings = typedSettings(&error);
    if (settings) {
        m_count->setStyleSheet(QString());
        m_count->setText(QStringLiteral("案の数: %1").arg(CountVariants(*settings)));
    } else {
        m_count->setStyleSheet(QStringLiteral("color: #c00000"));
        // Any '|' in the error text becomes a space for this one-line label.
        m_count->setText(QString(error).replace(QLatin1Char('|'), QLatin1Char(' ')));
    }
    // During a run setRunning keeps Run disabled, so a recount does not turn it on.
    if (!running())
        m_run->setEnabled(settings.has_value());
}

// ------------------------------------------------------------------- the run

bool frmSweep::running() const
{
    // Running means the timer is active: run starts it, and afterRun or reject stops it.
    return m_timer && m_timer->isActive();
}

void frmSweep::setRunning(bool on)
{
    // A field is enabled only when no run is going and its row is in use.
    for (const VariableRow &row : m_rows)
        for (QWidget *w :
             std::initializer_list<QWidget *>{row.variable, row.start, row.end, row.step, row.list})
            w->setEnabled(!on && (!row.use || row.use->isChecked()));
    m_rows[1].use->setEnabled(!on);
    m_run->setEnabled(!on && typedSettings().has_value());
    m_cancel->setEnabled(on);
    // The exports and adoption need a finished run that has rows; adoption also needs a selected
    // variant.
    const bool rows = !on && m_runner && m_model->rowCount() > 0;
    m_csv->setEnabled(rows);
    m_xlsx->setEnabled(rows);
    m_adopt->setEnabled(rows && m_selected >= 0);
    // The quantity choice is enabled before any run and after a run with two variables.
    m_quantity->setEnabled(!m_runner || m_runner->settings().size() == 2);
}

void frmSweep::run()
{
    if (running())
        return;
    QString error;
    const auto settings = typedSettings(&error);
    if (!settings) {
        m_sink.message(error, kx::MB_OK | kx::MB_ICONEXCLAMATION, windowTitle());
        return;
    }
    // The caseToSweep hook, when set, supplies the base case and its check context, and a nullopt
    // from it cancels the run. Without the hook, the case as given is used with a default context.
    const auto base =
        caseToSweep ? caseToSweep() : std::optional(std::pair{m_case, CheckContext{}});
    if (!base)
        return;
    // Before the new runner replaces the old one, the selection is cleared and sorting is turned
    // off. sort(-1) restores the order of the source, and the model is detached before the
    // assignment destroys the old runner.
    m_selected = -1;
    m_table->setSortingEnabled(false);
    m_sorted->sort(-1);
    m_model->setRunner(nullptr);
    m_runner = std::make_unique<SweepRunner>(base->first, *settings, base->second);
    m_model->setRunner(m_runner.get());
    // The first columns hold the values, one per variable; the message column is offset from them
    // by ColMessage.
    const int values = int(settings->size());
    for (int k = 0; k < values; ++k)
        m_table->setColumnWidth(k, 120);
    m_table->setColumnWidth(values + ColMessage, 220);
    m_progress->setRange(0, int(m_runner->total()));
    m_progress->setValue(0);
    m_status->setText(QStringLiteral("計算中..."));
    // -1 makes the first tick compose the chart again.
    m_chartDrawnAt = -1;
    // The timer starts before setRunning, so running() is already true there and the controls are
    // disabled.
    m_timer->start();
    setRunning(true);
    m_cancel->setFocus();
    m_runner->start(jobs);
    // Composes the chart for the new runner before any row is ready.
    redrawChart();
}

void frmSweep::cancelRun()
{
    if (m_runner && running()) {
        // This only asks the runner to stop. Ticks go on until it reports finished, and then
        // afterRun reports the cancelled count.
        m_runner->cancel();
        m_status->setText(QStringLiteral("中止しています..."));
    }
}

void frmSweep::tick()
{
    if (!m_runner)
        return;
    // Finished is read before the rows are taken, so rows that end in between are still taken here
    // or by afterRun after its wait.
    const bool ended = m_runner->finished();
    m_model->takeFinished();
    m_progress->setValue(int(m_runner->done()));
    if (!ended) {
        m_status->setText(
            QStringLiteral("計算中 %1 / %2 案").arg(m_runner->done()).arg(m_runner->total()));
        // The chart is recomposed when it has never been drawn or when 50 rows were added since:
        // drawn at 120 rows, it is drawn again at 170.
        if (m_model->rowCount() - m_chartDrawnAt >= ChartEveryRows || m_chartDrawnAt < 0)
            redrawChart();
        return;
    }
    afterRun();
}

void frmSweep::afterRun()
{
    m_timer->stop();
    // Waits for the workers before the last rows are taken and counted, so no variant ends after
    // the counting.
    m_runner->wait();
    m_model->takeFinished();
    qint64 passing = 0;
    // After a cancel some variants are not ready; only ready rows that pass are counted.
    for (qint64 n = 0; n < m_runner->total(); ++n)
        passing += m_runner->ready(n) && m_runner->row(n).passes();
    m_status->setText(
        m_runner->cancelled()
            ? QStringLiteral("中止しました: %1 / %2 案（合格 %3 案）")
                  .arg(m_runner->done())
                  .arg(m_runner->total())
                  .arg(passing)
            : QStringLiteral("完了: %1 案（合格 %2 案）").arg(m_runner->total()).arg(passing));
    // the rows stay in the order of the variants until a header is clicked
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Sorting is turned on only now, so rows arriving during the run keep their place.
    m_table->setSortingEnabled(true);
    setRunning(false);
    redrawChart();
    m_table->setFocus();
    emit runEnded();
}

// ------------------------------------------------------------------- selection

void frmSweep::redrawChart()
{
    // Records the row count that tick measures its next 50 rows from.
    m_chartDrawnAt = m_model->rowCount();
    m_chart->compose(m_runner.get(), quantity(), m_selected);
}

report::SweepQuantity frmSweep::quantity() const
{
    return report::SweepQuantity(m_quantity->currentData().toInt());
}

void frmSweep::onTableCurrentChanged()
{
    const QModelIndex current = m_table->selectionModel()->currentIndex();
    // The variant number comes through VariantRole of the proxy's index, so it is right however
    // the table is sorted; with no current row it is -1.
    const qint64 n = current.isValid() ? current.data(SweepModel::VariantRole).toLongLong() : -1;
    // Returns when the variant is unchanged, so the direct call from selectVariant after the
    // signal does no second redraw.
    if (n == m_selected)
        return;
    m_selected = n;
    m_adopt->setEnabled(!running() && n >= 0);
    redrawChart();
}

void frmSweep::selectVariant(qint64 variant)
{
    const int row = m_model->rowOf(variant);
    // A variant not yet taken into the model has no row to select.
    if (row < 0)
        return;
    // Mapped through the proxy because the table may be sorted.
    const QModelIndex at = m_sorted->mapFromSource(m_model->index(row, 0));
    m_table->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    m_table->scrollTo(at);
    // Called directly because setting the same current index sends no signal; the equality test
    // there makes a repeated call return at once.
    onTableCurrentChanged();
}

// ------------------------------------------------------------------- adopt and export

void frmSweep::adoptSelected()
{
    // The adopt hook writes the chosen values into the case; the dialog is accepted only when the
    // hook reports success.
    if (running() || !m_runner || m_selected < 0 || !adopt)
        return;
    if (adopt(m_runner->settings(), m_runner->values(m_selected)))
        accept();
}

QString frmSweep::proposedName() const
{
    const QString title = m_case.Initial.Titl.trimmed();
    // The suggested file name is the case title, or a default when it is blank, with a suffix
    // added.
    return (title.isEmpty() ? QStringLiteral("設計案") : title) + QStringLiteral("_比較");
}

void frmSweep::exportCsv()
{
    if (running() || !m_runner || !chooseExportFile)
        return;
    // The filter is given as description|pattern to the hook; an empty path means the choice was
    // cancelled.
    const QString path = chooseExportFile(QStringLiteral("CSV (ｶﾝﾏ区切り) (*.csv)|*.csv"),
                                          QStringLiteral("csv"), proposedName());
    if (path.isEmpty())
        return;
    // A failure converts to true and carries a number and a text for the message; on success only
    // the status line changes.
    if (const ExportFailure f = WriteFileSafely(path, SweepCsv(*m_runner)))
        m_sink.message(exporttext::CsvError(f.number, f.text), kx::MB_OK | kx::MB_ICONHAND,
                       windowTitle());
    else
        m_status->setText(QStringLiteral("CSV に書き出しました: ") + path);
}

void frmSweep::exportWorkbook()
{
    if (running() || !m_runner || !chooseExportFile)
        return;
    const QString path = chooseExportFile(QStringLiteral("Excel ブック (*.xlsx)|*.xlsx"),
                                          QStringLiteral("xlsx"), proposedName());
    if (path.isEmpty())
        return;
    if (const ExportFailure f = WriteSweepWorkbook(path, *m_runner))
        m_sink.message(SweepWorkbookMessage(f), kx::MB_OK | kx::MB_ICONHAND, windowTitle());
    else
        m_status->setText(QStringLiteral("Excel ブックに書き出しました: ") + path);
}

// ------------------------------------------------------------------- closing

void frmSweep::reject()
{
    // closing stops the run: the variants under way finish, nothing reaches the case
    if (m_runner) {
        // Waits after cancelling, so no worker thread is still running once the dialog ends.
        m_runner->cancel();
        m_runner->wait();
    }
    m_timer->stop();
    QDialog::reject();
}

void frmSweep::closeEvent(QCloseEvent *event)
{
    // The close box takes the same path as Close and Escape, so it also stops the run.
    reject();
    event->accept();
}

} // namespace ruziv::calcui
