// The account dialogs' calls into the main window's Lanbridge control
// (console().host.NetX), late-bound by DISPID as the console binds it. Each
// answers what the control answers; a call the control cannot take (no
// control, a failing dispatch) raises com::Error, so a dialog can tell "the
// server said no" (False) from "the call could not be made".
#pragma once

#include <QString>

namespace accountcalls {

// The account policy values of GetAccountPolicy1 / SetAccountPolicy1 and
// GetAccountPolicy2 / SetAccountPolicy2, in the control's order. Times are
// seconds; MaxPassAge -1 never expires.
struct PasswordPolicy {
  qint32 MinPassLength = 0, MaxPassAge = 0, MinPassAge = 0, LogoffGracePeriod = 0, PassHistory = 0;
};
struct LockoutPolicy {
  qint32 LockoutSecs = 0, ResetLockout = 0, NumBadAttempts = 0;
};

// The outputs are written only when the control answers True.
bool GetAccountPolicy1(const QString& PDCName, PasswordPolicy& policy);
bool GetAccountPolicy2(const QString& PDCName, LockoutPolicy& policy);
bool SetAccountPolicy1(const QString& PDCName, const PasswordPolicy& policy);
bool SetAccountPolicy2(const QString& PDCName, const LockoutPolicy& policy);

bool CreateMachineAccount(const QString& PDCName, const QString& AccountName, const QString& Password, qint32 AccountType);

bool AddGroup(const QString& ServerName, const QString& GroupName, const QString& Description, bool IsLocal);
bool AddUserToGroup(const QString& ServerName, const QString& GroupName, const QString& UserName, bool IsLocal);
bool DelUserFromGroup(const QString& ServerName, const QString& GroupName, const QString& UserName, bool IsLocal);
bool ChangeGroupName(const QString& PDCName, const QString& OldGroupName, const QString& NewGroupName, bool IsLocal);
// The relative ID of a global group; 0 when it cannot be read.
qint32 GetGroupID(const QString& PDCName, const QString& GroupName);

}  // namespace accountcalls
