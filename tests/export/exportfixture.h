// A small calculated general pond for the export tests (four steps of 10 min, rain over three,
// one orifice and a spillway, base level 10 m), a storm of any length, a pond of five orifices in
// 7.5-minute steps, a recording sink and a progress recorder.
#pragma once

#include "app/case/calcresults.h"
#include "app/case/casedata.h"
#include "app/messagesink.h"
#include "tests/recordingsink.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ruziv::test {

inline CaseData SmallPond()
{
    CaseData c;
    c.Initial.FcType = FacilityType::GeneralPond;
    c.Initial.Qpch = 10;
    c.Initial.InFlowKD = AdditionalInflow::Absent;
    c.Options.TcKeta = 1;
    return c;
}

// Results sized for `steps` steps with the facility flags of one orifice and a spillway.
inline CalcResults EmptyResults(int steps)
{
    CalcResults r;
    r.CalcDone = true;
    r.OrificeInUse = r.SpillwayInUse = true;
    r.OrificeCount = 1;
    r.TotalSteps = steps;
    for (auto *s : {&r.RainR, &r.QRain, &r.QInflow, &r.QOut, &r.QPumpOut, &r.QSpill, &r.WaterDepth,
                    &r.WaterArea, &r.Storage, &r.StorageRatio})
        s->resize(steps);
    r.QUpstream.resize(steps);
    r.QOrifice.resize(steps);
    r.Summary.TotalSteps = r.Summary.LastStep = steps;
    return r;
}

inline CalcResults SmallPondResults()
{
    CalcResults r = EmptyResults(4);
    r.RainSteps = r.Summary.RainSteps = 3;
    r.BaseLevel = r.Summary.BaseLevel = 10;
    const double rain[] = {50, 30.12345, 0, 0}, inflow[] = {1.25, 0.75, 0.1, 0},
                 out[] = {0.1, 0.23456, 0.2, 0.15}, spill[] = {0, 0.00004, 0, 0},
                 depth[] = {0.5, 1.0, 0.8, 0.6}, area[] = {1100, 1200, 1150, 1120},
                 storage[] = {500, 1000.25, 900, 700};
    for (int i = 1; i <= 4; ++i) {
        r.RainR[i] = rain[i - 1];
        r.QRain[i] = r.QInflow[i] = inflow[i - 1];
        r.QOut[i] = r.QOrifice[i][0] = out[i - 1];
        r.QSpill[i] = spill[i - 1];
        r.WaterDepth[i] = depth[i - 1];
        r.WaterArea[i] = area[i - 1];
        r.Storage[i] = storage[i - 1];
    }
    CalcSummary &s = r.Summary;
    s.DetentionStart = 1;
    s.MaxDepthStep = 2;
    s.DetentionEnd = 4;
    s.MaxDepth = 1.0;
    return r;
}

// A storm on the pond over `steps` steps of 10 min: rain over the first 30, a smooth hydrograph,
// outflow and a short spill over the crest around the peak.
inline CalcResults StormResults(int steps)
{
    CalcResults r = EmptyResults(steps);
    r.RainSteps = r.Summary.RainSteps = std::min(30, steps);
    r.BaseLevel = r.Summary.BaseLevel = 10;
    for (int i = 1; i <= steps; ++i) {
        const double x = double(i) / steps;
        if (i <= r.RainSteps)
            r.RainR[i] = 20 + 40 * (1 - std::abs(i - 15) / 15.0);
        r.QRain[i] = r.QInflow[i] = 1.5 * x * std::exp(1 - 8 * x) * 8;
        r.QOut[i] = r.QOrifice[i][0] = 0.4 * std::sin(3.14159 * x);
        r.QSpill[i] = (i > steps / 4 && i < steps / 3) ? 0.05 : 0;
        r.WaterDepth[i] = 2 * std::sin(3.14159 * x);
        r.WaterArea[i] = 1000 + 250 * r.WaterDepth[i];
        r.Storage[i] = 1000 * r.WaterDepth[i] + 125 * r.WaterDepth[i] * r.WaterDepth[i];
    }
    r.Summary.DetentionStart = 1;
    r.Summary.MaxDepthStep = steps / 2;
    r.Summary.DetentionEnd = steps;
    return r;
}

// A pond of five orifices in 7.5-minute steps (times 7.5, 15.0, …): TcKeta 0, a spillway that
// never spills.
inline CaseData FiveOrificePond()
{
    CaseData c = SmallPond();
    c.Initial.Qpch = 7.5;
    c.Options.TcKeta = 0;
    return c;
}

// `steps` steps of that pond: each orifice k (1–5) passes k × 0.01 m³/s at step 20, less before
// and after; the total is their sum.
inline CalcResults FiveOrificeResults(int steps)
{
    CalcResults r = StormResults(steps);
    r.OrificeCount = 5;
    r.Summary.MaxSpill = 0;
    for (int i = 1; i <= steps; ++i) {
        const double shape = std::exp(-std::pow((i - 20) / 8.0, 2));
        r.QOut[i] = 0;
        for (int k = 0; k < 5; ++k)
            r.QOut[i] += r.QOrifice[i][size_t(k)] = (k + 1) * 0.01 * shape;
        r.QSpill[i] = 0;
    }
    return r;
}

// LibreOffice's program when it is installed with the component that reads the file ("sc" the
// spreadsheet, "sw" the word processor); empty otherwise.
inline QString Office(const char *component)
{
    QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (office.isEmpty())
        return {};
    const QString program = QFileInfo(QFileInfo(office).canonicalFilePath()).path();
    const QString library =
        program + QStringLiteral("/lib") + QLatin1String(component) + QStringLiteral("lo.so");
    return QFileInfo::exists(library) ? office : QString();
}

// Converts a file to PDF with LibreOffice in a user profile of its own inside dir (another running
// instance, or the user's own profile, cannot fail it); the PDF's path.
inline QString OfficeToPdf(const QString &office, const QString &file, const QTemporaryDir &dir)
{
    QProcess p;
    p.start(office, {QStringLiteral("-env:UserInstallation=") +
                         QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                     QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                     QStringLiteral("pdf"), QStringLiteral("--outdir"), dir.path(), file});
    p.waitForFinished(300000);
    return dir.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf"));
}

struct ProgressRecorder : ProgressObserver {
    std::vector<int> percents;
    QStringList statuses;
    void progress(int percent) override { percents.push_back(percent); }
    void status(const QString &text) override { statuses << text; }
};

} // namespace ruziv::test
