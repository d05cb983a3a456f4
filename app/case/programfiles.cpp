// The program's own files: helper, shared and template places from the executable's folder.
#include "programfiles.h"

#include "app/case/casepaths.h"
#include "general/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ruziv {

namespace {

// Finds the program's helper, shared and settings folders from the executable's folder, and
// chooses which copy of the case template to read and which to write. IsInstalledLayout decides
// the layout by whether the data folder exists relative to the executable. HelperFolder and
// SharedFilesFolder follow that layout. CaseTemplateFiles gathers both template paths for
// TemplateToRead and TemplateToWrite, and TemplateToWrite makes the user's copy on demand.
const QString TemplateName = QStringLiteral("blank.skdd");

// A folder of the installed tree, given relative to the executable's folder.
QString Installed(const char *relative)
{
    // cleanPath folds the "." and ".." segments of the relative part into a plain absolute path.
    return QDir::cleanPath(ProgramFolder() + QLatin1Char('/') + QLatin1String(relative));
}

bool IsUsableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isHidden();
}

} // namespace

bool IsInstalledLayout()
{
    return QFileInfo(Installed(RUZIV_DATA_FROM_BIN)).isDir();
}

QString HelperFolder()
{
    return IsInstalledLayout() ? Installed(RUZIV_LIB_FROM_BIN) : ProgramFolder();
}

QString SharedFilesFolder()
{
    return IsInstalledLayout() ? Installed(RUZIV_DATA_FROM_BIN) : ProgramFolder();
}

QString SettingsFolder()
{
    return QFileInfo(kx::RegistryStoreFile()).absolutePath();
}

TemplateFiles CaseTemplateFiles()
{
    TemplateFiles f;
    f.shipped = SharedFilesFolder() + QLatin1Char('/') + TemplateName;
    f.user = SettingsFolder() + QLatin1Char('/') + TemplateName;
    // An installed tree is never written, even when its folder allows writing.
    f.shippedWritable =
        !IsInstalledLayout() && QFileInfo(QFileInfo(f.shipped).absolutePath()).isWritable();
    return f;
}

QString TemplateToRead(const TemplateFiles &files)
{
    // A writable shipped template is read directly, so reading and writing use the same file.
    return !files.shippedWritable && IsUsableFile(files.user) ? files.user : files.shipped;
}

TemplateTarget TemplateToWrite(const TemplateFiles &files, QString &path)
{
    if (files.shippedWritable) {
        path = files.shipped;
        return IsUsableFile(path) ? TemplateTarget::Ready : TemplateTarget::Missing;
    }
    path = files.user;
    if (IsUsableFile(path))
        return TemplateTarget::Ready;
    if (QFileInfo::exists(path)) // a folder or a hidden file in the way
        return TemplateTarget::CannotWrite;
    if (!IsUsableFile(files.shipped))
        return TemplateTarget::Missing;
    // After any failed step the partial copy is removed, so that a later call does not take it for
    // Ready. The copy is made owner read-write whatever the shipped file's permissions were.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !QFile::copy(files.shipped, path) ||
        !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner)) {
        QFile::remove(path);
        return TemplateTarget::CannotWrite;
    }
    return TemplateTarget::Ready;
}

} // namespace ruziv
