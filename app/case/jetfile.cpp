// Jet case files through ruziv-jetread.
#include "jetfile.h"

#include "app/case/casedatabase.h"
#include "app/case/programfiles.h"
#include "app/case/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <cmath>

namespace ruziv {

namespace {

constexpr int ReaderTimeout = 60000; // ms
constexpr int ExitNotJet = 3;

QString ReaderProgram()
{
    return QDir(HelperFolder()).filePath(QStringLiteral("ruziv-jetread"));
}

ColumnType JetType(const QString &name)
{
    if (name == QLatin1String("Integer"))
        return ColumnType::Integer;
    if (name == QLatin1String("Boolean"))
        return ColumnType::Boolean;
    if (name == QLatin1String("Date"))
        return ColumnType::Date;
    if (name == QLatin1String("Memo"))
        return ColumnType::Memo;
    if (name == QLatin1String("Text"))
        return ColumnType::Text;
    return ColumnType::Double;
}

// A warning of the Jet library that tells of damage (a page that does not match its table or
// cannot be read, a usage map it does not know): what came back may not be the whole file. Its
// other warnings (a column type it cannot show as text, a value it finds out of place) come from
// sound files of the earlier version too, whose values are read from their pages directly.
bool DamageWarned(const QByteArray &stderrText)
{
    static const char *const damage[] = {
        "doesn't match",        "reading page",       "Unable to",
        "Invalid page buffer",  "unrecognized usage", "brute force",
        "incorrect memo length"};
    for (const char *d : damage)
        if (stderrText.contains(d))
            return true;
    return false;
}

// The columns a case table of the earlier version may have: those of the current schema and the
// ones a schema upgrade removes.
bool KnownJetColumn(const TableDef &def, const QString &column)
{
    if (FindColumnDef(&def, column))
        return true;
    return def.name == tables::Initial &&
           column.compare(QLatin1String("QPmp"), Qt::CaseInsensitive) == 0;
}

// Columns that the earlier version's schema upgrade added without a value: null in a file it
// upgraded. Any other number, switch or date of a single-record table always holds a value.
bool AddedWithoutValue(const QString &table, const QString &column)
{
    static const QHash<QString, QStringList> added = {
        {tables::Pond,
         {"PmpFg", "QPmp", "PmpHs", "PmpHe", "PipeD", "PipeL", "PipeH", "PipeI", "GL", "OutPD",
          "OutPH"}},
        {tables::Initial, {"Qpch", "KesN1", "InflowKD", "InflowQ"}},
        {tables::Control, {"Author", "Writer", "WriteDate", "Note", "LstCal", "Version"}},
    };
    for (const QString &name : added.value(table))
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A value no sound file holds: a number too small to be normal (a few bits of anything read as a
// double) or beyond any quantity of a case, text with control characters or undecodable bytes.
bool AbsurdValue(const QJsonValue &v)
{
    constexpr double LargestMagnitude = 1e15;
    if (v.isDouble()) {
        const double d = v.toDouble();
        return !std::isfinite(d) || std::fpclassify(d) == FP_SUBNORMAL ||
               std::fabs(d) > LargestMagnitude;
    }
    if (v.isString()) {
        for (const QChar c : v.toString())
            if ((c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') ||
                c == QChar::ReplacementCharacter)
                return true;
    }
    return false;
}

} // namespace

bool JetTablesDamaged(const QJsonObject &columns, const QJsonObject &tables)
{
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        const TableDef *def = FindTableDef(it.key());
        if (!def)
            continue;
        for (const QJsonValue &c : it.value().toArray())
            if (!KnownJetColumn(*def, c[QStringLiteral("name")].toString()))
                return true; // a name the format does not have: the table definition is damaged
    }
    // Every row of a list table is written whole: a value of it that reads null is damage (a
    // grid cell may be empty). The record of a single-record table likewise, but for texts (read
    // as empty) and the columns an upgrade added without a value. No value may be absurd.
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        const TableDef *def = FindTableDef(it.key());
        if (!def)
            continue;
        const QJsonArray rows =
            it.value().isArray() ? it.value().toArray() : QJsonArray{it.value()};
        for (const QJsonValue &row : rows) {
            const QJsonObject o = row.toObject();
            for (auto v = o.begin(); v != o.end(); ++v) {
                if (AbsurdValue(v.value()))
                    return true;
                const ColumnDef *c = FindColumnDef(def, v.key());
                if (!v.value().isNull() || !c || c->type == ColumnType::Cell)
                    continue;
                if (!def->singleRecord)
                    return true;
                if (c->type != ColumnType::Text && c->type != ColumnType::Memo &&
                    !AddedWithoutValue(def->name, c->name))
                    return true;
            }
        }
    }
    return false;
}

bool IsJetFile(const QString &path)
{
    if (!IsRegularFile(path))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(19).mid(4) == "Standard Jet DB";
}

JetTables ReadJetTables(const QString &path)
{
    JetTables out;
    if (!IsRegularFile(path))
        return out;
    QProcess reader;
    reader.setProgram(ReaderProgram());
    reader.setArguments({QFileInfo(path).absoluteFilePath()});
    reader.start(QIODevice::ReadOnly);
    if (!reader.waitForStarted() || !reader.waitForFinished(ReaderTimeout)) {
        reader.kill();
        reader.waitForFinished();
        return out;
    }
    out.status = db::OpenStatus::NotADatabase;
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0 ||
        DamageWarned(reader.readAllStandardError()))
        return out;
    const QJsonObject dump = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    // Only the case tables; a single-record table is its first row.
    const QJsonObject tables = dump.value(QStringLiteral("tables")).toObject();
    const QJsonObject columns = dump.value(QStringLiteral("columns")).toObject();
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        const TableDef *def = FindTableDef(it.key());
        if (!def)
            continue;
        const QJsonArray rows = it.value().toArray();
        if (def->singleRecord) {
            if (!rows.isEmpty())
                out.tables.insert(def->name, rows.first());
        } else {
            out.tables.insert(def->name, rows);
        }
        out.columns.insert(def->name, columns.value(it.key()));
    }
    if (JetTablesDamaged(out.columns, out.tables)) {
        out.columns = {};
        out.tables = {};
        return out;
    }
    if (out.columns.contains(tables::Initial))
        out.status = db::OpenStatus::Ok;
    return out;
}

