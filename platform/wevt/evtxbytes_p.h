// Private to the channel family: little-endian numbers in the bytes of
// .evtx files, for the reading core.
#pragma once

#include "platform/private.h"

#include <cstdint>
#include <cstring>

namespace platform::wevt::evtx {

template <typename T>
T le(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the files' byte order");
  return v;
}
inline std::uint16_t le16(const char* p) { return le<std::uint16_t>(p); }
inline std::uint32_t le32(const char* p) { return le<std::uint32_t>(p); }
inline std::uint64_t le64(const char* p) { return le<std::uint64_t>(p); }
inline void setLe32(char* p, std::uint32_t v) { std::memcpy(p, &v, sizeof v); }

}  // namespace platform::wevt::evtx
