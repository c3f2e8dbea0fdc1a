// Small typed helpers over the registry calls for platform code (the class
// registry of the automation layer, settings of the platform itself). Each
// opens what it needs under root (a predefined root or an open handle),
// closes it again and answers the registry's result code.
#pragma once

#include "platform/export.h"
#include "platform/registry/registry.h"

#include <QStringList>

namespace platform::registry {

// A REG_SZ or REG_EXPAND_SZ value as text, without its trailing NUL.
// ERROR_FILE_NOT_FOUND for a missing key or value, ERROR_INVALID_DATA for a
// value of another type.
CORVANA_PLATFORM_EXPORT Status readString(HKEY root, const QString& path, const QString& name, QString& out);
// Writes a REG_SZ with its trailing NUL, creating the key when missing.
CORVANA_PLATFORM_EXPORT Status writeString(HKEY root, const QString& path, const QString& name, const QString& value);

// A REG_DWORD value (ERROR_INVALID_DATA for another type or size).
CORVANA_PLATFORM_EXPORT Status readDword(HKEY root, const QString& path, const QString& name, quint32& out);
// Writes a REG_DWORD, creating the key when missing.
CORVANA_PLATFORM_EXPORT Status writeDword(HKEY root, const QString& path, const QString& name, quint32 value);

// Creates the key and every missing key on its path.
CORVANA_PLATFORM_EXPORT Status createKey(HKEY root, const QString& path);
// True when the key exists and can be opened for reading.
CORVANA_PLATFORM_EXPORT bool keyExists(HKEY root, const QString& path);

// The names of the key's subkeys in enumeration order.
CORVANA_PLATFORM_EXPORT Status enumSubkeys(HKEY root, const QString& path, QStringList& out);
// The names of the key's values in enumeration order.
CORVANA_PLATFORM_EXPORT Status enumValueNames(HKEY root, const QString& path, QStringList& out);

// Deletes a value; ERROR_FILE_NOT_FOUND when the key or value is missing.
CORVANA_PLATFORM_EXPORT Status deleteValue(HKEY root, const QString& path, const QString& name);
// Deletes the key with all its subkeys and values, as one transaction.
// ERROR_FILE_NOT_FOUND when the key is missing; a predefined root itself
// (empty path) is never deleted (ERROR_ACCESS_DENIED).
CORVANA_PLATFORM_EXPORT Status deleteTree(HKEY root, const QString& path);

}  // namespace platform::registry
