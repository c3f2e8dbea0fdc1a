// Time and waiting. Everything that reads the clock or waits goes through
// the installed clock, so that tests replace it with a FakeClock and a loop
// of 150 waits of 50 ms takes no time at all.
#pragma once

#include "platform/export.h"

#include <QDateTime>

#include <mutex>

namespace platform::runtime {

class CORVANA_PLATFORM_EXPORT Clock {
public:
  virtual ~Clock() = default;
  virtual QDateTime now() const = 0;      // local time of this computer (timezone.h)
  virtual QDateTime nowUtc() const = 0;
  virtual void sleep(int milliseconds) = 0;
};

// The installed clock: the system's, or the FakeClock that lives now.
CORVANA_PLATFORM_EXPORT Clock& clock();
inline QDateTime now() { return clock().now(); }
inline QDateTime nowUtc() { return clock().nowUtc(); }
inline void sleep(int milliseconds) { clock().sleep(milliseconds); }

// A clock whose time moves only when told to, installed process-wide while it
// lives (one at a time). sleep() moves the time forward at once.
class CORVANA_PLATFORM_EXPORT FakeClock : public Clock {
public:
  explicit FakeClock(const QDateTime& start);
  ~FakeClock() override;
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  QDateTime now() const override;
  QDateTime nowUtc() const override;
  void sleep(int milliseconds) override;

  void set(const QDateTime& time);
  void advance(qint64 milliseconds);
  qint64 sleptMilliseconds() const;   // total of all sleeps
  int sleeps() const;                 // number of sleep calls

private:
  mutable std::mutex mutex_;
  QDateTime utc_;
  qint64 slept_ = 0;
  int sleeps_ = 0;
  Clock* previous_;
};

}  // namespace platform::runtime
