// Reading and writing the JSON form of a case: table and column lookup without regard to letter
// case, strict types with a message naming table and column, the reading rules of a case file
// (blank flags, sub-catchment count, orifice kind 0 as none, page defaults).
#include "casejson.h"

#include "casecolumns_p.h"
#include "caseschema.h"
#include "jsonwriter.h"
#include "messages.h"
#include "safefile.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <type_traits>

namespace ruziv {

namespace {

const QString TableControl = QStringLiteral("制御データ");
const QString TableInitial = QStringLiteral("初期データ");
const QString TableUpstream = QStringLiteral("外部調整池データ");
const QString TableInflow = QStringLiteral("外部流入量データ");
const QString TableRain = QStringLiteral("降雨強度データ");
const QString TablePond = QStringLiteral("池諸元データ");
const QString TableShape = QStringLiteral("池形状データ");
const QString TableGraph = QStringLiteral("グラフデータ");
const QString TableOptions = QStringLiteral("オプション設定");

constexpr double IntegerColumnLimit = 32767; // Integer columns are 16-bit

// An object whose members are found without regard to letter case.
class LooseObject {
public:
    explicit LooseObject(const QJsonObject &o)
    {
        for (auto it = o.begin(); it != o.end(); ++it)
            members.insert(it.key().toLower(), it.value());
    }
    // Undefined when absent.
    QJsonValue value(const QString &name) const
    {
        return members.value(name.toLower(), QJsonValue(QJsonValue::Undefined));
    }

private:
    QHash<QString, QJsonValue> members;
};

// The first failure of a read: its kind and detail text.
struct ReadError {
    CaseFileError error = CaseFileError::None;
    QString detail;
    void set(CaseFileError e, const QString &text)
    {
        if (error == CaseFileError::None) {
            error = e;
            detail = text;
        }
    }
    bool failed() const { return error != CaseFileError::None; }
};

// Reads the columns of one row; a missing or null column keeps the field's value.
class RowReader {
public:
    RowReader(const QJsonObject &object, const QString &tableName, ReadError &failure)
        : row(object), table(tableName), error(failure)
    {
    }

    void field(const QString &name, QString &out)
    {
        const QJsonValue v = row.value(name);
        if (absent(v))
            return;
        if (!v.isString())
            return wrong(name, casetext::ExpectText());
        out = v.toString();
    }
    void field(const QString &name, double &out)
    {
        const QJsonValue v = row.value(name);
        if (absent(v))
            return;
        if (!v.isDouble())
            return wrong(name, casetext::ExpectNumber());
        out = v.toDouble();
    }
    void field(const QString &name, int &out)
    {
        const QJsonValue v = row.value(name);
        if (absent(v))
            return;
        const double d = v.toDouble();
        if (!v.isDouble() || std::fabs(d) > IntegerColumnLimit)
            return wrong(name, casetext::ExpectInteger());
        out = int(std::nearbyint(d)); // an integer column rounds halves to even
    }
    // A coded column: any stored integer is kept, also one outside the code's list.
    template <class Code>
    requires std::is_enum_v<Code>
    void field(const QString &name, Code &out)
    {
        int i = CodeValue(out);
        field(name, i);
        out = Code(i);
    }
    void field(const QString &name, BoolColumn f)
    {
        const QJsonValue v = row.value(name);
        if (absent(v))
            return;
        if (v.isBool())
            f.b = v.toBool();
        else if (v.isDouble())
            f.b = v.toDouble() != 0;
        else
            wrong(name, casetext::ExpectBoolean());
    }
    void field(const QString &name, BoolAsDouble f)
    {
        bool b = f.d != 0;
        field(name, BoolColumn{b});
        f.d = b ? -1 : 0;
    }
    void field(const QString &name, Cell &out)
    {
        const QJsonValue v = row.value(name);
        if (v.isUndefined())
            return;
        out = Cell{};
        if (v.isNull())
            return;
        if (v.isDouble()) {
            out.number = v.toDouble();
        } else if (v.isString()) {
            bool ok = false;
            const double d = v.toString().trimmed().toDouble(&ok);
            if (ok)
                out.number = d;
            else
                out.text = v.toString();
        } else {
            wrong(name, casetext::ExpectCell());
        }
    }

private:
    static bool absent(const QJsonValue &v) { return v.isUndefined() || v.isNull(); }
    void wrong(const QString &name, const QString &expected)
    {
        error.set(CaseFileError::WrongType, casetext::WrongType(table, name, expected));
    }

