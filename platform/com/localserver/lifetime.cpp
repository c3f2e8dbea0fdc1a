/*
 * Counts the holds on the server process and ends it once the client has left and the count is
 * zero, whichever happens last. The quit goes through a zero timer, so the running handler can
 * still return its reply.
 */
#include "platform/com/localserver/lifetime_p.h"
#include "platform/com/localserver/server.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>

namespace platform::com {

namespace {

std::atomic<quint32> holds{0};
std::atomic<bool> clientGone{false};

void quitSoon() {
  if (QCoreApplication* app = QCoreApplication::instance()) QTimer::singleShot(0, app, &QCoreApplication::quit);
}

}  // namespace

quint32 CoAddRefServerProcess() { return ++holds; }

quint32 CoReleaseServerProcess() {
  quint32 now = holds.load();
  // A failed exchange reloads now, and the test keeps the count from wrapping below zero.
  while (now > 0 && !holds.compare_exchange_weak(now, now - 1)) {
  }
  if (now > 0) --now;
  if (now == 0 && clientGone) quitSoon();
  return now;
}

namespace lifetime {

void clientLeft() {
  clientGone = true;
  if (holds == 0) quitSoon();
}

bool held() { return holds > 0; }

}  // namespace lifetime

}  // namespace platform::com
