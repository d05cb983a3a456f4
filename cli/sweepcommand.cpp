// ruziv-cli sweep CASE --set TABLE.COLUMN=VALUES... --csv OUT [--jobs N]: every combination of
// the values checked and calculated on a copy of the case in memory (the case file is never
// written), on several threads; one CSV row per variant (UTF-8 with a byte-order mark).
#include "caseinput.h"
#include "clisink.h"
#include "clitexts.h"
#include "commands.h"
#include "sweepvalues.h"

#include "app/calc/checks.h"
#include "app/calc/routing.h"
#include "app/case/casefile.h"
#include "app/case/casejson.h"

#include "general/using.h"

#include <QJsonDocument>
#include <QLocale>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace ruziv::cli {

namespace {

// One column of the maxima: caption, value and the summary's display pattern.
struct SummaryColumn {
    const char *caption;
    const char *pattern;
    double (*value)(const CalcSummary &s);
};

const SummaryColumn SummaryColumns[] = {
    {"最大降雨強度(mm/hr)", "#####0.000", [](const CalcSummary &s) { return s.MaxRain; }},
    {"最大流入量(m3/s)", "####0.0000", [](const CalcSummary &s) { return s.MaxInflow; }},
    {"最大放流量(m3/s)", "####0.0000", [](const CalcSummary &s) { return s.MaxOutflow; }},
    {"最大余水吐出量・溢水量(m3/s)", "####0.0000", [](const CalcSummary &s) { return s.MaxSpill; }},
    {"最大貯水位(m)", "#####0.000", [](const CalcSummary &s) { return s.MaxDepth + s.BaseLevel; }},
    {"最大貯水面積(m2)", "#####0.000", [](const CalcSummary &s) { return s.MaxArea; }},
    {"最大貯水容量(m3)", "#####0.000", [](const CalcSummary &s) { return s.MaxVolume; }},
};

QString CsvField(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('|'), QLatin1Char(' '));
    if (!t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('"')))
        return t;
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString Header(const std::vector<SweepSetting> &settings)
{
    QStringList h;
    for (const SweepSetting &s : settings)
        h << s.caption();
    h << QStringLiteral("CalcState") << QStringLiteral("メッセージ");
    for (const SummaryColumn &c : SummaryColumns)
        h << QString::fromUtf8(c.caption);
    h << QStringLiteral("滞水時間") << QStringLiteral("降雨終了後滞水時間");
    for (QString &f : h)
        f = CsvField(f);
    return h.join(QLatin1Char(','));
}

constexpr int ResultColumns = int(std::size(SummaryColumns)) + 2; // and the detention times

// The row of a variant that was not calculated: the values, no state, the message.
QString RefusedRow(QStringList row, const QString &message)
{
    row << QString() << CsvField(message);
    for (int k = 0; k < ResultColumns; ++k)
        row << QString();
    return row.join(QLatin1Char(','));
}

// Checks and calculates one variant; its CSV row.
QString VariantRow(const QJsonObject &base, const std::vector<SweepSetting> &settings,
                   const std::vector<double> &values, const QString &casePath,
                   const QString &folder)
{
    QStringList row;
    for (double v : values)
        row << QString::number(v, 'g', QLocale::FloatingPointShortest);
    CaseData c;
    const QByteArray json = QJsonDocument(WithValues(base, settings, values)).toJson();
    if (const CaseReadResult read = ReadCaseJson(json, casePath, c); !read.ok())
        return RefusedRow(row, clitext::SweepCaseUnreadable() + read.message);
    const CheckOutcome checked = CheckBeforeCalculation(c, ContextOf(casePath), false);
    if (!checked.goAhead)
        return RefusedRow(row, FailureMessage(checked.failure));
    LoadUpstreamResults(c, folder);
    CliSink sink(true);
    ProgressObserver quiet;
    const CalcResults r = Calculate(c, sink, quiet);
    row << QString::number(r.CalcState)
        << CsvField(sink.texts.empty() ? QString() : sink.texts.front());
    if (r.CalcDone) {
        for (const SummaryColumn &col : SummaryColumns)
            row << kx::Using(col.value(r.Summary), QString::fromUtf8(col.pattern)).trimmed();
        row << r.Summary.DetentionTime.trimmed() << r.Summary.DetentionAfterRain.trimmed();
    } else {
        for (int k = 0; k < ResultColumns; ++k)
            row << QString();
    }
    return row.join(QLatin1Char(','));
}

int Jobs(const Arguments &args, bool &ok)
{
    ok = true;
    if (!args.has("--jobs"))
        return int(std::max(1u, std::thread::hardware_concurrency()));
    const int n = args.value("--jobs").toInt(&ok);
    ok = ok && n >= 1;
    return n;
}

} // namespace

int RunSweep(const CommandSpec &spec, const Arguments &args)
{
    bool jobsOk = false;
    const int jobs = Jobs(args, jobsOk);
    if (!jobsOk)
        return UsageError(spec, clitext::SweepBadJobs(args.value("--jobs")));
    CaseInput in;
    if (!in.load(args.operands[0]))
        return ExitUsage;
    // The upstream ponds' results are read once and carried inline into every variant.
    LoadUpstreamResults(in.data, in.folder);
    const QJsonObject base = QJsonDocument::fromJson(WriteCaseJson(in.data)).object();
    std::vector<SweepSetting> settings;
    for (const QString &text : args.values("--set")) {
        QString error;
        const std::optional<SweepSetting> s = ParseSweepSetting(text, base, error);
        if (!s)
            return UsageError(spec, error);
        settings.push_back(*s);
    }
    const qint64 total = CountVariants(settings);
    if (total > MaxSweepVariants)
        return UsageError(spec, clitext::SweepTooMany(total, MaxSweepVariants));
    // a target that will be refused is named before the work
    if (const WriteStatus refused = args.has("--csv") ? CheckWriteTarget(args.value("--csv")) : 0) {
        PrintWriteFailure(args.value("--csv"), refused);
        return ExitUsage;
    }

    std::vector<QString> rows(static_cast<size_t>(total));
    std::atomic<qint64> next{0}, done{0};
    std::mutex progressLock;
    const bool showProgress = total >= 200;
    const auto work = [&] {
        for (qint64 n; (n = next++) < total;) {
            rows[size_t(n)] =
                VariantRow(base, settings, VariantValues(settings, n), in.path, in.folder);
            const qint64 d = ++done;
            if (showProgress && (d * 10 / total) != ((d - 1) * 10 / total)) {
                const std::lock_guard lock(progressLock);
                PrintError(clitext::SweepProgress(d, total));
            }
        }
    };
    std::vector<std::thread> threads;
    for (int k = 1; k < std::min<qint64>(jobs, total); ++k)
        threads.emplace_back(work);
    work();
    for (std::thread &t : threads)
        t.join();

    QByteArray csv = "\xEF\xBB\xBF" + Header(settings).toUtf8() + "\r\n";
    for (const QString &row : rows)
        csv += row.toUtf8() + "\r\n";
    return WriteFileChecked(args.value("--csv"), csv) ? ExitOk : ExitUsage;
}

} // namespace ruziv::cli
