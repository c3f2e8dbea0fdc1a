// Private to the channel family: the texts of the two value types whose
// forms belong to other families, for the reading core: a security
// identifier ("S-1-5-18") and an ANSI string in the system's code page.
#pragma once

#include "platform/private.h"

#include <string>

namespace platform::wevt::evtx {

// Empty for bytes that are no sound identifier.
CORVANA_PLATFORM_INTERNAL_EXPORT std::u16string sidValueText(const std::string& bytes);
CORVANA_PLATFORM_INTERNAL_EXPORT std::u16string ansiValueText(const std::string& bytes);

}  // namespace platform::wevt::evtx
