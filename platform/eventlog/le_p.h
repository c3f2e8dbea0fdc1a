// Little-endian numbers read from and written to bytes, with the standard
// library alone, for the family's parsers and writers; the caller has checked
// the range. The writers append to any byte string with append(bytes, n) and
// data() (std::string, QByteArray).
#pragma once

#include "platform/private.h"

#include <cstdint>

namespace platform::eventlog {

inline std::uint16_t le16(const char* p) { return std::uint16_t(std::uint8_t(p[0]) | std::uint8_t(p[1]) << 8); }
inline std::uint32_t le32(const char* p) { return std::uint32_t(le16(p)) | std::uint32_t(le16(p + 2)) << 16; }
inline std::uint64_t le64(const char* p) { return std::uint64_t(le32(p)) | std::uint64_t(le32(p + 4)) << 32; }

inline void setLe(char* p, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}

template <typename Bytes> void put16(Bytes& b, std::uint16_t v) { char c[2]; setLe(c, v, 2); b.append(c, 2); }
template <typename Bytes> void put32(Bytes& b, std::uint32_t v) { char c[4]; setLe(c, v, 4); b.append(c, 4); }
template <typename Bytes> void put64(Bytes& b, std::uint64_t v) { char c[8]; setLe(c, v, 8); b.append(c, 8); }
template <typename Bytes, typename At> void set32(Bytes& b, At at, std::uint32_t v) { setLe(b.data() + at, v, 4); }

}  // namespace platform::eventlog
