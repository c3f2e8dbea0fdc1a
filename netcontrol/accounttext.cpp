#include "netcontrol/accounttext.h"

#include "netcontrol/conventions.h"
#include "platform/security/lookup.h"

namespace lanbridge {

namespace {

// The look-up's name and domain buffers hold 256 characters each.
constexpr qsizetype kNameChars = 256;

}  // namespace

std::optional<QString> AccountTextFromSid(const QString& server, const platform::security::Sid& sid) {
  platform::security::AccountLookup found;
  if (platform::security::LookupAccountSid(server, sid, found) != platform::ERROR_SUCCESS) return std::nullopt;
  if (found.name.size() >= kNameChars || found.domain.size() >= kNameChars) return std::nullopt;
  // The look-up answers in the ANSI code page.
  if (found.domain.size() < 2) return ansi(found.name);
  return ansi(found.domain + QLatin1Char('\\') + found.name);
}

}  // namespace lanbridge
