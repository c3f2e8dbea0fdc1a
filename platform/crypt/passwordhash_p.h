// One-way salted hashes of account passwords, as the world stores them.
// Fast enough to hash a domain of 100,000 accounts in a few seconds: meant
// for the simulated network's accounts, not for guarding real credentials
// (a fast hash is cheap to guess against offline).
#pragma once

#include "platform/private.h"

#include <QString>

namespace platform::crypt {

// "b2$<salt hex>$<hash hex>" of the text's UTF-8 bytes (BLAKE2b, random 16-byte salt).
CORVANA_PLATFORM_INTERNAL_EXPORT QString passwordHash(const QString& password);
// True when password is the one hash was made from; false for a malformed hash.
CORVANA_PLATFORM_INTERNAL_EXPORT bool passwordMatches(const QString& hash, const QString& password);

}  // namespace platform::crypt
