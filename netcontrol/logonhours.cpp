// Logon hours: a week of 168 one-hour bits, stored in GMT and edited in the
// local time of this machine, rotated by the time-zone bias in effect now
// (daylight saving counted) in whole hours.
#include "netcontrol/lanbridge.h"

#include "netcontrol/conventions.h"
#include "platform/net/users.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/timezone.h"
#include "platform/ui/ui.h"

using lanbridge::ansi;
using namespace platform;

namespace {

constexpr int kHoursPerWeek = 168;

// This machine's bias (GMT = local time + bias) in effect now, daylight
// saving counted, in whole hours truncated toward zero.
int hourOffset() { return runtime::localBiasAt(runtime::nowUtc()) / 60; }

bool hourSet(const QByteArray& map, int hour) { return (quint8(map[hour / 8]) >> (hour % 8)) & 1; }

// The map with every set hour h moved to hour h + shift, around the week.
QByteArray rotated(const QByteArray& map, int shift) {
  QByteArray out(net::kLogonHoursBytes, '\0');
  for (int hour = 0; hour < kHoursPerWeek; ++hour) {
    if (!hourSet(map, hour)) continue;
    const int to = ((hour + shift) % kHoursPerWeek + kHoursPerWeek) % kHoursPerWeek;
    out[to / 8] = char(quint8(out[to / 8]) | (1u << (to % 8)));
  }
  return out;
}

}  // namespace

bool CLanbridgeCtrl::SetLogonHours(const QString& ServerName, const QString& UserName, const QByteArray& LogonHours) {
  if (LogonHours.size() != net::kLogonHoursBytes) return false;
  net::UserInfo u;
  u.unitsPerWeek = net::UNITS_PER_WEEK;
  u.logonHours = rotated(LogonHours, hourOffset());
  return net::NetUserSetInfo(ansi(ServerName), ansi(UserName), 1020, u) == NERR_Success;
}

bool CLanbridgeCtrl::GetLogonHours(const QString& ServerName, const QString& UserName, QByteArray& LogonHours) {
  LogonHours = QByteArray(net::kLogonHoursBytes, '\0');
  const int offset = hourOffset();
  net::UserInfo u;
  if (net::NetUserGetInfo(ansi(ServerName), ansi(UserName), 11, u) != NERR_Success) return false;
  if (u.logonHours.isNull()) {
    LogonHours.fill(char(0xFF));
    return true;
  }
  if (u.logonHours.size() != net::kLogonHoursBytes) return false;
  LogonHours = rotated(u.logonHours, -offset);
  return true;
}

bool CLanbridgeCtrl::SetLogonHours2(const QString& ServerName, const QString& UserName, const QString& LogonHours) {
  // A map needs all 21 bytes; a shorter text is refused rather than padded.
  if (LogonHours.size() < net::kLogonHoursBytes) return false;
  const QByteArray map = runtime::toAnsi(LogonHours.left(net::kLogonHoursBytes));
  for (const char byte : map) ui::MsgBox(QString::number(quint8(byte)));
  net::UserInfo u;
  if (net::NetUserGetInfo(ansi(ServerName), ansi(UserName), 3, u) != NERR_Success) return false;
  u.logonHours = map;
  return net::NetUserSetInfo(ansi(ServerName), ansi(UserName), 3, u) == NERR_Success;
}
