// The time of day of a server: NetRemoteTOD.
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QString>

namespace platform::net {

struct CORVANA_PLATFORM_EXPORT TimeOfDayInfo {
  quint32 elapsedt = 0;    // seconds since 1 January 1970 00:00 GMT
  quint32 msecs = 0;       // milliseconds since an arbitrary start
  quint32 hours = 0;       // GMT
  quint32 mins = 0;
  quint32 secs = 0;
  quint32 hunds = 0;
  qint32 timezone = -1;    // minutes west of GMT; -1 when undefined
  quint32 tinterval = 310; // clock tick, 0.0001 s units
  quint32 day = 0;
  quint32 month = 0;
  quint32 year = 0;
  quint32 weekday = 0;     // 0 Sunday
};

// NERR_Success and the errors of reaching the server.
CORVANA_PLATFORM_EXPORT Status NetRemoteTOD(const QString& server, TimeOfDayInfo& out);

}  // namespace platform::net
