// Loading and saving a case: the file's tables mapped to the case and back, without a text form
// in between.
#include "casefile.h"

#include "app/case/casedatabase.h"
#include "app/case/casepaths.h"
#include "app/case/casetables.h"
#include "app/case/messages.h"
#include "app/case/resulttable.h"
#include "app/case/workingcopy.h"
#include "general/oadate.h"
#include "general/system.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <cerrno>

namespace ruziv {

namespace {

constexpr int MaxSavedIntensities = 600; // rows of 降雨強度データ written

// A zero from the file is read without sign (only a cell column can store -0), as the JSON text
// that convert writes of the file reads it.
QJsonValue WithUnsignedZeros(const QJsonValue &v)
{
    // Only numbers are changed, and a -0 equals 0, so it comes back as the integer 0 (-0.0 → 0,
    // while 2.5 stays 2.5). Strings, booleans and null pass through unchanged.
    if (v.isDouble())
        return v.toDouble() == 0 ? QJsonValue(0) : v;
    // Arrays and objects are rebuilt member by member, so zeros at any depth (table → row →
    // column) lose their sign.
    if (v.isArray()) {
        QJsonArray out;
        for (const QJsonValue &e : v.toArray())
            out.append(WithUnsignedZeros(e));
        return out;
    }
    if (v.isObject()) {
        QJsonObject out;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            out.insert(it.key(), WithUnsignedZeros(it.value()));
        return out;
    }
    return v;
}

QJsonObject WithUnsignedZeros(const QJsonObject &tables)
{
    // The whole tables object is wrapped as a value so the same recursion can run over it, and it
    // comes back with the same keys.
    return WithUnsignedZeros(QJsonValue(tables)).toObject();
}

QString OpenFailure(const QString &displayPath, db::OpenStatus status)
{
    // Only NotADatabase is reported as not case data; any other failed status is reported as a
    // file that cannot be opened.
    return displayPath + (status == db::OpenStatus::NotADatabase ? casetext::NotCaseData()
                                                                 : casetext::CannotOpen());
}

} // namespace

int ProgramVersionNumber()
{
    // Two decimal digits each for minor and patch: version 2.3.15 gives 20315.
    return RUZIV_VERSION_MAJOR * 10000 + RUZIV_VERSION_MINOR * 100 + RUZIV_VERSION_PATCH;
}

LoadOutcome LoadCase(const QString &workingPath, CaseData &c, const QString &displayPath,
                     const QString &caseFolder)
{
    LoadOutcome out;
    db::Database d;
    // The copy is opened for writing because UpgradeSchema may change its schema before the tables
    // are read.
    const db::OpenStatus status = OpenCaseDatabase(d, workingPath, db::OpenMode::ReadWrite);
    if (status != db::OpenStatus::Ok) {
        out.message = OpenFailure(displayPath, status);
        return out;
    }
    // TableExists returns "" for a missing table, so a database without the Initial table is
    // refused before any upgrade writes to it.
    if (TableExists(d, tables::Initial).isEmpty()) {
        out.message = displayPath + casetext::NotCaseData(); // a database, but not of a case
        return out;
    }
    out.SchemaUpgraded = UpgradeSchema(d);
    const std::optional<QJsonObject> tables = ReadTables(d);
    d.close();
    if (!tables) {
        out.message = displayPath + casetext::NotCaseData(); // a read failed: never half a case
        return out;
    }

    CaseData read;
    // Reading goes into a fresh CaseData, so c is replaced only once ReadCaseTables has succeeded
    // and the upstream headers have been read.
    const CaseReadResult r = ReadCaseTables(WithUnsignedZeros(*tables), displayPath, read);
    if (!r.ok()) {
        out.message = r.message;
        return out;
    }
    ReadUpstreamHeaders(read, caseFolder);
    c = std::move(read);
    out.ok = true;
    return out;
}

OpenOutcome OpenCase(const QString &userPath, CaseData &c)
{
    OpenOutcome out;
    db::OpenStatus status = db::OpenStatus::CannotOpen;
    int error = 0;
    out.identity = IdentityOf(userPath);
    CaseFileKind kind = CaseFileKind::None;
    // The returned path is empty when no copy was made; status, the errno-style error and the file
    // kind are reported through the pointers.
    const QString copy = MakeWorkingCopy(userPath, &status, &error, &kind);
    out.earlierVersion = kind == CaseFileKind::EarlierVersion;
    if (copy.isEmpty()) {
        out.message = OpenFailure(userPath, status);
        // A full disk or quota adds a note naming the temp folder. EFBIG adds the size message
        // after a "|" line break.
        if (error == ENOSPC || error == EDQUOT)
            out.message += casetext::TempFolderFull(QDir::toNativeSeparators(kx::GetTempPath()));
        if (error == EFBIG)
            out.message += QStringLiteral("|") +
                           casetext::CaseTooLarge(IdentityOf(userPath).size, LargestCaseFile);
        return out;
    }
    // Only the LoadOutcome part is assigned, so identity and earlierVersion set above are kept.
    static_cast<LoadOutcome &>(out) =
        LoadCase(copy, c, userPath, QFileInfo(userPath).absolutePath());
    if (out.ok)
        out.workingPath = copy;
    else
        QFile::remove(copy);
    return out;
}

bool SaveCase(const QString &path, const CaseData &c, bool firstSaveOfNewCase)
{
    QJsonObject tables = CaseTables(c);
    // At most 600 directly entered intensities are kept.
    QJsonArray rain = tables.value(tables::Rain).toArray();
    // Rows are cut from the end, so the first 600 stay: of 650 rows, rows 601–650 are dropped.
    while (rain.size() > MaxSavedIntensities)
        rain.removeLast();
    tables.insert(tables::Rain, rain);
    // The control record: who saved, when, with which version. The last calculation date belongs
    // to the result table and is left as the file has it.
    QJsonObject control = tables.value(tables::Control).toObject();
    const QString writer = kx::GetDefCompany() + QStringLiteral("  ") + kx::GetDefUserName();
    control.insert(QStringLiteral("Version"), ProgramVersionNumber());
    control.insert(QStringLiteral("Writer"), writer);
    if (firstSaveOfNewCase)
        control.insert(QStringLiteral("Author"), writer);
    else
        control.remove(QStringLiteral("Author"));
    // WriteDate is stored as an automation-date number, the form of Date columns.
    control.insert(QStringLiteral("WriteDate"), kx::ToOADate(QDateTime::currentDateTime()));
    control.remove(QStringLiteral("LstCal"));
    tables.insert(tables::Control, control);

    db::Database d;
    if (OpenCaseDatabase(d, path, db::OpenMode::ReadWrite) != db::OpenStatus::Ok)
        return false;
    // WriteTables is one transaction, so a false result leaves the file as it was.
    return WriteTables(d, tables);
}

bool SaveOptions(const QString &path, const CaseOptions &options)
{
    CaseData c;
    c.Options = options;
    // A default case is built only to get the options in table form. Only that table is written,
    // so the other tables keep their rows.
    const QJsonObject all = CaseTables(c);
    db::Database d;
    if (OpenCaseDatabase(d, path, db::OpenMode::ReadWrite) != db::OpenStatus::Ok)
        return false;
    return WriteTables(d, QJsonObject{{tables::Options, all.value(tables::Options)}});
}

void LoadUpstreamResults(CaseData &c, const QString &caseFolder)
{
    for (UpstreamPond &p : c.Initial.UpstreamPonds) {
        // A pond whose results are given inline keeps them, and its file is not read.
        if (p.Results)
            continue; // rows given inline stand for the file's table
        p.FileRead = CurrentUpstreamFile(p.FileRead, ResolveCasePath(p.SkdFil, caseFolder));
        const auto &rows = p.FileRead->results;
        // When the file gives no result rows, Results stays empty, and the calculation reports the
        // pond.
        if (!rows)
            continue;
        // Each result row is reduced to a pair of its tim and QO values.
        std::vector<std::array<double, 2>> results;
        results.reserve(size_t(rows->size()));
        for (const ResultRow &row : *rows)
            results.push_back({row.tim, row.QO});
        p.Results = std::move(results);
    }
}

void ReadUpstreamHeaders(CaseData &c, const QString &caseFolder)
{
    for (UpstreamPond &p : c.Initial.UpstreamPonds) {
        // Unlike LoadUpstreamResults, this reads every pond's file, including ponds with inline
        // results.
        p.FileRead = CurrentUpstreamFile(p.FileRead, ResolveCasePath(p.SkdFil, caseFolder));
        const CaseHeader &h = p.FileRead->header;
        p.UpTitle = h.title;
        p.LstCal = h.lastCalc;
    }
}

} // namespace ruziv
