// The functions of libsodium this family uses. The library is loaded, and
// started, the first time one of them is needed, so that a process that
// never hashes a password or touches a key (a directory query) does not load
// it. Private to platform/crypt.
#pragma once

#include <sodium.h>

namespace platform::crypt::detail {

struct Sodium {
  decltype(&::randombytes_buf) randomBytes;
  decltype(&::crypto_generichash) genericHash;
  decltype(&::crypto_secretbox_easy) secretboxEasy;
  decltype(&::crypto_secretbox_open_easy) secretboxOpenEasy;
  decltype(&::sodium_memcmp) memcmp;
};

// The library's functions, or null when it cannot be loaded or started.
const Sodium* sodium();

}  // namespace platform::crypt::detail
