// Private to the registry family: what a key handle stands for, and the
// process's table of open handles.
#pragma once

#include "platform/private.h"
#include "platform/registry/registry.h"
#include "platform/world/internal.h"

#include <QStringList>

#include <mutex>

namespace platform::registry::handles {

enum class Hive { ClassesRoot, CurrentUser, LocalMachine, Users };

struct CORVANA_PLATFORM_INTERNAL_EXPORT Entry {
  world::Target computer;
  Hive hive = Hive::LocalMachine;
  qint64 keyId = 0;     // 0: the hive's root key, looked up by its path
  REGSAM access = 0;    // rights granted to the handle
};

// The hive of a predefined root; false for any other handle.
CORVANA_PLATFORM_INTERNAL_EXPORT bool predefinedHive(HKEY key, Hive& out);
// The path of a hive's root key in the world: {"HKEY_LOCAL_MACHINE", "SOFTWARE", "Classes"}.
CORVANA_PLATFORM_INTERNAL_EXPORT const QStringList& hivePath(Hive hive);

// What key stands for: a predefined root of this computer (all rights) or an
// open handle. False for a handle that is not open.
CORVANA_PLATFORM_INTERNAL_EXPORT bool lookup(HKEY key, Entry& out);
CORVANA_PLATFORM_INTERNAL_EXPORT HKEY open(const Entry& entry);
CORVANA_PLATFORM_INTERNAL_EXPORT bool close(HKEY key);

// The rights a request for sam grants (generic rights mapped, MAXIMUM_ALLOWED: all).
CORVANA_PLATFORM_INTERNAL_EXPORT REGSAM grantedAccess(REGSAM sam);

// Held by every registry call, so that one call's reads and writes are not
// interleaved with another thread's.
CORVANA_PLATFORM_INTERNAL_EXPORT std::unique_lock<std::recursive_mutex> lock();

}  // namespace platform::registry::handles
