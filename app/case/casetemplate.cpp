// Writing the defaults of new cases into the case template, its permissions kept as found.
#include "casetemplate.h"

#include "app/case/casedata.h"
#include "app/case/casefile.h"
#include "app/case/messages.h"

#include <QFile>
#include <QFileInfo>

namespace ruziv {

namespace {

// The mode bits only (the "user" flags say what this process may do, not what the file is).
constexpr QFile::Permissions ModeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

// The options the template is to hold: all of the case's, or its page settings over the
// template's own options.
CaseOptions OptionsToWrite(const QString &path, const CaseOptions &options, TemplateScope scope)
{
    // With AllOptions the case's options go in whole. With any other scope the template's own
    // options are kept and only the page settings are laid over them.
    if (scope == TemplateScope::AllOptions)
        return options;
    CaseData blank;
    // The template is read as a case into a fresh CaseData. If it cannot be loaded, the case's own
    // options serve as the base, so the page settings still land on a complete set of options.
    CaseOptions stored = LoadCase(path, blank, path).ok ? blank.Options : options;
    CopyPageSettings(options, stored);
    return stored;
}

} // namespace

TemplateOutcome WriteCaseTemplate(const TemplateFiles &files, const CaseOptions &options,
                                  TemplateScope scope)
{
    TemplateOutcome out;
    // settingsFolder is filled before any refusal can return, because the NotWritable message
    // names it.
    out.settingsFolder = QFileInfo(files.user).absolutePath();
    switch (TemplateToWrite(files, out.path)) {
    case TemplateTarget::Missing:
        out.result = TemplateWrite::Broken;
        return out;
    case TemplateTarget::CannotWrite:
        out.result = TemplateWrite::NotWritable;
        return out;
    case TemplateTarget::Ready:
        break;
    }
    // Only mode bits are kept, so the comparison further down is not disturbed by the user flags.
    // For example, a template at 0444 lacks WriteOwner, so it becomes 0644 for the write, and 0444
    // is put back afterwards.
    const QFile::Permissions found = QFile::permissions(out.path) & ModeBits;
    if (!(found & QFile::WriteOwner))
        QFile::setPermissions(out.path, found | QFile::WriteOwner);
    const bool ok = SaveOptions(out.path, OptionsToWrite(out.path, options, scope));
    // The restore runs whether the save succeeded or not, and only when the mode actually changed.
    if ((QFile::permissions(out.path) & ModeBits) != found)
        QFile::setPermissions(out.path, found);
    if (!ok)
        out.result = TemplateWrite::NotWritable;
    else
        out.result =
            out.path == files.shipped ? TemplateWrite::Written : TemplateWrite::WrittenUserCopy;
    return out;
}

QString TemplateRefusal(const TemplateOutcome &outcome)
{
    switch (outcome.result) {
    case TemplateWrite::Broken:
        return casetext::TemplateBroken();
    case TemplateWrite::NotWritable:
        return casetext::TemplateNotWritable(outcome.settingsFolder);
    case TemplateWrite::Written:
    case TemplateWrite::WrittenUserCopy:
        break;
    }
    // Written outcomes fall through to here, giving the empty string for a template that was
    // written.
    return {};
}

// Only the fields listed below are copied, and every other option of `to` keeps its value. A
// PageSettings write changes exactly this set.
void CopyPageSettings(const CaseOptions &from, CaseOptions &to)
{
    to.Color = from.Color;
    to.Border = from.Border;
    to.PRTopMgn = from.PRTopMgn;
    to.PRBtmMgn = from.PRBtmMgn;
    to.PRLftMgn = from.PRLftMgn;
    to.PRRgtMgn = from.PRRgtMgn;
    to.PNLocate = from.PNLocate;
    to.PNFontName = from.PNFontName;
    to.PNFontSize = from.PNFontSize;
    to.PNBold = from.PNBold;
    to.PNItalic = from.PNItalic;
    to.PNFormat = from.PNFormat;
    to.PNStartNumb = from.PNStartNumb;
    to.HFLocate = from.HFLocate;
    to.HFFontName = from.HFFontName;
    to.HFFontSize = from.HFFontSize;
    to.HFBold = from.HFBold;
    to.HFItalic = from.HFItalic;
    to.UserHdrFtr = from.UserHdrFtr;
    to.USLocate = from.USLocate;
    to.USFontName = from.USFontName;
    to.USFontSize = from.USFontSize;
    to.USBold = from.USBold;
    to.USItalic = from.USItalic;
}

} // namespace ruziv
