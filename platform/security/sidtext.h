// The text form of a binary security identifier, with the standard library
// alone, for the readers of saved logs: 1 revision byte, the sub-authority
// count, the 48-bit authority (big-endian) and each sub-authority as 32 bits
// little-endian, written "S-1-<authority>-<sub>-<sub>...".
#pragma once

#include "platform/export.h"

#include <string>
#include <string_view>

namespace platform::security {

inline constexpr int kMaxSubAuthorities = 15;

// "S-1-5-18" for a SID's bytes (the authority in hexadecimal, "0x" and 12
// digits, when it takes more than 32 bits); empty text when the bytes are not
// a SID. Bytes after the last sub-authority are ignored.
CORVANA_PLATFORM_EXPORT std::string sidText(std::string_view binarySid);

}  // namespace platform::security
