// Case tables in and out of the encrypted database, and the schema upgrade.
#include "casedatabase.h"

#include "app/case/casedata.h"
#include "app/case/jetfile.h"
#include "app/case/safefile.h"
#include "app/case/settings.h"
#include "general/strings.h"

#include <QFile>
#include <QJsonArray>

#include <cmath>

namespace ruziv {

using db::Database;
using db::QuoteIdentifier;
using db::Statement;

namespace {

// Fallback password for case files, used by CasePassword only when the settings hold none of their
// own.
constexpr const char *DefaultPassword = "593WRTV";

// Short form of QuoteIdentifier, used for every table and column name put into SQL text below.
QString Q(const QString &name)
{
    return QuoteIdentifier(name);
}

// The value as the column type stores it; an invalid QVariant for NULL or a value that does not
// fit a numeric column.
QVariant Coerce(const QVariant &v, ColumnType type)
{
    if (!v.isValid() || v.isNull())
        return {};
    // Text is trimmed and parsed; any other kind goes through QVariant's own numeric conversion.
    const bool text = v.typeId() == QMetaType::QString;
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::Boolean: {
        bool ok = true;
        // For example, " 3.6 " parses to 3.6, which an Integer column rounds to 4 with llround,
        // while a Boolean column stores any nonzero value, even "0.5", as -1 and zero as 0.
        const double d = text ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return {};
        if (type == ColumnType::Boolean)
            return qlonglong(d != 0 ? -1 : 0);
        return qlonglong(std::llround(d));
    }
    // Dates are held as plain doubles and take the same path as Double.
    case ColumnType::Double:
    case ColumnType::Date: {
        bool ok = true;
        const double d = text ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return {};
        return d;
    }
    // Text and Memo accept any value in its string form.
    case ColumnType::Text:
    case ColumnType::Memo:
        return v.toString();
    // A Cell keeps a number as a double and anything else as text, so one column can hold either
    // kind.
    case ColumnType::Cell:
        return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong
                   ? QVariant(v.toDouble())
                   : QVariant(v.toString());
    }
    // Reached only when type holds a value outside the listed enumerators.
    return {};
}

// Inverse of Coerce's output: an invalid value becomes JSON null, strings stay strings and
// integers become doubles, since JSON has a single number type.
QJsonValue ToJson(const QVariant &v)
{
    if (!v.isValid())
        return QJsonValue::Null;
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    if (v.typeId() == QMetaType::LongLong)
        return double(v.toLongLong());
    return v.toDouble();
}

// JSON null, undefined, arrays and objects give an invalid value; JSON true becomes -1, matching
// how Boolean columns store true.
QVariant FromJson(const QJsonValue &j, ColumnType type)
{
    QVariant v;
    if (j.isBool())
        v = qlonglong(j.toBool() ? -1 : 0);
    else if (j.isDouble())
        v = j.toDouble();
    else if (j.isString())
        v = j.toString();
    if (!v.isValid())
        return {};
    // Cells keep what was typed; other columns take the value in their own type.
    if (type == ColumnType::Cell && v.typeId() == QMetaType::Double) {
        // A bool meant for a Cell arrives here as qlonglong and so still passes through Coerce,
        // which turns it into a double.
        return v;
    }
    return Coerce(v, type);
}

// A column definition of the quoted name followed by the type text that DeclaredType gives for the
// type and size.
QString ColumnSql(const QString &name, ColumnType type, int size)
{
    return Q(name) + QLatin1Char(' ') + DeclaredType(type, size);
}

// The rowid of the first row, or -1 when the table is empty.
qlonglong FirstRowId(Database &db, const QString &table)
{
    // min(rowid) yields one row even for an empty table, so the value itself is checked, not only
    // that a row came back.
    Statement s = db.prepare(QStringLiteral("SELECT min(rowid) FROM ") + Q(table));
    if (s.next() && s.value(0).isValid())
        return s.value(0).toLongLong();
    return -1;
}

// The column of the lowest-rowid row; invalid when the table has no rows.
QVariant FirstRowValue(Database &db, const QString &table, const QString &column)
{
    const qlonglong row = FirstRowId(db, table);
    if (row < 0)
        return {};
    Statement s =
        db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(Q(column), Q(table)));
    s.bind(1, row);
    return s.next() ? s.value(0) : QVariant();
}

