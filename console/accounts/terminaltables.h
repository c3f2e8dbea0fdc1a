// The lists of the terminal-server settings window and the values they
// stand for: session time-outs, remote control (shadowing) and modem
// callback.
#pragma once

#include <QStringList>

namespace terminaltables {

inline constexpr int kTimeoutEntries = 11;
// The time-out entries after the first ("Forever" or "Never").
QStringList TimeoutTexts(const QString& first);
// Entry to milliseconds; any index outside 0-10 (none chosen too) gives 0.
qint32 TimeoutEntryToMilliseconds(int entry);
// Milliseconds to entry, by exact equality; any other value gives entry 0.
int SelectTimeoutEntry(qint32 milliseconds);

QStringList RemoteControlTexts();
// The shadowing value of an entry; -1 for no entry.
qint32 RemoteControlValue(int entry);
// The entry of a shadowing value; -1 for a value outside 0-4.
int RemoteControlEntry(qint32 value);

// The callback entries; an entry's number is its stored value.
QStringList CallbackTexts();

}  // namespace terminaltables
