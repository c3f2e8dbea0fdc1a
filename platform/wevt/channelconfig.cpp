// The configuration of a channel: whether it is on, its size, retention and file.
#include "platform/wevt/wevt.h"

#include "platform/wevt/channelstore_p.h"
#include "platform/wevt/handles_p.h"
#include "platform/world/internal.h"

namespace platform::wevt {

namespace {

// The settings are copied in once, when the handle is opened, and every property is answered from
// that copy, so a later change to the channel does not show through an open handle.
struct ChannelConfig : EvtObject {
  store::ChannelSettings settings;
};

constexpr quint32 kConfigProperties = 21;   // the identifiers the platform knows: 0 to 20

Value booleanOf(bool b) { return Value::ofInteger(EvtVarTypeBoolean, b ? 1 : 0); }

}  // namespace

Status EvtOpenChannelConfig(const EVT_HANDLE& session, const QString& channelPath, quint32 flags, EVT_HANDLE& out) {
  if (flags != 0 || channelPath.isEmpty()) return ERROR_INVALID_PARAMETER;
  if (!isSessionOrNone(session)) return ERROR_INVALID_HANDLE;
  return world::guarded([&]() -> Status {
    // A call without a session leaves no record.
    if (session) world::recordCall("EvtOpenChannelConfig", computerNameOf(session));
    const std::optional<qint64> channel = store::findChannel(computerOf(session), channelPath);
    if (!channel) return ERROR_EVT_CHANNEL_NOT_FOUND;
    auto c = std::make_shared<ChannelConfig>();
    c->settings = store::channelSettings(*channel);
    // out is set on success alone; after any error the caller's handle is as it was.
    out = c;
    return ERROR_SUCCESS;
  });
}

Status EvtGetChannelConfigProperty(const EVT_HANDLE& channelConfig, quint32 propertyId, Value& out) {
  const ChannelConfig* c = as<ChannelConfig>(channelConfig);
  if (!c) return ERROR_INVALID_HANDLE;
  // Numbers from 21 up are an error, while a known number without a case below succeeds with an
  // empty value.
  if (propertyId >= kConfigProperties) return ERROR_INVALID_PARAMETER;
  const store::ChannelSettings& s = c->settings;
  switch (propertyId) {
    case EvtChannelConfigEnabled: out = booleanOf(s.enabled); break;
    case EvtChannelConfigType: out = Value::ofInteger(EvtVarTypeUInt32, 0); break;   // an administrative channel
    // The stored seconds are reduced to yes or no: 0 reads as false, 86400 as true.
    case EvtChannelLoggingConfigRetention: out = booleanOf(s.retention != 0); break;
    case EvtChannelLoggingConfigAutoBackup: out = booleanOf(false); break;
    case EvtChannelLoggingConfigMaxSize: out = Value::ofInteger(EvtVarTypeUInt64, s.maxSize); break;
    // A slash cannot stand in a file name, so it is written as %4: the channel A/Operational gives
    // A%4Operational.evtx. The name is copied first because replace works in place, and
    // %SystemRoot% is left unexpanded.
    case EvtChannelLoggingConfigLogFilePath:
      out = Value::ofString(QStringLiteral("%SystemRoot%\\System32\\Winevt\\Logs\\") + QString(s.name).replace(QLatin1Char('/'), QStringLiteral("%4")) +
                            QStringLiteral(".evtx"));
      break;
    default: out = Value{}; break;   // a setting the channel does not have
  }
  return ERROR_SUCCESS;
}

}  // namespace platform::wevt
