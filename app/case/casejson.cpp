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
#include <QSet>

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

// The text of a JSON string token starting at the quote at k (escapes decoded); k moves past it.
QString ReadJsonString(const QByteArray &text, qsizetype &k)
{
    QByteArray raw;
    for (++k; k < text.size() && text[k] != '"'; ++k) {
        if (text[k] == '\\')
            raw += text[k++];
        raw += text[k];
    }
    ++k;
    if (!raw.contains('\\'))
        return QString::fromUtf8(raw);
    // the parser that has already accepted the text decodes its escapes
    return QJsonDocument::fromJson("[\"" + raw + "\"]").array().at(0).toString();
}

// The first thing a case must not hold although JSON allows it, as a message with its line and
// column: a key given twice in one object (letter case ignored, as the keys are looked up: the
// second would silently replace the first), null where a table or a column other than a grid cell
// belongs (it would silently become the default). The text has been parsed as JSON already (a
// number beyond the range of a double is a syntax error there).
QString StrictnessFault(const QByteArray &text)
{
    enum class Role { Root, Table, Rows, Record, Other };
    struct Frame {
        bool object;
        Role role;
        QString table; // for Record: its table
        QString key;   // the member whose value comes next
        QSet<QString> keys;
        bool expectKey = true;
    };
    std::vector<Frame> stack;
    const auto at = [&](qsizetype offset, auto message) {
        const auto [line, column] = LineAndColumn(text, offset);
        return message(line, column);
    };
    // the role of a container opened as the next value of the top frame
    const auto childRole = [&](bool object) {
        if (stack.empty())
            return Role::Root;
        const Frame &f = stack.back();
        if (f.role == Role::Root)
            return object ? Role::Record : Role::Rows;
        if (f.role == Role::Rows && object)
            return Role::Record;
        return Role::Other;
    };
    const auto tableOfChild = [&]() -> QString {
        if (stack.empty())
            return {};
        const Frame &f = stack.back();
        return f.role == Role::Root ? f.key : f.table;
    };
    for (qsizetype k = 0; k < text.size();) {
        const char c = text[k];
        if (c == '{' || c == '[') {
            const bool object = c == '{';
            Frame f{object, childRole(object), tableOfChild(), {}, {}, true};
            stack.push_back(std::move(f));
            ++k;
        } else if (c == '}' || c == ']') {
            stack.pop_back();
            ++k;
        } else if (c == '"') {
            const qsizetype start = k;
            const QString string = ReadJsonString(text, k);
            if (!stack.empty() && stack.back().object && stack.back().expectKey) {
                Frame &f = stack.back();
                if (f.keys.contains(string.toLower()))
                    return at(start, [&](int l, int col) {
                        return casetext::DuplicateKey(string, l, col);
                    });
                f.keys.insert(string.toLower());
                f.key = string;
                f.expectKey = false;
            }
        } else if (c == ',') {
            if (!stack.empty() && stack.back().object)
                stack.back().expectKey = true;
            ++k;
        } else if (c == 'n') { // null
            if (!stack.empty()) {
                const Frame &f = stack.back();
                if (f.role == Role::Root && FindTableDef(f.key))
                    return at(k, [&](int l, int col) {
                        return casetext::NullValue(casetext::UnknownTable(f.key), l, col);
                    });
                if (f.role == Role::Record) {
                    const ColumnDef *column = FindColumnDef(FindTableDef(f.table), f.key);
                    if (column && column->type != ColumnType::Cell)
                        return at(k, [&](int l, int col) {
                            return casetext::NullValue(casetext::UnknownColumn(f.table, f.key), l,
                                                       col);
                        });
                }
            }
            k += 4;
        } else {
            ++k; // white space, ':', numbers, true, false
        }
    }
    return {};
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
    if (const QString fault = StrictnessFault(json); !fault.isEmpty())
        return {CaseFileError::NotCaseData,
                path + casetext::NotCaseData() + QStringLiteral("|") + fault};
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

QJsonObject WithoutNullColumns(const QJsonObject &tables)
{
    const auto strip = [](const TableDef *def, const QJsonObject &row) {
        QJsonObject out;
        for (auto it = row.begin(); it != row.end(); ++it) {
            const ColumnDef *column = FindColumnDef(def, it.key());
            if (!it.value().isNull() || !column || column->type == ColumnType::Cell)
                out.insert(it.key(), it.value());
        }
        return out;
    };
    QJsonObject out;
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        const TableDef *def = FindTableDef(it.key());
        if (!def) {
            if (!it.value().isNull())
                out.insert(it.key(), it.value());
            continue;
        }
        if (it.value().isObject()) {
            out.insert(it.key(), strip(def, it.value().toObject()));
        } else if (it.value().isArray()) {
            QJsonArray rows;
            for (const QJsonValue &row : it.value().toArray())
                rows.append(row.isObject() ? QJsonValue(strip(def, row.toObject())) : row);
            out.insert(it.key(), rows);
        } else if (!it.value().isNull()) {
            out.insert(it.key(), it.value());
        }
    }
    return out;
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
