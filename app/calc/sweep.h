// A design sweep: every combination of the values of one or more variables (sweepvariables.h)
// checked and calculated on copies of a case in memory, on several threads, keeping only each
// variant's maxima and verdict. Run the same way by `ruziv-cli sweep` and the program's
// design-variants window; the columns of its table are shared by the CSV, the window and the
// workbook.
#pragma once

#include "checks.h"
#include "sweepvariables.h"

#include "app/case/casedata.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace ruziv {

constexpr qint64 MaxSweepVariants = 100000;

// One variable with its values.
struct SweepSetting {
    const SweepVariable *variable = nullptr;
    std::vector<double> values;
};

// "a,b,c" or "start:stop:step" (stop included when the steps reach it within rounding; each
// value rounded to the decimals written, so 0.2:0.4:0.05 gives 0.3, not 0.30000000000000004).
// Full-width digits and signs are read as their ASCII forms. Nothing, with the message in error,
// when refused.
std::optional<std::vector<double>> ParseSweepValues(const QString &text, QString &error);
// "TABLE.COLUMN=VALUES" (the command line's --set): a variable of the table and its values.
std::optional<SweepSetting> ParseSweepSetting(const QString &text, QString &error);

// The number of combinations (capped far above any sweep that is allowed).
qint64 CountVariants(const std::vector<SweepSetting> &settings);
// The values of variant n (0-based; the last setting varies fastest), one per setting.
std::vector<double> VariantValues(const std::vector<SweepSetting> &settings, qint64 n);
// The case with the values written in.
CaseData MakeVariant(const CaseData &base, const std::vector<SweepSetting> &settings,
                     const std::vector<double> &values);

// What is kept of one variant: the first failing check or the calculation's outcome and maxima.
struct SweepRow {
    bool checked = false;  // passed the checks and was calculated
    int field = 0;         // the failing check's field (0 when it passed)
    QString message;       // the first failing check, or the calculation's first message
    int CalcState = 0;     // of a calculated variant
    bool CalcDone = false; // the routing ran to its end
    bool storagePipe = false;
    double MaxRain = 0;    // mm/hr
    double MaxInflow = 0;  // m³/s
    double MaxOutflow = 0; // m³/s, orifices and pump
    double MaxSpill = 0;   // m³/s, spillway or pipe overflow
    double MaxLevel = 0;   // m, highest water level (elevation)
    double MaxArea = 0;    // m²
    double MaxVolume = 0;  // m³
    double EndStorage = 0;      // m³ still held at the end of the run
    double ContinuityError = 0; // %: inflow − outflow − spill − storage change, of the inflow
    QString DetentionTime, DetentionAfterRain;
    double Qc = 0;  // m³/s, the allowable discharge of a general pond
    double Top = 0; // m, the top of the pond (its last shape level) or the pipe's crown

    // A finished calculation without a warning whose peak outflow stays within Qc and whose
    // highest level stays within the top.
    bool passes() const;
};

// Checks and calculates one variant (context: the case's file and folder, for upstream ponds).
SweepRow RunVariant(const CaseData &variant, const CheckContext &context);

// Runs a sweep on worker threads. The rows fill in any order; each can be read once ready.
// Destroying the runner cancels and waits.
class SweepRunner {
public:
    SweepRunner(CaseData base, std::vector<SweepSetting> settings, CheckContext context);
    ~SweepRunner();
    SweepRunner(const SweepRunner &) = delete;
    SweepRunner &operator=(const SweepRunner &) = delete;

    // Starts jobs worker threads (at least one) and returns at once. rowDone, when given, is
    // called on the worker thread after each row with the count of rows done.
    void start(int jobs, std::function<void(qint64 done)> rowDone = {});
    // Waits until every started variant has finished (all of them, or those begun before cancel).
    void wait();
    // No further variant begins; those under way finish.
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }
    bool finished() const { return finished_; }

    qint64 total() const { return total_; }
    qint64 done() const { return done_; }
    bool ready(qint64 n) const { return ready_[size_t(n)].load(std::memory_order_acquire); }
    const SweepRow &row(qint64 n) const { return rows_[size_t(n)]; }
    std::vector<double> values(qint64 n) const { return VariantValues(settings_, n); }
    CaseData variant(qint64 n) const { return MakeVariant(base_, settings_, values(n)); }
    const std::vector<SweepSetting> &settings() const { return settings_; }
    const CaseData &base() const { return base_; }

private:
    void work();

    const CaseData base_;
    const std::vector<SweepSetting> settings_;
    const CheckContext context_;
    const qint64 total_;
    std::vector<SweepRow> rows_;
    std::unique_ptr<std::atomic<bool>[]> ready_;
    std::atomic<qint64> next_{0}, done_{0};
    std::atomic<int> running_{0};
    std::atomic<bool> cancelled_{false}, finished_{false};
    std::function<void(qint64)> rowDone_;
    std::vector<std::thread> threads_;
};

// --- the table of a sweep: one column per variable, then the outcome, maxima and verdict

struct SweepColumn {
    QString header;  // CSV and workbook header ("池諸元データ.Dorf", "最大放流量(m3/s)")
    QString title;   // the window's header ("オリフィス1 高さ D (m)")
    QString pattern; // the display pattern of a number column (Using); "" for text
};

// The columns for these settings.
std::vector<SweepColumn> SweepColumns(const std::vector<SweepSetting> &settings);
// Column positions after the variables' columns (add the number of settings).
enum SweepColumnAfterValues {
    ColState = 0,
    ColMessage,
    ColMaxRain,
    ColMaxInflow,
    ColMaxOutflow,
    ColMaxSpill,
    ColMaxLevel,
    ColMaxArea,
    ColMaxVolume,
    ColEndStorage,
    ColContinuityError,
    ColDetention,
    ColDetentionAfterRain,
    ColQc,
    ColTop,
    ColVerdict,
    SweepOutcomeColumns
};
// The number of a cell, when the cell holds one (values, state and maxima of a finished run).
std::optional<double> SweepCellNumber(const SweepRow &row, const std::vector<double> &values,
                                      int column);
// The text of a cell as the CSV writes it (numbers through their display pattern).
QString SweepCellText(const SweepRow &row, const std::vector<double> &values,
                      const std::vector<SweepColumn> &columns, int column);
// The whole sweep as CSV: UTF-8 with a byte-order mark, CR LF, one row per variant (rows not
// ready — a cancelled sweep — are left out).
QByteArray SweepCsv(const SweepRunner &runner);

} // namespace ruziv
