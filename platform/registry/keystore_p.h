// Private to the registry family: the rows of regkeys and regvalues, read
// and written through prepared statements kept for the world's connection.
// Callers hold the registry lock; every function may throw world::DbError.
#pragma once

#include "platform/private.h"
#include "platform/world/internal.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace platform::registry::keystore {

// A read transaction around several reads, so that they see one state of the
// world and take the file's read lock once. Does nothing inside a transaction
// that is already open; never hold one around a change.
class CORVANA_PLATFORM_INTERNAL_EXPORT ReadScope {
public:
  ReadScope();
  ~ReadScope();
  ReadScope(const ReadScope&) = delete;
  ReadScope& operator=(const ReadScope&) = delete;

private:
  bool began_ = false;
};

// The key named name under parent (0: a root key of the computer); 0 when none.
CORVANA_PLATFORM_INTERNAL_EXPORT qint64 findChild(const world::Target& computer, qint64 parentId, const QString& name);
// Adds that key (which must be missing) and marks the parent written.
CORVANA_PLATFORM_INTERNAL_EXPORT qint64 addChild(const world::Target& computer, qint64 parentId, const QString& name);
CORVANA_PLATFORM_INTERNAL_EXPORT bool exists(qint64 keyId);
CORVANA_PLATFORM_INTERNAL_EXPORT qint64 parentOf(qint64 keyId);
CORVANA_PLATFORM_INTERNAL_EXPORT bool hasSubkeys(qint64 keyId);
// Deletes the key with its values (and, through the schema, its subkeys).
CORVANA_PLATFORM_INTERNAL_EXPORT void remove(qint64 keyId);
// Sets the key's last-write time to now.
CORVANA_PLATFORM_INTERNAL_EXPORT void touch(qint64 keyId);
CORVANA_PLATFORM_INTERNAL_EXPORT qint64 lastWrite(qint64 keyId);

struct CORVANA_PLATFORM_INTERNAL_EXPORT Child {
  QString name;
  qint64 lastWrite = 0;
};
// The subkeys of a key in enumeration order. The list is kept until the
// registry changes, so enumerating by index costs one read of the key.
CORVANA_PLATFORM_INTERNAL_EXPORT const std::vector<Child>& children(qint64 keyId);

struct CORVANA_PLATFORM_INTERNAL_EXPORT Value {
  QString name;
  quint32 type = 0;
  QByteArray data;
};
CORVANA_PLATFORM_INTERNAL_EXPORT bool findValue(qint64 keyId, const QString& name, Value& out);
CORVANA_PLATFORM_INTERNAL_EXPORT bool valueAt(qint64 keyId, quint32 index, Value& out);
// Writes a value; a new one goes after the key's existing values.
CORVANA_PLATFORM_INTERNAL_EXPORT void setValue(qint64 keyId, const QString& name, quint32 type, const QByteArray& data);
CORVANA_PLATFORM_INTERNAL_EXPORT bool removeValue(qint64 keyId, const QString& name);

struct CORVANA_PLATFORM_INTERNAL_EXPORT Counts {
  quint32 subKeys = 0, maxSubKeyLen = 0, values = 0, maxValueNameLen = 0, maxValueLen = 0;
};
CORVANA_PLATFORM_INTERNAL_EXPORT Counts counts(qint64 keyId);

// True when the computer's Remote Registry service is running: other
// computers reach its registry only then. A Windows NT 4.0 computer, which
// has no such service, always serves its registry.
CORVANA_PLATFORM_INTERNAL_EXPORT bool remoteRegistryRunning(const world::Target& computer);

}  // namespace platform::registry::keystore
