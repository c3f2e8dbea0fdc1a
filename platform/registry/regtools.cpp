/*
 * Offers one-call reads, writes, listings and deletions on top of the handle-based registry calls.
 * Each helper opens a key by root and path through OpenKey, whose destructor closes it on every
 * return path, and passes on the first failing status. The typed readers go through readValue and
 * then check the stored type before decoding; the typed writers encode and go through writeValue,
 * which creates the key. Listings share collect, and deleteTree uses them to empty a key from the
 * bottom up inside one transaction.
 */
#include "platform/registry/regtools.h"

#include "platform/registry/calls_p.h"

#include <limits>

namespace platform::registry {

namespace {

// An open key closed when it goes out of scope.
class OpenKey {
public:
  OpenKey() = default;
  ~OpenKey() {
    if (key_ != HKEY_NULL) RegCloseKey(key_);
  }
  // A copy would close the same handle a second time.
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;

  // Use an object for one open or create only: a second one would overwrite key_ and leave the
  // first handle open.
  Status open(HKEY root, const QString& path, REGSAM sam) { return RegOpenKeyEx(root, path, 0, sam, key_); }
  Status create(HKEY root, const QString& path) {
    return RegCreateKeyEx(root, path, QString(), REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, key_);
  }
  HKEY get() const { return key_; }

private:
  HKEY key_ = HKEY_NULL;
};

// A value's type and bytes, whatever their size.
Status readValue(HKEY root, const QString& path, const QString& name, quint32& type, QByteArray& data) {
  return reading([&]() -> Status {
    OpenKey key;
    if (const Status st = key.open(root, path, KEY_QUERY_VALUE)) return st;
    // The largest possible buffer size, so the query does not answer ERROR_MORE_DATA and one call
    // is enough.
    quint32 size = std::numeric_limits<quint32>::max();
    return RegQueryValueEx(key.get(), name, &type, &data, &size);
  });
}

Status writeValue(HKEY root, const QString& path, const QString& name, quint32 type, const QByteArray& data) {
  OpenKey key;
  if (const Status st = key.create(root, path)) return st;
  return RegSetValueEx(key.get(), name, type, data);
}

// Names from an enumeration by index, until ERROR_NO_MORE_ITEMS.
template <class Next>
Status collect(HKEY root, const QString& path, REGSAM sam, QStringList& out, Next next) {
  // Cleared before the key is opened, so a missing key leaves an empty list and not the caller's
  // old names.
  out.clear();
  return reading([&]() -> Status {
    OpenKey key;
    if (const Status st = key.open(root, path, sam)) return st;
    for (quint32 i = 0;; ++i) {
      QString name;
      const Status st = next(key.get(), i, name);
      if (st == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
      if (st) return st;
      out << name;
    }
  });
}

// Deletes every subkey of key, deepest first.
Status deleteSubkeys(HKEY key) {
  QStringList names;
  // All names are gathered before anything is deleted. Deleting while enumerating by index would
  // skip keys: with a, b, c, removing a moves b to index 0, and index 1 then gives c.
  if (const Status st = enumSubkeys(key, QString(), names)) return st;
  for (const QString& name : names) {
    {
      OpenKey sub;
      if (const Status st = sub.open(key, name, KEY_ALL_ACCESS)) return st;
      if (const Status st = deleteSubkeys(sub.get())) return st;
    }
    // By now the subkey has no subkeys of its own, which RegDeleteKey requires, and the block
    // above has closed the handle to it.
    if (const Status st = RegDeleteKey(key, name)) return st;
  }
  return ERROR_SUCCESS;
}

Status deleteKeyAndSubkeys(HKEY root, const QString& path) {
  {
    OpenKey key;
    if (const Status st = key.open(root, path, KEY_ALL_ACCESS)) return st;
    if (const Status st = deleteSubkeys(key.get())) return st;
  }
  return RegDeleteKey(root, path);
}

}  // namespace

Status readString(HKEY root, const QString& path, const QString& name, QString& out) {
  quint32 type = 0;
  QByteArray data;
  if (const Status st = readValue(root, path, name, type, data)) return st;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_INVALID_DATA;
  out = decodeString(data);
  // Takes off one NUL only; a value stored with two keeps the first of them.
  if (out.endsWith(QChar(0))) out.chop(1);
  return ERROR_SUCCESS;
}

Status writeString(HKEY root, const QString& path, const QString& name, const QString& value) {
  return writeValue(root, path, name, REG_SZ, encodeString(value));
}

Status readDword(HKEY root, const QString& path, const QString& name, quint32& out) {
  quint32 type = 0;
  QByteArray data;
  if (const Status st = readValue(root, path, name, type, data)) return st;
  // The size is checked as well as the type, because a REG_DWORD can be stored with any number of
  // bytes.
  if (type != REG_DWORD || data.size() != 4) return ERROR_INVALID_DATA;
  out = decodeDword(data);
  return ERROR_SUCCESS;
}

Status writeDword(HKEY root, const QString& path, const QString& name, quint32 value) {
  return writeValue(root, path, name, REG_DWORD, encodeDword(value));
}

Status createKey(HKEY root, const QString& path) {
  OpenKey key;
  return key.create(root, path);
}

bool keyExists(HKEY root, const QString& path) {
  OpenKey key;
  return key.open(root, path, KEY_READ) == ERROR_SUCCESS;
}

Status enumSubkeys(HKEY root, const QString& path, QStringList& out) {
  return collect(root, path, KEY_ENUMERATE_SUB_KEYS, out,
                 [](HKEY key, quint32 i, QString& name) { return RegEnumKeyEx(key, i, name); });
}

Status enumValueNames(HKEY root, const QString& path, QStringList& out) {
  return collect(root, path, KEY_QUERY_VALUE, out, [](HKEY key, quint32 i, QString& name) {
    // With no name size and no data buffer given, neither a long name nor large data can end the
    // listing with ERROR_MORE_DATA.
    return RegEnumValue(key, i, name, nullptr, nullptr, nullptr, nullptr);
  });
}

Status deleteValue(HKEY root, const QString& path, const QString& name) {
  OpenKey key;
  if (const Status st = key.open(root, path, KEY_SET_VALUE)) return st;
  return RegDeleteValue(key.get(), name);
}

Status deleteTree(HKEY root, const QString& path) {
  // Catches only the predefined handles. An opened handle to a hive root gets past this and is
  // refused by RegDeleteKey at the very end.
  if (path.isEmpty() && isPredefined(root)) return ERROR_ACCESS_DENIED;
  // The outer changing joins the many RegDeleteKey calls, each with a changing of its own, into
  // one transaction, so subkeys already deleted come back when a later step fails.
  return guarded([&] { return changing([&] { return deleteKeyAndSubkeys(root, path); }); });
}

}  // namespace platform::registry
