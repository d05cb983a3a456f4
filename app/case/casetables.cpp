// A case from its tables and back: table and column lookup without regard to letter case, strict
// types with a message naming table and column, and the reading rules of a case file (blank
// flags, sub-catchment count, orifice kind 0 as none, series cut to their length, page defaults).
#include "casetables.h"

#include "casecolumns_p.h"
#include "caseschema.h"
#include "messages.h"

#include <QHash>
#include <QJsonArray>

#include <cmath>
#include <type_traits>

namespace ruziv {

namespace {

// RowReader refuses a magnitude above this, so -32767 … 32767 is accepted and -32768 is refused.
constexpr double IntegerColumnLimit = 32767; // Integer columns are 16-bit

// An object whose members are found without regard to letter case.
class LooseObject {
public:
    // Keys are lowercased; when two keys differ only in case, just one of their values is kept.
    explicit LooseObject(const QJsonObject &o)
    {
        for (auto it = o.begin(); it != o.end(); ++it)
            members.insert(it.key().toLower(), it.value());
    }
    // Undefined when absent.
    QJsonValue value(const QString &name) const
    {
        // A missing member returns Undefined, so callers can tell an absent column from a JSON
        // null.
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
        // Only the first failure is kept and later calls are ignored, so the message names the
        // earliest bad column in reading order.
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
    // The reader holds a reference to the shared ReadError, which must outlive it.
    RowReader(const QJsonObject &object, const QString &tableName, ReadError &failure)
        : row(object), table(tableName), error(failure)
    {
    }

    void field(const QString &name, QString &out)
    {
        const QJsonValue v = row.value(name);
        // An absent or null column leaves the field untouched, so the defaults of a freshly made
        // CaseData survive.
        if (absent(v))
            return;
        // A value of the wrong type is reported and the field stays unchanged; reading goes on so
        // that every table is still visited.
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
        // A fractional value is accepted: 7.3 becomes 7, and 2.5 becomes 2.
        out = int(std::nearbyint(d)); // an integer column rounds halves to even
    }
    // A coded column: any stored integer is kept, also one outside the code's list.
    template <class Code>
    requires std::is_enum_v<Code>
    void field(const QString &name, Code &out)
    {
        // A coded column goes through the integer reader, so the 16-bit limit and the rounding
        // apply; the value is then cast back unchecked.
        int i = CodeValue(out);
        field(name, i);
        out = Code(i);
    }
    void field(const QString &name, BoolColumn f)
    {
        const QJsonValue v = row.value(name);
        if (absent(v))
            return;
        // JSON true or false is taken as given; any nonzero number is true, so both -1 and 1 read
        // as true.
        if (v.isBool())
            f.b = v.toBool();
        else if (v.isDouble())
            f.b = v.toDouble() != 0;
        else
            wrong(name, casetext::ExpectBoolean());
    }
    void field(const QString &name, BoolAsDouble f)
    {
        // Starts from the current value, so an absent column keeps it; the field always ends as -1
        // or 0, and a stored 5.0 ends as -1.
        bool b = f.d != 0;
        field(name, BoolColumn{b});
        f.d = b ? -1 : 0;
    }
    void field(const QString &name, Cell &out)
    {
        const QJsonValue v = row.value(name);
        // Unlike the other fields, a null clears the cell to empty; only an undefined column keeps
        // the old value.
        if (v.isUndefined())
            return;
        out = Cell{};
        if (v.isNull())
            return;
        if (v.isDouble()) {
            out.number = v.toDouble();
        } else if (v.isString()) {
            bool ok = false;
            // Numeric text is trimmed and stored as a number (" 12.5 " gives 12.5); anything else
            // keeps the untrimmed original text.
            const double d = v.toString().trimmed().toDouble(&ok);
            if (ok && std::isfinite(d)) // "nan" and "inf" stay text: the checks refuse them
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

    // A table present as null still counts as present here.
    bool has(const QString &table) const { return !doc.value(table).isUndefined(); }

    // The record of a single-record table; nullopt when absent, empty or damaged.
    std::optional<QJsonObject> record(const QString &table)
    {
        const QJsonValue v = doc.value(table);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        // Both a plain object and an array of objects are read; for an array only its first
        // element is used.
        if (v.isObject())
            return v.toObject();
        if (v.isArray()) {
            const QJsonArray a = v.toArray();
            if (a.isEmpty())
                return std::nullopt;
            if (a.first().isObject())
                return a.first().toObject();
        }
        // Any other form, or an array whose first element is not an object, is reported as not
        // case data.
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
                // A single non-object row discards the whole table and records the failure.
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
    // A damaged record has already recorded NotCaseData; because only the first failure is kept,
    // the MissingTable set here does not replace it.
    const auto rec = t.record(tables::Initial);
    if (!rec)
        return e.set(CaseFileError::MissingTable, casetext::MissingTable(tables::Initial));
    RowReader r(*rec, tables::Initial, e);
    VisitInitialData(r, c.Initial);
    // The file keeps no blank marks, so they are rebuilt: a zero Kkrt or Etim sets its mark on the
    // set that ReadCaseTables cleared.
    c.Blank.set(11, c.Initial.Kkrt == 0);
    c.Blank.set(10, c.Initial.Etim == 0);
    // The area count is not stored in the file; it is derived from the rows just read.
    c.Initial.AreaCount = CountAreaRows(c.Initial);
}

// Both an absent and a bad value give nullopt; only a bad value also records a failure.
std::optional<std::vector<std::array<double, 2>>> ReadResultRows(const QJsonValue &v, ReadError &e)
{
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    std::vector<std::array<double, 2>> rows;
    // A non-array yields an empty loop through toArray, so this flag alone reports it.
    bool good = v.isArray();
    for (const QJsonValue &row : v.toArray()) {
        const QJsonArray pair = row.toArray();
        // Each row must be an array of exactly two numbers; the first bad row ends the loop.
        if (!row.isArray() || pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble()) {
            good = false;
            break;
        }
        rows.push_back({pair[0].toDouble(), pair[1].toDouble()});
    }
    if (!good) {
        e.set(CaseFileError::WrongType,
              casetext::WrongType(tables::Upstream, QStringLiteral("results"),
                                  casetext::ExpectResultRows()));
        return std::nullopt;
    }
    return rows;
}

void ReadUpstreamPonds(TableSet &t, ReadError &e, CaseData &c)
{
    const std::vector<QJsonObject> rows = t.rows(tables::Upstream);
    // Too many rows refuses the whole table, and no pond is added.
    if (int(rows.size()) > MaxUpstreamPonds)
        return e.set(CaseFileError::TooManyRows,
                     casetext::TooManyRows(tables::Upstream, MaxUpstreamPonds));
    for (const QJsonObject &o : rows) {
        UpstreamPond p;
        RowReader r(o, tables::Upstream, e);
        r.field(QStringLiteral("SkdFil"), p.SkdFil);
        r.field(QStringLiteral("RTm"), p.RTm);
        // The results member is also found without regard to letter case.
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
        // A missing or null value still adds a row, holding 0.
        double v = 0;
        RowReader r(o, table, e);
        r.field(column, v);
        out.push_back(v);
    }
    return out;
}

void ReadInflowSeries(TableSet &t, ReadError &e, CaseData &c)
{
    std::vector<double> q = ReadSeries(t, e, tables::Inflow, QStringLiteral("Qin"));
    const InitialData &d = c.Initial;
    // With QTim 24 and Qpch 10, the limit is 2 × ceil(1440 / 10) = 288 rows. A Qpch of 0 or less
    // leaves the limit at 0, and all inflow rows are dropped.
    double limit = 0; // at most twice the rainfall steps
    if (d.Qpch > 0)
        limit = 2 * std::ceil(d.QTim * 60.0 / d.Qpch);
    if (double(q.size()) > limit)
        q.resize(limit > 0 ? size_t(limit) : 0);
    c.Initial.Qin = q;
}

void ReadPondSpec(TableSet &t, ReadError &e, CaseData &c)
{
    const auto rec = t.record(tables::Pond);
    if (!rec)
        return e.set(CaseFileError::MissingTable, casetext::MissingTable(tables::Pond));
    RowReader r(*rec, tables::Pond, e);
    VisitPondSpec(r, c.Pond);
    // A Blank orifice kind is turned into Absent, so later code sees only Absent for a missing
    // orifice.
    for (Orifice &o : c.Pond.Orifices)
        if (o.KjOrf == OrificeKind::Blank)
            o.KjOrf = OrificeKind::Absent;
    c.Blank.set(71, c.Pond.QPmp == 0);
    c.Blank.set(74, c.Pond.PmpQs == 0); // the pump start ratio is stored as 0 when blank
}

void ReadPondShape(TableSet &t, ReadError &e, CaseData &c)
{
    const std::vector<QJsonObject> rows = t.rows(tables::Shape);
    if (int(rows.size()) > MaxShapeRows)
        return e.set(CaseFileError::TooManyRows,
                     casetext::TooManyRows(tables::Shape, MaxShapeRows));
    for (const QJsonObject &o : rows) {
        Cell h, a;
        RowReader r(o, tables::Shape, e);
        r.field(QStringLiteral("Hskd"), h);
        r.field(QStringLiteral("Askd"), a);
        c.Pond.Hskd.push_back(h);
        c.Pond.Askd.push_back(a);
    }
}

// Page fields that are out of range take their defaults.
void ApplyPageDefaults(CaseOptions &o)
{
    // A default-constructed CaseOptions supplies the fallback values.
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

// Used for tables that may be missing: an absent record is skipped without failure, unlike the
// initial and pond tables.
template <class T, class F>
void ReadRecord(TableSet &t, ReadError &e, const QString &table, T &target, F visit)
{
    if (const auto rec = t.record(table)) {
        RowReader r(*rec, table, e);
        visit(r, target);
    }
}

// ---- writing: the values as the JSON form holds them

// A number as the text form reads back: null when not finite, a zero without sign.
QJsonValue NumberValue(double v)
{
    // A NaN or infinity is written as null; reading turns this back into "absent" for a number
    // field, or into an empty cell.
    if (!std::isfinite(v))
        return QJsonValue::Null;
    // -0.0 compares equal to 0, so it is written as an unsigned integer 0.
    return v == 0 ? QJsonValue(0) : QJsonValue(v);
}

// Writes the columns of one row into an object.
class RowMaker {
public:
    explicit RowMaker(QJsonObject &object) : row(object) {}
    void field(const QString &name, const QString &v) { row.insert(name, v); }
    void field(const QString &name, double v) { row.insert(name, NumberValue(v)); }
    void field(const QString &name, int v) { row.insert(name, v); }
    template <class Code>
    requires std::is_enum_v<Code>
    void field(const QString &name, Code v) { row.insert(name, CodeValue(v)); }
    // True is written as -1, matching the -1/0 form the reader accepts.
    void field(const QString &name, BoolColumn f) { row.insert(name, f.b ? -1 : 0); }
    void field(const QString &name, BoolAsDouble f) { row.insert(name, f.d != 0 ? -1 : 0); }
    void field(const QString &name, const Cell &c)
    {
        // A cell with a number writes the number; one with neither number nor text writes null,
        // which reads back as an empty cell.
        if (c.number)
            row.insert(name, NumberValue(*c.number));
        else if (!c.text.isEmpty())
            row.insert(name, c.text);
        else
            row.insert(name, QJsonValue::Null);
    }

private:
    QJsonObject &row;
};

// The record is taken by value because the visitors take non-const references; the caller's const
// data stays untouched.
template <class T, class F> QJsonObject RecordOf(T record, F visit)
{
    QJsonObject row;
    RowMaker r(row);
    visit(r, record);
    return row;
}

QJsonArray SeriesOf(const QString &column, const std::vector<double> &values)
{
    QJsonArray rows;
    for (const double v : values)
        rows.append(QJsonObject{{column, NumberValue(v)}});
    return rows;
}

QJsonArray UpstreamPondsOf(const std::vector<UpstreamPond> &ponds)
{
    QJsonArray rows;
    for (const UpstreamPond &p : ponds) {
        QJsonObject row{{QStringLiteral("SkdFil"), p.SkdFil},
                        {QStringLiteral("RTm"), NumberValue(p.RTm)}};
        // The results member is written only when present, so a case without results reads back as
        // nullopt.
        if (p.Results) {
            QJsonArray results;
            for (const auto &r : *p.Results)
                results.append(QJsonArray{NumberValue(r[0]), NumberValue(r[1])});
            row.insert(QStringLiteral("results"), results);
        }
        rows.append(row);
    }
    return rows;
}

QJsonArray ShapeOf(const PondSpec &p)
{
    QJsonArray rows;
    for (int k = 0; k < p.ShapeCount(); ++k) {
        QJsonObject row;
        RowMaker r(row);
        r.field(QStringLiteral("Hskd"), p.Hskd[size_t(k)]);
        // Askd entries beyond its length are written as empty cells, so every row has both
        // columns.
        r.field(QStringLiteral("Askd"), k < int(p.Askd.size()) ? p.Askd[size_t(k)] : Cell{});
        rows.append(row);
    }
    return rows;
}

} // namespace

CaseReadResult ReadCaseTables(const QJsonObject &tables, const QString &path, CaseData &c)
{
    ReadError e;
    TableSet t(tables, e);
    // Reading goes into a fresh CaseData, so on failure the caller's case is left as it was.
    CaseData read; // missing columns keep the reading defaults
    // Cleared so that only the marks rebuilt from this file are set.
    read.Blank.clear();
    ReadInitialData(t, e, read);
    ReadUpstreamPonds(t, e, read);
    // The inflow cut uses QTim and Qpch, so it must follow the initial data.
    ReadInflowSeries(t, e, read);
    read.Initial.Ame = ReadSeries(t, e, tables::Rain, QStringLiteral("Ame"));
    ReadPondSpec(t, e, read);
    ReadPondShape(t, e, read);
    ReadRecord(t, e, tables::Graph, read.Graph,
               [](RowReader &r, GraphSettings &g) { VisitGraphSettings(r, g); });
    ReadRecord(t, e, tables::Options, read.Options,
               [](RowReader &r, CaseOptions &o) { VisitCaseOptions(r, o); });
    // Runs after the options are read, so out-of-range page values from the file are replaced.
    ApplyPageDefaults(read.Options);
    ReadRecord(t, e, tables::Control, read.Control,
               [](RowReader &r, ControlData &d) { VisitControlData(r, d); });
    // Every table is read even after a failure, but only the first failure is reported, as path,
    // the not-case-data text, "|" and the detail.
    if (e.failed())
        return {e.error, path + casetext::NotCaseData() + QStringLiteral("|") + e.detail};
    c = std::move(read);
    return {};
}

QJsonObject CaseTables(const CaseData &c)
{
    QJsonObject t;
    // The result table is not written here; QJsonObject keeps its keys sorted, so the insertion
    // order does not fix the output order.
    t.insert(tables::Control,
             RecordOf(c.Control, [](RowMaker &r, ControlData &d) { VisitControlData(r, d); }));
    t.insert(tables::Initial,
             RecordOf(c.Initial, [](RowMaker &r, InitialData &d) { VisitInitialData(r, d); }));
    t.insert(tables::Upstream, UpstreamPondsOf(c.Initial.UpstreamPonds));
    t.insert(tables::Inflow, SeriesOf(QStringLiteral("Qin"), c.Initial.Qin));
    t.insert(tables::Rain, SeriesOf(QStringLiteral("Ame"), c.Initial.Ame));
    t.insert(tables::Pond, RecordOf(c.Pond, [](RowMaker &r, PondSpec &p) { VisitPondSpec(r, p); }));
    t.insert(tables::Shape, ShapeOf(c.Pond));
    t.insert(tables::Graph,
             RecordOf(c.Graph, [](RowMaker &r, GraphSettings &g) { VisitGraphSettings(r, g); }));
    t.insert(tables::Options,
             RecordOf(c.Options, [](RowMaker &r, CaseOptions &o) { VisitCaseOptions(r, o); }));
    return t;
}

} // namespace ruziv