bool SetFirstRowValue(Database &db, const QString &table, const QString &column,
                      const QVariant &value)
{
    // Single-record tables may exist with no row at all; a row of column defaults is inserted so
    // the UPDATE has a target.
    qlonglong row = FirstRowId(db, table);
    if (row < 0) {
        if (!db.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Q(table))))
            return false;
        row = FirstRowId(db, table);
    }
    Statement s =
        db.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(Q(table), Q(column)));
    s.bind(1, value);
    s.bind(2, row);
    return s.run();
}

} // namespace

// An exact key is tried first, then a case-insensitive scan, so names that differ only in case
// still match; when several keys match that way, the first in the object's key order wins.
// Undefined means the row does not name the column, which callers tell apart from an explicit
// null.
QJsonValue ColumnValue(const QJsonObject &row, const QString &column)
{
    const auto exact = row.constFind(column);
    if (exact != row.constEnd())
        return exact.value();
    for (auto it = row.begin(); it != row.end(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    return QJsonValue(QJsonValue::Undefined);
}

// Table names in the tables object are matched the same way as column names.
QJsonValue TableValue(const QJsonObject &tables, const QString &table)
{
    return ColumnValue(tables, table);
}

QString CasePassword()
{
    return settings::CaseFilePassword().value_or(QLatin1String(DefaultPassword));
}

db::OpenStatus OpenCaseDatabase(Database &db, const QString &path, db::OpenMode mode)
{
    return db.open(path, CasePassword(), mode);
}

// Returns the name as the file spells it, which callers use in later SQL, or an empty string when
// no table matches regardless of case.
QString TableExists(Database &db, const QString &name)
{
    Statement s = db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    while (s.next()) {
        const QString n = s.value(0).toString();
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    }
    return {};
}

QList<ColumnInfo> TableColumns(Database &db, const QString &table)
{
    QList<ColumnInfo> cols;
    Statement s = db.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(Q(table)));
    while (s.next())
        cols.append({s.value(1).toString(), TypeOfDeclared(s.value(2).toString())});
    return cols;
}

bool CreateTable(Database &db, const TableDef &def)
{
    QStringList cols;
    for (const ColumnDef &c : def.columns)
        cols << ColumnSql(c.name, c.type, c.size);
    return db.exec(
        QStringLiteral("CREATE TABLE %1 (%2)").arg(Q(def.name), cols.join(QStringLiteral(", "))));
}

// Returns false, changing nothing, when the table or column is missing or when the column is the
// table's last one.
bool DropColumn(Database &db, const QString &table, const QString &column)
{
    const QString actual = TableExists(db, table);
    if (actual.isEmpty())
        return false;
    QStringList keep;
    QStringList keepDefs;
    bool found = false;
    // Kept columns keep the declared types the file has.
    Statement info = db.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(Q(actual)));
    while (info.next()) {
        const QString name = info.value(1).toString();
        if (name.compare(column, Qt::CaseInsensitive) == 0) {
            found = true;
            continue;
        }
        keep << Q(name);
        keepDefs << Q(name) + QLatin1Char(' ') + info.value(2).toString();
    }
    info = Statement();
    if (!found || keep.isEmpty())
        return false; // a table keeps at least one column
    // SQLite of this version cannot drop a column: the table is rebuilt, rows keep their ids.
    const QString tmp = actual + QStringLiteral("__rebuild");
    const QString list = keep.join(QStringLiteral(", "));
    return db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(Q(tmp))) &&
           db.exec(QStringLiteral("CREATE TABLE %1 (%2)")
                       .arg(Q(tmp), keepDefs.join(QStringLiteral(", ")))) &&
           db.exec(QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT rowid, %2 FROM %3")
                       .arg(Q(tmp), list, Q(actual))) &&
           db.exec(QStringLiteral("DROP TABLE %1").arg(Q(actual))) &&
           db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Q(tmp), Q(actual)));
}

namespace {

// A value of a column of another kind, in the new type (texts read as Val reads them).
QVariant ConvertValue(const QVariant &old, ColumnType type)
{
    if (!old.isValid() || old.isNull())
        return {};
    // Strings bound for a numeric column are first read by kx::Val, then coerced to the column's
    // type.
    if (old.typeId() == QMetaType::QString && type != ColumnType::Text && type != ColumnType::Memo)
        return Coerce(kx::Val(old.toString()), type);
    return Coerce(old, type);
}

} // namespace

