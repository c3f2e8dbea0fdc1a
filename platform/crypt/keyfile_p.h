// The per-user key file behind protect.h. Private to platform/crypt.
#pragma once

#include "platform/private.h"

#include <QString>

#include <sodium.h>

#include <array>
#include <cstring>

namespace platform::crypt::detail {

class CORVANA_PLATFORM_INTERNAL_EXPORT Key {
public:
  Key() = default;
  ~Key() { explicit_bzero(bytes_.data(), bytes_.size()); }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  unsigned char* data() { return bytes_.data(); }
  const unsigned char* data() const { return bytes_.data(); }
  static constexpr size_t size() { return crypto_secretbox_KEYBYTES; }

private:
  std::array<unsigned char, crypto_secretbox_KEYBYTES> bytes_{};
};

enum class IfMissing { Create, Fail };

// Reads the key from the file at path, creating the file when asked to.
CORVANA_PLATFORM_INTERNAL_EXPORT bool loadKey(const QString& path, IfMissing ifMissing, Key& key, QString& error);

}  // namespace platform::crypt::detail
