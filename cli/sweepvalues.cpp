// Parsing "--set" and numbering the variants of a sweep.
#include "sweepvalues.h"

#include "clitexts.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace ruziv::cli {

namespace {

// Trims the text and accepts only a finite double, so "nan", "inf" and text that is not a number
// all give no value.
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
    if (point < 0 || t.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        return 0;
    // Capped at 12 digits, so a long written fraction never makes the rounding scale below exceed
    // 10^12.
    return int(std::min<qsizetype>(t.size() - point - 1, 12));
}

// "a,b,c" or "start:stop:step" (stop included when the steps reach it within rounding).
bool ParseValues(const QString &text, std::vector<double> &out, QString &error)
{
    // Three parts make a range and one part makes a list; any other count of colons is refused.
    const QStringList range = text.split(QLatin1Char(':'));
    if (range.size() == 3) {
        double v[3];
        for (int k = 0; k < 3; ++k) {
            const auto n = Number(range[k]);
            if (!n) {
                error = clitext::SweepNotANumber(range[k]);
                return false;
            }
            v[k] = *n;
        }
        // The number of steps from start to stop. A step pointing away from stop makes this
        // negative, and a NaN quotient fails the >= test.
        const double span = (v[1] - v[0]) / v[2];
        if (v[2] == 0 || !(span >= 0)) {
            error = clitext::SweepBadSet(text);
            return false;
        }
        // Refused before the cast to qint64, so a huge span never reaches the integer count.
        if (span >= double(MaxSweepVariants)) {
            error = clitext::SweepTooMany(qint64(std::floor(span + 1e-9)) + 1, MaxSweepVariants);
            return false;
        }
        // 0.2:0.4:0.05 gives a span near 4. The 1e-9 lets a quotient just under 4 still reach the
        // stop: floor(4) + 1 = 5 values.
        const qint64 count = qint64(std::floor(span + 1e-9)) + 1;
        // From the start each time, rounded to the decimals the user wrote: 0.2:0.4:0.05 gives
        // 0.3, not 0.30000000000000004.
        const double scale = std::pow(10.0, std::max(Decimals(range[0]), Decimals(range[2])));
        // Each value is start + k·step, rounded anew, so rounding error never builds up from one
        // value to the next.
        for (qint64 k = 0; k < count; ++k)
            out.push_back(std::round((v[0] + double(k) * v[2]) * scale) / scale);
        return true;
    }
    if (range.size() != 1) {
        error = clitext::SweepBadSet(text);
        return false;
    }
    // Every comma-separated part must be a number, so an empty part such as in "1,,2" is refused.
    // Repeated values are kept.
    for (const QString &part : text.split(QLatin1Char(','))) {
        const auto n = Number(part);
        if (!n) {
            error = clitext::SweepNotANumber(part);
            return false;
        }
        out.push_back(*n);
    }
    return true;
}

// The key of an object that equals name in any letter case, or "".
QString KeyOf(const QJsonObject &o, const QString &name)
{
    // The first case-insensitive match in the object's key order wins.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    return QString();
}

} // namespace

std::optional<SweepSetting> ParseSweepSetting(const QString &text, const QJsonObject &tables,
                                              QString &error)
{
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    // Needs an '=' and a '.' before it, with at least one character before the dot and one between
    // dot and '='. For "a.b=1", dot is 1 and eq is 3.
    if (eq < 0 || dot < 1 || dot > eq - 2) {
        error = clitext::SweepBadSet(text);
        return std::nullopt;
    }
    const QString tableName = text.left(dot).trimmed();
    const QString columnName = text.mid(dot + 1, eq - dot - 1).trimmed();
    SweepSetting s;
    // The setting keeps the case's own spelling of the name, not the user's.
    s.table = KeyOf(tables, tableName);
    const QJsonValue table = tables.value(s.table);
    if (s.table.isEmpty()) {
        error = clitext::SweepNoColumn(tableName, columnName);
        return std::nullopt;
    }
    // Only a table stored as a single JSON object is accepted here.
    if (!table.isObject()) {
        error = clitext::SweepNotSingleRecord(s.table);
        return std::nullopt;
    }
    s.column = KeyOf(table.toObject(), columnName);
    if (s.column.isEmpty()) {
        error = clitext::SweepNoColumn(s.table, columnName);
        return std::nullopt;
    }
    if (!ParseValues(text.mid(eq + 1), s.values, error))
        return std::nullopt;
    return s;
}

qint64 CountVariants(const std::vector<SweepSetting> &settings)
{
    qint64 n = 1;
    for (const SweepSetting &s : settings) // each list holds at most MaxSweepVariants values
        n = std::min<qint64>(n * qint64(s.values.size()), qint64(1) << 50);
    return n;
}

std::vector<double> VariantValues(const std::vector<SweepSetting> &settings, qint64 n)
{
    std::vector<double> v(settings.size());
    // Reads n in mixed radix from the last setting. With sizes {3, 4} and n = 7, setting 1 takes
    // index 7 % 4 = 3 and n becomes 1, then setting 0 takes index 1.
    for (size_t k = settings.size(); k-- > 0;) {
        const qint64 size = qint64(settings[k].values.size());
        v[k] = settings[k].values[size_t(n % size)];
        n /= size;
    }
    return v;
}

QJsonObject WithValues(QJsonObject tables, const std::vector<SweepSetting> &settings,
                       const std::vector<double> &values)
{
    for (size_t k = 0; k < settings.size(); ++k) {
        // The value is a copy of the table, so the changed table must be inserted back. The
        // caller's object is untouched because tables is taken by value.
        QJsonObject table = tables.value(settings[k].table).toObject();
        table.insert(settings[k].column, values[k]);
        tables.insert(settings[k].table, table);
    }
    return tables;
}

} // namespace ruziv::cli