// Returns true only when a column was added. A column of the same kind, or any existing Cell
// column, is left alone and gives false. A column of another kind is read out by rowid, dropped
// and added again in the new type with its values written back. A fresh column gets def in the
// first row only, creating that row when the table is empty.
bool AddOrConvertColumn(Database &db, const QString &table, const QString &column, ColumnType type,
                        int size, const QVariant &def)
{
    const QString actual = TableExists(db, table);
    if (actual.isEmpty())
        return false;
    // Values of a column of another kind, by row, to carry over in the new type.
    QList<QPair<qlonglong, QVariant>> carried;
    for (const ColumnInfo &c : TableColumns(db, actual)) {
        if (c.name.compare(column, Qt::CaseInsensitive) != 0)
            continue;
        if (SameKind(c.type, type) || c.type == ColumnType::Cell)
            return false;
        Statement s =
            db.prepare(QStringLiteral("SELECT rowid, %1 FROM %2").arg(Q(c.name), Q(actual)));
        while (s.next())
            carried.append({s.value(0).toLongLong(), ConvertValue(s.value(1), type)});
        s = Statement();
        if (!DropColumn(db, actual, c.name))
            return false;
        break;
    }
    // The column, new or re-added, goes at the end of the table.
    if (!db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                     .arg(Q(actual), ColumnSql(column, type, size))))
        return false;
    if (!carried.isEmpty()) {
        Statement s = db.prepare(
            QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(Q(actual), Q(column)));
        for (const auto &[row, value] : carried) {
            s.reset();
            s.bind(1, value);
            s.bind(2, row);
            s.run();
        }
    } else if (def.isValid()) {
        SetFirstRowValue(db, actual, column, def);
    }
    return true;
}

