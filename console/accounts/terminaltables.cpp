/*
 * Converts the entries of fixed lists to the values stored for them and back. An entry's number is
 * its array index, so the order of a table is both what the user sees and what the conversions
 * rely on. The two searches fall back differently: an unlisted time-out gives entry 0, an unlisted
 * shadowing value gives -1.
 */
#include "console/accounts/terminaltables.h"

#include <iterator>

namespace terminaltables {

namespace {

struct Timeout {
  const char* text;
  qint32 milliseconds;
};
// Entry 0 has no text because the caller supplies its caption. The longest time-out, 172800000,
// still fits in a qint32.
constexpr Timeout kTimeouts[kTimeoutEntries] = {
    {nullptr, 0},           {"1 minute", 60000},     {"5 minutes", 300000}, {"10 minutes", 600000},
    {"15 minutes", 900000}, {"30 minutes", 1800000}, {"1 hour", 3600000},   {"2 hours", 7200000},
    {"3 hours", 10800000},  {"1 day", 86400000},     {"2 days", 172800000},
};

struct RemoteControl {
  const char* text;
  qint32 value;
};
// In display order, so the values do not ascend: entry 1 stands for 3, while value 1 belongs to
// entry 2.
constexpr RemoteControl kRemoteControl[] = {
    {"Never", 0},
    {"With their permission and no keyboard/mouse sharing", 3},
    {"With their permission and keyboard/mouse sharing", 1},
    {"Without their permission and no keyboard/mouse sharing", 4},
    {"Without their permission and keyboard/mouse sharing", 2},
};
constexpr int kRemoteControlEntries = int(std::size(kRemoteControl));

}  // namespace

QStringList TimeoutTexts(const QString& first) {
  QStringList texts{first};
  // Starts at 1, since the text of entry 0 is null.
  for (int i = 1; i < kTimeoutEntries; ++i) texts << QString::fromLatin1(kTimeouts[i].text);
  return texts;
}

qint32 TimeoutEntryToMilliseconds(int entry) {
  return entry >= 0 && entry < kTimeoutEntries ? kTimeouts[entry].milliseconds : 0;
}

int SelectTimeoutEntry(qint32 milliseconds) {
  for (int i = 0; i < kTimeoutEntries; ++i)
    if (kTimeouts[i].milliseconds == milliseconds) return i;
  // A time-out of 120000 matches no entry and ends here; converting that entry back gives 0, not
  // 120000.
  return 0;
}

QStringList RemoteControlTexts() {
  QStringList texts;
  for (const RemoteControl& r : kRemoteControl) texts << QString::fromLatin1(r.text);
  return texts;
}

qint32 RemoteControlValue(int entry) {
  return entry >= 0 && entry < kRemoteControlEntries ? kRemoteControl[entry].value : -1;
}

int RemoteControlEntry(qint32 value) {
  for (int i = 0; i < kRemoteControlEntries; ++i)
    if (kRemoteControl[i].value == value) return i;
  return -1;
}

QStringList CallbackTexts() {
  return {QStringLiteral("Never (callback is disabled)"), QStringLiteral("At the number the client specifies"),
          QStringLiteral("Only at the number listed below")};
}

}  // namespace terminaltables
