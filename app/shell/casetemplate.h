// The case template blank.skdd: every new case starts from it (the user's copy in the settings
// folder before the one that comes with the program). Writing the current options into it as
// the defaults of new cases, with its read-only rule, and the messages when that cannot be done.
#pragma once

#include "app/case/programfiles.h"

#include <QString>

namespace ruziv {
struct CaseOptions;
}

namespace ruziv::shell {

enum class TemplateWrite {
    Written,
    Broken, // missing, hidden or not a file: "環境が壊れています。実行できません。"
    Failed,      // the file could not be written
    NotWritable, // the user's copy cannot be made in the settings folder
};

// Writes options into the template at path; a read-only template is made writable for the write
// and read-only again afterwards. Nothing is written when the template is broken.
TemplateWrite WriteTemplateOptions(const QString &path, const CaseOptions &options);
// Writes options as the defaults of new cases: into the shipped template where it may be
// written, else into the user's copy (made from the shipped one when missing).
TemplateWrite WriteDefaultOptions(const TemplateFiles &files, const CaseOptions &options);
// The message of a write that did not happen (critical, titled "ruziv"); nothing for Written.
void ShowTemplateWriteMessage(TemplateWrite result, const TemplateFiles &files);

} // namespace ruziv::shell
