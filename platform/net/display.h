// Display information of an account database: NetQueryDisplayInformation
// (level 1, user accounts). Computers are named as in users.h.
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QString>

#include <vector>

namespace platform::net {

struct CORVANA_PLATFORM_EXPORT DisplayUser {
  QString name;
  QString comment;
  quint32 flags = 0;
  QString fullName;
  quint32 userId = 0;      // the relative ID
  quint32 nextIndex = 0;   // the index to ask from to continue after this entry
};

// Lists user accounts (every kind of user account, with their flags) from
// index (0 = the first): at most entriesRequested entries and about
// prefMaxLen bytes (at least one entry). ERROR_MORE_DATA while more follow;
// NERR_Success with the last entries, or none past the end. ERROR_INVALID_LEVEL
// for a level other than 1.
CORVANA_PLATFORM_EXPORT Status NetQueryDisplayInformation(const QString& server, quint32 level, quint32 index, quint32 entriesRequested,
                                  quint32 prefMaxLen, std::vector<DisplayUser>& entries);

}  // namespace platform::net
