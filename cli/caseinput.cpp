// Taking and saving cases for the command-line commands.
#include "caseinput.h"

#include "clisink.h"
#include "clitexts.h"

#include "app/calc/routing.h"
#include "app/case/casedatabase.h"
#include "app/case/casefile.h"
#include "app/case/casejson.h"
#include "app/case/casepaths.h"
#include "app/case/workingcopy.h"
#include "general/system.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

namespace ruziv::cli {

namespace {

QString CannotWrite(const QString &path)
{
    return path + clitext::CannotWrite();
}

} // namespace

CheckContext ContextOf(const QString &casePath)
{
    const QFileInfo f(casePath);
    return {f.absoluteFilePath(), f.absolutePath()};
}

QString FailureText(const CheckResult &r)
{
    QString message = FailureMessage(r);
    message.replace(QLatin1Char('|'), QLatin1Char('\n'));
    return clitext::CheckFailure(r.field, r.row, r.column) + QLatin1Char('\n') + message;
}

bool RunChecksForCli(const CaseData &c, const QString &casePath)
{
    const CheckOutcome outcome = CheckBeforeCalculation(c, ContextOf(casePath), false);
    if (!outcome.goAhead)
        PrintError(FailureText(outcome.failure));
    return outcome.goAhead;
}

bool IsJsonPath(const QString &path)
{
    return path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive);
}

CaseInput::~CaseInput()
{
    if (!workingPath.isEmpty())
        QFile::remove(workingPath);
}

bool CaseInput::load(const QString &p)
{
    path = p;
    folder = QFileInfo(p).absolutePath();
    if (IsJsonPath(p)) {
        const CaseReadResult r = LoadCaseJson(p, data);
        if (!r.ok())
            PrintError(r.message);
        return r.ok();
    }
    const OpenOutcome r = OpenCase(p, data);
    if (!r.ok) {
        PrintError(r.message);
        return false;
    }
    workingPath = r.workingPath;
    return true;
}

QJsonObject CaseInput::tables() const
{
    if (workingPath.isEmpty()) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object()
                                           : QJsonObject();
    }
    return ReadCaseFileTables(workingPath);
}

std::optional<CalcResults> CheckAndCalculate(CaseInput &in, bool force, MessageSink &sink,
                                             ProgressObserver &observer)
{
    if (!force && !RunChecksForCli(in.data, in.path))
        return std::nullopt;
    LoadUpstreamResults(in.data, in.folder);
    return Calculate(in.data, sink, observer);
}

bool WriteJsonTables(const QString &path, const QJsonObject &tables)
{
    QSaveFile f(path);
    const QByteArray json = QJsonDocument(tables).toJson(QJsonDocument::Indented);
    if (f.open(QIODevice::WriteOnly) && f.write(json) == json.size() && f.commit())
        return true;
    PrintError(CannotWrite(path));
    return false;
}

bool WriteCaseFileTables(const QString &path, const QJsonObject &tables)
{
    // A fresh file from the template (or from the schema when the template is missing), filled in
    // the temporary folder and then put in place.
    const QString work = kx::GetTempFileName(QLatin1String(WorkingCopyPrefix));
    const QString blank = QDir(ProgramFolder()).filePath(QStringLiteral("blank.skdd"));
    bool ok = QFileInfo(blank).isFile() ? QFile::copy(blank, work) : CreateCaseFile(work);
    if (ok) {
        QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner);
        db::Database d;
        ok = OpenCaseDatabase(d, work, db::OpenMode::ReadWrite) == db::OpenStatus::Ok &&
             WriteTables(d, tables);
    }
    ok = ok && ReplaceFileSafely(work, path);
    QFile::remove(work);
    if (!ok)
        PrintError(CannotWrite(path));
    return ok;
}

} // namespace ruziv::cli
