// Text forms of times and dates: elapsed seconds as "hh:mm:ss", and the date
// stamp "M_d_yyyy_H_m_s" (each part in decimal without leading zeros) that
// the LastUpgradeCheck setting and the channel reader's event dates use.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace modMain {

// Hours of at least two digits, minutes and seconds of two: 305 -> "00:05:05".
QString SecondsToHMS(qint32 seconds);
QString DateToStamp(const QDateTime& date);
// The date of a stamp; nothing for a stamp of fewer than six parts, a part
// that is not a 16-bit number, or a date or time that does not exist.
std::optional<QDateTime> StampToDate(const QString& stamp);

}  // namespace modMain
