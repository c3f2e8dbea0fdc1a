// Value types of the registry and the byte forms the platform stores them in.
#pragma once

#include "platform/export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform::registry {

enum ValueType : quint32 {
  REG_NONE = 0,
  REG_SZ = 1,
  REG_EXPAND_SZ = 2,
  REG_BINARY = 3,
  REG_DWORD = 4,
  REG_MULTI_SZ = 7,
  REG_QWORD = 11,
};

// Text as the platform writes it: UTF-16LE with a trailing NUL.
CORVANA_PLATFORM_EXPORT QByteArray encodeString(const QString& text);
// Each string followed by a NUL, and one more NUL at the end.
CORVANA_PLATFORM_EXPORT QByteArray encodeMultiString(const QStringList& strings);
CORVANA_PLATFORM_EXPORT QByteArray encodeDword(quint32 value);
CORVANA_PLATFORM_EXPORT QByteArray encodeQword(quint64 value);

// The UTF-16LE bytes as text, NULs included (an odd last byte is dropped).
CORVANA_PLATFORM_EXPORT QString decodeString(const QByteArray& data);
CORVANA_PLATFORM_EXPORT QStringList decodeMultiString(const QByteArray& data);
CORVANA_PLATFORM_EXPORT quint32 decodeDword(const QByteArray& data);   // 0 when shorter than 4 bytes
CORVANA_PLATFORM_EXPORT quint64 decodeQword(const QByteArray& data);   // 0 when shorter than 8 bytes

// "REG_SZ" <-> REG_SZ; unknown names give REG_NONE and ok = false.
CORVANA_PLATFORM_EXPORT ValueType typeFromName(const QString& name, bool* ok = nullptr);
CORVANA_PLATFORM_EXPORT QString typeName(quint32 type);

}  // namespace platform::registry
