// The channel-configuration and log-property members, with the table of
// sessions they keep per server.
#include "logreaders/quillon/skeinview.h"

namespace {

namespace wevt = platform::wevt;
// Both limits apply to the same session table. They stop new servers from being remembered, not
// from being opened.
constexpr int kConfigSessions = 5000;
constexpr int kLogSessions = 1000;
// Servers whose names agree in their first 254 characters share one entry.
constexpr int kNameLength = 254;
constexpr qsizetype kPropertyBufferChars = 5000;   // 10000 bytes of 16-bit characters

}  // namespace

// The number is the position plus one, so the first handle is 1 and 0 is free to mean failure.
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
    // A remembered session that is no longer valid is reopened in its own entry, so a server never
    // gets a second one.
    if (!wevt::isValid(session) && wevt::EvtOpenSession(server, session) != platform::ERROR_SUCCESS) return {};
    taken = session;
  }
  if (taken) return taken;
  wevt::EVT_HANDLE session;
  if (wevt::EvtOpenSession(server, session) != platform::ERROR_SUCCESS) return {};
  // With the table full the session is still returned, and the next call for that server opens
  // another.
  if (int(serverSessions_.size()) < capacity) serverSessions_.push_back({key, session});
  return session;
}

// Opens an object of ServerName (empty: this computer, without a session)
// through open and gives out its handle number, 0 on failure.
template <typename Open>
qint32 Skeinview::openKept(const QString& server, int sessionCapacity, Open open) {
  wevt::EVT_HANDLE session;
  if (!server.isEmpty()) {
    session = sessionFor(server, sessionCapacity);
    // A named server that cannot be reached is a failure; going on with an empty session would
    // open the object on this computer.
    if (!session) return 0;
  }
  wevt::EVT_HANDLE h;
  if (open(session, h) != platform::ERROR_SUCCESS) return 0;
  return keepHandle(h);
}

qint32 Skeinview::GetChannelConfigHandle(const QString& ServerName, const QString& ChannelName) {
  return openKept(ServerName, kConfigSessions, [&](const wevt::EVT_HANDLE& session, wevt::EVT_HANDLE& out) {
    return wevt::EvtOpenChannelConfig(session, ChannelName, 0, out);
  });
}

// Draws its numbers from the same list as GetChannelConfigHandle, so a number alone does not tell
// the kind of handle.
qint32 Skeinview::GetLogFileHandle(const QString& ServerName, const QString& ChannelName) {
  return openKept(ServerName, kLogSessions, [&](const wevt::EVT_HANDLE& session, wevt::EVT_HANDLE& out) {
    return wevt::EvtOpenLog(session, ChannelName, wevt::EvtOpenChannelPath, out);
  });
}

void Skeinview::CloseChannelConfigHandle(qint32 HandleToClose) {
  // Unknown numbers are ignored. The entry stays in the list after closing, because erasing it
  // would shift the numbers already given out.
  if (wevt::EVT_HANDLE* h = keptHandle(HandleToClose)) wevt::EvtClose(*h);
}

// Accepts 1 up to the list's size. Use the pointer before the next keepHandle, whose push_back may
// move the elements.
wevt::EVT_HANDLE* Skeinview::keptHandle(qint32 handle) {
  return handle > 0 && handle <= qint32(handles_.size()) ? &handles_[size_t(handle - 1)] : nullptr;
}

// A property read into the caller's outputs by its type; texts that would not
// fit the reader's buffer, and other types, are refused.
bool Skeinview::handleProperty(platform::Status read, const wevt::Value& v, qint32& hi, qint32& lo, QString& text) const {
  if (read != platform::ERROR_SUCCESS) return false;
  switch (v.type) {
    case wevt::EvtVarTypeString:
      // Leaves room for a terminating zero: 4999 characters pass, 5000 do not.
      if (v.string().size() >= kPropertyBufferChars) return false;
      text = v.string();
      return true;
    case wevt::EvtVarTypeUInt32: lo = qint32(v.integer()); return true;
    case wevt::EvtVarTypeUInt64: hi = qint32(v.integer() >> 32); lo = qint32(v.integer() & 0xFFFFFFFFu); return true;
    default: return false;
  }
}

bool Skeinview::GetChannelConfigProperty(qint32 Handle, qint32 PropID, qint32& IntHi, qint32& IntLo, QString& StringVal) {
  const wevt::EVT_HANDLE* h = keptHandle(Handle);
  // A negative identifier would turn into a huge one in the cast below, -1 into 4294967295.
  if (!h || PropID < 0) return false;
  wevt::Value v;
  // handleProperty takes v by reference, so it sees the value that the read in the first argument
  // has stored, whatever the order in which the arguments are evaluated.
  return handleProperty(wevt::EvtGetChannelConfigProperty(*h, quint32(PropID), v), v, IntHi, IntLo, StringVal);
}

// Works like GetChannelConfigProperty but asks for log information, so Handle should come from
// GetLogFileHandle.
bool Skeinview::GetLogProperty(qint32 Handle, qint32 PropID, qint32& IntHi, qint32& IntLo, QString& StringVal) {
  const wevt::EVT_HANDLE* h = keptHandle(Handle);
  if (!h || PropID < 0) return false;
  wevt::Value v;
  return handleProperty(wevt::EvtGetLogInfo(*h, quint32(PropID), v), v, IntHi, IntLo, StringVal);
}
