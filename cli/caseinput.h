// How the command-line commands take a case: the JSON form (.json) or a case file (.skd, ours or
// of the earlier Windows version, through a working copy), and how they save one back.
#pragma once

#include "app/calc/checks.h"
#include "app/case/calcresults.h"
#include "app/case/casedata.h"
#include "app/case/caselock.h"
#include "app/case/safefile.h"
#include "app/messagesink.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace ruziv::cli {

// True when the path names the JSON form (by its extension, letter case ignored).
bool IsJsonPath(const QString &path);

// A case taken from a file. For a case file, workingPath is its working copy (removed when this
// object goes); relative upstream names are also looked for in the case's folder.
class CaseInput {
public:
    CaseInput() = default;
    ~CaseInput();
    CaseInput(const CaseInput &) = delete;
    CaseInput &operator=(const CaseInput &) = delete;

    // Loads the case; false after printing the message.
    bool load(const QString &path);

    CaseData data;
    QString path;          // as given
    QString workingPath;   // "" for the JSON form
    QString folder;        // folder of the case file
    FileIdentity identity; // the file as it was read: saving refuses a file changed meanwhile

    // Every table of the file as it stands (the result table included), in the JSON form; nothing
    // when the file can no longer be read whole.
    std::optional<QJsonObject> tables() const;
};

// The context of the checks for a case loaded from casePath (its folder holds relative upstream
// names too).
CheckContext ContextOf(const QString &casePath);
// "項目 9  行 0  列 0" and the message, one line per "|".
QString FailureText(const CheckResult &r);
// The checks before calculating the case loaded from casePath. True to go ahead; otherwise the
// failure has been printed to stderr.
bool RunChecksForCli(const CaseData &c, const QString &casePath);

// Runs the checks before calculation (unless force: Shift+Ctrl on the window), reads the upstream
// ponds' results and calculates. Nothing when the checks refused the case (the failure is printed).
std::optional<CalcResults> CheckAndCalculate(CaseInput &in, bool force, MessageSink &sink,
                                             ProgressObserver &observer);

// Writes the JSON form of a case's tables to path (replaced safely; with `expected`, only while
// path is still the file that was read); false after the message naming the cause.
bool WriteJsonTables(const QString &path, const QJsonObject &tables,
                     const FileIdentity *expected = nullptr);
// Writes the tables into a new case file at path (made from the template, read back, replaced
// safely); false after the message naming the cause.
bool WriteCaseFileTables(const QString &path, const QJsonObject &tables);
// Writes bytes to path by the checked write beside it (a symbolic link's file is the one
// replaced); false after the message naming the cause (the old file is kept).
bool WriteFileChecked(const QString &path, const QByteArray &bytes);
// Takes the lock of the case at path for the time of a save, so that the program and other runs
// see it; EBUSY when another program holds it. Nothing is locked for standard output, a device or
// a pipe, nor in a folder where no lock can be made (the write then names its own cause).
WriteStatus LockForSave(const QString &path, CaseLock &lock);
// Prints "PATH に書き込めません。" with the cause of status.
void PrintWriteFailure(const QString &path, WriteStatus status);

} // namespace ruziv::cli
