// Taking and saving cases for the command-line commands.
#include "caseinput.h"

#include "clisink.h"
#include "clitexts.h"

#include "app/calc/routing.h"
#include "app/case/casedatabase.h"
#include "app/case/casefile.h"
#include "app/case/casejson.h"
#include "app/case/programfiles.h"
#include "app/case/workingcopy.h"
#include "general/system.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace ruziv::cli {

// The absolute path of the file, and its folder, against which relative upstream names are
// resolved.
CheckContext ContextOf(const QString &casePath)
{
    const QFileInfo f(casePath);
    return {f.absoluteFilePath(), f.absolutePath()};
}

// The "|" separators of the message become line breaks, under a heading line built from the field,
// row and column.
QString FailureText(const CheckResult &r)
{
    QString message = FailureMessage(r);
    message.replace(QLatin1Char('|'), QLatin1Char('\n'));
    return clitext::CheckFailure(r.field, r.row, r.column) + QLatin1Char('\n') + message;
}

// The failure is printed only when the checks refuse the case.
bool RunChecksForCli(const CaseData &c, const QString &casePath)
{
    const CheckOutcome outcome = CheckBeforeCalculation(c, ContextOf(casePath), false);
    if (!outcome.goAhead)
        PrintError(FailureText(outcome.failure));
    return outcome.goAhead;
}

void PrintWriteFailure(const QString &path, WriteStatus status)
{
    QString text = path + clitext::CannotWrite() + WriteFailureCause(status, path);
    // Only a lock held by another program (EBUSY) gets the extra hint.
    if (status == EBUSY)
        text += clitext::BreakLockHint();
    PrintError(text);
}

WriteStatus LockForSave(const QString &path, CaseLock &lock)
{
    TargetKind kind = TargetKind::File;
    // If CheckWriteTarget itself fails, the code falls through to locking rather than returning.
    // The later write then reports its own cause.
    if (CheckWriteTarget(path, &kind) == 0 && kind == TargetKind::Stream)
        return 0;
    if (lock.acquire(path))
        return 0;
    // A lock that could not be taken, while nobody else holds one, is not treated as an error.
    return CaseLockedByOther(path) ? EBUSY : 0;
}

bool WriteFileChecked(const QString &path, const QByteArray &bytes)
{
    const WriteStatus status = ReplaceFileWithBytes(path, bytes);
    if (status)
        PrintWriteFailure(path, status);
    return status == 0;
}

bool IsJsonPath(const QString &path)
{
    // "case.JSON" counts as the JSON form too.
    return path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive);
}

CaseInput::~CaseInput()
{
    RemoveWorkingCopy(workingPath);
}

bool CaseInput::load(const QString &p)
{
    path = p;
    folder = QFileInfo(p).absolutePath();
    // The identity is taken from the given file first. For a case file it is then replaced by the
    // one OpenCase reports.
    identity = IdentityOf(p);
    if (IsJsonPath(p)) {
        QString warning;
        const CaseReadResult r = LoadCaseJson(p, data, &warning);
        if (!r.ok()) {
            PrintError(r.message);
            return false;
        }
        if (!warning.isEmpty())
            PrintError(warning);
        // Upstream titles are read here, but their results are read only by CheckAndCalculate.
        ReadUpstreamHeaders(data, folder); // the upstream ponds' titles, as for a case file
        return true;
    }
    const OpenOutcome r = OpenCase(p, data);
    if (!r.ok) {
        PrintError(r.message);
        return false;
    }
    workingPath = r.workingPath;
    identity = r.identity;
    return true;
}

std::optional<QJsonObject> CaseInput::tables() const
{
    // The JSON form is read again from disk rather than from data. So this returns the file as it
    // stands, and fails for a non-regular file, invalid JSON or a non-object.
    if (workingPath.isEmpty()) {
        QFile f(path);
        if (!IsRegularFile(path) || !f.open(QIODevice::ReadOnly))
            return std::nullopt;
        QJsonParseError error;
        const QJsonDocument d = QJsonDocument::fromJson(f.readAll(), &error);
        if (error.error != QJsonParseError::NoError || !d.isObject())
            return std::nullopt;
        return d.object();
    }
    db::OpenStatus status;
    // A case file is read from its working copy, not from the original path.
    QJsonObject t = ReadCaseFileTables(workingPath, &status);
    if (status != db::OpenStatus::Ok)
        return std::nullopt;
    return t;
}

std::optional<CalcResults> CheckAndCalculate(CaseInput &in, bool force, MessageSink &sink,
                                             ProgressObserver &observer)
{
    // The force flag skips only the checks. Upstream results are still loaded before calculating.
    if (!force && !RunChecksForCli(in.data, in.path))
        return std::nullopt;
    LoadUpstreamResults(in.data, in.folder);
    return Calculate(in.data, sink, observer);
}

bool WriteJsonTables(const QString &path, const QJsonObject &tables, const FileIdentity *expected)
{
    const QByteArray json = QJsonDocument(tables).toJson(QJsonDocument::Indented);
    // The lock lives until the function returns, so it covers the replacement. The expected
    // identity makes the replace refuse a file changed since it was read.
    CaseLock lock;
    WriteStatus status = LockForSave(path, lock);
    if (!status)
        status = ReplaceFileWithBytes(path, json, {}, expected);
    if (status)
        PrintWriteFailure(path, status);
    return status == 0;
}

bool WriteCaseFileTables(const QString &path, const QJsonObject &tables)
{
    // A fresh file from the template (or from the schema when the template is missing), filled in
    // the temporary folder and then put in place.
    const QString work = NewWorkingCopyFile();
    const QString blank = CaseTemplateFiles().shipped;
    // The errno left by the failed attempt is reported as the cause.
    if (work.isEmpty()) {
        PrintWriteFailure(path, errno);
        return false;
    }
    WriteStatus status = 0;
    db::Database d;
    if (IsRegularFile(blank)) {
        const std::optional<QByteArray> bytes = ReadWholeFile(blank);
        // There is no O_CREAT here, so the file at work must already exist.
        const int fd = ::open(QFile::encodeName(work).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        // A missing template read or a failed open becomes EIO; otherwise the status is whatever
        // WriteAll returns.
        status = !bytes || fd < 0 ? EIO : WriteAll(fd, bytes->constData(), bytes->size());
        // A close error is kept only when nothing failed earlier.
        if (fd >= 0 && ::close(fd) != 0 && !status)
            status = errno;
    } else {
        QFile::remove(work); // the name stays this process's until it is removed below
        if (!CreateCaseFile(work))
            status = EIO;
    }
    // The working copy is restricted to its owner before being opened as a database. Any failure
    // in this chain becomes EIO.
    if (!status && (!QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner) ||
                    OpenCaseDatabase(d, work, db::OpenMode::ReadWrite) != db::OpenStatus::Ok ||
                    !WriteTables(d, tables)))
        status = EIO;
    // The database is closed before the file is locked and moved into place.
    d.close();
    CaseLock lock;
    if (!status)
        status = LockForSave(path, lock);
    // No expected identity is passed, so whatever is at path is replaced.
    if (!status)
        status = ReplaceFileSafely(work, path);
    // The working copy is removed whether or not the replacement succeeded.
    RemoveWorkingCopy(work);
    if (status)
        PrintWriteFailure(path, status);
    return status == 0;
}

} // namespace ruziv::cli
