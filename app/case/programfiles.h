// Where the program's own files lie. In a build tree everything is in the program folder (the
// executable's folder); installed, the libraries and helper programs are under lib/ruziv and the
// shared files (the case template) under share/ruziv, both found from the executable's folder.
// What the user changes goes under the settings folder: the user's copy of the case template is
// read in preference to the shipped one and written where the shipped one may not be.
#pragma once

#include <QString>

namespace ruziv {

// True when the executable runs from an installed tree (share/ruziv beside its bin folder).
bool IsInstalledLayout();
// The folder of the helper programs and loadable modules: lib/ruziv when installed, else the
// program folder.
QString HelperFolder();
// The folder of the shipped files: share/ruziv when installed, else the program folder.
QString SharedFilesFolder();
// The settings folder ($XDG_CONFIG_HOME/ruziv, default ~/.config/ruziv).
QString SettingsFolder();

// The case template's two places.
struct TemplateFiles {
    QString shipped;              // the template that comes with the program
    QString user;                 // the user's copy under the settings folder
    bool shippedWritable = false; // the shipped template is the one to write (a program folder
                                  // of the user's own, never an installed tree)
};
// The places of this program's template.
TemplateFiles CaseTemplateFiles();
// The template new cases start from: the user's copy when it is a file, else the shipped one.
QString TemplateToRead(const TemplateFiles &files);

enum class TemplateTarget {
    Ready,       // path names the template to write
    Missing,     // no template to start from (missing, hidden or not a file)
    CannotWrite, // the user's copy cannot be made in the settings folder
};
// The template that "make these the defaults" writes: the shipped one where it is writable,
// else the user's copy, made from the shipped one when it does not exist yet.
TemplateTarget TemplateToWrite(const TemplateFiles &files, QString &path);

} // namespace ruziv
