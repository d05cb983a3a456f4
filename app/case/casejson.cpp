// Reading and writing the JSON text of a case: raw control characters, malformed UTF-8 and syntax
// errors refused with their line and column, the size limit, unknown tables and columns named;
// the tables then read as casetables.cpp reads them. Written by the streaming writer.
#include "casejson.h"

#include "casecolumns_p.h"
#include "caseschema.h"
#include "jsonwriter.h"
#include "messages.h"
#include "safefile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <type_traits>

namespace ruziv {

namespace {

// ---- writing

class RowWriter {
public:
    explicit RowWriter(JsonWriter &writer) : w(writer) {}
    void field(const QString &name, const QString &v) { w.key(name), w.value(v); }
    void field(const QString &name, double v) { w.key(name), w.value(v); }
    void field(const QString &name, int v) { w.key(name), w.value(v); }
    template <class Code>
    requires std::is_enum_v<Code>
    void field(const QString &name, Code v) { w.key(name), w.value(CodeValue(v)); }
    void field(const QString &name, BoolColumn f) { w.key(name), w.value(f.b ? -1 : 0); }
    void field(const QString &name, BoolAsDouble f) { w.key(name), w.value(f.d != 0 ? -1 : 0); }
    void field(const QString &name, const Cell &c)
    {
        w.key(name);
        if (c.number)
            w.value(*c.number);
        else if (!c.text.isEmpty())
            w.value(c.text);
        else
            w.null();
    }

private:
    JsonWriter &w;
};

template <class T, class F> void WriteRecord(JsonWriter &w, const QString &table, T record, F visit)
{
    w.newline();
    w.key(table);
    w.beginObject();
    RowWriter r(w);
    visit(r, record);
    w.endObject();
}

void WriteSeries(JsonWriter &w, const QString &table, const QString &column,
                 const std::vector<double> &values)
{
    w.newline();
    w.key(table);
    w.beginArray();
    for (const double v : values) {
        w.beginObject();
        w.key(column);
        w.value(v);
        w.endObject();
    }
    w.endArray();
}

void WriteUpstreamPonds(JsonWriter &w, const std::vector<UpstreamPond> &ponds)
{
    w.newline();
    w.key(tables::Upstream);
    w.beginArray();
    for (const UpstreamPond &p : ponds) {
        w.beginObject();
        w.key(QStringLiteral("SkdFil"));
        w.value(p.SkdFil);
        w.key(QStringLiteral("RTm"));
        w.value(p.RTm);
        if (p.Results) {
            w.key(QStringLiteral("results"));
            w.beginArray();
            for (const auto &row : *p.Results) {
                w.beginArray();
                w.value(row[0]);
                w.value(row[1]);
                w.endArray();
            }
            w.endArray();
        }
        w.endObject();
    }
    w.endArray();
}

void WriteShape(JsonWriter &w, const PondSpec &p)
{
    w.newline();
    w.key(tables::Shape);
    w.beginArray();
    RowWriter r(w);
    for (int k = 0; k < p.ShapeCount(); ++k) {
        w.beginObject();
        r.field(QStringLiteral("Hskd"), p.Hskd[size_t(k)]);
        r.field(QStringLiteral("Askd"), k < int(p.Askd.size()) ? p.Askd[size_t(k)] : Cell{});
        w.endObject();
    }
    w.endArray();
}

// Line and column (in characters, from 1) of a byte offset of UTF-8 text.
std::pair<int, int> LineAndColumn(const QByteArray &text, qsizetype offset)
{
    int line = 1, column = 1;
    for (qsizetype k = 0; k < offset && k < text.size(); ++k) {
        const auto c = quint8(text[k]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

// The offset of the first raw control character (inside a string, or anywhere other than the
// white space between tokens); -1 when there is none. Such a character is invalid JSON.
qsizetype FirstControlCharacter(const QByteArray &text)
{
    bool inString = false;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const auto c = quint8(text[k]);
        if (inString) {
            if (c == '\\')
                ++k;
            else if (c == '"')
                inString = false;
            else if (c < 0x20)
                return k;
        } else if (c == '"') {
            inString = true;
        } else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            return k;
        }
    }
    return -1;
}

// The offset of the first byte that is not part of well-formed UTF-8 (the JSON form is UTF-8: text
// saved in another encoding must not turn into stand-in characters); -1 when there is none.
qsizetype FirstInvalidUtf8(const QByteArray &text)
{
    for (qsizetype k = 0; k < text.size();) {
        const auto c = quint8(text[k]);
        int more = 0;
        quint32 low = 0; // the smallest code point of that length (no overlong forms)
        if (c < 0x80) {
            ++k;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF)
            more = 1, low = 0x80;
        else if (c >= 0xE0 && c <= 0xEF)
            more = 2, low = 0x800;
        else if (c >= 0xF0 && c <= 0xF4)
            more = 3, low = 0x10000;
        else
            return k;
        quint32 code = c & (0x3F >> more);
        for (int m = 1; m <= more; ++m) {
            if (k + m >= text.size() || (quint8(text[k + m]) & 0xC0) != 0x80)
                return k;
            code = (code << 6) | (quint8(text[k + m]) & 0x3F);
        }
        if (code < low || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return k;
        k += more + 1;
    }
    return -1;
}

bool IsKnownColumn(const TableDef &def, const QString &column)
{
    if (def.name == tables::Upstream &&
        column.compare(QLatin1String("results"), Qt::CaseInsensitive) == 0)
        return true; // the upstream pond's results carried in the JSON form
    return FindColumnDef(&def, column) != nullptr;
}

// The tables and columns of the document that a case does not have, each named once.
QStringList UnknownKeys(const QJsonObject &doc)
{
    QStringList out;
    const auto add = [&](const QString &text) {
        if (!out.contains(text))
            out << text;
    };
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const TableDef *def = FindTableDef(it.key());
        if (!def) {
            add(casetext::UnknownTable(it.key()));
            continue;
        }
        QJsonArray rows = it.value().isArray() ? it.value().toArray() : QJsonArray{it.value()};
        for (const QJsonValue &row : rows) {
            const QJsonObject o = row.toObject();
            for (auto c = o.begin(); c != o.end(); ++c)
                if (!IsKnownColumn(*def, c.key()))
                    add(casetext::UnknownColumn(def->name, c.key()));
        }
    }
    return out;
}

} // namespace

CaseReadResult ReadCaseJson(const QByteArray &json, const QString &path, CaseData &c)
{
    if (const qsizetype at = FirstControlCharacter(json); at >= 0) {
        const auto [line, column] = LineAndColumn(json, at);
        return {CaseFileError::NotCaseData,
                path + casetext::NotCaseData() + QStringLiteral("|") +
                    casetext::ControlCharacter(line, column, quint8(json[at]))};
    }
    if (const qsizetype at = FirstInvalidUtf8(json); at >= 0) {
        const auto [line, column] = LineAndColumn(json, at);
        return {CaseFileError::NotCaseData, path + casetext::NotCaseData() + QStringLiteral("|") +
                                                casetext::NotUtf8(line, column)};
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        QString detail;
        if (parseError.error != QJsonParseError::NoError) {
            const auto [line, column] = LineAndColumn(json, parseError.offset);
            detail =
                QStringLiteral("|") + casetext::JsonSyntax(parseError.errorString(), line, column);
        }
        return {CaseFileError::NotCaseData, path + casetext::NotCaseData() + detail};
    }
    return ReadCaseTables(doc.object(), path, c);
}

CaseReadResult LoadCaseJson(const QString &path, CaseData &c, QString *warning)
{
    if (const FileIdentity id = IdentityOf(path); id.exists && id.size > LargestCaseJson)
        return {CaseFileError::NotCaseData, path + casetext::NotCaseData() + QStringLiteral("|") +
                                                casetext::CaseTooLarge(id.size, LargestCaseJson)};
    const std::optional<QByteArray> bytes = ReadWholeFile(path);
    if (!bytes)
        return {CaseFileError::CannotOpen, path + casetext::CannotOpen()};
    if (bytes->size() > LargestCaseJson) // grown while it was read
        return {CaseFileError::NotCaseData,
                path + casetext::NotCaseData() + QStringLiteral("|") +
                    casetext::CaseTooLarge(bytes->size(), LargestCaseJson)};
    const CaseReadResult r = ReadCaseJson(*bytes, path, c);
    if (r.ok() && warning) {
        const QStringList unknown = UnknownKeys(QJsonDocument::fromJson(*bytes).object());
        *warning = unknown.isEmpty() ? QString() : path + casetext::UnknownKeys(unknown);
    }
    return r;
}

void WriteGraphSettingsJson(JsonWriter &w, const GraphSettings &g)
{
    GraphSettings copy = g;
    w.beginObject();
    RowWriter r(w);
    VisitGraphSettings(r, copy);
    w.endObject();
}

QByteArray WriteCaseJson(const CaseData &c)
{
    JsonWriter w;
    w.beginObject();
    WriteRecord(w, tables::Control, c.Control,
                [](RowWriter &r, ControlData &d) { VisitControlData(r, d); });
    WriteRecord(w, tables::Initial, c.Initial,
                [](RowWriter &r, InitialData &d) { VisitInitialData(r, d); });
    WriteUpstreamPonds(w, c.Initial.UpstreamPonds);
    WriteSeries(w, tables::Inflow, QStringLiteral("Qin"), c.Initial.Qin);
    WriteSeries(w, tables::Rain, QStringLiteral("Ame"), c.Initial.Ame);
    WriteRecord(w, tables::Pond, c.Pond, [](RowWriter &r, PondSpec &p) { VisitPondSpec(r, p); });
    WriteShape(w, c.Pond);
    WriteRecord(w, tables::Graph, c.Graph,
                [](RowWriter &r, GraphSettings &g) { VisitGraphSettings(r, g); });
    WriteRecord(w, tables::Options, c.Options,
                [](RowWriter &r, CaseOptions &o) { VisitCaseOptions(r, o); });
    w.newline();
    w.endObject();
    return w.document();
}

} // namespace ruziv
