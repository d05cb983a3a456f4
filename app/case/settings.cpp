// The program's named settings over the settings store: each value name once, with its default
// and the way it is written (text, "True"/"False", numbers as text, the window state as a number).
#include "settings.h"

#include "general/registry.h"

namespace ruziv::settings {

namespace {

// The store's layout: the program's key, its two subkeys, and the value names.
const QString ProgramKey = QStringLiteral("Software\\Kolvex Products\\Raridirav\\2.0\\");
const QString RecentFilesKey = ProgramKey + QStringLiteral("Recent File List");
const QString RecentFileHead = QStringLiteral("File"); // File1, File2, …
constexpr const char *DefaultPathName = "DefaultPath";
constexpr const char *AutoPreviewName = "AutoPreview";
constexpr const char *MainLeftName = "MainLeft", *MainTopName = "MainTop",
                     *MainWidthName = "MainWidth", *MainHeightName = "MainHeight";
constexpr const char *WindowStateName = "WindowState";
constexpr const char *TreeWidthRatioName = "TreeWidthRatio", *TreeVisibleName = "TreeVisible";
constexpr const char *CaseFilePasswordName = "CaseFilePassword";

QVariant Read(const char *name, const QVariant &def)
{
    return kx::kx_GetRegKeyValue(SettingsKey(), QLatin1String(name), def);
}

void Write(const char *name, const QVariant &value, long type = kx::REG_SZ)
{
    kx::kx_SetRegKeyValue(SettingsKey(), QLatin1String(name), value, type);
}

// "True", "-1" or "1" in any letter case is on; anything else is off.
bool ReadSwitch(const char *name, bool def)
{
    const QString v = Read(name, def ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
                          .toString()
                          .trimmed()
                          .toUpper();
    return v == QLatin1String("TRUE") || v == QLatin1String("-1") || v == QLatin1String("1");
}

void WriteSwitch(const char *name, bool on)
{
    Write(name, on ? QStringLiteral("True") : QStringLiteral("False"));
}

int ReadWhole(const char *name, int def)
{
    return Read(name, QString::number(def)).toString().toInt();
}

} // namespace

QString SettingsKey()
{
    return ProgramKey + QStringLiteral("Settings");
}

QString DefaultPath()
{
    return Read(DefaultPathName, QString()).toString().trimmed();
}

void SetDefaultPath(const QString &folder)
{
    Write(DefaultPathName, folder.trimmed());
}

bool AutoPreview()
{
    return ReadSwitch(AutoPreviewName, false);
}

void SetAutoPreview(bool on)
{
    WriteSwitch(AutoPreviewName, on);
}

QRect MainWindowRect()
{
    return QRect(ReadWhole(MainLeftName, 500), ReadWhole(MainTopName, 10),
                 ReadWhole(MainWidthName, 11000), ReadWhole(MainHeightName, 10500));
}

void SetMainWindowRect(const QRect &twips)
{
    Write(MainLeftName, QString::number(twips.left()));
    Write(MainTopName, QString::number(twips.top()));
    Write(MainWidthName, QString::number(twips.width()));
    Write(MainHeightName, QString::number(twips.height()));
}

int MainWindowState()
{
    return Read(WindowStateName, 0).toInt();
}

void SetMainWindowState(int state)
{
    Write(WindowStateName, state, kx::REG_DWORD);
}

double PreviewTreeRatio()
{
    const double ratio = Read(TreeWidthRatioName, 0.15).toDouble();
    return ratio > 0.0 && ratio < 1.0 ? ratio : 0.15;
}

void SetPreviewTreeRatio(double ratio)
{
    Write(TreeWidthRatioName, QString::number(ratio));
}

bool PreviewTreeVisible()
{
    const QString v = Read(TreeVisibleName, QStringLiteral("True")).toString();
    return v.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0 && v != QLatin1String("0");
}

void SetPreviewTreeVisible(bool shown)
{
    WriteSwitch(TreeVisibleName, shown);
}

QStringList RecentFiles()
{
    QStringList list;
    kx::kx_GetRecentFiles(RecentFilesKey, RecentFileHead, list);
    return list;
}

void SetRecentFiles(const QStringList &files, int max)
{
    // each entry goes to the top in turn, so the oldest is entered first
    for (auto it = files.crbegin(); it != files.crend(); ++it)
        kx::kx_SetRecentFiles(RecentFilesKey, RecentFileHead, *it, max);
}

std::optional<QString> CaseFilePassword()
{
    const QVariant v = Read(CaseFilePasswordName, QVariant());
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

} // namespace ruziv::settings