// Returns whether any step changed the file; each step acts only on a missing table, a missing
// column or a column of another kind.
bool UpgradeSchema(Database &db)
{
    bool changed = false;
    // Records in changed whether any call altered the file and returns that call's own result, so
    // a step can react to its own column being added.
    const auto add = [&](const QString &table, const char *column, ColumnType type,
                         const QVariant &def = {}, int size = 0) {
        const bool c = AddOrConvertColumn(db, table, QString::fromUtf8(column), type, size, def);
        changed = changed || c;
        return c;
    };
    using T = ColumnType;
    const QString pond = tables::Pond;

    // --- pump columns; a pump discharge kept in the initial data moves to the pond
    add(pond, "PmpFg", T::Boolean);
    // When the pond's QPmp column is added or converted, the first-row QPmp of the initial data,
    // if any, moves there; a missing value gives 0.
    if (add(pond, "QPmp", T::Double)) {
        QVariant q;
        const QString initial = TableExists(db, tables::Initial);
        for (const ColumnInfo &c :
             initial.isEmpty() ? QList<ColumnInfo>() : TableColumns(db, initial))
            if (c.name.compare(QLatin1String("QPmp"), Qt::CaseInsensitive) == 0)
                q = FirstRowValue(db, initial, c.name);
        const double qpmp = q.isValid() ? kx::Val(q.toString()) : 0.0;
        // TableExists is called again to get the file's spelling of the pond table for the SQL.
        SetFirstRowValue(db, TableExists(db, pond), QStringLiteral("QPmp"), qpmp);
        // A positive discharge turns the pump flag on, -1 being true.
        if (qpmp > 0)
            SetFirstRowValue(db, TableExists(db, pond), QStringLiteral("PmpFg"), -1);
    }
    add(pond, "PmpHs", T::Double);
    add(pond, "PmpHe", T::Double);

    // --- storage pipe, discharge pipe, orifices 2–5, sediment
    for (const char *c : {"PipeD", "PipeL", "PipeH", "PipeI", "GL"})
        add(pond, c, T::Double);
    add(pond, "OutPFg", T::Boolean, -1);
    add(pond, "OutPD", T::Double);
    add(pond, "OutPH", T::Double);
    add(pond, "OutPC", T::Double, 0.6);
    add(pond, "OutPK", T::Double, 1.8);
    add(pond, "PmpQs", T::Double, 100.0);
    add(pond, "PmpQe", T::Double, 0.0);
    // Builds names such as HOrf2 to kkk5; each temporary QByteArray lives until its add call
    // returns, so constData stays valid.
    for (int n = 2; n <= 5; ++n) {
        const QByteArray s = QByteArray::number(n);
        add(pond, ("HOrf" + s).constData(), T::Double, 0.0);
        // The orifice kind is stored as the double of its code.
        add(pond, ("KjOrf" + s).constData(), T::Double, double(CodeValue(OrificeKind::Absent)));
        add(pond, ("Borf" + s).constData(), T::Double, 0.0);
        add(pond, ("Dorf" + s).constData(), T::Double, 0.0);
        add(pond, ("ccc" + s).constData(), T::Double, 0.6);
        add(pond, ("kkk" + s).constData(), T::Double, 1.8);
    }
    for (const char *c : {"TaisaRyo", "TaisaiSpc", "TaisaiCal"})
        add(pond, c, T::Double, 0.0);

    // --- initial data
    const QString initial = tables::Initial;
    add(initial, "Qpch", T::Double);
    add(initial, "FcType", T::Integer, CodeValue(FacilityType::GeneralPond));
    // Runs after the QPmp move above, which has to read the column from the initial data before it
    // is dropped.
    changed = DropColumn(db, initial, QStringLiteral("QPmp")) || changed;
    add(initial, "KesN1", T::Double);
    add(initial, "InflowKD", T::Integer);
    add(initial, "InflowQ", T::Double);

    // --- the inflow tables
    if (TableExists(db, tables::Upstream).isEmpty()) {
        changed =
            db.exec(QStringLiteral("CREATE TABLE %1 (%2, %3)")
                        .arg(Q(tables::Upstream), ColumnSql(QStringLiteral("SkdFil"), T::Memo, 0),
                             ColumnSql(QStringLiteral("Rtm"), T::Double, 0))) ||
            changed;
    }
    if (TableExists(db, tables::Inflow).isEmpty())
        changed =
            db.exec(QStringLiteral("CREATE TABLE %1 (%2)")
                        .arg(Q(tables::Inflow), ColumnSql(QStringLiteral("Qin"), T::Double, 0))) ||
            changed;

    // --- options
    const QString options = tables::Options;
    add(options, "HKijun", T::Integer, CodeValue(HeightReference::Unspecified));
    add(options, "AjustT", T::Boolean, 0);
    add(options, "TcKeta", T::Integer, 0);
    add(options, "InpBunsu", T::Boolean, 0);
    add(options, "VType", T::Integer, CodeValue(SectionVolumeFormula::TruncatedPyramid));
    for (const char *c : {"TChojkn", "NPShgn", "NQiLst", "NQoLst"})
        add(options, c, T::Boolean, 0);
    add(options, "HkMoj", T::Text, QString(), 4);
    add(options, "ExpTxt", T::Boolean, 0);
    add(options, "Nkoukyd", T::Boolean, 0);

    // --- control data
    const QString control = tables::Control;
    add(control, "Author", T::Memo);
    add(control, "Writer", T::Memo);
    add(control, "WriteDate", T::Date);
    add(control, "Note", T::Memo);
    add(control, "LstCal", T::Date);

    // --- any other column of the current schema that holds another kind of value
    for (const TableDef &def : CaseSchema()) {
        const QString actual = TableExists(db, def.name);
        if (actual.isEmpty())
            continue;
        for (const ColumnInfo &c : TableColumns(db, actual)) {
            const ColumnDef *want = FindColumnDef(&def, c.name);
            if (want && !SameKind(want->type, c.type) && c.type != T::Cell && want->type != T::Cell)
                changed =
                    AddOrConvertColumn(db, actual, want->name, want->type, want->size) || changed;
        }
    }
    return changed;
}

