// What the SWMM export tests share: a small reader of SWMM's input format (sections of rows of
// blank-separated tokens, comments dropped), its curves, and the cases they export (the shared
// fixture cases, the example storage pipe with pump, a five-orifice pond with spillway, pump and
// sediment).
#pragma once

#include "app/calc/routing.h"
#include "app/case/casejson.h"
#include "tests/calc/calcfixture.h"
#include "tests/recordingsink.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace ruziv::test {

// the EPA SWMM reference runs kept with the sources
const QString SwmmFixtures = QStringLiteral(RUZIV_SOURCE_DIR "/resources/swmm/");
const QString SwmmFixtureCases[] = {"case1_tc1", "case1_tc10", "case2_tc1", "case2_tc10"};

// An input file: section name (upper case, without brackets) → its rows; the title's lines whole.
struct SwmmInput {
    std::vector<QString> order;
    std::map<QString, std::vector<QStringList>> sections;

    static SwmmInput parse(const QByteArray &bytes)
    {
        SwmmInput in;
        QString section;
        for (const QString &raw : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
            QString line = raw.trimmed();
            if (line.startsWith(QLatin1Char('['))) {
                section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1).toUpper();
                in.order.push_back(section);
                in.sections[section];
                continue;
            }
            if (line.contains(QLatin1Char(';')))
                line = line.left(line.indexOf(QLatin1Char(';'))).trimmed();
            if (line.isEmpty())
                continue;
            in.sections[section].push_back(section == QLatin1String("TITLE")
                                               ? QStringList{line}
                                               : line.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        }
        return in;
    }
    static SwmmInput read(const QString &path)
    {
        QFile f(path);
        return parse(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }

    const std::vector<QStringList> &rows(const char *section) const
    {
        static const std::vector<QStringList> none;
        const auto it = sections.find(QLatin1String(section));
        return it == sections.end() ? none : it->second;
    }
    // The row of a section whose first token is name (empty when none).
    QStringList row(const char *section, const QString &name) const
    {
        for (const QStringList &r : rows(section))
            if (r.value(0) == name)
                return r;
        return {};
    }
    QString option(const char *key) const { return row("OPTIONS", QLatin1String(key)).value(1); }

    // The points of a curve and its type (the type stands on its first row only).
    struct Curve {
        QString type;
        std::vector<std::pair<double, double>> points;
        // Linear interpolation at x (the end values beyond the ends).
        double at(double x) const
        {
            if (x <= points.front().first)
                return points.front().second;
            for (size_t k = 1; k < points.size(); ++k)
                if (x <= points[k].first) {
                    const auto [x0, y0] = points[k - 1];
                    const auto [x1, y1] = points[k];
                    return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
                }
            return points.back().second;
        }
    };
    std::map<QString, Curve> curves() const
    {
        std::map<QString, Curve> out;
        for (const QStringList &r : rows("CURVES")) {
            Curve &c = out[r[0]];
            const bool typed = r.size() == 4;
            if (typed)
                c.type = r[1];
            c.points.emplace_back(r[typed ? 2 : 1].toDouble(), r[typed ? 3 : 2].toDouble());
        }
        return out;
    }
    // The time series as (minutes, value).
    std::vector<std::pair<double, double>> series(const QString &name) const
    {
        std::vector<std::pair<double, double>> out;
        for (const QStringList &r : rows("TIMESERIES"))
            if (r[0] == name) {
                const QStringList t = r[1].split(QLatin1Char(':'));
                double minutes =
                    t.size() == 1 ? t[0].toDouble() * 60 : t[0].toDouble() * 60 + t[1].toDouble();
                if (t.size() == 3)
                    minutes += t[2].toDouble() / 60;
                out.emplace_back(minutes, r[2].toDouble());
            }
        return out;
    }
};

// A case with the results of its calculation.
struct CalculatedCase {
    CaseData c;
    CalcResults r;
};
inline CalculatedCase Calculated(const CaseData &c)
{
    RecordingSink sink;
    ProgressObserver quiet;
    return {c, Calculate(c, sink, quiet)};
}
inline CaseData CaseFromJson(const QString &path)
{
    CaseData c;
    LoadCaseJson(path, c);
    return c;
}

// The example storage pipe: 2.6 m × 300 m at 2 ‰ with a pump started at 80 % and stopped at 10 %
// of its volume and a discharge pipe.
inline CaseData PipeWithPump()
{
    return CaseFromJson(QStringLiteral(RUZIV_SOURCE_DIR "/examples/pipe_with_pump.json"));
}

// A general pond with five orifices (circular and rectangular, sills 10.1–11.4 m, one below the
// sediment), a spillway at 11.7 m, a pump from 11.2 m down to 10.6 m and sediment up to 10.15 m;
// truncated-pyramid volumes; Talbot storm T = 2 h on 12 ha in steps of tc minutes.
inline CaseData FiveOrificePond(double tc = 10)
{
    CaseData c = GeneralPondCase();
    InitialData &d = c.Initial;
    d.Titl = QStringLiteral("五つのオリフィスと余水吐の調整池; [試験]");
    d.Plac = QStringLiteral("試験地");
    d.Area = 12;
    d.FOut = 0.85;
    d.QHry = 3.0;
    d.Qpch = tc;
    d.Etim = 0;
    c.Options.Vtype = SectionVolumeFormula::TruncatedPyramid;
    PondSpec &p = c.Pond;
    p.Orifices[0] = {10.1, OrificeKind::Circular, 0.25, 0, 0.6, 1.8};
    p.Orifices[1] = {10.4, OrificeKind::Rectangular, 0.4, 0.3, 0.6, 1.8};
    p.Orifices[2] = {10.8, OrificeKind::Circular, 0.333, 0, 0.6, 1.8};
    p.Orifices[3] = {11.1, OrificeKind::Rectangular, 0.6, 0.35, 0.62, 1.75};
    p.Orifices[4] = {11.4, OrificeKind::Circular, 0.45, 0, 0.6, 1.8};
    p.YosuFg = true;
    p.YosuHL = 11.7;
    p.YosuB = 3;
    p.YosuC = 1.8;
    p.PmpFg = true;
    p.QPmp = 0.05;
    p.PmpHs = 11.2;
    p.PmpHe = 10.6;
    p.TaisaRyo = 150;
    p.TaisaiSpc = -1;
    p.TaisaiCal = 10.15;
    p.Hskd.clear();
    p.Askd.clear();
    for (const auto &[level, area] : {std::pair{10.0, 600.0},
                                      {10.5, 1400.0},
                                      {11.2, 1900.0},
                                      {12.0, 2300.0},
                                      {12.8, 2600.0},
                                      {13.5, 2900.0}}) {
        p.Hskd.push_back(Cell{level, {}});
        p.Askd.push_back(Cell{area, {}});
    }
    return c;
}

} // namespace ruziv::test
