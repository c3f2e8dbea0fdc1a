/*
 * Turns typed calls into late-bound calls on the control in console().host.NetX. A wrapper packs
 * its arguments by position into a QVariantList, call() sends the list under a DISPID, and outputs
 * are read back from the positions the control has overwritten. Position is the only link between
 * an argument and its output, so reordering a list means changing the index it is read from.
 * Single outputs go through callFor, name iterators through iterate, and calls with several
 * outputs unpack the list themselves.
 */
#include "console/computer-admin/adminnetx.h"

#include "console/core/consolecontext.h"

#include "platform/com/error.h"

#include <QVariantList>

namespace adminnetx {

namespace {

namespace com = platform::com;

// DISPIDs of the control's interface.
enum Dispid : qint32 {
  // The number alone selects the control's member; no name is sent that could reveal a wrong one.
  kEnumUsers = 8,
  kEnumServers = 9,
  kCheckForShare = 16,
  kGetSharePath = 20,
  kDeleteShare = 21,
  kGetNameFromSid = 28,
  kGetSIDFromName = 29,
  kGetShareComment = 30,
  kSetShareComment = 31,
  kSetServiceAccountInfo = 32,
  kGetSuppServCont = 46,
  kDeleteResource = 47,
  kSendMessage = 49,
  kGetShareUserLimit = 51,
  kSetShareUserLimit = 52,
  kGetDependentServices = 55,
  kEnumGlobalGroups = 56,
  kEnumLocalGroups = 57,
  kStartServiceWithArgs = 58,
  kGetAccessControlEntries = 59,
  kAddAccountRight = 64,
  kGetNetworkSpeed = 72,
  kEnumDevices = 78,
  kGetDeviceStartup = 79,
  kGetDeviceState = 80,
  kGetDeviceAcceptedControls = 81,
  kSetDeviceStartup = 82,
  kStartService = 83,
  kStopService = 84,
};

}  // namespace

// The list is passed by reference because the control writes its outputs into it. A false result
// can mean the control's own answer, no control or a failed dispatch, and callers cannot tell
// these apart.
bool call(qint32 dispid, QVariantList& args) {
  // Looked up on each call, so a control that is set or released later is noticed.
  const com::Object& netx = console().host.NetX;
  if (netx.isNull()) return false;
  try {
    return netx.call(com::Member(dispid), args).toBool();
  } catch (const com::Error&) {
    // Only com::Error is turned into false; other exceptions pass on to the caller.
    return false;
  }
}

// Lets wrappers without outputs pass a braced list. Inside, args has a name and is therefore an
// lvalue, so this reaches the overload above and does not recurse.
bool call(qint32 dispid, QVariantList&& args) { return call(dispid, args); }

namespace {

// A call whose by-reference output at position at is written back into out
// when the control answers true.
template <typename T>
bool callFor(qint32 dispid, QVariantList args, int at, T& out) {
  if (!call(dispid, args)) return false;
  // at must be a valid index of the list: GetShareUserLimit sends {server, share, limit} and reads
  // 2. A value that does not convert gives a default T, such as 0 or an empty string.
  out = args.at(at).value<T>();
  return true;
}

// The iterators deliver their item also with their final false.
bool iterate(qint32 dispid, QVariantList args, int at, QString& out) {
  // The result must not guard the copy, or the last item would be lost. With no control, args
  // still hold the name passed in, so out keeps its value.
  const bool more = call(dispid, args);
  out = args.at(at).toString();
  return more;
}

}  // namespace

bool GetSuppServCont(const QString& server, const QString& service, qint32& controls) {
  return callFor(kGetSuppServCont, {server, service, controls}, 2, controls);
}

bool GetDependentServices(const QString& server, const QString& service, QString& list, qint32& count) {
  QVariantList args{server, service, list, count};
  const bool ok = call(kGetDependentServices, args);
  if (ok) list = args.at(2).toString();
  // On failure the count becomes 0 while the list keeps its old text, so a caller that goes by the
  // count handles no entries. A count of 3 passed in does not survive a failed call.
  count = ok ? args.at(3).toInt() : 0;
  return ok;
}

bool StartServiceWithArgs(const QString& server, const QString& service, const QString& args) {
  // Here args is one string holding all the service's arguments, sent as a single value.
  return call(kStartServiceWithArgs, {server, service, args});
}

bool SetServiceAccountInfo(const QString& server, const QString& service, const QString& user, const QString& password) {
  return call(kSetServiceAccountInfo, {server, service, user, password});
}

bool AddAccountRight(const QString& server, const QString& account, const QString& right) {
  return call(kAddAccountRight, {server, account, right});
}

bool EnumDevices(const QString& server, QString& internalName, QString& displayName, qint32& state, qint32 startResume) {
  QVariantList args{server, internalName, displayName, state, startResume};
  // Unlike the name iterators, this one copies nothing on false, so the caller still holds the
  // previous device after the end.
  if (!call(kEnumDevices, args)) return false;
  internalName = args.at(1).toString();
  displayName = args.at(2).toString();
  state = args.at(3).toInt();
  return true;
}

bool GetDeviceStartup(const QString& computer, const QString& device, qint32& startType) {
  return callFor(kGetDeviceStartup, {computer, device, startType}, 2, startType);
}

bool GetDeviceState(const QString& computer, const QString& device, qint32& state) {
  return callFor(kGetDeviceState, {computer, device, state}, 2, state);
}

bool GetDeviceAcceptedControls(const QString& computer, const QString& device, qint32& mask) {
  return callFor(kGetDeviceAcceptedControls, {computer, device, mask}, 2, mask);
}

bool SetDeviceStartup(const QString& computer, const QString& device, qint32 startType) {
  return call(kSetDeviceStartup, {computer, device, startType});
}

bool StartService(const QString& computer, const QString& service) { return call(kStartService, {computer, service}); }

bool StopService(const QString& computer, const QString& service) { return call(kStopService, {computer, service}); }

bool EnumUsers(const QString& computer, QString& name, qint32 startResume) {
  // The name travels in both directions at position 1; startResume is only sent.
  return iterate(kEnumUsers, {computer, name, startResume}, 1, name);
}

bool EnumLocalGroups(const QString& computer, QString& name, qint32 startResume) {
  return iterate(kEnumLocalGroups, {computer, name, startResume}, 1, name);
}

bool EnumGlobalGroups(const QString& computer, QString& name, qint32 startResume) {
  return iterate(kEnumGlobalGroups, {computer, name, startResume}, 1, name);
}

bool EnumServers(const QString& domain, QString& name, qint32 filter, qint32 startResume) {
  // The filter comes before startResume, but the name stays at position 1 as in the other
  // iterators.
  return iterate(kEnumServers, {domain, name, filter, startResume}, 1, name);
}

bool GetNameFromSid(const QString& server, QString& account, qint32 authority, const QList<qint32>& subAuthorities) {
  // The cast sends the count as a 32-bit integer; the list's own size type is wider on 64-bit
  // builds.
  QVariantList args{server, account, authority, qint32(subAuthorities.size())};
  // The control gets a fixed twelve arguments: four leading ones and eight sub-authority slots,
  // unused ones filled with 0. S-1-5-32-544 goes out as authority 5, count 2, then 32, 544 and six
  // zeros.
  for (int i = 0; i < 8; ++i) args << (i < subAuthorities.size() ? subAuthorities[i] : 0);
  return callFor(kGetNameFromSid, args, 1, account);
}

bool GetSIDFromName(const QString& server, const QString& account, QString& domain, QString& sid) {
  // Two outputs, so callFor does not fit; both change together or not at all.
  QVariantList args{server, account, domain, sid};
  if (!call(kGetSIDFromName, args)) return false;
  domain = args.at(2).toString();
  sid = args.at(3).toString();
  return true;
}

bool CheckForShare(const QString& server, const QString& share) { return call(kCheckForShare, {server, share}); }

bool GetSharePath(const QString& server, const QString& share, QString& path) {
  return callFor(kGetSharePath, {server, share, path}, 2, path);
}

bool DeleteShare(const QString& server, const QString& share) { return call(kDeleteShare, {server, share}); }

bool GetShareComment(const QString& server, const QString& share, QString& comment) {
  return callFor(kGetShareComment, {server, share, comment}, 2, comment);
}

bool SetShareComment(const QString& server, const QString& share, const QString& comment) {
  return call(kSetShareComment, {server, share, comment});
}

bool GetShareUserLimit(const QString& server, const QString& share, qint32& limit) {
  return callFor(kGetShareUserLimit, {server, share, limit}, 2, limit);
}

bool SetShareUserLimit(const QString& server, const QString& share, qint32 limit) {
  return call(kSetShareUserLimit, {server, share, limit});
}

bool GetAccessControlEntries(const QString& server, const QString& object, QString& account, QString& permission,
                             qint32 startResume) {
  QVariantList args{server, object, account, permission, startResume};
  // Here too false means that account and permission were not touched, so they must not be taken
  // as a further entry.
  if (!call(kGetAccessControlEntries, args)) return false;
  account = args.at(2).toString();
  permission = args.at(3).toString();
  return true;
}

bool DeleteResource(const QString& server, qint32 fileId) { return call(kDeleteResource, {server, fileId}); }

bool SendMessage(const QString& recipient, const QString& text) { return call(kSendMessage, {recipient, text}); }

bool GetNetworkSpeed(const QString& resource, qint32& speed, qint32& delay, qint32& flags) {
  // Only the resource at position 0 is pure input. The three numbers are sent with their current
  // values and replaced on success.
  QVariantList args{resource, speed, delay, flags};
  if (!call(kGetNetworkSpeed, args)) return false;
  speed = args.at(1).toInt();
  delay = args.at(2).toInt();
  flags = args.at(3).toInt();
  return true;
}

}  // namespace adminnetx
