// Loading and saving a case: the case file's tables into CaseData with every reading rule, and
// back. The caller works on the working copy (workingcopy.h); the user's own path is only named in
// messages.
#pragma once

#include "app/case/casedata.h"
#include "app/case/safefile.h"

#include <QString>

namespace ruziv {

// The version of this program as stored in 制御データ.Version: major × 10000 + minor × 100 +
// revision.
int ProgramVersionNumber();

struct LoadOutcome {
    bool ok = false;
    bool SchemaUpgraded = false; // the file was brought to the current schema: it counts as changed
    QString message;             // the critical message when not ok ("|" = line break)
};

// Reads the case file at workingPath into c (c is replaced only on success). displayPath names the
// file in messages; caseFolder is where relative upstream names may also be found.
LoadOutcome LoadCase(const QString &workingPath, CaseData &c, const QString &displayPath,
                     const QString &caseFolder = {});

struct OpenOutcome : LoadOutcome {
    QString workingPath;   // the working copy that now holds the case ("" when not opened)
    FileIdentity identity; // the user's file as it was read: a save checks it is still the same
    bool earlierVersion = false; // the file is a Jet file of the earlier version (never written)
};
// Opens the user's case file (ours, or a Jet file of the earlier version): makes a working copy
// and loads it. On failure nothing is left behind and c is unchanged.
OpenOutcome OpenCase(const QString &userPath, CaseData &c);

// Writes c into the case file (the result table stays as it is). firstSaveOfNewCase makes the
// writer its author too. False when the file cannot be written.
bool SaveCase(const QString &path, const CaseData &c, bool firstSaveOfNewCase = false);
// Writes only the options (the template takes the current options as new defaults this way).
bool SaveOptions(const QString &path, const CaseOptions &options);

// Reads the result table of each upstream pond that does not carry its results inline, from its
// case file (stored name resolved against the default data folder, or caseFolder). A pond whose
// table cannot be read keeps none; the calculation then reports it.
void LoadUpstreamResults(CaseData &c, const QString &caseFolder = {});

// The title and last calculation date of each upstream pond, read from its file.
void ReadUpstreamHeaders(CaseData &c, const QString &caseFolder = {});

} // namespace ruziv
