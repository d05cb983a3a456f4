// Writing the current options into the case template (the program's or the user's copy), keeping
// its read-only mark.
#include "casetemplate.h"

#include "app/case/casefile.h"
#include "app/case/messages.h"
#include "prgmsgbox.h"

#include <QFile>
#include <QFileInfo>

namespace ruziv::shell {

TemplateWrite WriteTemplateOptions(const QString &path, const CaseOptions &options)
{
    const QFileInfo info(path);
    // A broken template is left untouched, its permissions included.
    if (!info.exists() || !info.isFile() || info.isHidden())
        return TemplateWrite::Broken;
    const QFile::Permissions was = QFile::permissions(path);
    const bool readOnly = !(was & QFile::WriteOwner);
    // The write bits are added only when the owner's is clear; a writable template keeps its
    // permissions throughout.
    if (readOnly)
        QFile::setPermissions(path, was | QFile::WriteOwner | QFile::WriteUser);
    const bool ok = SaveOptions(path, options);
    if (readOnly) // the user flags mirror the owner's: clear both
        QFile::setPermissions(path, was & ~(QFile::WriteOwner | QFile::WriteUser));
    return ok ? TemplateWrite::Written : TemplateWrite::Failed;
}

TemplateWrite WriteDefaultOptions(const TemplateFiles &files, const CaseOptions &options)
{
    QString path;
    // path is used only when the target is Ready; the other two targets return without writing.
    switch (TemplateToWrite(files, path)) {
    case TemplateTarget::Missing:
        return TemplateWrite::Broken;
    case TemplateTarget::CannotWrite:
        return TemplateWrite::NotWritable;
    case TemplateTarget::Ready:
        break;
    }
    return WriteTemplateOptions(path, options);
}

void ShowTemplateWriteMessage(TemplateWrite result, const TemplateFiles &files)
{
    // Failed and NotWritable share one message naming the folder of the user's copy; Written shows
    // nothing.
    if (result == TemplateWrite::Broken)
        PrgMsgBox(QStringLiteral("環境が壊れています。実行できません。"), 16);
    else if (result != TemplateWrite::Written)
        PrgMsgBox(casetext::TemplateNotWritable(QFileInfo(files.user).absolutePath()), 16);
}

} // namespace ruziv::shell
