// The gPLink value of an organizational unit or a domain: the group policy
// objects linked there, each "[" + the object's LDAP path + ";" + the link's
// option number in decimal + "]", placed back to back. The last entry takes
// precedence over the ones before it. Option bits: 1 the link is disabled,
// 2 the link is enforced (here: linked at high priority).
#pragma once

#include "platform/export.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace platform::outside {

inline constexpr qint32 GPLINK_OPT_DISABLE = 1;
inline constexpr qint32 GPLINK_OPT_ENFORCE = 2;

struct GPOLinkEntry {
  QString Path;         // the LDAP path exactly as the value holds it
  qint32 Options = 0;   // 0 when the text after ";" is no number
};

struct GPLinkValue {
  std::vector<GPOLinkEntry> entries;   // the readable entries, in the value's order
  QStringList unreadable;              // the pieces that are no entry, as they stand
  bool damaged() const { return !unreadable.isEmpty(); }
};

// Reads a value. An absent or empty value has no entries and is not
// damaged; a piece without "[" or without ";" after it, and text after the
// last "]", are unreadable.
CORVANA_PLATFORM_EXPORT GPLinkValue ParseGPLink(const QString& value);
// The value of a list of entries.
CORVANA_PLATFORM_EXPORT QString FormatGPLink(const std::vector<GPOLinkEntry>& entries);

}  // namespace platform::outside
