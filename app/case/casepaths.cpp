// Case-file paths.
#include "casepaths.h"

#include "app/case/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ruziv {

// With an application object Qt supplies the folder; without one the /proc/self/exe link is
// resolved, which gives the folder with links followed, or an empty string when the link cannot be
// resolved.
QString ProgramFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object (library users, tests): the folder of the running executable.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

QString DefaultDataFolder()
{
    const QString setting = settings::DefaultPath();
    // Only an empty setting falls back to the program folder; a non-empty one is returned without
    // checking that it exists.
    return setting.isEmpty() ? ProgramFolder() : setting;
}

QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // When Qt gives no documents location, or the location is not an existing folder, the home
    // folder is used.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString DialogStartFolder(const QString &lastFolder, const QString &caseFolder)
{
    // The candidates are tried in order and the first existing folder wins: an empty lastFolder
    // and a removed caseFolder fall through to the setting.
    for (const QString &folder : {lastFolder, caseFolder, settings::DefaultPath()})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return DocumentsFolder();
}

namespace {

bool IsAbsolute(const QString &text)
{
    // A leading "/", two leading backslashes, or a colon as second character (as in "C:data.skd")
    // counts as absolute.
    return text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1String("\\\\")) ||
           (text.size() >= 2 && text[1] == QLatin1Char(':'));
}

QString Join(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    // A slash is added only when the folder lacks one, so "/d/" and "/d" both give "/d/name".
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

QString ResolveCasePath(const QString &text, const QString &caseFolder)
{
    if (text.isEmpty() || IsAbsolute(text))
        return text;
    QString name = text;
    // Backslashes are turned into slashes only in relative names, so "sub\a.skd" is looked up as
    // "sub/a.skd".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString inDefault = Join(DefaultDataFolder(), name);
    // The case folder is consulted only when the default-folder file is missing; when neither
    // exists, the default-folder name is still returned.
    if (!QFileInfo::exists(inDefault) && !caseFolder.isEmpty()) {
        const QString beside = Join(caseFolder, name);
        if (QFileInfo::exists(beside))
            return beside;
    }
    return inDefault;
}

QString RelativeCasePath(const QString &text)
{
    QString folder = settings::DefaultPath();
    if (folder.isEmpty())
        return text;
    // The trailing slash makes the prefix match only at a folder boundary: with "/data", the name
    // "/data2/x" is not shortened.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return text.startsWith(folder) ? text.mid(folder.size()) : text;
}

QString UpstreamCasePath(const QString &chosen, const QString &caseFolder)
{
    if (!caseFolder.isEmpty()) {
        // relativeFilePath gives "sub/a.skd" for a file below caseFolder and "../b.skd" for one
        // outside it; both an escaping and an absolute result fall back to the data-folder form.
        const QString relative = QDir(caseFolder).relativeFilePath(chosen);
        if (!relative.startsWith(QLatin1String("../")) && !IsAbsolute(relative))
            return relative;
    }
    return RelativeCasePath(chosen);
}

} // namespace ruziv
