/*
 * Checks the length of a binary SID against its own count byte, then writes the same text form as
 * Sid::toString.
 */
#include "platform/security/sidtext.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>

namespace platform::security {

std::string sidText(std::string_view sid) {
  // The cast to unsigned keeps bytes of 0x80 and above from turning negative when they are widened
  // and shifted.
  const auto byte = [&](size_t i) { return std::uint8_t(sid[i]); };
  if (sid.size() < 8 || byte(0) != 1) return {};
  const int count = byte(1);
  // Eight header bytes plus four per sub-authority: a count of 2 needs at least 16.
  if (count > kMaxSubAuthorities || sid.size() < size_t(8 + 4 * count)) return {};
  std::uint64_t authority = 0;
  for (size_t i = 2; i < 8; ++i) authority = (authority << 8) | byte(i);
  // "S-1-", the authority and "-" and each sub-authority: ASCII, written in place.
  char text[8 + 14 + 11 * kMaxSubAuthorities];
  char* p = std::copy_n("S-1-", 4, text);
  if (authority < (std::uint64_t(1) << 32)) {
    p = std::to_chars(p, std::end(text), authority).ptr;
  } else {
    *p++ = '0', *p++ = 'x';
    for (int shift = 44; shift >= 0; shift -= 4) *p++ = "0123456789ABCDEF"[(authority >> shift) & 0xF];
  }
  for (int i = 0; i < count; ++i) {
    const size_t at = size_t(8 + 4 * i);
    // The lowest byte comes first: 20 02 00 00 in hexadecimal is 0x220, written as 544.
    const std::uint32_t sub = byte(at) | std::uint32_t(byte(at + 1)) << 8 | std::uint32_t(byte(at + 2)) << 16 | std::uint32_t(byte(at + 3)) << 24;
    *p++ = '-';
    p = std::to_chars(p, std::end(text), sub).ptr;
  }
  return std::string(text, p);
}

}  // namespace platform::security
