// The case template blank.skdd as the defaults of new cases: "make these the defaults" writes
// every option (options window) or the page settings only (page setup) into the program's
// template where it may be written, else into the user's copy, and says where it wrote or why not.
#pragma once

#include "app/case/programfiles.h"

#include <QString>

namespace ruziv {

struct CaseOptions;

// What goes into the template.
enum class TemplateScope {
    AllOptions,   // every option of the case
    PageSettings, // the page setup's settings; the template keeps its other options
};

enum class TemplateWrite {
    Written,         // into the program's template
    WrittenUserCopy, // into the user's copy in the settings folder
    Broken,          // refused: no template to start from (missing, hidden or not a file)
    NotWritable,     // refused: the user's copy cannot be made, or the template cannot be written
};

struct TemplateOutcome {
    TemplateWrite result = TemplateWrite::Broken;
    QString path;           // the template written, or the one that could not be
    QString settingsFolder; // the folder of the user's copy (a refusal names it)
    bool written() const
    {
        return result == TemplateWrite::Written || result == TemplateWrite::WrittenUserCopy;
    }
};

// Writes options into the template of files. The template's permissions stay as found: a
// read-only template is made writable for the write only. Nothing is written when refused.
TemplateOutcome WriteCaseTemplate(const TemplateFiles &files, const CaseOptions &options,
                                  TemplateScope scope);
// The message of a refused write ("|" = line break; "" for a written template).
QString TemplateRefusal(const TemplateOutcome &outcome);

// Copies the page setup's settings: colour, page border, margins, page number, case title and
// user text on every page.
void CopyPageSettings(const CaseOptions &from, CaseOptions &to);

} // namespace ruziv
