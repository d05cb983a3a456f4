// The case template blank.skdd in the program folder: every new case starts from it. Writing the
// current options into it as the defaults of new cases, with its read-only rule.
#pragma once

#include <QString>

namespace ruziv {
struct CaseOptions;
}

namespace ruziv::shell {

enum class TemplateWrite {
    Written,
    Broken, // missing, hidden or not a file: "環境が壊れています。実行できません。"
    Failed, // the file could not be written
};

// The template's path: the program folder + "/blank.skdd".
QString CaseTemplatePath();
// Writes options into the template at path; a read-only template is made writable for the write
// and read-only again afterwards. Nothing is written when the template is broken.
TemplateWrite WriteTemplateOptions(const QString &path, const CaseOptions &options);
// The message of a broken template (critical, titled "ruziv").
void ShowBrokenTemplateMessage();

} // namespace ruziv::shell