// Returns nullopt as soon as any statement fails. Tables the file lacks are skipped. A
// single-record table yields an object from its first row, or no entry when it has no rows; other
// tables yield arrays in rowid order.
std::optional<QJsonObject> ReadTables(Database &db)
{
    QJsonObject out;
    QList<TableDef> defs = CaseSchema();
    defs << ResultTableDef();
    // Every table of the file by name, read in full: a failing read fails the whole file.
    QStringList present;
    {
        Statement s =
            db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        while (s.next())
            present << s.value(0).toString();
        // Checked after the loop, so a read that stops on an error is not taken for the end of the
        // list.
        if (!s.isValid() || s.failed())
            return std::nullopt;
    }
    for (const TableDef &def : defs) {
        QString actual;
        // The file's name is matched case-insensitively, the last match winning, while the output
        // key uses the schema's spelling.
        for (const QString &name : std::as_const(present))
            if (name.compare(def.name, Qt::CaseInsensitive) == 0)
                actual = name;
        if (actual.isEmpty())
            continue;
        QList<ColumnInfo> cols;
        {
            Statement info = db.prepare(QStringLiteral("PRAGMA table_info(%1)").arg(Q(actual)));
            while (info.next())
                cols.append({info.value(1).toString(), TypeOfDeclared(info.value(2).toString())});
            if (!info.isValid() || info.failed())
                return std::nullopt;
        }
        QStringList names;
        for (const ColumnInfo &c : cols)
            names << Q(c.name);
        if (names.isEmpty())
            continue;
        Statement s = db.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                     .arg(names.join(QStringLiteral(", ")), Q(actual)));
        QJsonArray rows;
        while (s.next()) {
            QJsonObject row;
            for (int i = 0; i < cols.size(); ++i)
                row.insert(cols[i].name, ToJson(Coerce(s.value(i), cols[i].type)));
            rows.append(row);
        }
        if (!s.isValid() || s.failed())
            return std::nullopt;
        if (def.singleRecord) {
            if (!rows.isEmpty())
                out.insert(def.name, rows.first());
        } else {
            out.insert(def.name, rows);
        }
    }
    return out;
}

// The size is reported whenever asked for; a file that does not exist never counts as too large.
bool CaseFileTooLarge(const QString &path, qint64 *size)
{
    const FileIdentity id = IdentityOf(path);
    if (size)
        *size = id.size;
    return id.exists && id.size > LargestCaseFile;
}

namespace {

// A column the current schema gives a default, absent from the record of an older file (the
// upgrade on opening does not add it, so that opening such a file changes nothing), with that
// default: the tables then read as the case does, in every column of today.
QJsonObject WithDefaultColumns(QJsonObject tables)
{
    // Fills only single-record tables present as objects and only columns the record does not
    // name, so a stored null is kept; list tables are left as they are.
    for (const TableDef &def : CaseSchema()) {
        if (!def.singleRecord || !tables.value(def.name).isObject())
            continue;
        QJsonObject row = tables.value(def.name).toObject();
        for (const ColumnDef &c : def.columns)
            if (c.def.isValid() && ColumnValue(row, c.name).isUndefined())
                row.insert(c.name, ToJson(c.def));
        tables.insert(def.name, row);
    }
    return tables;
}

} // namespace

QJsonObject ReadCaseFileTables(const QString &path, db::OpenStatus *status)
{
    // A path that is not a regular file reports CannotOpen; a regular file over LargestCaseFile
    // reports NotADatabase; both return an empty object.
    if (!IsRegularFile(path) || CaseFileTooLarge(path)) {
        if (status)
            *status =
                IsRegularFile(path) ? db::OpenStatus::NotADatabase : db::OpenStatus::CannotOpen;
        return {};
    }
    // A file of ours opens at the first try; only one that does not is looked at as a Jet file.
    Database d;
    // Opened read-only shared; the Jet reader is used only when this open fails and the file looks
    // like a Jet file, its status passed on as given.
    db::OpenStatus s = OpenCaseDatabase(d, path, db::OpenMode::ReadOnlyShared);
    if (s != db::OpenStatus::Ok && IsJetFile(path)) {
        const JetTables jet = ReadJetTables(path);
        if (status)
            *status = jet.status;
        return WithDefaultColumns(jet.tables);
    }
    std::optional<QJsonObject> tables;
    // A file that opens but cannot be read in full reports NotADatabase and yields an empty
    // object, as does a failed open that is not a Jet file.
    if (s == db::OpenStatus::Ok && !(tables = ReadTables(d)))
        s = db::OpenStatus::NotADatabase;
    if (status)
        *status = s;
    return tables ? WithDefaultColumns(*tables) : QJsonObject();
}

