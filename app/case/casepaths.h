// Where case files are looked for: the default data folder, the program folder, and the stored
// form of an upstream case's file name (relative to the default data folder when inside it).
#pragma once

#include <QString>

namespace ruziv {

// The folder of the running executable (in a build tree also that of the template blank.skdd;
// installed, see programfiles.h).
QString ProgramFolder();
// The default data folder (the setting "DefaultPath"), or the program folder when it is empty.
QString DefaultDataFolder();

// The user's documents folder (home when there is none).
QString DocumentsFolder();
// The folder a file dialog starts in: the last folder used in this run (lastFolder), else the
// folder of the open case (caseFolder), else the options' data folder (the setting
// "DefaultPath"), else the documents folder; the first of them that exists. Never the program
// folder: whether the user may write there (root, a prefix of the user's own) does not make it
// a place for cases.
QString DialogStartFolder(const QString &lastFolder = {}, const QString &caseFolder = {});

// The absolute file name of a stored upstream file name. Empty stays empty; an absolute name
// ("/…", or a name of the earlier Windows version with a drive or "\\server") is returned as it is.
// A relative name ("\" read as "/") lies in the default data folder; when no such file exists
// there but one exists in caseFolder (the folder of the case that names it), that one is meant.
QString ResolveCasePath(const QString &text, const QString &caseFolder = {});
// The form stored in the case file: a name inside the default data folder loses that folder.
QString RelativeCasePath(const QString &text);
// The stored form of an upstream case chosen in a dialog: relative to caseFolder (the folder of
// the case that names it) when it lies there or below, else as RelativeCasePath.
QString UpstreamCasePath(const QString &chosen, const QString &caseFolder);

} // namespace ruziv
