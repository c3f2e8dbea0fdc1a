// The date text of a server's time of day.
#pragma once

#include <QString>

namespace lanbridge {

// secondsSince1970 in this computer's local time zone (the world's local machine's) as a 24-character date
// and a line feed: "Wed Jan  2 02:03:55 1980\n" (English names, the day
// right-aligned in two characters).
QString dateText(qint64 secondsSince1970);

}  // namespace lanbridge