namespace {

// Writes one row's values into the statement's parameters in column order.
void BindRow(Statement &s, const QList<ColumnInfo> &cols, const QJsonObject &row, int first = 1)
{
    // first offsets the parameter numbers; a column the row does not name gets the invalid value
    // FromJson returns for undefined.
    for (int i = 0; i < cols.size(); ++i) {
        s.bind(first + i, FromJson(ColumnValue(row, cols[i].name), cols[i].type));
    }
}

// The columns of the file that the row names.
QList<ColumnInfo> NamedColumns(const QList<ColumnInfo> &cols, const QJsonObject &row)
{
    QList<ColumnInfo> named;
    for (const ColumnInfo &c : cols)
        if (!ColumnValue(row, c.name).isUndefined())
            named << c;
    return named;
}

bool WriteSingle(Database &db, const QString &table, const QJsonObject &row)
{
    // Only the columns the row names are updated, so the others keep their stored values; a row
    // naming none of the file's columns succeeds without writing.
    const QList<ColumnInfo> cols = NamedColumns(TableColumns(db, table), row);
    if (cols.isEmpty())
        return true;
    qlonglong first = FirstRowId(db, table);
    if (first < 0) {
        if (!db.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Q(table))))
            return false;
        first = FirstRowId(db, table);
    }
    QStringList sets;
    for (const ColumnInfo &c : cols)
        sets << Q(c.name) + QStringLiteral(" = ?");
    Statement s = db.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                 .arg(Q(table), sets.join(QStringLiteral(", "))));
    BindRow(s, cols, row);
    // The rowid parameter comes after all the SET values.
    s.bind(int(cols.size()) + 1, first);
    return s.run();
}

// Replaces every row: all are deleted first, then each row is inserted under all the file's
// columns, with any column the row does not name bound from an undefined value.
bool WriteList(Database &db, const QString &table, const QJsonArray &rows)
{
    if (!db.exec(QStringLiteral("DELETE FROM %1").arg(Q(table))))
        return false;
    const QList<ColumnInfo> cols = TableColumns(db, table);
    QStringList names;
    QStringList marks;
    for (const ColumnInfo &c : cols) {
        names << Q(c.name);
        marks << QStringLiteral("?");
    }
    Statement s = db.prepare(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(Q(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    for (const QJsonValue &r : rows) {
        s.reset();
        BindRow(s, cols, r.toObject());
        if (!s.run())
            return false;
    }
    return true;
}

} // namespace

// All tables are written in one transaction; keys that FindTableDef does not know are skipped, a
// missing table is created from its definition, and any failure rolls back the whole write.
bool WriteTables(Database &db, const QJsonObject &tables)
{
    if (!db.begin())
        return false;
    bool ok = true;
    for (auto it = tables.begin(); ok && it != tables.end(); ++it) {
        const TableDef *def = FindTableDef(it.key());
        if (!def)
            continue;
        QString actual = TableExists(db, def->name);
        if (actual.isEmpty()) {
            ok = CreateTable(db, *def);
            actual = def->name;
        }
        if (!ok)
            break;
        // Columns of the current schema that an older file still lacks are added first.
        const QJsonObject sample =
            def->singleRecord ? it.value().toObject() : it.value().toArray().first().toObject();
        for (auto k = sample.begin(); k != sample.end(); ++k) {
            const ColumnDef *c = FindColumnDef(def, k.key());
            // A one-key probe object lets NamedColumns do the case-insensitive match against the
            // file's current columns.
            if (c && !NamedColumns(TableColumns(db, actual), QJsonObject{{k.key(), 0}}).size())
                db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                            .arg(Q(actual), ColumnSql(c->name, c->type, c->size)));
        }
        ok = def->singleRecord ? WriteSingle(db, actual, it.value().toObject())
                               : WriteList(db, actual, it.value().toArray());
    }
    if (!ok) {
        db.rollback();
        return false;
    }
    return db.commit();
}

// Any file at the path is removed first, then every schema table is created and single-record
// tables get their default rows, all written through WriteTables.
bool CreateCaseFile(const QString &path)
{
    QFile::remove(path);
    Database db;
    if (db.open(path, CasePassword(), db::OpenMode::Create) != db::OpenStatus::Ok)
        return false;
    QJsonObject content;
    for (const TableDef &def : CaseSchema()) {
        if (!CreateTable(db, def))
            return false;
        if (!def.singleRecord)
            continue;
        QJsonObject row;
        for (const ColumnDef &c : def.columns)
            if (c.def.isValid())
                row.insert(c.name, QJsonValue::fromVariant(c.def));
        // The options record is replaced wholesale by DefaultOptionsRow, not merged with the
        // column defaults.
        if (def.name == tables::Options)
            row = QJsonObject::fromVariantMap(DefaultOptionsRow());
        content.insert(def.name, row);
    }
    // Tables whose default record is empty get a plain row here, since WriteSingle returns early
    // without inserting when a row names no columns.
    for (const TableDef &def : CaseSchema())
        if (def.singleRecord && content.value(def.name).toObject().isEmpty())
            db.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Q(def.name)));
    return WriteTables(db, content);
}

} // namespace ruziv
