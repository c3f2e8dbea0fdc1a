// Private to the registry family: how a registry call runs. Every call holds
// the registry lock; a failing world store answers ERROR_BUSY when another
// program held the world's write lock too long and ERROR_REGISTRY_IO_FAILED
// otherwise.
#pragma once

#include "platform/private.h"
#include "platform/registry/handles_p.h"
#include "platform/registry/keystore_p.h"
#include "platform/world/internal.h"

#include <utility>

namespace platform::registry {

// Runs one call under the registry lock; a failing world store answers an error.
template <class F>
Status guarded(F&& call) {
  auto lock = handles::lock();
  return world::guarded<Status>(std::forward<F>(call), ERROR_REGISTRY_IO_FAILED, ERROR_BUSY);
}

// Runs a call that only reads (one or several reads), in one read transaction.
template <class F>
Status reading(F&& call) {
  return guarded([&]() -> Status {
    keystore::ReadScope scope;
    return call();
  });
}

// Runs a change as one transaction, committed only when it succeeds. The
// caller runs it inside guarded.
template <class F>
Status changing(F&& change) {
  world::Change tx;
  const Status st = change();
  if (st == ERROR_SUCCESS) tx.commit();
  return st;
}

}  // namespace platform::registry
