// The channel-configuration and log-property members, with the table of
// sessions they keep per server.
#include "logreaders/quillon/skeinview.h"

namespace {

namespace wevt = platform::wevt;
constexpr int kConfigSessions = 5000;
constexpr int kLogSessions = 1000;
constexpr int kNameLength = 254;

}  // namespace

qint32 Skeinview::keepHandle(const wevt::EVT_HANDLE& h) {
  if (!h) return 0;
  handles_.push_back(h);
  return qint32(handles_.size());
}

wevt::EVT_HANDLE Skeinview::sessionFor(const QString& server, int capacity) {
  const QString key = server.left(kNameLength);
  wevt::EVT_HANDLE taken;
  for (auto& [name, session] : serverSessions_) {
    if (name != key) continue;
    if (!wevt::isValid(session) && wevt::EvtOpenSession(server, session) != platform::ERROR_SUCCESS) return {};
    taken = session;
  }
  if (taken) return taken;
  wevt::EVT_HANDLE session;
  if (wevt::EvtOpenSession(server, session) != platform::ERROR_SUCCESS) return {};
  if (int(serverSessions_.size()) < capacity) serverSessions_.push_back({key, session});
  return session;
}

qint32 Skeinview::GetChannelConfigHandle(const QString& ServerName, const QString& ChannelName) {
  // A channel's configuration is read through its log: the same handle serves both readers.
  return GetLogFileHandle(ServerName, ChannelName) ? qint32(handles_.size()) : 0;
}

qint32 Skeinview::GetLogFileHandle(const QString& ServerName, const QString& ChannelName) {
  wevt::EVT_HANDLE session;
  if (!ServerName.isEmpty()) {
    session = sessionFor(ServerName, kLogSessions);
    if (!session) return 0;
  }
  wevt::EVT_HANDLE log;
  if (wevt::EvtOpenLog(session, ChannelName, wevt::EvtOpenChannelPath, log) != platform::ERROR_SUCCESS) return 0;
  return keepHandle(log);
}

void Skeinview::CloseChannelConfigHandle(qint32 HandleToClose) {
  if (HandleToClose > 0 && HandleToClose <= qint32(handles_.size())) wevt::EvtClose(handles_[size_t(HandleToClose - 1)]);
}

bool Skeinview::handleProperty(qint32 handle, qint32 propId, qint32& hi, qint32& lo, QString& text) {
  if (handle <= 0 || handle > qint32(handles_.size())) return false;
  wevt::Value v;
  if (wevt::EvtGetLogInfo(handles_[size_t(handle - 1)], quint32(propId), v) != platform::ERROR_SUCCESS) return false;
  switch (v.type) {
    case wevt::EvtVarTypeString: text = v.string(); return true;
    case wevt::EvtVarTypeUInt32: lo = qint32(v.integer()); return true;
    case wevt::EvtVarTypeUInt64: hi = qint32(v.integer() >> 32); lo = qint32(v.integer() & 0xFFFFFFFFu); return true;
    default: return false;
  }
}

bool Skeinview::GetChannelConfigProperty(qint32 Handle, qint32 PropID, qint32& IntHi, qint32& IntLo, QString& StringVal) {
  return handleProperty(Handle, PropID, IntHi, IntLo, StringVal);
}

bool Skeinview::GetLogProperty(qint32 Handle, qint32 PropID, qint32& IntHi, qint32& IntLo, QString& StringVal) {
  return handleProperty(Handle, PropID, IntHi, IntLo, StringVal);
}
