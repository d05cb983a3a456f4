// Writing the calculation outcome as JSON.
#include "calcjson.h"

#include "summarylines.h"

#include "app/case/casejson.h"

#include <algorithm>
#include <array>

namespace ruziv {

namespace {

// About what one step of the series takes as text, to write them without growing the buffer.
constexpr qsizetype BytesPerStep = 160;

// Each helper writes a key and then its value; names are read as Latin-1, which holds for the
// ASCII field names passed here.
void Number(JsonWriter &w, const char *name, double v)
{
    w.key(QString::fromLatin1(name));
    w.value(v);
}

void Integer(JsonWriter &w, const char *name, int v)
{
    w.key(QString::fromLatin1(name));
    w.value(v);
}

void Text(JsonWriter &w, const char *name, const QString &v)
{
    w.key(QString::fromLatin1(name));
    w.value(v);
}

// Keys match the CalcSummary member names one to one; Drained and EndedDry go out as JSON
// booleans, the rest as numbers, integers or text.
void WriteSummary(JsonWriter &w, const CalcSummary &s)
{
    w.key(QStringLiteral("summary"));
    w.beginObject();
    Number(w, "TotalArea", s.TotalArea);
    Number(w, "RunoffCoef", s.RunoffCoef);
    Number(w, "BaseLevel", s.BaseLevel);
    Number(w, "Capacity", s.Capacity);
    Integer(w, "RainSteps", s.RainSteps);
    Integer(w, "TotalSteps", s.TotalSteps);
    Integer(w, "LastStep", s.LastStep);
    Integer(w, "LastInflowStep", s.LastInflowStep);
    Number(w, "MaxRain", s.MaxRain);
    Number(w, "MaxInflow", s.MaxInflow);
    Number(w, "MaxOutflow", s.MaxOutflow);
    Number(w, "MaxPump", s.MaxPump);
    Number(w, "MaxDepth", s.MaxDepth);
    Number(w, "MaxArea", s.MaxArea);
    Number(w, "MaxVolume", s.MaxVolume);
    Number(w, "MaxSpill", s.MaxSpill);
    Integer(w, "MaxRainStep", s.MaxRainStep);
    Integer(w, "MaxInflowStep", s.MaxInflowStep);
    Integer(w, "MaxOutflowStep", s.MaxOutflowStep);
    Integer(w, "MaxPumpStep", s.MaxPumpStep);
    Integer(w, "MaxDepthStep", s.MaxDepthStep);
    Integer(w, "MaxAreaStep", s.MaxAreaStep);
    Integer(w, "MaxVolumeStep", s.MaxVolumeStep);
    Integer(w, "DetentionStart", s.DetentionStart);
    Integer(w, "DetentionEnd", s.DetentionEnd);
    Text(w, "DetentionTime", s.DetentionTime);
    Text(w, "DetentionAfterRain", s.DetentionAfterRain);
    Number(w, "I60", s.I60);
    Number(w, "Qoa", s.Qoa);
    Number(w, "QoaWeir", s.QoaWeir);
    Number(w, "QoaOrifice", s.QoaOrifice);
    Number(w, "InflowVolume", s.InflowVolume);
    Number(w, "OutflowVolume", s.OutflowVolume);
    Number(w, "SpillVolume", s.SpillVolume);
    Number(w, "EndStorage", s.EndStorage);
    Number(w, "ContinuityError", s.ContinuityError);
    w.key(QStringLiteral("Drained"));
    w.boolean(s.Drained);
    w.key(QStringLiteral("EndedDry"));
    w.boolean(s.EndedDry);
    Number(w, "Stiffness", s.Stiffness);
    Integer(w, "AlternationStep", s.AlternationStep);
    Integer(w, "Substeps", s.Substeps);
    w.endObject();
}

// A series with exactly `steps` entries (0 where nothing was computed).
void Series(JsonWriter &w, const char *name, const StepSeries<double> &s, int steps)
{
    w.newline();
    w.key(QString::fromLatin1(name));
    w.beginArray();
    // Only the stored entries are written, at most `steps` of them; with steps 10 and 7 stored, 7
    // values and then 3 zeros make up the array.
    const int computed = std::min(steps, s.size());
    w.values(s.data().data(), computed);
    for (int i = computed + 1; i <= steps; ++i)
        w.value(0.0);
    w.endArray();
}

void WriteSteps(JsonWriter &w, const CalcResults &r)
{
    // Every per-step array below is padded or cut to TotalSteps, so entry k of each array belongs
    // to the same step.
    const int n = r.TotalSteps;
    w.newline();
    w.key(QStringLiteral("steps"));
    w.beginObject();
    Series(w, "RainR", r.RainR, n);
    Series(w, "QRain", r.QRain, n);
    Series(w, "QInflow", r.QInflow, n);
    w.newline();
    w.key(QStringLiteral("QUpstream"));
    w.beginArray();
    // Each step gets its own inner array of upstream flows; a step past the stored ones gives an
    // empty [] rather than zeros.
    for (int i = 1; i <= n; ++i) {
        w.beginArray();
        if (i <= r.QUpstream.size())
            for (const double q : r.QUpstream[i])
                w.value(q);
        w.endArray();
    }
    w.endArray();
    Series(w, "QOut", r.QOut, n);
    w.newline();
    w.key(QStringLiteral("QOrifice"));
    w.beginArray();
    for (int i = 1; i <= n; ++i) {
        // Steps without stored orifice flows write this all-zero row, so every step carries
        // exactly MaxOrifices values.
        static constexpr std::array<double, MaxOrifices> none{};
        w.beginArray();
        w.values((i <= r.QOrifice.size() ? r.QOrifice[i] : none).data(), MaxOrifices);
        w.endArray();
    }
    w.endArray();
    Series(w, "QPumpOut", r.QPumpOut, n);
    Series(w, "QSpill", r.QSpill, n);
    Series(w, "WaterDepth", r.WaterDepth, n);
    Series(w, "WaterArea", r.WaterArea, n);
    Series(w, "Storage", r.Storage, n);
    Series(w, "StorageRatio", r.StorageRatio, n);
    w.endObject();
}

// Top-level keys always come in this order: CalcState, CalcDone, summary, steps, graph, messages.
void WriteOutcome(JsonWriter &w, const CalcResults &r, const std::vector<QString> &messages)
{
    w.beginObject();
    Integer(w, "CalcState", r.CalcState);
    w.key(QStringLiteral("CalcDone"));
    w.boolean(r.CalcDone);
    w.newline();
    WriteSummary(w, r.Summary);
    WriteSteps(w, r);
    w.newline();
    w.key(QStringLiteral("graph"));
    // Without an automatic graph the key still appears, holding an empty object, so readers can
    // rely on it.
    if (r.AutoGraph) {
        WriteGraphSettingsJson(w, *r.AutoGraph);
    } else {
        w.beginObject();
        w.endObject();
    }
    w.newline();
    w.key(QStringLiteral("messages"));
    w.beginArray();
    // The caller's messages go first, in their order.
    for (const QString &m : messages)
        w.value(m);
    // a finished calculation above the allowable discharge or the pipe's capacity warns as the
    // text output does
    if (r.CalcDone && r.CalcState == CalcOverAllowable) {
        // The warning text minus its first character is appended only if the caller's messages
        // lack that exact string, so it is never listed twice.
        const QString warning = ExceededWarning(r).mid(1);
        if (std::find(messages.begin(), messages.end(), warning) == messages.end())
            w.value(warning);
    }
    w.endArray();
    w.newline();
    w.endObject();
}

} // namespace

// Builds the whole document in one buffer, sized up front from the step count.
QByteArray CalcOutcomeJson(const CalcResults &r, const std::vector<QString> &messages)
{
    JsonWriter w;
    // The step count is clamped at 0 so a negative TotalSteps cannot make a negative reservation;
    // 1000 steps reserve 1000 × 160 + 4096 = 164096 bytes.
    w.reserve(qsizetype(std::max(r.TotalSteps, 0)) * BytesPerStep + 4096);
    WriteOutcome(w, r, messages);
    return w.document();
}

bool WriteCalcOutcomeJson(const CalcResults &r, const std::vector<QString> &messages, JsonSink sink)
{
    // The writer takes ownership of sink; finish's result, read after the whole outcome has been
    // written, is the return value.
    JsonWriter w(std::move(sink));
    WriteOutcome(w, r, messages);
    return w.finish();
}

} // namespace ruziv
