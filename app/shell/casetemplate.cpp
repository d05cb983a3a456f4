// Writing the current options into the case template, keeping its read-only mark.
#include "casetemplate.h"

#include "app/case/casefile.h"
#include "app/case/casepaths.h"
#include "prgmsgbox.h"

#include <QFile>
#include <QFileInfo>

namespace ruziv::shell {

QString CaseTemplatePath()
{
    return ProgramFolder() + QStringLiteral("/blank.skdd");
}

TemplateWrite WriteTemplateOptions(const QString &path, const CaseOptions &options)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || info.isHidden())
        return TemplateWrite::Broken;
    const QFile::Permissions was = QFile::permissions(path);
    const bool readOnly = !(was & QFile::WriteOwner);
    if (readOnly)
        QFile::setPermissions(path, was | QFile::WriteOwner | QFile::WriteUser);
    const bool ok = SaveOptions(path, options);
    if (readOnly) // the user flags mirror the owner's: clear both
        QFile::setPermissions(path, was & ~(QFile::WriteOwner | QFile::WriteUser));
    return ok ? TemplateWrite::Written : TemplateWrite::Failed;
}

void ShowBrokenTemplateMessage()
{
    PrgMsgBox(QStringLiteral("環境が壊れています。実行できません。"), 16);
}

} // namespace ruziv::shell
