// Text encodings with the standard library alone, for the parts that load no
// Qt (the saved-log readers): the system ANSI code page (Windows-1252 unless
// set otherwise) and UTF-8. codepage.h gives the same code page for QString.
#pragma once

#include "platform/export.h"

#include <string>
#include <string_view>

namespace platform::runtime {

// The code page in use (1252 by default). setAnsiCodePage answers false, and
// changes nothing, for a code page this platform has no table for.
CORVANA_PLATFORM_EXPORT int ansiCodePage();
CORVANA_PLATFORM_EXPORT bool setAnsiCodePage(int codePage);

// The character a byte of the code page stands for; every byte maps to one.
CORVANA_PLATFORM_EXPORT char16_t ansiChar(unsigned char byte);
// The byte of the code page for a character, '?' when it has none.
CORVANA_PLATFORM_EXPORT char ansiByte(char32_t c);
// Bytes of the code page as UTF-16.
CORVANA_PLATFORM_EXPORT std::u16string ansiToUtf16(std::string_view bytes);

// UTF-16 appended to out as UTF-8; half a surrogate pair, wherever it lies,
// becomes U+FFFD.
CORVANA_PLATFORM_EXPORT void appendUtf8(std::string& out, std::u16string_view text);

}  // namespace platform::runtime