    LooseObject row;
    QString table;
    ReadError &error;
};

// The tables of the document, looked up without regard to letter case.
class TableSet {
public:
    TableSet(const QJsonObject &document, ReadError &failure) : doc(document), error(failure) {}

    bool has(const QString &table) const { return !doc.value(table).isUndefined(); }

    // The record of a single-record table; nullopt when absent, empty or damaged.
    std::optional<QJsonObject> record(const QString &table)
    {
        const QJsonValue v = doc.value(table);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        if (v.isObject())
            return v.toObject();
        if (v.isArray()) {
            const QJsonArray a = v.toArray();
            if (a.isEmpty())
                return std::nullopt;
            if (a.first().isObject())
                return a.first().toObject();
        }
        error.set(CaseFileError::NotCaseData, casetext::NotATable(table));
        return std::nullopt;
    }

    // The row objects of a list table; empty when absent or damaged.
    std::vector<QJsonObject> rows(const QString &table)
    {
        std::vector<QJsonObject> out;
        const QJsonValue v = doc.value(table);
        if (v.isUndefined() || v.isNull())
            return out;
        if (!v.isArray()) {
            error.set(CaseFileError::NotCaseData, casetext::NotATable(table));
            return out;
        }
        for (const QJsonValue &row : v.toArray()) {
            if (!row.isObject()) {
                error.set(CaseFileError::NotCaseData, casetext::NotATable(table));
                return {};
            }
            out.push_back(row.toObject());
        }
        return out;
    }

private:
    LooseObject doc;
    ReadError &error;
};

// ---- the tables, each with its reading rules

void ReadInitialData(TableSet &t, ReadError &e, CaseData &c)
{
    const auto rec = t.record(TableInitial);
    if (!rec)
        return e.set(CaseFileError::MissingTable, casetext::MissingTable(TableInitial));
    RowReader r(*rec, TableInitial, e);
    VisitInitialData(r, c.Initial);
    c.Blank.set(11, c.Initial.Kkrt == 0);
    c.Blank.set(10, c.Initial.Etim == 0);
    c.Initial.AreaCount = CountAreaRows(c.Initial);
}

std::optional<std::vector<std::array<double, 2>>> ReadResultRows(const QJsonValue &v, ReadError &e)
{
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    std::vector<std::array<double, 2>> rows;
    bool good = v.isArray();
    for (const QJsonValue &row : v.toArray()) {
        const QJsonArray pair = row.toArray();
        if (!row.isArray() || pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble()) {
            good = false;
            break;
        }
        rows.push_back({pair[0].toDouble(), pair[1].toDouble()});
    }
    if (!good) {
        e.set(CaseFileError::WrongType,
              casetext::WrongType(TableUpstream, QStringLiteral("results"),
                                  casetext::ExpectResultRows()));
        return std::nullopt;
    }
    return rows;
}

void ReadUpstreamPonds(TableSet &t, ReadError &e, CaseData &c)
{
    const std::vector<QJsonObject> rows = t.rows(TableUpstream);
    if (int(rows.size()) > MaxUpstreamPonds)
        return e.set(CaseFileError::TooManyRows,
                     casetext::TooManyRows(TableUpstream, MaxUpstreamPonds));
    for (const QJsonObject &o : rows) {
        UpstreamPond p;
        RowReader r(o, TableUpstream, e);
        r.field(QStringLiteral("SkdFil"), p.SkdFil);
        r.field(QStringLiteral("RTm"), p.RTm);
        p.Results = ReadResultRows(LooseObject(o).value(QStringLiteral("results")), e);
        c.Initial.UpstreamPonds.push_back(p);
    }
}

// A list table of one Double column.
std::vector<double> ReadSeries(TableSet &t, ReadError &e, const QString &table,
                               const QString &column)
{
    std::vector<double> out;
    for (const QJsonObject &o : t.rows(table)) {
        double v = 0;
        RowReader r(o, table, e);
        r.field(column, v);
        out.push_back(v);
    }
    return out;
}

void ReadInflowSeries(TableSet &t, ReadError &e, CaseData &c)
{
    std::vector<double> q = ReadSeries(t, e, TableInflow, QStringLiteral("Qin"));
    const InitialData &d = c.Initial;
    double limit = 0; // at most twice the rainfall steps
    if (d.Qpch > 0)
        limit = 2 * std::ceil(d.QTim * 60.0 / d.Qpch);
    if (double(q.size()) > limit)
        q.resize(limit > 0 ? size_t(limit) : 0);
    c.Initial.Qin = q;
}

void ReadPondSpec(TableSet &t, ReadError &e, CaseData &c)
{
    const auto rec = t.record(TablePond);
    if (!rec)
        return e.set(CaseFileError::MissingTable, casetext::MissingTable(TablePond));
    RowReader r(*rec, TablePond, e);
    VisitPondSpec(r, c.Pond);
    for (Orifice &o : c.Pond.Orifices)
        if (o.KjOrf == OrificeKind::Blank)
            o.KjOrf = OrificeKind::Absent;
    c.Blank.set(71, c.Pond.QPmp == 0);
    c.Blank.set(74, c.Pond.PmpQs == 0); // the pump start ratio is stored as 0 when blank
}

void ReadPondShape(TableSet &t, ReadError &e, CaseData &c)
{
    const std::vector<QJsonObject> rows = t.rows(TableShape);
    if (int(rows.size()) > MaxShapeRows)
        return e.set(CaseFileError::TooManyRows, casetext::TooManyRows(TableShape, MaxShapeRows));
    for (const QJsonObject &o : rows) {
        Cell h, a;
        RowReader r(o, TableShape, e);
        r.field(QStringLiteral("Hskd"), h);
        r.field(QStringLiteral("Askd"), a);
        c.Pond.Hskd.push_back(h);
        c.Pond.Askd.push_back(a);
    }
}

// Page fields that are out of range take their defaults.
void ApplyPageDefaults(CaseOptions &o)
{
    const CaseOptions d;
    if (o.PNFontSize <= 0)
        o.PNFontSize = d.PNFontSize;
    if (o.HFFontSize <= 0)
        o.HFFontSize = d.HFFontSize;
    if (o.USFontSize <= 0)
        o.USFontSize = d.USFontSize;
    if (o.PNStartNumb < 1)
        o.PNStartNumb = d.PNStartNumb;
}

template <class T, class F>
void ReadRecord(TableSet &t, ReadError &e, const QString &table, T &target, F visit)
{
    if (const auto rec = t.record(table)) {
        RowReader r(*rec, table, e);
        visit(r, target);
    }
}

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
    w.key(TableUpstream);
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
    w.key(TableShape);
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
    if (def.name == TableUpstream &&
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
    ReadError e;
    TableSet t(doc.object(), e);
    CaseData read; // missing columns keep the reading defaults
    read.Blank.clear();
    ReadInitialData(t, e, read);
    ReadUpstreamPonds(t, e, read);
    ReadInflowSeries(t, e, read);
    read.Initial.Ame = ReadSeries(t, e, TableRain, QStringLiteral("Ame"));
    ReadPondSpec(t, e, read);
    ReadPondShape(t, e, read);
    ReadRecord(t, e, TableGraph, read.Graph,
               [](RowReader &r, GraphSettings &g) { VisitGraphSettings(r, g); });
    ReadRecord(t, e, TableOptions, read.Options,
               [](RowReader &r, CaseOptions &o) { VisitCaseOptions(r, o); });
    ApplyPageDefaults(read.Options);
    ReadRecord(t, e, TableControl, read.Control,
               [](RowReader &r, ControlData &d) { VisitControlData(r, d); });
    if (e.failed())
        return {e.error, path + casetext::NotCaseData() + QStringLiteral("|") + e.detail};
    c = std::move(read);
    return {};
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
    WriteRecord(w, TableControl, c.Control,
                [](RowWriter &r, ControlData &d) { VisitControlData(r, d); });
    WriteRecord(w, TableInitial, c.Initial,
                [](RowWriter &r, InitialData &d) { VisitInitialData(r, d); });
    WriteUpstreamPonds(w, c.Initial.UpstreamPonds);
    WriteSeries(w, TableInflow, QStringLiteral("Qin"), c.Initial.Qin);
    WriteSeries(w, TableRain, QStringLiteral("Ame"), c.Initial.Ame);
    WriteRecord(w, TablePond, c.Pond, [](RowWriter &r, PondSpec &p) { VisitPondSpec(r, p); });
    WriteShape(w, c.Pond);
    WriteRecord(w, TableGraph, c.Graph,
                [](RowWriter &r, GraphSettings &g) { VisitGraphSettings(r, g); });
    WriteRecord(w, TableOptions, c.Options,
                [](RowWriter &r, CaseOptions &o) { VisitCaseOptions(r, o); });
    w.newline();
    w.endObject();
    return w.document();
}

} // namespace ruziv
