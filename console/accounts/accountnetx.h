// The account dialogs' calls into the console's Lanbridge control
// (console().host.NetX), late-bound by DISPID as the console binds the
// control. Each answers as the control does (False, 0 or empty on failure);
// a call the control cannot take (no control, a failing dispatch) raises
// com::Error.
#pragma once

#include <QByteArray>
#include <QString>

namespace accountnetx {

bool IsFlagSet(const QString& ServerName, const QString& UserName, qint32 FlagToCheck);
qint32 GetGroupID(const QString& PDCName, const QString& GroupName);
bool SetGroupID(const QString& PDCName, const QString& UserName, qint32 GroupID);
qint32 GetPrimaryGroupID(const QString& PDCName, const QString& UserName);
bool IsPassChangeEminent(const QString& ServerName, const QString& UserName);
bool SetPasswordChange(const QString& ServerName, const QString& UserName, bool ChangeAtNextLogon);
bool ChangeUserName(const QString& PDCName, const QString& OldUserName, const QString& NewUserName);
bool AddUserToGroup(const QString& ServerName, const QString& GroupName, const QString& UserName, bool IsLocal);
bool DelUserFromGroup(const QString& ServerName, const QString& GroupName, const QString& UserName, bool IsLocal);
bool GetLogonHours(const QString& ServerName, const QString& UserName, QByteArray& LogonHours);
bool SetLogonHours(const QString& ServerName, const QString& UserName, const QByteArray& LogonHours);
bool GetDialupInfo(const QString& ServerName, const QString& UserName, qint32& Flags, QString& PhoneNumber);
bool SetDialupInfo(const QString& ServerName, const QString& UserName, qint32 Flags, const QString& PhoneNumber, qint32 ValidPhoneNumber);
bool EnumAccountRights(const QString& ServerName, const QString& AccountName, QString& RightHeld, bool StartResume);
bool GetPrivDisplayName(const QString& ServerName, const QString& PrivName, QString& PrivDisplayName);
bool AddAccountRight(const QString& ServerName, const QString& AccountName, const QString& RightName);
bool DeleteAccountRight(const QString& ServerName, const QString& AccountName, const QString& RightName);
bool GetAccountPolicy1(const QString& PDCName, qint32& MinPassLength);

// The account policy values of GetAccountPolicy1 / SetAccountPolicy1 and
// GetAccountPolicy2 / SetAccountPolicy2, in the control's order. Times are
// seconds; MaxPassAge -1 never expires. The outputs of a read are written
// only when the control answers True.
struct PasswordPolicy {
  qint32 MinPassLength = 0, MaxPassAge = 0, MinPassAge = 0, LogoffGracePeriod = 0, PassHistory = 0;
};
struct LockoutPolicy {
  qint32 LockoutSecs = 0, ResetLockout = 0, NumBadAttempts = 0;
};
bool GetAccountPolicy1(const QString& PDCName, PasswordPolicy& policy);
bool GetAccountPolicy2(const QString& PDCName, LockoutPolicy& policy);
bool SetAccountPolicy1(const QString& PDCName, const PasswordPolicy& policy);
bool SetAccountPolicy2(const QString& PDCName, const LockoutPolicy& policy);

bool CreateMachineAccount(const QString& PDCName, const QString& AccountName, const QString& Password, qint32 AccountType);
bool AddGroup(const QString& ServerName, const QString& GroupName, const QString& Description, bool IsLocal);
bool ChangeGroupName(const QString& PDCName, const QString& OldGroupName, const QString& NewGroupName, bool IsLocal);

}  // namespace accountnetx
