// File and folder dialogs.
#include "commondialog.h"

#include "general/strings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace kx {

namespace {

// Reset to false at the start of each dialog call and read by OpenFileReadOnlyMode. The shown code
// assigns it no other value.
bool g_readOnly = false;

// The all-files pair used whenever the caller passes no filter.
const QString AllFiles = QStringLiteral("すべてのﾌｧｲﾙ (*.*)|*.*");

} // namespace

// Reads the parts two at a time. "Text (*.txt)|*.txt;*.log|All|*.*" gives "Text (*.txt *.log)" and
// "All (*)". A name without a pattern gets "*".
QtFilterList ConvertFilter(const QString &Filter, const QString &DefExt)
{
    QtFilterList result;
    const QStringList parts =
        ExpandArray(Filter.isEmpty() ? AllFiles : Filter, QStringLiteral("|"));
    bool found = false;
    for (int k = 0; k < parts.size(); k += 2) {
        QString name = parts[k].trimmed();
        const QString pattern = k + 1 < parts.size() ? parts[k + 1] : QStringLiteral("*");
        // Qt reads the globs from the last parentheses: drop any the name already shows.
        const qsizetype open = name.lastIndexOf(QLatin1Char('('));
        // Only a parenthesis after the first character counts, so a name that begins with "("
        // keeps it.
        if (open > 0 && name.endsWith(QLatin1Char(')')))
            name = name.left(open).trimmed();
        QString globs = pattern;
        globs.replace(QLatin1Char(';'), QLatin1Char(' '));
        // "*.*" becomes "*" so that files without an extension are listed too.
        if (globs == QLatin1String("*.*"))
            globs = QStringLiteral("*");
        result.filters.append(name + QStringLiteral(" (") + globs + QLatin1Char(')'));
        // Only the end of the whole pattern is tested. With "*.txt;*.log", DefExt "log" selects
        // the entry but "txt" does not, and selected stays 0.
        if (!found && !DefExt.isEmpty() && pattern.endsWith(DefExt, Qt::CaseInsensitive)) {
            result.selected = int(result.filters.size() - 1);
            found = true;
        }
    }
    return result;
}

bool OpenFileReadOnlyMode()
{
    return g_readOnly;
}

QString OpenFilename(QWidget *owner, const QString &InitDir, const QString &InitFile,
                     const QString &Filter, long flags, const QString &Title)
{
    g_readOnly = false;
    // No DefExt is passed, so only the filter strings are used here and the dialog starts on the
    // first one.
    const QtFilterList list = ConvertFilter(Filter);
    QFileDialog dialog(owner, Title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Of the flags, only OFN_FILEMUSTEXIST changes this dialog.
    dialog.setFileMode((flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                   : QFileDialog::AnyFile);
    dialog.setNameFilters(list.filters);
    if (!InitDir.isEmpty())
        dialog.setDirectory(InitDir);
    if (!InitFile.isEmpty())
        dialog.selectFile(InitFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString SaveFilename(QWidget *owner, const QString &InitDir, const QString &InitFile,
                     const QString &Filter, const QString &DefExt, long flags, const QString &Title)
{
    g_readOnly = false;
    const QtFilterList list = ConvertFilter(Filter, DefExt);
    QFileDialog dialog(owner, Title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(list.filters);
    // Every filter text that is not empty yields at least one entry, so selected always names an
    // existing one.
    dialog.selectNameFilter(list.filters.value(list.selected));
    // Qt's default suffix takes no dot, so ".txt" becomes "txt".
    QString ext = DefExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    if (!ext.isEmpty())
        dialog.setDefaultSuffix(ext);
    // Qt asks before overwriting unless told not to. Without OFN_OVERWRITEPROMPT (bit 2) that
    // question is turned off.
    if (!(flags & OFN_OVERWRITEPROMPT))
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!InitDir.isEmpty())
        dialog.setDirectory(InitDir);
    if (!InitFile.isEmpty())
        dialog.selectFile(InitFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString GetFolderNameA(QWidget *owner, const QString &Comment, const QString &defdir)
{
    const QString caption =
        Comment.isEmpty() ? QStringLiteral("フォルダを選択して下さい。") : Comment;
    // With no folder given, the dialog starts in the program's own directory.
    const QString start = defdir.isEmpty() ? QCoreApplication::applicationDirPath() : defdir;
    return QFileDialog::getExistingDirectory(owner, caption, start);
}

} // namespace kx
