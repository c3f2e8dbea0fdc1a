// The computer's RemoteRegistry service for the time a window reads its
// registry: started when it is not running, waited for, and stopped again
// when the window closes, only by the window that started it.
#pragma once

#include <QString>

#include <functional>

class RemoteRegistryUse {
public:
  RemoteRegistryUse() = default;
  ~RemoteRegistryUse() { end(); }
  RemoteRegistryUse(const RemoteRegistryUse&) = delete;
  RemoteRegistryUse& operator=(const RemoteRegistryUse&) = delete;

  // When the computer's service is not running: asks it to start and counts
  // it as started here even when the request is refused (so that end() stops
  // it), then asks up to 150 times, 50 ms apart through the runtime clock,
  // whether it runs, letting pending window events run between the asks.
  // True when it runs at the end. A service that never comes up does not
  // stop the caller: its registry reads simply fail. keepWaiting, asked
  // after the events of each wait, ends the waiting early when it answers
  // false (the window was closed meanwhile).
  bool begin(const QString& computer, const std::function<bool()>& keepWaiting = {});
  // Stops the service when begin() started it; the answer is not examined.
  // Runs once (the destructor calls it too).
  void end();
  bool startedHere() const { return startedHere_; }

private:
  QString computer_;
  bool startedHere_ = false;
};
