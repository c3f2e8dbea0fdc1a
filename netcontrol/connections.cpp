/*
 * Connects to a server's resource and can report the speed and delay of that connection. Success
 * means that the platform answered NO_ERROR.
 */
#include "netcontrol/lanbridge.h"

#include "netcontrol/conventions.h"
#include "platform/net/connection.h"

using lanbridge::ansi;
using namespace platform;

bool CLanbridgeCtrl::Authenticate(const QString& ServerName, const QString& UserName, const QString& Password) {
  // The platform call takes the password before the user name, the reverse of this method's order.
  return net::WNetAddConnection2({ansi(ServerName)}, ansi(Password), ansi(UserName), 0) == NO_ERROR;
}

bool CLanbridgeCtrl::GetNetworkSpeed(const QString& ServerName, qint32& NetSpeed, qint32& NetDelay, qint32& OtherInfoMask) {
  const net::NetResource resource{ansi(ServerName)};
  // Connects before measuring; on failure the outputs stay untouched.
  if (net::WNetAddConnection2(resource, QString(), QString(), 0) != NO_ERROR) return false;
  net::NetConnectInfo info;
  if (net::MultinetGetConnectionPerformance(resource, info) != NO_ERROR) return false;
  NetSpeed = qint32(info.speed);
  NetDelay = qint32(info.delay);
  OtherInfoMask = qint32(info.flags);
  return true;
}