db::OpenStatus ConvertJetToCaseFile(const QString &jetPath, const QString &target)
{
    const JetTables jet = ReadJetTables(jetPath);
    if (jet.status != db::OpenStatus::Ok)
        return jet.status;
    QFile::remove(target);
    db::Database d;
    if (OpenCaseDatabase(d, target, db::OpenMode::Create) != db::OpenStatus::Ok)
        return db::OpenStatus::CannotOpen;
    for (auto it = jet.columns.begin(); it != jet.columns.end(); ++it) {
        const TableDef *def = FindTableDef(it.key());
        TableDef mirror{def->name, def->singleRecord, {}};
        for (const QJsonValue &c : it.value().toArray()) {
            const QString name = c[QStringLiteral("name")].toString();
            ColumnType type = JetType(c[QStringLiteral("type")].toString());
            // Grid cells keep what they hold, text or number.
            for (const ColumnDef &known : def->columns)
                if (known.name.compare(name, Qt::CaseInsensitive) == 0 &&
                    known.type == ColumnType::Cell)
                    type = ColumnType::Cell;
            mirror.columns.append({name, type, 255, {}});
        }
        if (!mirror.columns.isEmpty() && !CreateTable(d, mirror))
            return db::OpenStatus::CannotOpen;
    }
    if (!WriteTables(d, jet.tables)) {
        d.close();
        QFile::remove(target);
        return db::OpenStatus::CannotOpen;
    }
    return db::OpenStatus::Ok;
}

} // namespace ruziv
