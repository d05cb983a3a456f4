// The settings store over INI files.
#include "registry.h"

#include "codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace kx {

namespace {

// Stored text of typed values. Plain text is a REG_SZ string; text that would look like a type
// tag gets the "sz:" tag itself.
const QString DwordTag = QStringLiteral("dword:");
const QString BinaryTag = QStringLiteral("hex:");
const QString StringTag = QStringLiteral("sz:");
const QString OtherTag = QStringLiteral("type:");

// Any unknown root value maps to the current-user name. RegistryStoreFile then uses
// HKEY_CURRENT_USER.ini for it, not ruziv.conf.
QString RootName(long keyRoot)
{
    switch (keyRoot) {
    case HKEY_CLASSES_ROOT:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_LOCAL_MACHINE:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS:
        return QStringLiteral("HKEY_USERS");
    case HKEY_PERFORMANCE_DATA:
        return QStringLiteral("HKEY_PERFORMANCE_DATA");
    case HKEY_CURRENT_CONFIG:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    case HKEY_DYN_DATA:
        return QStringLiteral("HKEY_DYN_DATA");
    default:
        return QStringLiteral("HKEY_CURRENT_USER");
    }
}

// Backslashes become slashes and outer separators are dropped: "\Software\App\" becomes
// "Software/App".
QString GroupOf(const QString &keyName)
{
    QString g = keyName;
    g.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (g.endsWith(QLatin1Char('/')))
        g.chop(1);
    while (g.startsWith(QLatin1Char('/')))
        g.remove(0, 1);
    return g;
}

// A value name may hold "/" or "\": keep it one INI key.
QString ValueKey(const QString &group, const QString &name)
{
    // QSettings treats "/" as a group separator, so "a/b" is stored as the key "a%2Fb".
    QString n = name;
    n.replace(QLatin1Char('/'), QStringLiteral("%2F"))
        .replace(QLatin1Char('\\'), QStringLiteral("%5C"));
    return group.isEmpty() ? n : group + QLatin1Char('/') + n;
}

bool IsTagged(const QString &s)
{
    return s.startsWith(DwordTag) || s.startsWith(BinaryTag) || s.startsWith(StringTag) ||
           s.startsWith(OtherTag);
}

QVariant Decode(const QString &stored)
{
    if (stored.startsWith(DwordTag)) {
        bool ok = false;
        // The hex text is parsed unsigned, then read as signed 32 bits: "dword:ffffffff" gives −1.
        // A parse failure gives an invalid QVariant.
        const quint32 u = stored.mid(DwordTag.size()).toUInt(&ok, 16);
        return ok ? QVariant::fromValue<long>(long(qint32(u))) : QVariant();
    }
    if (stored.startsWith(BinaryTag)) {
        QByteArray bytes;
        // The bytes are comma-separated hex pairs and are decoded as Shift JIS text. A part that
        // is not hex becomes byte 0.
        const QStringList parts =
            stored.mid(BinaryTag.size()).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &p : parts)
            bytes.append(char(p.toUInt(nullptr, 16)));
        return FromShiftJis(bytes);
    }
    if (stored.startsWith(StringTag))
        return stored.mid(StringTag.size());
    // Only the type number is kept for other types, so their value reads back as invalid.
    if (stored.startsWith(OtherTag))
        return QVariant();
    // Untagged text is returned as the stored string.
    return stored;
}

QString Encode(const QVariant &value, long keyType)
{
    switch (keyType) {
    case REG_SZ: {
        const QString s = value.toString();
        // Text that starts with a tag is prefixed with "sz:" so it reads back unchanged: "hex:1"
        // is stored as "sz:hex:1".
        return IsTagged(s) ? StringTag + s : s;
    }
    case REG_DWORD:
        // The low 32 bits are written as 8 hex digits: −1 becomes "dword:ffffffff".
        return DwordTag + QStringLiteral("%1").arg(quint32(qint32(value.toLongLong())), 8, 16,
                                                   QLatin1Char('0'));
    case REG_BINARY: {
        // The text's Shift JIS bytes are written as two hex digits each: "A" becomes "hex:41".
        const QByteArray bytes = ToShiftJis(value.toString());
        QStringList parts;
        for (char c : bytes)
            parts.append(QStringLiteral("%1").arg(quint8(c), 2, 16, QLatin1Char('0')));
        return BinaryTag + parts.join(QLatin1Char(','));
    }
    default:
        return OtherTag + QString::number(keyType);
    }
}

} // namespace

QVariant RegNoDefault()
{
    // A one-character text holding code 0.
    return QString(QChar(0));
}

