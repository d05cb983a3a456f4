// The settings store that stands in for the registry: values under key paths, read with a
// default, written as text, binary text or 32-bit numbers, and the numbered recent-file list.
//
// Each root is one INI file in the user's configuration folder ($XDG_CONFIG_HOME, else
// ~/.config): HKEY_CURRENT_USER, the one the program uses, is ruziv/ruziv.conf (taken over once
// from the earlier ruziv/HKEY_CURRENT_USER.ini); the other roots ruziv/HKEY_LOCAL_MACHINE.ini and
// so on. Key paths use "\" as in "Software\Kolvex Products\Raridirav\2.0\Settings"; each
// becomes an INI group.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace kx {

enum Reg_hKey : long {
    HKEY_CLASSES_ROOT = long(0x80000000u),
    HKEY_CURRENT_USER = long(0x80000001u),
    HKEY_LOCAL_MACHINE = long(0x80000002u),
    HKEY_USERS = long(0x80000003u),
    HKEY_PERFORMANCE_DATA = long(0x80000004u),
    HKEY_CURRENT_CONFIG = long(0x80000005u),
    HKEY_DYN_DATA = long(0x80000006u),
};

enum Reg_Type : long {
    REG_SZ = 1,
    REG_BINARY = 3,
    REG_DWORD = 4,
};

// The default of kx_GetRegKeyValue when none is given: a string of one NUL character.
QVariant RegNoDefault();

// The INI file that holds the values of a root.
QString RegistryStoreFile(long keyRoot = HKEY_CURRENT_USER);

// The value SubKeyRef under KeyName: a string (REG_SZ and REG_BINARY) or a long (REG_DWORD);
// Default when the key or value is missing.
QVariant kx_GetRegKeyValue(const QString &KeyName, const QString &SubKeyRef,
                           const QVariant &Default = RegNoDefault(),
                           long keyRoot = HKEY_CURRENT_USER);
// Writes the value (creating the key); true when written.
bool kx_SetRegKeyValue(const QString &KeyName, const QString &SubKeyRef, const QVariant &KeyVal,
                       long keyType = REG_SZ, long keyRoot = HKEY_CURRENT_USER);
// Deletes one value; true when it existed and was deleted.
bool kx_DeleteRegKeyValue(const QString &KeyName, const QString &ValName,
                          long keyRoot = HKEY_CURRENT_USER);
// Deletes the subkey DelKeyName of KeyName when it has no subkeys of its own; true when deleted.
bool kx_DeleteRegKey(const QString &KeyName, const QString &DelKeyName,
                     long keyRoot = HKEY_CURRENT_USER);

// Reads the list ValNameHead1, ValNameHead2, … (most recent first) up to the first empty value;
// returns the number of entries. Always under HKEY_CURRENT_USER.
int kx_GetRecentFiles(const QString &KeyName, const QString &ValNameHead, QStringList &FileName,
                      long keyRoot = HKEY_CURRENT_USER);
// Puts NewFileName at the top of the list, drops an earlier occurrence (exact comparison) and cuts
// the list to MaxFile entries (−1: its present length, at least 1). Values beyond the new length
// stay. Always under HKEY_CURRENT_USER.
void kx_SetRecentFiles(const QString &KeyName, const QString &ValNameHead,
                       const QString &NewFileName, int MaxFile = -1,
                       long keyRoot = HKEY_CURRENT_USER);

} // namespace kx
