// File and folder dialogs of the library, over Qt's file dialogs. Filters come in the
// "name|pattern|name|pattern" form; patterns may hold several globs separated by ";".
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace kx {

// Dialog flags that the library honours.
enum OpenFileFlags : long {
    OFN_READONLY = 0x1,
    OFN_OVERWRITEPROMPT = 0x2,
    OFN_HIDEREADONLY = 0x4,
    OFN_PATHMUSTEXIST = 0x800,
    OFN_FILEMUSTEXIST = 0x1000,
};

// A filter list taken apart for Qt: one "name (globs)" entry per pair, and the index of the entry
// to preselect (the first pattern ending in DefExt, case ignored; else 0).
struct QtFilterList {
    QStringList filters;
    int selected = 0;
};
QtFilterList ConvertFilter(const QString &Filter, const QString &DefExt = {});

// True when the last open dialog was closed with its read-only box ticked (never on this system:
// Qt's dialog has no such box).
bool OpenFileReadOnlyMode();

// The chosen path, "" when cancelled. An empty Filter shows every file.
QString OpenFilename(QWidget *owner = nullptr, const QString &InitDir = {},
                     const QString &InitFile = {}, const QString &Filter = {}, long flags = 0,
                     const QString &Title = {});
// As OpenFilename for saving: DefExt is appended to a name typed without extension and preselects
// its filter; flags 6 asks before overwriting.
QString SaveFilename(QWidget *owner = nullptr, const QString &InitDir = {},
                     const QString &InitFile = {}, const QString &Filter = {},
                     const QString &DefExt = {}, long flags = 6, const QString &Title = {});
// The chosen folder, "" when cancelled.
QString GetFolderNameA(QWidget *owner = nullptr, const QString &Comment = {},
                       const QString &defdir = {});

} // namespace kx
