/*
 * Turns registry handles into the computer, hive, key and rights they stand for. Predefined roots
 * are recognised by value and never enter the table; other handles are numbers that open gives
 * out, lookup resolves and close erases. The table does no locking of its own, so callers hold
 * lock() around these calls.
 */
#include "platform/registry/handles_p.h"

#include "platform/world/internal.h"

#include <unordered_map>

namespace platform::registry::handles {

namespace {

struct Table {
  std::unordered_map<quint32, Entry> open;
  // Handles are never reused, so a handle closed twice cannot reach another key.
  quint32 next = 0x100;
};

Table& table() {
  static Table t;
  return t;
}

constexpr REGSAM kGenericRead = 0x80000000u;
constexpr REGSAM kGenericWrite = 0x40000000u;
constexpr REGSAM kGenericExecute = 0x20000000u;
constexpr REGSAM kGenericAll = 0x10000000u;

}  // namespace

bool predefinedHive(HKEY key, Hive& out) {
  switch (handleValue(key)) {
    case handleValue(HKEY_CLASSES_ROOT): out = Hive::ClassesRoot; return true;
    case handleValue(HKEY_CURRENT_USER): out = Hive::CurrentUser; return true;
    case handleValue(HKEY_LOCAL_MACHINE): out = Hive::LocalMachine; return true;
    case handleValue(HKEY_USERS): out = Hive::Users; return true;
    default: return false;
  }
}

// HKEY_CLASSES_ROOT is a path below HKEY_LOCAL_MACHINE, so both routes lead to the same stored
// keys.
const QStringList& hivePath(Hive hive) {
  static const QStringList classes = {QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("SOFTWARE"),
                                      QStringLiteral("Classes")};
  static const QStringList user = {QStringLiteral("HKEY_CURRENT_USER")};
  static const QStringList machine = {QStringLiteral("HKEY_LOCAL_MACHINE")};
  static const QStringList users = {QStringLiteral("HKEY_USERS")};
  switch (hive) {
    case Hive::ClassesRoot: return classes;
    case Hive::CurrentUser: return user;
    case Hive::Users: return users;
    case Hive::LocalMachine: break;
  }
  return machine;
}

// Key id 0 leaves the root key to be found by its path. On false, out is unchanged.
bool lookup(HKEY key, Entry& out) {
  Hive hive;
  if (predefinedHive(key, hive)) {
    out = Entry{world::localTarget(), hive, 0, KEY_ALL_ACCESS};
    return true;
  }
  const auto it = table().open.find(handleValue(key));
  if (it == table().open.end()) return false;
  out = it->second;
  return true;
}

HKEY open(const Entry& entry) {
  Table& t = table();
  // Handles run 0x100, 0x104, 0x108 and so on.
  const quint32 h = t.next;
  t.next += 4;
  t.open.emplace(h, entry);
  return handleFromValue(h);
}

// False for a predefined root as well, since it has no table entry.
bool close(HKEY key) { return table().open.erase(handleValue(key)) > 0; }

REGSAM grantedAccess(REGSAM sam) {
  if (sam & (MAXIMUM_ALLOWED | kGenericAll)) return KEY_ALL_ACCESS;
  // The mask drops the generic bits, which are then added back as specific rights: kGenericRead
  // alone gives KEY_READ.
  REGSAM granted = sam & KEY_ALL_ACCESS;
  if (sam & kGenericRead) granted |= KEY_READ;
  if (sam & kGenericWrite) granted |= KEY_WRITE;
  if (sam & kGenericExecute) granted |= KEY_EXECUTE;
  return granted;
}

// Recursive, so a thread already inside a registry call can make another. The caller must keep the
// returned object, as its destruction releases the lock.
std::unique_lock<std::recursive_mutex> lock() {
  static std::recursive_mutex m;
  return std::unique_lock<std::recursive_mutex>(m);
}

}  // namespace platform::registry::handles
