#include "accounts/accountcalls.h"

#include "startup-settings/consolecontext.h"

#include "platform/com/error.h"
#include "platform/com/object.h"

namespace accountcalls {

namespace com = platform::com;

namespace {

// DISPIDs of the control's interface.
enum Dispid : qint32 {
  kGetGroupID = 11,
  kCreateMachineAccount = 14,
  kGetAccountPolicy1 = 23,
  kGetAccountPolicy2 = 24,
  kSetAccountPolicy1 = 33,
  kSetAccountPolicy2 = 34,
  kAddGroup = 37,
  kAddUserToGroup = 38,
  kDelUserFromGroup = 39,
  kChangeGroupName = 77,
};

QVariant invoke(qint32 dispid, QVariantList& args) {
  const com::Object& NetX = console().host.NetX;
  if (NetX.isNull()) throw com::Error::of(platform::E_POINTER, QStringLiteral("NetX"));
  return NetX.call(com::Member(dispid), args);
}

bool call(qint32 dispid, QVariantList args) { return invoke(dispid, args).toBool(); }

// Boolean arguments go to the control as the classic True (-1) and False (0).
qint32 flag(bool on) { return on ? -1 : 0; }

}  // namespace

bool GetAccountPolicy1(const QString& PDCName, PasswordPolicy& p) {
  QVariantList args{PDCName, p.MinPassLength, p.MaxPassAge, p.MinPassAge, p.LogoffGracePeriod, p.PassHistory};
  if (!invoke(kGetAccountPolicy1, args).toBool()) return false;
  p = {args.at(1).toInt(), args.at(2).toInt(), args.at(3).toInt(), args.at(4).toInt(), args.at(5).toInt()};
  return true;
}

bool GetAccountPolicy2(const QString& PDCName, LockoutPolicy& p) {
  QVariantList args{PDCName, p.LockoutSecs, p.ResetLockout, p.NumBadAttempts};
  if (!invoke(kGetAccountPolicy2, args).toBool()) return false;
  p = {args.at(1).toInt(), args.at(2).toInt(), args.at(3).toInt()};
  return true;
}

bool SetAccountPolicy1(const QString& PDCName, const PasswordPolicy& p) {
  return call(kSetAccountPolicy1, {PDCName, p.MinPassLength, p.MaxPassAge, p.MinPassAge, p.LogoffGracePeriod, p.PassHistory});
}

bool SetAccountPolicy2(const QString& PDCName, const LockoutPolicy& p) {
  return call(kSetAccountPolicy2, {PDCName, p.LockoutSecs, p.ResetLockout, p.NumBadAttempts});
}

bool CreateMachineAccount(const QString& PDCName, const QString& AccountName, const QString& Password, qint32 AccountType) {
  return call(kCreateMachineAccount, {PDCName, AccountName, Password, AccountType});
}

bool AddGroup(const QString& ServerName, const QString& GroupName, const QString& Description, bool IsLocal) {
  return call(kAddGroup, {ServerName, GroupName, Description, flag(IsLocal)});
}

bool AddUserToGroup(const QString& ServerName, const QString& GroupName, const QString& UserName, bool IsLocal) {
  return call(kAddUserToGroup, {ServerName, GroupName, UserName, flag(IsLocal)});
}

bool DelUserFromGroup(const QString& ServerName, const QString& GroupName, const QString& UserName, bool IsLocal) {
  return call(kDelUserFromGroup, {ServerName, GroupName, UserName, flag(IsLocal)});
}

bool ChangeGroupName(const QString& PDCName, const QString& OldGroupName, const QString& NewGroupName, bool IsLocal) {
  return call(kChangeGroupName, {PDCName, OldGroupName, NewGroupName, flag(IsLocal)});
}

qint32 GetGroupID(const QString& PDCName, const QString& GroupName) {
  QVariantList args{PDCName, GroupName};
  return invoke(kGetGroupID, args).toInt();
}

}  // namespace accountcalls
