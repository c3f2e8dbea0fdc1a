// Stand-in for Echowell, the outside ping control ("ICMP.axICMP"): sends an
// echo request to a host and reports each failed attempt and the first reply
// as events on the thread that owns the control, after the call returns, as a
// control's events arrive through the message loop. Whether a host answers is
// the world's reachability of that computer.
//
// Only the newest request is answered: a Ping while another is under way
// replaces it, so a reply or a failure always names the host of the request
// it belongs to and no stale reply reaches the caller.
#pragma once

#include "platform/export.h"

#include <QObject>
#include <QString>

namespace platform::outside {

class CORVANA_PLATFORM_EXPORT axICMP : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString hostaddress READ hostaddress WRITE setHostaddress)
  Q_PROPERTY(int TTL READ TTL WRITE setTTL)
  Q_PROPERTY(int MaxAttempts READ MaxAttempts WRITE setMaxAttempts)
  Q_PROPERTY(int charsperpacket READ charsperpacket WRITE setCharsperpacket)

public:
  explicit axICMP(QObject* parent = nullptr);

  QString hostaddress() const { return host_; }
  void setHostaddress(const QString& host) { host_ = host; }
  // Time-to-live of the request, 1 to 255 (other values are clamped).
  int TTL() const { return ttl_; }
  void setTTL(int ttl);
  // Attempts before the control gives up, 1 to 255 (clamped); 3 by default.
  int MaxAttempts() const { return maxAttempts_; }
  void setMaxAttempts(int attempts);
  int charsperpacket() const { return chars_; }
  void setCharsperpacket(int chars) { chars_ = qBound(0, chars, 65500); }

  // Sends the request to hostaddress; the answer comes as events.
  Q_INVOKABLE void Ping();

signals:
  // One attempt got no reply (attempt counts from 1).
  void PingFailed(const QString& hostaddress, int attempt);
  // The host answered: its name as pinged, the address that answered, the
  // data size, the round trip in ms, the time-to-live, the attempt, and the
  // request's number.
  void PingReply(const QString& hostaddress, const QString& address, int bytes, int roundTripMs, int ttl, int attempt,
                 int request);

private:
  void attempt(int request, const QString& host, int attemptNo);

  QString host_;
  int ttl_ = 32;
  int maxAttempts_ = 3;
  int chars_ = 32;
  int current_ = 0;  // number of the newest request
};

}  // namespace platform::outside
