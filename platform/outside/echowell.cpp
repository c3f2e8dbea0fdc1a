/*
 * Runs each ping as a chain of zero-delay timer steps, numbered so that steps of a replaced
 * request can be recognised and dropped.
 */
#include "platform/outside/echowell.h"

#include "platform/outside/echo_p.h"
#include "platform/world/internal.h"

#include <QPointer>
#include <QTimer>

namespace platform::outside {

bool answersEcho(const QString& host) {
  world::Target target;
  const Status st = world::reach(host, "IcmpSendEcho", target);
  return st == NERR_Success || st == ERROR_ACCESS_DENIED;
}

axICMP::axICMP(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("ICMP")); }

void axICMP::setTTL(int ttl) { ttl_ = qBound(1, ttl, 255); }

void axICMP::setMaxAttempts(int attempts) { maxAttempts_ = qBound(1, attempts, 255); }

void axICMP::Ping() {
  const int request = ++current_;
  const QString host = host_;
  // The host is captured now, so changing hostaddress later does not affect this request. With
  // this as context, the timer does not fire once the control is destroyed.
  QTimer::singleShot(0, this, [this, request, host] { attempt(request, host, 1); });
}

void axICMP::attempt(int request, const QString& host, int attemptNo) {
  if (request != current_) return;  // replaced by a newer request
  if (answersEcho(host)) {
    emit PingReply(host, world::bareName(host), chars_, 1, ttl_, attemptNo, request);
    return;
  }
  emit PingFailed(host, attemptNo);
  // Checked again because a slot connected to PingFailed may have called Ping.
  if (attemptNo < maxAttempts_ && request == current_)
    QTimer::singleShot(0, this, [this, request, host, attemptNo] { attempt(request, host, attemptNo + 1); });
}

}  // namespace platform::outside
