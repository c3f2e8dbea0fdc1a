/*
 * Turns plain C++ calls into dispatch calls on the NetX control. A wrapper packs its arguments in
 * the order the control expects and names a DISPID; invoke makes the call and leaves in the same
 * list whatever the control wrote back. The enumerations share callForText, which copies one
 * by-reference text out to the caller, while GetFullNameDesc picks out two itself. Nothing is kept
 * between calls, so an enumeration's position is carried by the name passed in and out and by
 * StartResume.
 */
#include "console/main-window/netx.h"

#include "platform/com/error.h"

namespace netx {

namespace com = platform::com;

namespace {

// DISPIDs of the control's interface.
enum Dispid : qint32 {
  kDeleteUser = 4,
  kEnumUsers = 8,
  kEnumServers = 9,
  kEnumTrusting = 15,
  kDeleteGroup = 36,
  kGetFullNameDesc = 45,
  kDcOperations = 48,
  kSetServerShowHide = 69,
  kEnumGlobalGroups = 56,
  kEnumLocalGroups = 57,
};

// An empty result converts to false, so false can mean a refusal or no answer at all; a failed
// dispatch throws instead.
bool call(const com::Object& NetX, qint32 dispid, QVariantList& args) { return invoke(NetX, dispid, args).toBool(); }

}  // namespace

QVariant invoke(const com::Object& NetX, qint32 dispid, QVariantList& args) {
  // Checked before the dispatch, so a missing control surfaces as E_POINTER carrying the name
  // NetX.
  if (NetX.isNull()) throw com::Error::of(platform::E_POINTER, QStringLiteral("NetX"));
  return NetX.call(com::Member(dispid), args);
}

// args is taken by value, so the caller's text goes in as a copy and text may be that same
// variable. It is overwritten even when the answer is false, but keeps its value if the call
// throws.
bool callForText(const com::Object& NetX, qint32 dispid, QVariantList args, int byRef, QString& text) {
  const bool answer = call(NetX, dispid, args);
  text = args.at(byRef).toString();
  return answer;
}

bool EnumUsers(const com::Object& NetX, const QString& ComputerName, QString& CurrentUserName, qint32 StartResume) {
  return callForText(NetX, kEnumUsers, {ComputerName, CurrentUserName, StartResume}, 1, CurrentUserName);
}

bool EnumServers(const com::Object& NetX, const QString& DomainName, QString& CurrentServerName, qint32 FilterFlags, qint32 StartResume) {
  return callForText(NetX, kEnumServers, {DomainName, CurrentServerName, FilterFlags, StartResume}, 1, CurrentServerName);
}

bool EnumTrusting(const com::Object& NetX, const QString& ComputerName, QString& CurrentTrustName, qint32 StartResume) {
  return callForText(NetX, kEnumTrusting, {ComputerName, CurrentTrustName, StartResume}, 1, CurrentTrustName);
}

bool EnumGlobalGroups(const com::Object& NetX, const QString& ComputerName, QString& CurrentGroupName, qint32 StartResume) {
  return callForText(NetX, kEnumGlobalGroups, {ComputerName, CurrentGroupName, StartResume}, 1, CurrentGroupName);
}

bool EnumLocalGroups(const com::Object& NetX, const QString& ComputerName, QString& CurrentGroupName, qint32 StartResume) {
  return callForText(NetX, kEnumLocalGroups, {ComputerName, CurrentGroupName, StartResume}, 1, CurrentGroupName);
}

bool GetFullNameDesc(const com::Object& NetX, const QString& ServerName, const QString& UserName, QString& FullName,
                     QString& Description) {
  QVariantList args{ServerName, UserName, FullName, Description};
  const bool ok = call(NetX, kGetFullNameDesc, args);
  FullName = args.at(2).toString();
  Description = args.at(3).toString();
  return ok;
}

bool DeleteUser(const com::Object& NetX, const QString& ComputerName, const QString& UserName) {
  QVariantList args{ComputerName, UserName};
  return call(NetX, kDeleteUser, args);
}

bool DeleteGroup(const com::Object& NetX, const QString& ServerName, const QString& GroupName, bool IsLocal) {
  // The flag travels as a 32-bit integer in the Visual Basic convention, -1 for true and 0 for
  // false.
  QVariantList args{ServerName, GroupName, qint32(IsLocal ? -1 : 0)};
  return call(NetX, kDeleteGroup, args);
}

bool DcOperations(const com::Object& NetX, const QString& ServerName, qint32 Opcode) {
  QVariantList args{ServerName, Opcode};
  return call(NetX, kDcOperations, args);
}

bool SetServerShowHide(const com::Object& NetX, const QString& ServerName, bool IsHidden) {
  QVariantList args{ServerName, qint32(IsHidden ? -1 : 0)};
  return call(NetX, kSetServerShowHide, args);
}

}  // namespace netx
