// The variants of a sweep: "--set TABLE.COLUMN=VALUES" parsed (a list a,b,c or a range
// start:stop:step) and checked against the case's JSON form, and the combinations numbered.
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace ruziv::cli {

constexpr qint64 MaxSweepVariants = 100000;

struct SweepSetting {
    QString table, column; // as the case's JSON form spells them
    std::vector<double> values;
    QString caption() const { return table + QLatin1Char('.') + column; }
};

// Parses one "--set" text against the tables of the case (a single-record table and one of its
// columns, letter case ignored). The message in error when it is refused.
std::optional<SweepSetting> ParseSweepSetting(const QString &text, const QJsonObject &tables,
                                              QString &error);

// The number of combinations (capped far above any sweep that is allowed).
qint64 CountVariants(const std::vector<SweepSetting> &settings);

// The values of variant n (0-based; the last setting varies fastest), one per setting.
std::vector<double> VariantValues(const std::vector<SweepSetting> &settings, qint64 n);

// The tables with the variant's values written in.
QJsonObject WithValues(QJsonObject tables, const std::vector<SweepSetting> &settings,
                       const std::vector<double> &values);

} // namespace ruziv::cli
