#include "platform/runtime/timezone.h"

#include <QTimeZone>

#include <mutex>
#include <utility>

namespace platform::runtime {

namespace {

std::mutex& sourceMutex() {
  static std::mutex m;
  return m;
}

LocalBiasSource& installedSource() {
  static LocalBiasSource source;
  return source;
}

std::optional<int> sourcedBias() {
  LocalBiasSource source;
  {
    std::lock_guard lock(sourceMutex());
    source = installedSource();
  }
  return source ? source() : std::nullopt;
}

}  // namespace

int localBias() {
  if (const auto bias = sourcedBias()) return *bias;
  return -QTimeZone::systemTimeZone().standardTimeOffset(QDateTime::currentDateTimeUtc()) / 60;
}

QDateTime toLocal(const QDateTime& moment) {
  if (const auto bias = sourcedBias()) return moment.toOffsetFromUtc(-*bias * 60);
  return moment.toLocalTime();
}

LocalBiasSource setLocalBiasSource(LocalBiasSource source) {
  std::lock_guard lock(sourceMutex());
  return std::exchange(installedSource(), std::move(source));
}

}  // namespace platform::runtime
