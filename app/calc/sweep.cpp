// A design sweep: values parsed, variants numbered and made, each checked and calculated on a
// worker thread, and the table of its rows.
#include "sweep.h"

#include "detention.h"
#include "routing.h"
#include "summarylines.h"
#include "sweeptexts.h"

#include "app/case/caseschema.h"
#include "general/using.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace ruziv {

namespace {

// Refuses text that does not parse and any non-finite result, so "inf" or "nan" cannot become
// sweep values.
std::optional<double> Number(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? std::optional(v) : std::nullopt;
}

// The digits after the decimal point of a number as written ("0.05" → 2).
int Decimals(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    // Exponent notation counts as no decimals. The count is capped at 12, so "1.250" gives 3.
    if (point < 0 || t.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return 0;
    return int(std::min<qsizetype>(t.size() - point - 1, 12));
}

// Remembers the first message of a calculation and answers every message with its default.
class FirstMessageSink : public SilentSink {
public:
    QString first;
    int message(const QString &text, int style, const QString &title) override
    {
        if (first.isEmpty())
            first = text;
        return SilentSink::message(text, style, title);
    }
};

// A storage pipe's top is its crown, PipeH plus the full depth. A general pond's top is the last
// numeric entry of Hskd, found by scanning from the end past non-numeric entries. It is 0 when
// there is none.
double TopOf(const CaseData &c)
{
    if (c.isStoragePipe())
        return c.Pond.PipeH + StoragePipeFullDepth(c.Pond);
    for (auto it = c.Pond.Hskd.rbegin(); it != c.Pond.Hskd.rend(); ++it)
        if (it->isNumber())
            return it->value();
    return 0;
}

} // namespace

std::optional<std::vector<double>> ParseSweepValues(const QString &typed, QString &error)
{
    // full-width digits, signs, commas and colons as typed with an input method
    const QString text = typed.normalized(QString::NormalizationForm_KC).trimmed();
    std::vector<double> out;
    if (text.isEmpty()) {
        error = sweeptext::NoValues();
        return std::nullopt;
    }
    // Exactly three colon-separated parts make a range. A single part is a comma list, and any
    // other count, such as "1:2", is refused.
    const QStringList range = text.split(QLatin1Char(':'));
    if (range.size() == 3) {
        double v[3];
        for (int k = 0; k < 3; ++k) {
            const auto n = Number(range[k]);
            if (!n) {
                error = sweeptext::NotANumber(range[k]);
                return std::nullopt;
            }
            v[k] = *n;
        }
        // span is the number of steps. A step of 0 is refused outright. !(span >= 0) also catches
        // NaN and a stop on the wrong side of the start for the step's sign, e.g. 5:1:1.
        const double span = (v[1] - v[0]) / v[2];
        if (v[2] == 0 || !(span >= 0)) {
            error = sweeptext::BadValues(typed);
            return std::nullopt;
        }
        // Refused before anything is built. The 1e-9 added before flooring lets a span a hair
        // under a whole number still reach the stop.
        if (span >= double(MaxSweepVariants)) {
            error = sweeptext::TooMany(qint64(std::floor(span + 1e-9)) + 1, MaxSweepVariants);
            return std::nullopt;
        }
        const qint64 count = qint64(std::floor(span + 1e-9)) + 1;
        // from the start each time, rounded to the decimals the user wrote
        const double scale = std::pow(10.0, std::max(Decimals(range[0]), Decimals(range[2])));
        for (qint64 k = 0; k < count; ++k)
            out.push_back(std::round((v[0] + double(k) * v[2]) * scale) / scale);
        return out;
    }
    if (range.size() != 1) {
        error = sweeptext::BadValues(typed);
        return std::nullopt;
    }
    const QStringList parts = text.split(QLatin1Char(','));
    // The count is checked before parsing. An empty part, as in "1,,2", is then refused as not a
    // number.
    if (parts.size() > MaxSweepVariants) {
        error = sweeptext::TooMany(parts.size(), MaxSweepVariants);
        return std::nullopt;
    }
    for (const QString &part : parts) {
        const auto n = Number(part);
        if (!n) {
            error = sweeptext::NotANumber(part);
            return std::nullopt;
        }
        out.push_back(*n);
    }
    return out;
}

std::optional<SweepSetting> ParseSweepSetting(const QString &text, QString &error)
{
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    // The first '.' and first '=' are used. The table name needs at least one character (dot ≥ 1)
    // and the column at least one (dot ≤ eq − 2). For example, "A.B=1": dot 1, eq 3 is accepted.
    if (eq < 0 || dot < 1 || dot > eq - 2) {
        error = sweeptext::BadSet(text);
        return std::nullopt;
    }
    const QString table = text.left(dot).trimmed();
    const QString column = text.mid(dot + 1, eq - dot - 1).trimmed();
    SweepSetting s;
    s.variable = FindSweepVariable(table, column);
    if (!s.variable) {
        const TableDef *def = FindTableDef(table);
        const ColumnDef *col = def ? FindColumnDef(def, column) : nullptr;
        // A column that exists but cannot be swept gets its own message, with the schema's
        // spelling of table and column. An unknown table or column gets the other message.
        error = col ? sweeptext::NotVariable(def->name + QLatin1Char('.') + col->name)
                    : sweeptext::NoColumn(def ? def->name : table, column);
        return std::nullopt;
    }
    const auto values = ParseSweepValues(text.mid(eq + 1), error);
    if (!values)
        return std::nullopt;
    s.values = *values;
    return s;
}

// No settings gives 1 variant, and an empty value list anywhere gives 0. Lists of 3 and 4 values
// give 12.
qint64 CountVariants(const std::vector<SweepSetting> &settings)
{
    qint64 n = 1;
    for (const SweepSetting &s : settings) // each list holds at most MaxSweepVariants values
        n = std::min<qint64>(n * qint64(s.values.size()), qint64(1) << 50);
    return n;
}

// Decodes n as a mixed-radix number whose last digit belongs to the last setting. With sizes 3 and
// 4, n = 5 gives 5 % 4 = 1 for the second setting, then 1 % 3 = 1 for the first. n must be below
// CountVariants and every list non-empty.
std::vector<double> VariantValues(const std::vector<SweepSetting> &settings, qint64 n)
{
    std::vector<double> v(settings.size());
    for (size_t k = settings.size(); k-- > 0;) {
        const qint64 size = qint64(settings[k].values.size());
        v[k] = settings[k].values[size_t(n % size)];
        n /= size;
    }
    return v;
}

CaseData MakeVariant(const CaseData &base, const std::vector<SweepSetting> &settings,
                     const std::vector<double> &values)
{
    CaseData c = base;
    // Settings are applied in order, so a variable named twice ends with the later setting's
    // value.
    for (size_t k = 0; k < settings.size(); ++k)
        settings[k].variable->set(c, values[k]);
    return c;
}

bool SweepRow::passes() const
{
    if (!checked || !CalcDone || CalcState != CalcNormal)
        return false;
    // A storage pipe passes on a normal finished run alone. A general pond must also keep its peak
    // outflow at or below Qc and its highest level at or below Top, both inclusive.
    return storagePipe || (MaxOutflow <= Qc && MaxLevel <= Top);
}

SweepRow RunVariant(const CaseData &variant, const CheckContext &context)
{
    SweepRow row;
    row.storagePipe = variant.isStoragePipe();
    // Qc and Top are filled before the checks so that a row whose checks fail still shows them.
    row.Qc = variant.Initial.QHry;
    row.Top = TopOf(variant);
    const CheckOutcome checked = CheckBeforeCalculation(variant, context, false);
    if (!checked.goAhead) {
        row.field = checked.failure.field;
        row.message = FailureMessage(checked.failure);
        return row;
    }
    row.checked = true;
    FirstMessageSink sink;
    ProgressObserver quiet;
    // The calculation runs with a sink that answers every question with its default and a
    // ProgressObserver that reports nowhere. Only the first message is kept.
    const CalcResults r = Calculate(variant, sink, quiet);
    row.message = sink.first;
    if (row.message.isEmpty() && r.CalcState == CalcOverAllowable)
        row.message = ExceededWarning(r).mid(1); // without the leading line break
    row.CalcState = r.CalcState;
    row.CalcDone = r.CalcDone;
    // Maxima are copied only from a run that reached its end; otherwise they stay 0.
    if (r.CalcDone) {
        const CalcSummary &s = r.Summary;
        row.MaxRain = s.MaxRain;
        row.MaxInflow = s.MaxInflow;
        row.MaxOutflow = s.MaxOutflow;
        row.MaxSpill = s.MaxSpill;
        row.MaxLevel = s.MaxDepth + s.BaseLevel;
        row.MaxArea = s.MaxArea;
        row.MaxVolume = s.MaxVolume;
        row.EndStorage = s.EndStorage;
        row.ContinuityError = s.ContinuityError;
        row.DetentionTime = DetentionShown(s.DetentionTime, s.Drained).trimmed();
        row.DetentionAfterRain = DetentionShown(s.DetentionAfterRain, s.Drained).trimmed();
    }
    return row;
}

// ------------------------------------------------------------------- the runner

SweepRunner::SweepRunner(CaseData base, std::vector<SweepSetting> settings, CheckContext context)
    : base_(std::move(base)), settings_(std::move(settings)), context_(std::move(context)),
      total_(CountVariants(settings_)), rows_(size_t(total_)),
      ready_(new std::atomic<bool>[size_t(total_)])
{
    // rows_ and ready_ were sized from total_, which is computed from settings_ in the initialiser
    // list. That relies on settings_ being declared before total_. Every ready flag starts false.
    for (qint64 n = 0; n < total_; ++n)
        ready_[size_t(n)].store(false, std::memory_order_relaxed);
}

SweepRunner::~SweepRunner()
{
    // Cancelling first means threads take no new variants, and only those under way are waited for
    // before the members go.
    cancel();
    wait();
}

void SweepRunner::start(int jobs, std::function<void(qint64)> rowDone)
{
    rowDone_ = std::move(rowDone);
    // The thread count is clamped to between 1 and the number of variants: jobs 8 with 3 variants
    // starts 3 threads, and jobs 0 starts 1. running_ is set before any thread starts, so an early
    // finisher cannot take the count to zero.
    const int n = int(std::clamp<qint64>(jobs, 1, std::max<qint64>(total_, 1)));
    running_ = n;
    if (total_ == 0)
        finished_ = true;
    for (int k = 0; k < n; ++k)
        threads_.emplace_back([this] { work(); });
}

void SweepRunner::wait()
{
    // Joins every thread and empties the list, so a second call does nothing.
    for (std::thread &t : threads_)
        if (t.joinable())
            t.join();
    threads_.clear();
}

void SweepRunner::work()
{
    // The atomic next_++ hands each index to exactly one thread, and the cancel flag is checked
    // before each claim. The row is written before the release store of its flag, so a reader
    // whose acquire load in ready() sees true also sees the whole row.
    for (qint64 n; !cancelled_ && (n = next_++) < total_;) {
        rows_[size_t(n)] = RunVariant(variant(n), context_);
        ready_[size_t(n)].store(true, std::memory_order_release);
        const qint64 d = ++done_;
        // Several workers may call rowDone at once, and the counts can arrive out of order.
        if (rowDone_)
            rowDone_(d);
    }
    // Only the last worker to leave sets finished_.
    if (--running_ == 0)
        finished_ = true;
}

// ------------------------------------------------------------------- the table

namespace {

// header is for the CSV and workbook, title for the window, and pattern is a Using pattern, empty
// for text columns.
struct OutcomeColumn {
    const char *header, *title, *pattern;
};

// After the variables' columns, in the order of SweepColumnAfterValues.
const OutcomeColumn OutcomeColumns[SweepOutcomeColumns] = {
    {"CalcState", "状態", ""},
    {"メッセージ", "最初の不合格チェック・メッセージ", ""},
    {"最大降雨強度(mm/hr)", "最大降雨強度 (mm/hr)", "#####0.000"},
    {"最大流入量(m3/s)", "最大流入量 (m³/s)", "####0.0000"},
    {"最大放流量(m3/s)", "最大放流量 (m³/s)", "####0.0000"},
    {"最大余水吐出量・溢水量(m3/s)", "最大余水吐出量・溢水量 (m³/s)", "####0.0000"},
    {"最大貯水位(m)", "最大貯水位 (m)", "#####0.000"},
    {"最大貯水面積(m2)", "最大貯水面積 (m²)", "#####0.000"},
    {"最大貯水容量(m3)", "最大貯水容量 (m³)", "#####0.000"},
    {"計算終了時貯留量(m3)", "計算終了時貯留量 (m³)", "#####0.000"},
    {"収支誤差(%)", "収支誤差 (%)", "####0.00"},
    {"滞水時間", "滞水時間", ""},
    {"降雨終了後滞水時間", "降雨終了後滞水時間", ""},
    {"許容放流量Qc(m3/s)", "許容放流量 Qc (m³/s)", "####0.0000"},
    {"天端高(m)", "天端高 (m)", "#####0.000"},
    {"判定", "判定", ""},
};

QString CsvField(const QString &text)
{
    QString t = text;
    // '|' becomes a space. A field is quoted only when it holds a comma or a quote, with quotes
    // doubled, so a"b,c becomes "a""b,c".
    t.replace(QLatin1Char('|'), QLatin1Char(' '));
    if (!t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('"')))
        return t;
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

} // namespace

std::vector<SweepColumn> SweepColumns(const std::vector<SweepSetting> &settings)
{
    std::vector<SweepColumn> columns;
    for (const SweepSetting &s : settings) {
        const SweepVariable &v = *s.variable;
        // A variable column is headed by the variable's name and titled with its caption, plus "
        // (unit)" when it has one. It has no pattern.
        columns.push_back({v.name(),
                           v.unit.isEmpty()
                               ? v.caption
                               : v.caption + QStringLiteral(" (") + v.unit + QLatin1Char(')'),
                           QString()});
    }
    for (const OutcomeColumn &c : OutcomeColumns)
        columns.push_back({QString::fromUtf8(c.header), QString::fromUtf8(c.title),
                           QString::fromLatin1(c.pattern)});
    return columns;
}

std::optional<double> SweepCellNumber(const SweepRow &row, const std::vector<double> &values,
                                      int column)
{
    // Variable columns always hold their value. State needs a checked row, maxima need a checked
    // and finished run, Qc exists only for a general pond and Top is always present. Text columns
    // fall to the default and have no number.
    if (column < int(values.size()))
        return values[size_t(column)];
    const bool done = row.checked && row.CalcDone;
    switch (column - int(values.size())) {
    case ColState:
        return row.checked ? std::optional<double>(row.CalcState) : std::nullopt;
    case ColMaxRain:
        return done ? std::optional(row.MaxRain) : std::nullopt;
    case ColMaxInflow:
        return done ? std::optional(row.MaxInflow) : std::nullopt;
    case ColMaxOutflow:
        return done ? std::optional(row.MaxOutflow) : std::nullopt;
    case ColMaxSpill:
        return done ? std::optional(row.MaxSpill) : std::nullopt;
    case ColMaxLevel:
        return done ? std::optional(row.MaxLevel) : std::nullopt;
    case ColMaxArea:
        return done ? std::optional(row.MaxArea) : std::nullopt;
    case ColMaxVolume:
        return done ? std::optional(row.MaxVolume) : std::nullopt;
    case ColEndStorage:
        return done ? std::optional(row.EndStorage) : std::nullopt;
    case ColContinuityError:
        return done ? std::optional(row.ContinuityError) : std::nullopt;
    case ColQc:
        return row.storagePipe ? std::nullopt : std::optional(row.Qc);
    case ColTop:
        return std::optional(row.Top);
    default:
        return std::nullopt;
    }
}

QString SweepCellText(const SweepRow &row, const std::vector<double> &values,
                      const std::vector<SweepColumn> &columns, int column)
{
    // Variable values use the shortest text that reads back to the same double, with no pattern.
    if (column < int(values.size()))
        return QString::number(values[size_t(column)], 'g', QLocale::FloatingPointShortest);
    switch (column - int(values.size())) {
    case ColState:
        return row.checked ? QString::number(row.CalcState) : QString();
    case ColMessage:
        return row.message;
    case ColDetention:
        return row.checked && row.CalcDone ? row.DetentionTime : QString();
    case ColDetentionAfterRain:
        return row.checked && row.CalcDone ? row.DetentionAfterRain : QString();
    case ColVerdict:
        return row.passes() ? sweeptext::Passes() : sweeptext::Fails();
    default:
        break;
    }
    const std::optional<double> n = SweepCellNumber(row, values, column);
    // Remaining columns go through SweepCellNumber and the column's pattern, trimmed of padding. A
    // cell with no number is empty.
    return n ? kx::Using(*n, columns[size_t(column)].pattern).trimmed() : QString();
}

QByteArray SweepCsv(const SweepRunner &runner)
{
    const std::vector<SweepColumn> columns = SweepColumns(runner.settings());
    QStringList header;
    for (const SweepColumn &c : columns)
        header << CsvField(c.header);
    // The three bytes are the UTF-8 byte-order mark, placed before the header row.
    QByteArray csv = "\xEF\xBB\xBF" + header.join(QLatin1Char(',')).toUtf8() + "\r\n";
    for (qint64 n = 0; n < runner.total(); ++n) {
        // Rows are written in variant order, not finishing order, and variants not yet ready are
        // skipped.
        if (!runner.ready(n))
            continue;
        const std::vector<double> values = runner.values(n);
        QStringList cells;
        for (int k = 0; k < int(columns.size()); ++k)
            cells << CsvField(SweepCellText(runner.row(n), values, columns, k));
        csv += cells.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
    return csv;
}

} // namespace ruziv
