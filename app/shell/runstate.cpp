// The run state of the main window and its plain rules (valid data, recent files, proposed names,
// stored placement).
#include "runstate.h"

#include "windowtable.h"

#include "general/numeric.h"

#include <QDir>
#include <QFileInfo>

namespace ruziv::shell {

bool RunState::CaseChanged() const
{
    // These two flags are not in the window table, so they are checked on their own.
    if (OptionChanged || PageSetupChanged)
        return true;
    // A table entry may hold a pointer to one of RunState's bool members; an entry with a null
    // pointer has no change flag.
    for (const InputWindowEntry &e : InputWindowTable())
        if (e.changeFlag && this->*e.changeFlag)
            return true;
    return false;
}

void RunState::ClearChangeFlags()
{
    for (const InputWindowEntry &e : InputWindowTable())
        if (e.changeFlag)
            this->*e.changeFlag = false;
    // These four flags lie outside the window table and are cleared here; ResultsValid and the
    // print flags stay as they are.
    OptionChanged = PageSetupChanged = SchemaUpgraded = ResultSaved = false;
}

void RunState::SetChanged(const QString &tag, bool changed)
{
    if (const InputWindowEntry *e = FindInputWindow(tag); e && e->changeFlag)
        this->*e->changeFlag = changed;
}

bool InitialDataValid(const CaseData &c)
{
    // Qpch is rounded to whole units first: 0.4 rounds to 0 and fails, 0.6 rounds to 1 and passes.
    return c.Initial.QTim != 0 && kx::RoundA(c.Initial.Qpch, 0) > 0 &&
           (c.Initial.FcType == FacilityType::GeneralPond ||
            c.Initial.FcType == FacilityType::StoragePipe);
}

QStringList AddRecentFile(const QStringList &list, const QString &path)
{
    // path goes first, duplicates of it and blank entries are dropped, and the list stops at
    // RecentFileCount: [a,b,c] with path b gives [b,a,c].
    QStringList out{path};
    for (const QString &entry : list)
        if (entry != path && !entry.isEmpty() && out.size() < RecentFileCount)
            out << entry;
    return out;
}

QString RecentFileCaption(int i, const QString &path, const QString &defaultFolder)
{
    constexpr qsizetype MaxLength = 40;
    QString shown = QDir::cleanPath(path);
    const QString folder = QDir::cleanPath(defaultFolder) + QLatin1Char('/');
    const QString home = QDir::homePath() + QLatin1Char('/');
    // The default folder wins over home; home.size() > 1 skips an empty home path, whose "/" would
    // match every absolute path.
    if (!defaultFolder.isEmpty() && shown.startsWith(folder))
        shown = shown.mid(folder.size());
    else if (home.size() > 1 && shown.startsWith(home))
        shown = QStringLiteral("~/") + shown.mid(home.size());
    if (shown.size() > MaxLength) {
        // folders give way from the front, marked "…"; the file name stays whole
        const QString name = QFileInfo(shown).fileName();
        QStringList folders =
            shown.left(shown.size() - name.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        QString tail = name;
        // The 3 covers the joining "/" and the leading "…/": with a 30-letter tail, a folder of 7
        // letters still fits (7 + 30 + 3 = 40), one of 8 does not.
        while (!folders.isEmpty() && folders.last().size() + tail.size() + 3 <= MaxLength)
            tail = folders.takeLast() + QLatin1Char('/') + tail;
        shown = QStringLiteral("…/") + tail;
    }
    shown.replace(QLatin1Char('&'), QLatin1String("&&")); // no access key from the path
    // "&1 " makes the entry's number its menu access key.
    return QStringLiteral("&%1 ").arg(i) + shown;
}

QString BaseName(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}

QString ProposedSaveName(const RunState &s, const CaseData &c)
{
    QString name = BaseName(s.CasePath);
    // The title replaces the name only for an untitled case still named NewData whose title is not
    // blank.
    if (s.CaseIsUntitled && !c.Initial.Titl.trimmed().isEmpty() && name == QLatin1String("NewData"))
        name = c.Initial.Titl.trimmed();
    return name;
}

PlacementValues PlacementToStore(int windowState, const QRect &twips)
{
    PlacementValues v;
    // Minimised stores nothing; maximised stores only state 2; normal stores state 0 and the
    // geometry in twips.
    if (windowState == 1)
        return v;
    v.storeState = true;
    v.state = windowState == 2 ? 2 : 0;
    if (windowState == 2)
        return v;
    v.storeGeometry = true;
    v.left = twips.left();
    v.top = twips.top();
    v.width = twips.width();
    v.height = twips.height();
    return v;
}

} // namespace ruziv::shell
