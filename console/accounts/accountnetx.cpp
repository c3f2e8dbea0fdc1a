/*
 * Gives the account dialogs typed functions over the console's NetX control, each packing its
 * arguments in the order the control expects and dispatching them by number. Functions that need
 * only the answer go through call, which drops the argument list afterwards. Those with outputs
 * either keep their own list and read the slots back after invoke, or let callForText fetch a
 * single text. Nothing is stored here: the control is taken from console().host at each call, so a
 * change of control takes effect at the next one.
 */
#include "console/accounts/accountnetx.h"

#include "console/core/consolecontext.h"
#include "console/main-window/netx.h"

namespace accountnetx {

namespace {

// DISPIDs of the control's interface.
enum Dispid : qint32 {
  // These numbers are the whole binding: names play no part in the dispatch, so a wrong value
  // reaches another method or fails only at run time. They are not in numeric order, so look for a
  // clash before adding one.
  kIsFlagSet = 10,
  kGetGroupID = 11,
  kSetGroupID = 12,
  kGetPrimaryGroupID = 13,
  kIsPassChangeEminent = 18,
  kSetPasswordChange = 19,
  kChangeUserName = 22,
  kCreateMachineAccount = 14,
  kGetAccountPolicy1 = 23,
  kGetAccountPolicy2 = 24,
  kSetAccountPolicy1 = 33,
  kSetAccountPolicy2 = 34,
  kAddGroup = 37,
  kAddUserToGroup = 38,
  kDelUserFromGroup = 39,
  kSetLogonHours = 41,
  kGetLogonHours = 42,
  kEnumAccountRights = 61,
  kGetPrivDisplayName = 62,
  kAddAccountRight = 64,
  kDeleteAccountRight = 65,
  kGetDialupInfo = 74,
  kSetDialupInfo = 75,
  kChangeGroupName = 77,
};

// The automation TRUE and FALSE.
qint32 truth(bool value) { return value ? -1 : 0; }

// Takes the list by reference because the control's outputs come back in it; callers read them by
// position after the call.
QVariant invoke(qint32 dispid, QVariantList& args) { return netx::invoke(console().host.NetX, dispid, args); }

// Takes the list by value, so whatever the control writes into it is lost with the copy. Use it
// only where the Boolean answer is all that matters.
bool call(qint32 dispid, QVariantList args) { return invoke(dispid, args).toBool(); }

// byRef is the zero-based place in args of the text that the control fills.
bool callForText(qint32 dispid, QVariantList args, int byRef, QString& text) {
  return netx::callForText(console().host.NetX, dispid, std::move(args), byRef, text);
}

}  // namespace

bool IsFlagSet(const QString& ServerName, const QString& UserName, qint32 FlagToCheck) {
  return call(kIsFlagSet, {ServerName, UserName, FlagToCheck});
}

qint32 GetGroupID(const QString& PDCName, const QString& GroupName) {
  // The list needs a name because invoke takes a non-const reference, which a temporary cannot
  // bind to.
  QVariantList args{PDCName, GroupName};
  return invoke(kGetGroupID, args).toInt();
}

bool SetGroupID(const QString& PDCName, const QString& UserName, qint32 GroupID) { return call(kSetGroupID, {PDCName, UserName, GroupID}); }

qint32 GetPrimaryGroupID(const QString& PDCName, const QString& UserName) {
  QVariantList args{PDCName, UserName};
  return invoke(kGetPrimaryGroupID, args).toInt();
}

bool IsPassChangeEminent(const QString& ServerName, const QString& UserName) { return call(kIsPassChangeEminent, {ServerName, UserName}); }

bool SetPasswordChange(const QString& ServerName, const QString& UserName, bool ChangeAtNextLogon) {
  // Flags travel as the integers -1 and 0, not as a C++ bool: ChangeAtNextLogon true is sent as
  // -1.
  return call(kSetPasswordChange, {ServerName, UserName, truth(ChangeAtNextLogon)});
}

bool ChangeUserName(const QString& PDCName, const QString& OldUserName, const QString& NewUserName) {
  return call(kChangeUserName, {PDCName, OldUserName, NewUserName});
}

bool AddUserToGroup(const QString& ServerName, const QString& GroupName, const QString& UserName, bool IsLocal) {
  return call(kAddUserToGroup, {ServerName, GroupName, UserName, truth(IsLocal)});
}

bool DelUserFromGroup(const QString& ServerName, const QString& GroupName, const QString& UserName, bool IsLocal) {
  return call(kDelUserFromGroup, {ServerName, GroupName, UserName, truth(IsLocal)});
}

bool GetLogonHours(const QString& ServerName, const QString& UserName, QByteArray& LogonHours) {
  QVariantList args{ServerName, UserName, LogonHours};
  const bool ok = invoke(kGetLogonHours, args).toBool();
  // The slot is copied back whatever the answer was, so the caller's bytes may have changed even
  // when the result is false. Test the result before using them.
  LogonHours = args.at(2).toByteArray();
  return ok;
}

bool SetLogonHours(const QString& ServerName, const QString& UserName, const QByteArray& LogonHours) {
  return call(kSetLogonHours, {ServerName, UserName, LogonHours});
}

bool GetDialupInfo(const QString& ServerName, const QString& UserName, qint32& Flags, QString& PhoneNumber) {
  QVariantList args{ServerName, UserName, Flags, PhoneNumber};
  const bool ok = invoke(kGetDialupInfo, args).toBool();
  // Slots 2 and 3 follow the server and user names. As with the logon hours, both outputs are
  // overwritten on failure too.
  Flags = args.at(2).toInt();
  PhoneNumber = args.at(3).toString();
  return ok;
}

bool SetDialupInfo(const QString& ServerName, const QString& UserName, qint32 Flags, const QString& PhoneNumber, qint32 ValidPhoneNumber) {
  return call(kSetDialupInfo, {ServerName, UserName, Flags, PhoneNumber, ValidPhoneNumber});
}

bool EnumAccountRights(const QString& ServerName, const QString& AccountName, QString& RightHeld, bool StartResume) {
  // RightHeld supplies the text that is sent and also receives the result, at index 2 after the
  // server and account names.
  return callForText(kEnumAccountRights, {ServerName, AccountName, RightHeld, truth(StartResume)}, 2, RightHeld);
}

bool GetPrivDisplayName(const QString& ServerName, const QString& PrivName, QString& PrivDisplayName) {
  return callForText(kGetPrivDisplayName, {ServerName, PrivName, PrivDisplayName}, 2, PrivDisplayName);
}

bool AddAccountRight(const QString& ServerName, const QString& AccountName, const QString& RightName) {
  return call(kAddAccountRight, {ServerName, AccountName, RightName});
}

bool DeleteAccountRight(const QString& ServerName, const QString& AccountName, const QString& RightName) {
  return call(kDeleteAccountRight, {ServerName, AccountName, RightName});
}

// For callers that want the minimum length alone. The other four values go out as zeros and their
// results are dropped; after a failed read p is unchanged, so MinPassLength keeps what the caller
// passed.
bool GetAccountPolicy1(const QString& PDCName, qint32& MinPassLength) {
  PasswordPolicy p;
  p.MinPassLength = MinPassLength;
  const bool ok = GetAccountPolicy1(PDCName, p);
  MinPassLength = p.MinPassLength;
  return ok;
}

bool GetAccountPolicy1(const QString& PDCName, PasswordPolicy& p) {
  QVariantList args{PDCName, p.MinPassLength, p.MaxPassAge, p.MinPassAge, p.LogoffGracePeriod, p.PassHistory};
  if (!invoke(kGetAccountPolicy1, args).toBool()) return false;
  // Slot 0 is the server, so the values start at 1. The braces fill the struct by position, and
  // all fields are qint32, so reordering the fields would swap values without a compile error.
  p = {args.at(1).toInt(), args.at(2).toInt(), args.at(3).toInt(), args.at(4).toInt(), args.at(5).toInt()};
  return true;
}

bool GetAccountPolicy2(const QString& PDCName, LockoutPolicy& p) {
  QVariantList args{PDCName, p.LockoutSecs, p.ResetLockout, p.NumBadAttempts};
  // Returning before the assignment leaves p as it was when the control answers False.
  if (!invoke(kGetAccountPolicy2, args).toBool()) return false;
  p = {args.at(1).toInt(), args.at(2).toInt(), args.at(3).toInt()};
  return true;
}

// The five values are written together. To change one, read the policy first and send the others
// back, or the struct's default zeros are sent in their place.
bool SetAccountPolicy1(const QString& PDCName, const PasswordPolicy& p) {
  return call(kSetAccountPolicy1, {PDCName, p.MinPassLength, p.MaxPassAge, p.MinPassAge, p.LogoffGracePeriod, p.PassHistory});
}

bool SetAccountPolicy2(const QString& PDCName, const LockoutPolicy& p) {
  return call(kSetAccountPolicy2, {PDCName, p.LockoutSecs, p.ResetLockout, p.NumBadAttempts});
}

// The name and type are passed on as given: the computer account dialog adds the trailing "$"
// itself and chooses 4096 or 8192.
bool CreateMachineAccount(const QString& PDCName, const QString& AccountName, const QString& Password, qint32 AccountType) {
  return call(kCreateMachineAccount, {PDCName, AccountName, Password, AccountType});
}

bool AddGroup(const QString& ServerName, const QString& GroupName, const QString& Description, bool IsLocal) {
  return call(kAddGroup, {ServerName, GroupName, Description, truth(IsLocal)});
}

bool ChangeGroupName(const QString& PDCName, const QString& OldGroupName, const QString& NewGroupName, bool IsLocal) {
  return call(kChangeGroupName, {PDCName, OldGroupName, NewGroupName, truth(IsLocal)});
}

}  // namespace accountnetx
