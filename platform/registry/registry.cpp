/*
 * Carries out the registry calls by turning a handle into an Entry (computer, hive, key id,
 * granted access) and working on the key store with that id. The calls that need a key share one
 * shape: entryFor checks handle and rights, splitPath or checkValueName checks the text, then
 * resolve and descend find the id. Calls that only look run inside reading; those that change keys
 * or values do so in changing, nested in guarded. An Entry with key id 0 stands for a hive root
 * and is looked up afresh on each use, so a root not yet stored reads as empty and appears with
 * the first write.
 */
#include "platform/registry/registry.h"

#include "platform/registry/calls_p.h"

namespace platform::registry {

namespace {

using handles::Entry;
using handles::Hive;

// "a\b\c" into its components; one trailing separator is ignored.
Status splitPath(const QString& subKey, QStringList& parts) {
  parts.clear();
  // Success with no parts: callers take this as the key of the handle itself.
  if (subKey.isEmpty()) return ERROR_SUCCESS;
  if (subKey.startsWith(QLatin1Char('\\'))) return ERROR_BAD_PATHNAME;
  // Only one separator goes: "a\" becomes "a", but "a\\" becomes "a\", which splits into "a" and
  // "" and is refused below.
  const QString path = subKey.endsWith(QLatin1Char('\\')) ? subKey.chopped(1) : subKey;
  parts = path.split(QLatin1Char('\\'));
  for (const QString& part : parts) {
    if (part.isEmpty()) return ERROR_BAD_PATHNAME;
    if (part.size() > kMaxKeyNameLength) return ERROR_INVALID_PARAMETER;
  }
  return ERROR_SUCCESS;
}

// The key an entry stands for now: its own key, or its hive's root key,
// which is 0 while the world has none (created when create is set).
qint64 resolve(const Entry& e, bool create) {
  if (e.keyId) return e.keyId;
  qint64 id = 0;
  for (const QString& part : handles::hivePath(e.hive)) {
    qint64 child = keystore::findChild(e.computer, id, part);
    if (!child) {
      // Lookups pass create unset, so reading a hive never adds its root to the store.
      if (!create) return 0;
      child = keystore::addChild(e.computer, id, part);
    }
    id = child;
  }
  return id;
}

// ERROR_KEY_DELETED once the key of a handle is gone.
Status alive(const Entry& e) {
  // An entry for a hive root has keyId 0 and so never counts as deleted, even when the world has
  // no such root.
  return e.keyId && !keystore::exists(e.keyId) ? ERROR_KEY_DELETED : ERROR_SUCCESS;
}

// Walks parts down from id (0: a hive root the world lacks); 0 when one is missing.
qint64 descend(const world::Target& computer, qint64 id, const QStringList& parts) {
  for (const QString& part : parts) {
    // Id 0 is also where resolve starts its walk, so without this check the parts after a missing
    // one would be looked up among the computer's topmost keys.
    if (!id) return 0;
    id = keystore::findChild(computer, id, part);
  }
  return id;
}

// Finds the entry of a handle and checks that it grants the rights needed.
Status entryFor(HKEY key, REGSAM needed, Entry& out) {
  if (!handles::lookup(key, out)) return ERROR_INVALID_HANDLE;
  // Every bit of needed must have been granted. Calls that pass 0 accept any open handle.
  if ((out.access & needed) != needed) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

Status checkValueName(const QString& name) {
  return name.size() > kMaxValueNameLength ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
}

// Hands a value's type and bytes to a caller's buffer of *dataSize bytes.
Status deliver(const keystore::Value& v, quint32* type, QByteArray* data, quint32* dataSize) {
  // Set before the size check, so the type is known even when the answer is ERROR_MORE_DATA.
  if (type) *type = v.type;
  const quint32 size = quint32(v.data.size());
  if (data) {
    // Reads *dataSize, so callers must first refuse data without dataSize. For a value of 10 bytes
    // and a buffer of 9, *dataSize becomes 10 and data stays as it was.
    if (*dataSize < size) {
      *dataSize = size;
      return ERROR_MORE_DATA;
    }
    *data = v.data;
  }
  if (dataSize) *dataSize = size;
  return ERROR_SUCCESS;
}

// A name into a caller's buffer of *nameChars characters (NUL counted).
Status deliverName(const QString& name, QString& out, quint32* nameChars) {
  if (nameChars) {
    // "Alpha" has 5 characters: 5 + 1 > 5 refuses a buffer of 5, while a buffer of 6 takes it and
    // *nameChars becomes 5.
    if (quint32(name.size()) + 1 > *nameChars) return ERROR_MORE_DATA;
    *nameChars = quint32(name.size());
  }
  out = name;
  return ERROR_SUCCESS;
}

}  // namespace

bool isPredefined(HKEY key) {
  Hive hive;
  return handles::predefinedHive(key, hive);
}

Status RegConnectRegistry(const QString& machineName, HKEY root, HKEY& result) {
  return guarded([&]() -> Status {
    Hive hive;
    if (!handles::predefinedHive(root, hive)) return ERROR_INVALID_HANDLE;
    world::Target target;
    if (const Status st = world::reach(machineName, "RegConnectRegistry", target)) return st;
    // No handle is opened for this computer; the root itself is the result, and closing it later
    // does nothing.
    if (target.local) {
      result = root;
      return ERROR_SUCCESS;
    }
    // Comes after the local return, so the other two roots are refused only for another computer.
    if (hive != Hive::LocalMachine && hive != Hive::Users) return ERROR_INVALID_HANDLE;
    if (!keystore::remoteRegistryRunning(target)) return ERROR_BAD_NETPATH;
    // Key id 0 leaves the root to be resolved on each use, so connecting works even when that hive
    // has no key stored yet.
    result = handles::open(Entry{target, hive, 0, KEY_ALL_ACCESS});
    return ERROR_SUCCESS;
  });
}

Status RegOpenKeyEx(HKEY key, const QString& subKey, quint32 options, REGSAM samDesired, HKEY& result) {
  return reading([&]() -> Status {
    Entry base;
    if (const Status st = entryFor(key, 0, base)) return st;
    QStringList parts;
    if (const Status st = splitPath(subKey, parts)) return st;
    if (const Status st = alive(base)) return st;
    // The copy keeps computer, hive and key id. With an empty path a key id of 0 stays 0, so the
    // new handle still follows the hive root; only the access differs, and it comes from
    // samDesired alone.
    Entry opened = base;
    opened.access = handles::grantedAccess(samDesired);
    if (!parts.isEmpty()) {
      opened.keyId = descend(base.computer, resolve(base, false), parts);
      if (!opened.keyId) return ERROR_FILE_NOT_FOUND;
    }
    result = handles::open(opened);
    return ERROR_SUCCESS;
  });
}

Status RegCreateKeyEx(HKEY key, const QString& subKey, const QString& className, quint32 options,
                      REGSAM samDesired, HKEY& result, quint32* disposition) {
  return guarded([&]() -> Status {
    Entry base;
    if (const Status st = entryFor(key, 0, base)) return st;
    QStringList parts;
    if (const Status st = splitPath(subKey, parts)) return st;
    Entry created = base;
    created.access = handles::grantedAccess(samDesired);
    quint32 outcome = REG_OPENED_EXISTING_KEY;
    const Status st = changing([&]() -> Status {
      // Belongs in the same transaction as the additions: checked earlier, the key could be
      // deleted by another process in between.
      if (const Status s = alive(base)) return s;
      // The handle's own key is opened as it is; a hive root the world lacks is not created for
      // this.
      if (parts.isEmpty()) return ERROR_SUCCESS;
      qint64 id = resolve(base, true);
      for (const QString& part : parts) {
        qint64 child = keystore::findChild(base.computer, id, part);
        if (!child) {
          child = keystore::addChild(base.computer, id, part);
          // One missing component is enough. A new key has no children, so the components after it
          // are new too, and the last one is then always new.
          outcome = REG_CREATED_NEW_KEY;
        }
        id = child;
      }
      created.keyId = id;
      return ERROR_SUCCESS;
    });
    if (st) return st;
    // The caller's outputs are written only after the change has succeeded, so a failure leaves
    // disposition and result untouched.
    if (disposition) *disposition = outcome;
    result = handles::open(created);
    return ERROR_SUCCESS;
  });
}

Status RegCloseKey(HKEY key) {
  auto lock = handles::lock();
  if (isPredefined(key)) return ERROR_SUCCESS;
  // There is no alive check, so a handle whose key was deleted can still be closed.
  return handles::close(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

Status RegQueryValueEx(HKEY key, const QString& valueName, quint32* type, QByteArray* data, quint32* dataSize) {
  return reading([&]() -> Status {
    Entry e;
    if (const Status st = entryFor(key, KEY_QUERY_VALUE, e)) return st;
    if (const Status st = checkValueName(valueName)) return st;
    if (data && !dataSize) return ERROR_INVALID_PARAMETER;
    keystore::Value v;
    const qint64 id = resolve(e, false);
    if (!id || !keystore::findValue(id, valueName, v)) {
      // Only a failed lookup has to tell a deleted key from a missing value.
      if (const Status st = alive(e)) return st;
      return ERROR_FILE_NOT_FOUND;
    }
    return deliver(v, type, data, dataSize);
  });
}

Status RegSetValueEx(HKEY key, const QString& valueName, quint32 type, const QByteArray& data) {
  return guarded([&]() -> Status {
    Entry e;
    if (const Status st = entryFor(key, KEY_SET_VALUE, e)) return st;
    if (const Status st = checkValueName(valueName)) return st;
    return changing([&]() -> Status {
      if (const Status st = alive(e)) return st;
      // Resolving with create lets a value be written straight to a hive root that is not stored
      // yet.
      keystore::setValue(resolve(e, true), valueName, type, data);
      return ERROR_SUCCESS;
    });
  });
}

Status RegEnumKeyEx(HKEY key, quint32 index, QString& name, quint32* nameChars, QDateTime* lastWriteTime) {
  return reading([&]() -> Status {
    Entry e;
    if (const Status st = entryFor(key, KEY_ENUMERATE_SUB_KEYS, e)) return st;
    const qint64 id = resolve(e, false);
    // Only a hive root can resolve to 0, so this is an empty root and not a deleted key.
    if (!id) return ERROR_NO_MORE_ITEMS;
    const auto& children = keystore::children(id);
    if (index >= children.size()) {
      if (const Status st = alive(e)) return st;
      return ERROR_NO_MORE_ITEMS;
    }
    const keystore::Child& child = children[index];
    if (const Status st = deliverName(child.name, name, nameChars)) return st;
    if (lastWriteTime) *lastWriteTime = QDateTime::fromSecsSinceEpoch(child.lastWrite, Qt::UTC);
    return ERROR_SUCCESS;
  });
}

Status RegEnumValue(HKEY key, quint32 index, QString& valueName, quint32* nameChars, quint32* type,
                    QByteArray* data, quint32* dataSize) {
  return reading([&]() -> Status {
    Entry e;
    if (const Status st = entryFor(key, KEY_QUERY_VALUE, e)) return st;
    if (data && !dataSize) return ERROR_INVALID_PARAMETER;
    const qint64 id = resolve(e, false);
    keystore::Value v;
    if (!id || !keystore::valueAt(id, index, v)) {
      if (const Status st = alive(e)) return st;
      return ERROR_NO_MORE_ITEMS;
    }
    // The name goes first: when it does not fit, type, data and *dataSize stay untouched. When
    // only the data does not fit, the name has already been handed over.
    if (const Status st = deliverName(v.name, valueName, nameChars)) return st;
    return deliver(v, type, data, dataSize);
  });
}

Status RegQueryInfoKey(HKEY key, KeyInfo& out) {
  return reading([&]() -> Status {
    Entry e;
    if (const Status st = entryFor(key, KEY_QUERY_VALUE, e)) return st;
    // Has to come first: nothing below returns an error, so a deleted key would otherwise be
    // answered with ERROR_SUCCESS.
    if (const Status st = alive(e)) return st;
    // Clears what an earlier call left in out, so a root that is not stored gives zeros and an
    // invalid time.
    out = KeyInfo{};
    const qint64 id = resolve(e, false);
    if (!id) return ERROR_SUCCESS;
    const keystore::Counts c = keystore::counts(id);
    out.subKeys = c.subKeys;
    out.maxSubKeyLen = c.maxSubKeyLen;
    out.values = c.values;
    out.maxValueNameLen = c.maxValueNameLen;
    out.maxValueLen = c.maxValueLen;
    if (const qint64 written = keystore::lastWrite(id)) out.lastWriteTime = QDateTime::fromSecsSinceEpoch(written, Qt::UTC);
    return ERROR_SUCCESS;
  });
}

Status RegDeleteKey(HKEY key, const QString& subKey) {
  return guarded([&]() -> Status {
    Entry base;
    if (const Status st = entryFor(key, 0, base)) return st;
    QStringList parts;
    if (const Status st = splitPath(subKey, parts)) return st;
    // A hive's root key is never deleted.
    if (parts.isEmpty() && !base.keyId) return ERROR_ACCESS_DENIED;
    return changing([&]() -> Status {
      if (const Status st = alive(base)) return st;
      const qint64 id = parts.isEmpty() ? base.keyId : descend(base.computer, resolve(base, false), parts);
      if (!id) return ERROR_FILE_NOT_FOUND;
      if (keystore::hasSubkeys(id)) return ERROR_ACCESS_DENIED;
      // Read before the removal, while the key still exists to tell its parent. A parent of 0
      // means there is no key above to touch.
      const qint64 parent = keystore::parentOf(id);
      keystore::remove(id);
      if (parent) keystore::touch(parent);
      return ERROR_SUCCESS;
    });
  });
}

Status RegDeleteValue(HKEY key, const QString& valueName) {
  return guarded([&]() -> Status {
    Entry e;
    if (const Status st = entryFor(key, KEY_SET_VALUE, e)) return st;
    return changing([&]() -> Status {
      if (const Status st = alive(e)) return st;
      const qint64 id = resolve(e, false);
      // Resolved without create, so deleting from a root that is not stored answers
      // ERROR_FILE_NOT_FOUND and adds nothing.
      return id && keystore::removeValue(id, valueName) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
  });
}

}  // namespace platform::registry
