// The text an account is shown by, for a security identifier.
#pragma once

#include "platform/security/sid.h"

#include <QString>

#include <optional>

namespace lanbridge {

// Looks sid up on server (empty: this computer) and answers "DOMAIN\name", or
// the name alone when the domain part is empty or one character long (a
// well-known identity such as Everyone). Nothing when the look-up fails; the
// caller decides what to show then.
std::optional<QString> AccountTextFromSid(const QString& server, const platform::security::Sid& sid);

}  // namespace lanbridge
