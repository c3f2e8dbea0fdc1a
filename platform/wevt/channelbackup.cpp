/*
 * Streams a channel's events from the store straight into the .evtx writer, and at load registers
 * a backup function that does so for computers whose major version is 6 or higher.
 */
#include "platform/wevt/channelbackup_p.h"

#include "platform/eventlog/logbackup_p.h"
#include "platform/wevt/channelstore_p.h"
#include "platform/wevt/evtxwriter.h"

namespace platform::wevt {

QByteArray channelLogBytes(qint64 channelId, const Filter* filter) {
  return evtxFileBytes([&](const std::function<void(const EvtxRecord&)>& add) { store::eachEvent(channelId, filter, add); });
}

namespace {

[[maybe_unused]] const bool kBackupsHandedOver = eventlog::setChannelBackup([](const world::Target& computer, qint64 logId) -> std::optional<QByteArray> {
  if (store::osMajor(computer) < 6) return std::nullopt;
  return channelLogBytes(logId, nullptr);
});

}  // namespace

}  // namespace platform::wevt
