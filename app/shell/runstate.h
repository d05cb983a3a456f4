// The run state of the main window (which case is open, its working copy, the change flags, the
// result and print flags) and the plain rules over it: valid initial data, the recent-file list,
// the name Save As proposes, and what of the window placement is stored at exit.
#pragma once

#include "app/case/casedata.h"
#include "app/case/caselock.h"
#include "app/case/safefile.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

namespace ruziv::shell {

inline QString ProgramTitle()
{
    return QStringLiteral("ruziv");
}
constexpr int RecentFileCount = 6;

struct RunState {
    QString CasePath;          // the user's case file ("" after New until saved)
    QString WorkingCopyPath;   // the working copy that holds the case
    FileIdentity CaseIdentity; // the case file as read or last saved: Save asks when it changed
    std::shared_ptr<CaseLock> Lock; // marks the case file as open in this program
    bool CaseIsUntitled = false;    // from New, no name yet
    bool NeedsNameOnSave = false;   // opened from a file of the earlier version: Save asks a name
    bool ShokiChanged = false, KouuChanged = false, ShogenChanged = false, KeijoChanged = false,
         GraphChanged = false;
    bool OptionChanged = false;    // a case option stored from the options window
    bool PageSetupChanged = false; // the report's page set-up
    bool SchemaUpgraded = false;
    bool ResultSaved = false;
    bool ResultsValid = false;
    bool PrintAvailable = false;
    bool PrintDataCurrent = false, PrintDataFailed = false, PreviewAfterCalc = false;
    bool ErrorTipShown = false;
    bool SaveAsCancelled = false;
    QStringList RecentFiles; // most recent first, at most six
    QString LastFolder;      // the folder of the last file chosen in a file dialog in this run

    // Any input window's change flag, or the options' or page set-up's, is set.
    bool CaseChanged() const;
    // Clears every change flag, SchemaUpgraded and ResultSaved.
    void ClearChangeFlags();
    // Sets (or clears) the change flag of the input window with this Tag (the window table names
    // it); a Tag without a flag changes nothing.
    void SetChanged(const QString &tag, bool changed = true);
};

// The initial data allow calculating: a rainfall duration, a concentration time of at least one
// minute (rounded) and a facility type of 1 or 2.
bool InitialDataValid(const CaseData &c);

// path first, the earlier entries after it without path, cut at six.
QStringList AddRecentFile(const QStringList &list, const QString &path);
// The caption of recent-file menu entry i (1-based): "&i " + the path, inside the default folder
// relative to it, in the home folder from "~"; a long one loses folders from the front for "…/",
// never a letter of the file name.
QString RecentFileCaption(int i, const QString &path, const QString &defaultFolder);

// The file name without folder and extension.
QString BaseName(const QString &path);
// The name Save As proposes: the case file's name, or for an untitled "NewData" case its title.
QString ProposedSaveName(const RunState &s, const CaseData &c);

// The placement values stored at exit (twips; empty when minimised, WindowState only when
// maximised). windowState: 0 normal, 1 minimised, 2 maximised.
struct PlacementValues {
    bool storeGeometry = false;
    bool storeState = false;
    int left = 0, top = 0, width = 0, height = 0, state = 0;
};
PlacementValues PlacementToStore(int windowState, const QRect &twips);

} // namespace ruziv::shell
