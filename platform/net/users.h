// User accounts (and computer and trust accounts, which are users with trust
// flags) of a computer's account database: NetUserAdd, NetUserDel,
// NetUserGetInfo, NetUserSetInfo, NetUserChangePassword and NetUserEnum.
//
// Every call takes the computer as "\\NAME", "NAME" or "" (this machine); a
// domain controller answers from its domain's database. Common failures:
// ERROR_BAD_NETPATH (unknown or unreachable computer), ERROR_ACCESS_DENIED,
// ERROR_INVALID_NAME (malformed computer name), NERR_UserNotFound.
// Passwords are stored as salted hashes and never read back.
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace platform::net {

// Account flag bits.
inline constexpr quint32 UF_SCRIPT = 0x1;
inline constexpr quint32 UF_ACCOUNTDISABLE = 0x2;
inline constexpr quint32 UF_LOCKOUT = 0x10;
inline constexpr quint32 UF_PASSWD_CANT_CHANGE = 0x40;
inline constexpr quint32 UF_NORMAL_ACCOUNT = 0x200;
inline constexpr quint32 UF_INTERDOMAIN_TRUST_ACCOUNT = 0x800;
inline constexpr quint32 UF_WORKSTATION_TRUST_ACCOUNT = 0x1000;
inline constexpr quint32 UF_SERVER_TRUST_ACCOUNT = 0x2000;
inline constexpr quint32 UF_DONT_EXPIRE_PASSWD = 0x10000;
inline constexpr quint32 UF_ACCOUNT_TYPE_MASK = 0x100 | 0x200 | 0x800 | 0x1000 | 0x2000;

// Privilege levels.
inline constexpr quint32 USER_PRIV_GUEST = 0;
inline constexpr quint32 USER_PRIV_USER = 1;
inline constexpr quint32 USER_PRIV_ADMIN = 2;

// NetUserEnum filters (0 = every account).
inline constexpr quint32 FILTER_NORMAL_ACCOUNT = 0x2;
inline constexpr quint32 FILTER_INTERDOMAIN_TRUST_ACCOUNT = 0x8;
inline constexpr quint32 FILTER_WORKSTATION_TRUST_ACCOUNT = 0x10;
inline constexpr quint32 FILTER_SERVER_TRUST_ACCOUNT = 0x20;

// Preferred maximum length of an enumeration buffer meaning "everything".
inline constexpr quint32 MAX_PREFERRED_LENGTH = 0xFFFFFFFF;

// "Never" for the account expiry and the ages of the account policy.
inline constexpr quint32 TIMEQ_FOREVER = 0xFFFFFFFF;
// Units per week of a logon-hours map of one bit per hour.
inline constexpr quint32 UNITS_PER_WEEK = 168;
inline constexpr int kLogonHoursBytes = 21;

// One user record holding the fields of every level the calls support. Which
// fields a call reads or writes is chosen by its level:
//   0     name
//   1     name, password, passwordAge, priv, homeDir, comment, flags, scriptPath
//   2     level 1 + authFlags, fullName, usrComment, parms, workstations,
//         lastLogon, lastLogoff, acctExpires, maxStorage, unitsPerWeek,
//         logonHours, badPwCount, numLogons, logonServer, countryCode, codePage
//   3     level 2 + userId, primaryGroupId, profile, homeDirDrive, passwordExpired
//   11    the level-2 fields but name, password, flags, scriptPath, acctExpires
//   1003  password                1008  flags (the account-type bits stay)
//   1020  unitsPerWeek, logonHours 1051  primaryGroupId
// Times are seconds since 1970 (UTC); passwordAge is seconds since the last set.
struct CORVANA_PLATFORM_EXPORT UserInfo {
  QString name;
  QString password;            // never filled on read; null leaves it unchanged on a level-1/2/3 write
  quint32 passwordAge = 0;
  quint32 priv = USER_PRIV_USER;
  QString homeDir;
  QString comment;
  quint32 flags = UF_SCRIPT | UF_NORMAL_ACCOUNT;
  QString scriptPath;
  quint32 authFlags = 0;
  QString fullName;
  QString usrComment;
  QString parms;
  QString workstations;
  quint32 lastLogon = 0;
  quint32 lastLogoff = 0;
  quint32 acctExpires = TIMEQ_FOREVER;
  quint32 maxStorage = 0xFFFFFFFF;
  quint32 unitsPerWeek = UNITS_PER_WEEK;
  QByteArray logonHours;       // 21 bytes; null: every hour allowed (read), unchanged (level-2/3 write)
  quint32 badPwCount = 0;
  quint32 numLogons = 0;
  QString logonServer;
  quint32 countryCode = 0;
  quint32 codePage = 0;
  quint32 userId = 0;          // the relative ID
  quint32 primaryGroupId = 513;
  QString profile;
  QString homeDirDrive;
  quint32 passwordExpired = 0;
};

// Adds an account (level 1, 2 or 3) with the next relative ID; in an Active
// Directory domain its directory object is created in CN=Users (computers in
// CN=Computers or OU=Domain Controllers). NERR_UserExists, NERR_GroupExists,
// NERR_BadUsername, NERR_PasswordTooShort, ERROR_INVALID_PARAMETER (no
// account type bit, or an unknown privilege level), ERROR_INVALID_LEVEL.
CORVANA_PLATFORM_EXPORT Status NetUserAdd(const QString& server, quint32 level, const UserInfo& user);
// Deletes an account with its group memberships, rights and directory object.
CORVANA_PLATFORM_EXPORT Status NetUserDel(const QString& server, const QString& user);
// Reads levels 0, 1, 2, 3, 11 and 1051.
CORVANA_PLATFORM_EXPORT Status NetUserGetInfo(const QString& server, const QString& user, quint32 level, UserInfo& out);
// Writes levels 0 (rename), 1, 2, 3, 1003, 1008, 1020 and 1051. Level 1051
// answers NERR_GroupNotFound for a group the account database lacks.
CORVANA_PLATFORM_EXPORT Status NetUserSetInfo(const QString& server, const QString& user, quint32 level, const UserInfo& in);
// Changes a password knowing the old one. domainName names a domain (its
// primary controller answers) or a computer ("" = this machine).
// ERROR_INVALID_PASSWORD for a wrong old password, NERR_PasswordTooShort.
CORVANA_PLATFORM_EXPORT Status NetUserChangePassword(const QString& domainName, const QString& user, const QString& oldPassword,
                             const QString& newPassword);

// Lists account names (level 0) in batches of about prefMaxLen bytes (every
// batch holds at least one entry). resumeHandle: 0 starts; it is updated to
// continue and set to 0 when the list is complete. totalEntries counts the
// entries from the resume position to the end. ERROR_MORE_DATA while more follow.
CORVANA_PLATFORM_EXPORT Status NetUserEnum(const QString& server, quint32 filter, quint32 prefMaxLen, std::vector<QString>& names,
                   quint32& totalEntries, quint32& resumeHandle);

}  // namespace platform::net