QString RegistryStoreFile(long keyRoot)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/ruziv/");
    const QString earlier = folder + RootName(keyRoot) + QStringLiteral(".ini");
    if (keyRoot != HKEY_CURRENT_USER)
        return earlier;
    // The user's settings: ruziv.conf. Versions before kept them under the root's name; that
    // file is copied once when there is no ruziv.conf yet, and left where it is.
    const QString file = folder + QStringLiteral("ruziv.conf");
    if (QFileInfo::exists(file) || !QFileInfo::exists(earlier))
        return file;
    // If the copy fails, the older file is used for this call.
    return QFile::copy(earlier, file) ? file : earlier;
}

QVariant kx_GetRegKeyValue(const QString &KeyName, const QString &SubKeyRef,
                           const QVariant &Default, long keyRoot)
{
    QSettings store(RegistryStoreFile(keyRoot), QSettings::IniFormat);
    // A missing key yields an invalid variant and so the Default, which is returned without
    // decoding. Stored values are always decoded.
    const QVariant v = store.value(ValueKey(GroupOf(KeyName), SubKeyRef));
    if (!v.isValid())
        return Default;
    return Decode(v.toString());
}

bool kx_SetRegKeyValue(const QString &KeyName, const QString &SubKeyRef, const QVariant &KeyVal,
                       long keyType, long keyRoot)
{
    const QString file = RegistryStoreFile(keyRoot);
    // The folder must exist before QSettings can write the file.
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QSettings store(file, QSettings::IniFormat);
    store.setValue(ValueKey(GroupOf(KeyName), SubKeyRef), Encode(KeyVal, keyType));
    // sync writes now, so status reflects errors from this write.
    store.sync();
    return store.status() == QSettings::NoError;
}

bool kx_DeleteRegKeyValue(const QString &KeyName, const QString &ValName, long keyRoot)
{
    QSettings store(RegistryStoreFile(keyRoot), QSettings::IniFormat);
    const QString key = ValueKey(GroupOf(KeyName), ValName);
    // A missing value returns false without touching the file.
    if (!store.contains(key))
        return false;
    store.remove(key);
    store.sync();
    return store.status() == QSettings::NoError;
}

bool kx_DeleteRegKey(const QString &KeyName, const QString &DelKeyName, long keyRoot)
{
    QSettings store(RegistryStoreFile(keyRoot), QSettings::IniFormat);
    const QString parent = GroupOf(KeyName);
    const QString sub = GroupOf(DelKeyName);
    // An empty DelKeyName would name the parent group itself, or the whole store, so it is
    // refused.
    if (sub.isEmpty())
        return false;
    const QString group = parent.isEmpty() ? sub : parent + QLatin1Char('/') + sub;
    store.beginGroup(group);
    // A group exists only while it holds keys or groups. A group with subgroups is not deleted.
    const bool exists = !store.childKeys().isEmpty() || !store.childGroups().isEmpty();
    const bool hasSubkeys = !store.childGroups().isEmpty();
    store.endGroup();
    if (!exists || hasSubkeys)
        return false;
    store.remove(group);
    store.sync();
    return store.status() == QSettings::NoError;
}

// The root argument is ignored; entries always come from the current-user store.
int kx_GetRecentFiles(const QString &KeyName, const QString &ValNameHead, QStringList &FileName,
                      long)
{
    FileName.clear();
    // Reads Head1 to Head101 and stops at the first missing or empty entry, so a gap ends the
    // list.
    for (int i = 1; i <= 101; ++i) {
        const QString v = kx_GetRegKeyValue(KeyName, ValNameHead + QString::number(i), QString(),
                                            HKEY_CURRENT_USER)
                              .toString();
        if (v.isEmpty())
            break;
        FileName.append(v);
    }
    return int(FileName.size());
}

void kx_SetRecentFiles(const QString &KeyName, const QString &ValNameHead,
                       const QString &NewFileName, int MaxFile, long)
{
    QStringList old;
    const int n = kx_GetRecentFiles(KeyName, ValNameHead, old);
    // −1 keeps the current count. Old [a, b, c] with new x and MaxFile 3 becomes x, a, b.
    int max = MaxFile == -1 ? n : MaxFile;
    if (max < 1)
        max = 1;
    // If the first write fails, the older entries stay as they were.
    if (!kx_SetRegKeyValue(KeyName, ValNameHead + QLatin1Char('1'), NewFileName, REG_SZ,
                           HKEY_CURRENT_USER))
        return;
    int k = 1;
    for (int j = 0; j <= max - 2 && j + 1 <= n; ++j) {
        // The new name is skipped where it occurs, so it is not written twice. Slots after the
        // last one written keep their old values.
        if (old[j] == NewFileName)
            continue;
        ++k;
        if (!kx_SetRegKeyValue(KeyName, ValNameHead + QString::number(k), old[j], REG_SZ,
                               HKEY_CURRENT_USER))
            return;
    }
}

} // namespace kx
