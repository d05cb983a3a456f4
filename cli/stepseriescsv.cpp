// The step series of a calculation as CSV.
#include "stepseriescsv.h"

#include "caseinput.h"

#include <QLocale>

namespace ruziv::cli {

namespace {

QByteArray Number(double v)
{
    return QByteArray::number(v, 'g', QLocale::FloatingPointShortest);
}

} // namespace

QByteArray StepSeriesCsv(const CaseData &c, const CalcResults &r)
{
    QByteArray out = "time_min,inflow_m3s,outflow_m3s";
    // There is one column per orifice, numbered from 1: with OrificeCount 2 the header gets
    // ",orifice1_m3s,orifice2_m3s".
    for (int j = 1; j <= r.OrificeCount; ++j)
        out += ",orifice" + QByteArray::number(j) + "_m3s";
    out += ",spill_m3s,depth_m,level_m,area_m2,volume_m3\n";
    // Step 0 is not written. The time is i × c.Initial.Qpch, so step 3 with Qpch 5 gives 15, and
    // the level is the depth plus BaseLevel.
    for (int i = 1; i <= r.Summary.LastStep; ++i) {
        QList<double> row{i * c.Initial.Qpch, r.QInflow[i], r.QOut[i]};
        for (int j = 0; j < r.OrificeCount; ++j)
            row << r.QOrifice[i][size_t(j)];
        row << r.QSpill[i] << r.WaterDepth[i] << r.WaterDepth[i] + r.BaseLevel << r.WaterArea[i]
            << r.Storage[i];
        for (qsizetype k = 0; k < row.size(); ++k)
            out += (k ? "," : "") + Number(row[k]);
        out += '\n';
    }
    return out;
}

bool WriteStepSeriesCsv(const QString &path, const CaseData &c, const CalcResults &r)
{
    return WriteFileChecked(path, StepSeriesCsv(c, r)); // "-": standard output
}

} // namespace ruziv::cli
