// The program's settings in the user's settings store, one named accessor per setting: the
// default data folder, the preview after a calculation, the main window's placement, the
// preview's index pane, the recent-file list and the case-file password. The key paths and value
// names are spelled here only; a value that is not stored reads as the setting's default.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace ruziv::settings {

// The key path that holds the program's settings.
QString SettingsKey();

// "DefaultPath": the folder case files are looked for in first (trimmed; "" when not set).
QString DefaultPath();
void SetDefaultPath(const QString &folder);

// "AutoPreview": the print preview opens after a calculation (off when not set).
bool AutoPreview();
void SetAutoPreview(bool on);

// The main window at exit, in twips: "MainLeft", "MainTop", "MainWidth", "MainHeight" (when not
// set 500, 10 and a size that holds the largest input window whole, 11000 × 10500).
QRect MainWindowRect();
void SetMainWindowRect(const QRect &twips);
// "WindowState": 0 normal, 2 maximised (0 when not set).
int MainWindowState();
void SetMainWindowState(int state);

// The preview's index pane: its share of the window's width ("TreeWidthRatio"; 0.15 when not set
// or not between 0 and 1) and whether it is shown ("TreeVisible"; shown when not set).
double PreviewTreeRatio();
void SetPreviewTreeRatio(double ratio);
bool PreviewTreeVisible();
void SetPreviewTreeVisible(bool shown);

// The recent-file list ("Recent File List": "File1", "File2", …), most recent first, up to the
// first empty entry.
QStringList RecentFiles();
// Stores files as the list (most recent first), cut at max entries.
void SetRecentFiles(const QStringList &files, int max);

// "CaseFilePassword": the password case files are opened with, when one is set.
std::optional<QString> CaseFilePassword();

} // namespace ruziv::settings
