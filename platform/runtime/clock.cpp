/*
 * Serves time through one atomic pointer, which starts at the system clock. A FakeClock swaps
 * itself in when constructed and puts the former pointer back when destroyed. Its time is held in
 * UTC under a mutex and turned local on reading.
 */
#include "platform/runtime/clock.h"

#include "platform/runtime/timezone.h"

#include <QThread>

#include <atomic>

namespace platform::runtime {
namespace {

class SystemClock : public Clock {
public:
  QDateTime now() const override { return toLocal(nowUtc()); }
  QDateTime nowUtc() const override { return QDateTime::currentDateTimeUtc(); }
  void sleep(int milliseconds) override {
    if (milliseconds > 0) QThread::msleep(ulong(milliseconds));
  }
};

SystemClock systemClock;
std::atomic<Clock*> installed{&systemClock};

}  // namespace

Clock& clock() { return *installed.load(); }

// previous_ is declared last, so the exchange publishes this object after its other fields are
// set.
FakeClock::FakeClock(const QDateTime& start) : utc_(start.toUTC()), previous_(installed.exchange(this)) {}

FakeClock::~FakeClock() { installed = previous_; }

QDateTime FakeClock::now() const { return toLocal(nowUtc()); }

QDateTime FakeClock::nowUtc() const {
  std::lock_guard lock(mutex_);
  return utc_;
}

void FakeClock::sleep(int milliseconds) {
  std::lock_guard lock(mutex_);
  // Counted before the check, so sleep(0) raises the count but moves neither the time nor the
  // total.
  ++sleeps_;
  if (milliseconds <= 0) return;
  slept_ += milliseconds;
  utc_ = utc_.addMSecs(milliseconds);
}

void FakeClock::set(const QDateTime& time) {
  std::lock_guard lock(mutex_);
  utc_ = time.toUTC();
}

void FakeClock::advance(qint64 milliseconds) {
  std::lock_guard lock(mutex_);
  utc_ = utc_.addMSecs(milliseconds);
}

qint64 FakeClock::sleptMilliseconds() const {
  std::lock_guard lock(mutex_);
  return slept_;
}

int FakeClock::sleeps() const {
  std::lock_guard lock(mutex_);
  return sleeps_;
}

}  // namespace platform::runtime
