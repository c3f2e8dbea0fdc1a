/*
 * Writes a log backup to a new file on a computer, and keeps the single writer function that
 * supplies backups for computers with channel logs.
 */
#include "platform/eventlog/logbackup_p.h"

#include "platform/eventlog/logstore_p.h"

namespace platform::eventlog {

namespace {

// A function-local static is built on first use, so registering a writer while the library loads
// does not depend on initialisation order.
ChannelBackup& channelBackupSlot() {
  static ChannelBackup backup;
  return backup;
}

}  // namespace

Status saveLogBackup(const world::Target& computer, const QString& path, const std::function<QByteArray()>& bytes) {
  if (path.size() < 3 || !path[0].isLetter() || path[1] != QLatin1Char(':')) return ERROR_INVALID_NAME;
  if (store::fileExists(computer, path)) return ERROR_ALREADY_EXISTS;
  // bytes() runs only after both checks, so a refused path costs no backup.
  store::writeFile(computer, path, bytes());
  return ERROR_SUCCESS;
}

bool setChannelBackup(ChannelBackup backup) {
  channelBackupSlot() = std::move(backup);
  return true;
}

std::optional<QByteArray> channelBackup(const world::Target& computer, qint64 logId) {
  const ChannelBackup& backup = channelBackupSlot();
  return backup ? backup(computer, logId) : std::nullopt;
}

}  // namespace platform::eventlog
