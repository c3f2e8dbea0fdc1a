// The Lanbridge control: network management, LSA, security, service control,
// network connection and shell calls behind one automation interface of 90
// methods. Every other program binds it late, by DISPID (see dispatchtable.cpp)
// or by name, so the names, parameter order and types here are a fixed contract.
//
// Conventions of every method: failures answer FALSE, empty text or 0 and never
// raise; by-reference outputs are written only on success unless a method says
// otherwise; text arguments pass through the system ANSI code page; computer
// names go to the platform as written ("\\NAME", "NAME", "" = this machine);
// Boolean arguments count any nonzero value as TRUE; Boolean outputs are 1 or 0.
#pragma once

#include "netcontrol/cursor.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class CLanbridgeCtrl : public QObject {
  Q_OBJECT
  Q_CLASSINFO("ProgID", "LANBRIDGE.LanbridgeCtrl.1")
  Q_CLASSINFO("CLSID", "{96359FA3-5610-46AB-BAF8-B6E5922CACD2}")

public:
  explicit CLanbridgeCtrl(QObject* parent = nullptr);
  ~CLanbridgeCtrl() override;

  // ---- Enumerations: one item per call (StartResume 1 starts a new query). ----
  Q_INVOKABLE bool EnumUsers(const QString& ComputerName, QString& CurrentUserName, qint32 StartResume);
  Q_INVOKABLE bool EnumServers(const QString& DomainName, QString& CurrentServerName, qint32 FilterFlags, qint32 StartResume);
  Q_INVOKABLE bool EnumTrusting(const QString& ComputerName, QString& CurrentTrustName, qint32 StartResume);
  Q_INVOKABLE bool EnumGlobalGroups(const QString& ComputerName, QString& CurrentGroupName, qint32 StartResume);
  Q_INVOKABLE bool EnumLocalGroups(const QString& ComputerName, QString& CurrentGroupName, qint32 StartResume);
  Q_INVOKABLE bool GetAccessControlEntries(const QString& ServerName, const QString& ShareName, QString& AccountName, QString& AccountPermissions, qint32 StartResume);
  Q_INVOKABLE bool EnumAccountRights(const QString& ServerName, const QString& AccountName, QString& RightHeld, qint32 StartResume);
  Q_INVOKABLE bool EnumDevices(const QString& ServerName, QString& InternalName, QString& DisplayName, qint32& CurrentState, qint32 StartResume);
  Q_INVOKABLE bool EnumATJobs(const QString& ServerName, qint32 StartResume, qint32& JobID, qint32& JobTimeInSecs, qint32& DaysOfMonth, qint32& DaysOfWeek, qint32& Flags, QString& Command);

  // ---- User and computer accounts, account policy, dial-in settings. ----
  Q_INVOKABLE QString GetFullUserName(const QString& UserName, const QString& ComputerName);
  Q_INVOKABLE bool CreateNewUser(const QString& ComputerName, const QString& AccountName, const QString& Password, const QString& Comment, qint32 AccountDisabled, qint32 ChangePassword, qint32 PasswordExpires);
  Q_INVOKABLE bool DeleteUser(const QString& ComputerName, const QString& UserName);
  Q_INVOKABLE bool ChangeUserPassword(const QString& ComputerName, const QString& UserName, const QString& OldPassword, const QString& NewPassword);
  Q_INVOKABLE bool IsFlagSet(const QString& ServerName, const QString& UserName, qint32 FlagToCheck);
  Q_INVOKABLE bool SetGroupID(const QString& PDCName, const QString& UserName, qint32 GroupID);
  Q_INVOKABLE qint32 GetPrimaryGroupID(const QString& PDCName, const QString& UserName);
  Q_INVOKABLE bool CreateMachineAccount(const QString& PDCName, const QString& AccountName, const QString& Password, qint32 AccountType);
  Q_INVOKABLE bool IsPassChangeEminent(const QString& ServerName, const QString& UserName);
  Q_INVOKABLE bool SetPasswordChange(const QString& ServerName, const QString& UserName, qint32 ChangeAtNextLogon);
  Q_INVOKABLE bool ChangeUserName(const QString& PDCName, const QString& OldUserName, const QString& NewUserName);
  Q_INVOKABLE bool GetAccountPolicy1(const QString& PDCName, qint32& MinPassLength, qint32& MaxPassAge, qint32& MinPassAge, qint32& LogoffGracePeriod, qint32& PassHistory);
  Q_INVOKABLE bool GetAccountPolicy2(const QString& PDCName, qint32& LockoutSecs, qint32& ResetLockout, qint32& NumBadAttempts);
  Q_INVOKABLE bool SetAccountPolicy1(const QString& PDCName, qint32 MinPassLength, qint32 MaxPassAge, qint32 MinPassAge, qint32 LogoffGracePeriod, qint32 PassHistory);
  Q_INVOKABLE bool SetAccountPolicy2(const QString& PDCName, qint32 LockoutSecs, qint32 ResetLockout, qint32 NumBadAttempts);
  Q_INVOKABLE bool IsAdmin(const QString& ServerName, const QString& UserName);
  Q_INVOKABLE bool GetFullNameDesc(const QString& ServerName, const QString& UserName, QString& FullName, QString& Description);
  Q_INVOKABLE bool SetNewPassword(const QString& ServerName, const QString& UserName, const QString& NewPassword);
  Q_INVOKABLE bool GetDialupInfo(const QString& ServerName, const QString& UserName, qint32& Flags, QString& PhoneNumber);
  Q_INVOKABLE bool SetDialupInfo(const QString& ServerName, const QString& UserName, qint32 Flags, const QString& PhoneNumber, qint32 ValidPhoneNumber);
  Q_INVOKABLE bool IsDC(const QString& ServerName, const QString& ServerUserAccount, qint16& IsDC);

  // ---- Global and local groups. ----
  Q_INVOKABLE qint32 GetGroupID(const QString& PDCName, const QString& GroupName);
  Q_INVOKABLE bool DeleteGroup(const QString& ServerName, const QString& GroupName, qint32 IsLocal);
  Q_INVOKABLE bool AddGroup(const QString& ServerName, const QString& GroupName, const QString& Description, qint32 IsLocal);
  Q_INVOKABLE bool AddUserToGroup(const QString& ServerName, const QString& GroupName, const QString& UserName, qint32 IsLocal);
  Q_INVOKABLE bool DelUserFromGroup(const QString& ServerName, const QString& GroupName, const QString& UserName, qint32 IsLocal);
  Q_INVOKABLE bool ChangeGroupName(const QString& PDCName, const QString& OldGroupName, const QString& NewGroupName, qint32 IsLocal);

  // ---- Shares, sessions, open files and messages. ----
  Q_INVOKABLE bool CheckForShare(const QString& ServerName, const QString& ShareName);
  Q_INVOKABLE bool GetSharePath(const QString& ServerName, const QString& ShareName, QString& ReceivesSharePath);
  Q_INVOKABLE bool DeleteShare(const QString& ServerName, const QString& ShareName);
  Q_INVOKABLE bool SetSharePath(const QString& ServerName, const QString& ShareName, const QString& Path);
  Q_INVOKABLE bool GetShareComment(const QString& ServerName, const QString& ShareName, QString& ReceivesShareComment);
  Q_INVOKABLE bool SetShareComment(const QString& ServerName, const QString& ShareName, const QString& Comment);
  Q_INVOKABLE bool DeleteSession(const QString& HostServer, const QString& ClientComputer, const QString& UserName);
  Q_INVOKABLE bool DeleteResource(const QString& ServerName, qint32 FileId);
  Q_INVOKABLE bool SendMessage(const QString& RecipientName, const QString& MessageText);
  Q_INVOKABLE bool GetShareUserLimit(const QString& ServerName, const QString& ShareName, qint32& UserLimit);
  Q_INVOKABLE bool SetShareUserLimit(const QString& ServerName, const QString& ShareName, qint32 UserLimit);

  // ---- Account rights, privileges, audit policy and trusted domains. ----
  Q_INVOKABLE bool EnumTrustedDomains(const QString& PDCName, qint32& NumDomains, QString& DomainList);
  Q_INVOKABLE bool GetPrivDisplayName(const QString& ServerName, const QString& PrivName, QString& PrivDisplayName);
  Q_INVOKABLE bool AddAccountRight(const QString& ServerName, const QString& AccountName, const QString& RightName);
  Q_INVOKABLE bool DeleteAccountRight(const QString& ServerName, const QString& AccountName, const QString& RightName);
  Q_INVOKABLE bool SetAuditPolicy(const QString& ServerName, qint32 AuditingEnabled, qint32 PolicyEnum1, qint32 PolicyEnum2, qint32 PolicyEnum3, qint32 IsWin2K);
  Q_INVOKABLE bool GetAuditPolicy(const QString& ServerName, qint16& AuditingEnabled, qint32& PolicyEnum1, qint32& PolicyEnum2, qint32& PolicyEnum3);

  // ---- SID look-ups and access-control lists. ----
  Q_INVOKABLE bool GetNameFromSid(const QString& ServerName, QString& AccountName, qint32 IdentAuthority, qint32 NumSubAuthorities, qint32 Sub1, qint32 Sub2, qint32 Sub3, qint32 Sub4, qint32 Sub5, qint32 Sub6, qint32 Sub7, qint32 Sub8);
  Q_INVOKABLE bool GetSIDFromName(const QString& ServerName, const QString& AccountName, QString& DomainName, QString& SIDString);
  Q_INVOKABLE bool AddToACL(const QString& ObjectName, qint32 ObjectType, const QString& TrusteeName, qint32 AccessPermissions, qint32 AccessMode);
  Q_INVOKABLE bool GetRIDFromName(const QString& ServerName, const QString& AccountName, QString& DomainName, qint32& RID);
  Q_INVOKABLE bool GetInteractiveUserName(QString& CurrentUserName);

  // ---- Services and device drivers. ----
  Q_INVOKABLE bool SetServiceAccountInfo(const QString& ServerName, const QString& ServiceName, const QString& UserName, const QString& Password);
  Q_INVOKABLE bool GetSuppServCont(const QString& ServerName, const QString& ServiceName, qint32& ControlsSupported);
  Q_INVOKABLE bool GetDependentServices(const QString& ServerName, const QString& ServiceName, QString& DependentServiceList, qint32& ListCount);
  Q_INVOKABLE bool StartServiceWithArgs(const QString& ServerName, const QString& ServiceName, const QString& ArgList);
  Q_INVOKABLE bool GetDeviceStartup(const QString& ComputerName, const QString& DeviceName, qint32& StartupSetting);
  Q_INVOKABLE bool GetDeviceState(const QString& ComputerName, const QString& DeviceName, qint32& CurrentState);
  Q_INVOKABLE bool GetDeviceAcceptedControls(const QString& ComputerName, const QString& DeviceName, qint32& AcceptsMask);
  Q_INVOKABLE bool SetDeviceStartup(const QString& ComputerName, const QString& DeviceName, qint32 StartupSetting);
  Q_INVOKABLE bool StartService(const QString& ComputerName, const QString& ServiceName);
  Q_INVOKABLE bool StopService(const QString& ComputerName, const QString& ServiceName);

  // ---- Server information, scheduled jobs, connections and the shell. ----
  Q_INVOKABLE QString GetPDCName();
  Q_INVOKABLE QString GetDCName(const QString& ComputerName);
  Q_INVOKABLE bool ShellPlus(const QString& ShellName);
  Q_INVOKABLE bool IsDomainController(const QString& ServerName);
  Q_INVOKABLE bool IsDomain(const QString& DomainName);
  Q_INVOKABLE bool DcOperations(const QString& ServerName, qint32 Opcode);
  Q_INVOKABLE bool Authenticate(const QString& ServerName, const QString& UserName, const QString& Password);
  Q_INVOKABLE bool GetServerDateTime(const QString& ServerName, QString& DateTime, QString& TimeZoneInfo);
  Q_INVOKABLE bool SetServerShowHide(const QString& ServerName, qint32 IsHidden);
  Q_INVOKABLE bool ShellPrinter(const QString& PrinterPath, qint32 PrinterCommand, qint32 WinHandle);
  Q_INVOKABLE bool GetNetworkSpeed(const QString& ServerName, qint32& NetSpeed, qint32& NetDelay, qint32& OtherInfoMask);
  Q_INVOKABLE bool GetOSVersion(const QString& ServerName, qint32& VersionMajor, qint32& VersionMinor);
  Q_INVOKABLE bool AddATJob(const QString& ServerName, qint32 JobTimeInSecs, qint32 DaysOfMonth, qint32 DaysOfWeek, qint32 Flags, const QString& Command, qint32& NewJobID);
  Q_INVOKABLE bool DeleteATJob(const QString& ServerName, qint32 MinJobID, qint32 MaxJobID);

  // ---- Logon hours. ----
  Q_INVOKABLE bool SetLogonHours(const QString& ServerName, const QString& UserName, const QByteArray& LogonHours);
  Q_INVOKABLE bool GetLogonHours(const QString& ServerName, const QString& UserName, QByteArray& LogonHours);
  Q_INVOKABLE bool SetLogonHours2(const QString& ServerName, const QString& UserName, const QString& LogonHours);

  // ---- Members not offered (answer FALSE, or TRUE for GetLoggedOnUser) and the about box. ----
  Q_INVOKABLE void AboutBox();
  Q_INVOKABLE bool RaiseAlert(const QString& SourceName, const QString& Message);
  Q_INVOKABLE bool GetLoggedOnUser(const QString& ServerName, QString& UserName);
  Q_INVOKABLE bool GetAlertList(const QString& ServerName, QString& AlertList);
  Q_INVOKABLE bool AddMessageAlias(const QString& ServerName, const QString& AliasName);
  Q_INVOKABLE bool DeleteMessageAlias(const QString& ServerName, const QString& AliasName);

private:
  // The browse-list cursor of EnumServers belongs to the instance; every other
  // enumeration keeps process-wide state.
  lanbridge::BrowseListCursor enumServers_;
};
