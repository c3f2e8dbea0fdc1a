/*
 * Loads libsodium at run time and gathers the needed functions in one table, handed out only when
 * each lookup and the library's own start succeed.
 */
#include "platform/crypt/sodium_p.h"

#include <dlfcn.h>

namespace platform::crypt::detail {
namespace {

template <typename Function>
bool find(void* library, const char* name, Function& into) {
  into = reinterpret_cast<Function>(dlsym(library, name));
  return into != nullptr;
}

const Sodium* load() {
  static Sodium functions;
  // The build names the library's file by its SONAME, the one it was linked against.
  void* library = dlopen(CORVANA_SODIUM_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  decltype(&::sodium_init) init = nullptr;
  // init runs last, once the lookups have succeeded. sodium_init returns 1 when the library was
  // already started, so only a negative result is a failure.
  if (!find(library, "sodium_init", init) || !find(library, "randombytes_buf", functions.randomBytes) ||
      !find(library, "crypto_generichash", functions.genericHash) ||
      !find(library, "crypto_secretbox_easy", functions.secretboxEasy) ||
      !find(library, "crypto_secretbox_open_easy", functions.secretboxOpenEasy) ||
      !find(library, "sodium_memcmp", functions.memcmp) || init() < 0)
    return nullptr;
  return &functions;
}

}  // namespace

const Sodium* sodium() {
  // A local static is initialized once even when threads race here. A failed load is remembered
  // too and not tried again.
  static const Sodium* const loaded = load();
  return loaded;
}

}  // namespace platform::crypt::detail
