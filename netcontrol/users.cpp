// User and computer accounts, the account policy and dial-in settings.
#include "netcontrol/lanbridge.h"

#include "netcontrol/conventions.h"
#include "platform/net/modals.h"
#include "platform/net/ras.h"
#include "platform/net/users.h"

using lanbridge::ansi;
using lanbridge::truth;
using namespace platform;

namespace {

const QString kRasLibrary = QStringLiteral("rassapi.dll");

// Reads UserName at level on server; false when the account cannot be read.
bool readUser(const QString& server, const QString& user, quint32 level, net::UserInfo& out) {
  return net::NetUserGetInfo(ansi(server), ansi(user), level, out) == NERR_Success;
}

bool writeUser(const QString& server, const QString& user, quint32 level, const net::UserInfo& in) {
  return net::NetUserSetInfo(ansi(server), ansi(user), level, in) == NERR_Success;
}

// A level-1 record of a new account: privilege user, no home folder or script path.
bool addAccount(const QString& server, const QString& name, const QString& password, const QString& comment,
                quint32 flags) {
  net::UserInfo u;
  u.name = ansi(name);
  u.password = ansi(password);
  u.priv = net::USER_PRIV_USER;
  u.comment = ansi(comment);
  u.flags = flags;
  return net::NetUserAdd(ansi(server), 1, u) == NERR_Success;
}

}  // namespace

QString CLanbridgeCtrl::GetFullUserName(const QString& UserName, const QString& ComputerName) {
  net::UserInfo u;
  if (!readUser(ComputerName, UserName, 2, u)) return QString();
  return ansi(u.fullName);
}

bool CLanbridgeCtrl::CreateNewUser(const QString& ComputerName, const QString& AccountName, const QString& Password,
                                   const QString& Comment, qint32 AccountDisabled, qint32 ChangePassword,
                                   qint32 PasswordExpires) {
  quint32 flags = net::UF_SCRIPT | net::UF_NORMAL_ACCOUNT;
  if (truth(AccountDisabled)) flags |= net::UF_ACCOUNTDISABLE;
  if (!truth(ChangePassword)) flags |= net::UF_PASSWD_CANT_CHANGE;
  if (!truth(PasswordExpires)) flags |= net::UF_DONT_EXPIRE_PASSWD;
  return addAccount(ComputerName, AccountName, Password, Comment, flags);
}

bool CLanbridgeCtrl::CreateMachineAccount(const QString& PDCName, const QString& AccountName, const QString& Password,
                                          qint32 AccountType) {
  return addAccount(PDCName, AccountName, Password, QString(), quint32(AccountType) | net::UF_SCRIPT);
}

bool CLanbridgeCtrl::DeleteUser(const QString& ComputerName, const QString& UserName) {
  return net::NetUserDel(ansi(ComputerName), ansi(UserName)) == NERR_Success;
}

bool CLanbridgeCtrl::ChangeUserPassword(const QString& ComputerName, const QString& UserName,
                                        const QString& OldPassword, const QString& NewPassword) {
  return net::NetUserChangePassword(ansi(ComputerName), ansi(UserName), ansi(OldPassword), ansi(NewPassword)) ==
         NERR_Success;
}

bool CLanbridgeCtrl::IsFlagSet(const QString& ServerName, const QString& UserName, qint32 FlagToCheck) {
  net::UserInfo u;
  const quint32 wanted = quint32(FlagToCheck);
  return readUser(ServerName, UserName, 1, u) && (u.flags & wanted) == wanted;
}

bool CLanbridgeCtrl::SetGroupID(const QString& PDCName, const QString& UserName, qint32 GroupID) {
  net::UserInfo u;
  u.primaryGroupId = quint32(GroupID);
  return writeUser(PDCName, UserName, 1051, u);
}

qint32 CLanbridgeCtrl::GetPrimaryGroupID(const QString& PDCName, const QString& UserName) {
  net::UserInfo u;
  return readUser(PDCName, UserName, 3, u) ? qint32(u.primaryGroupId) : 0;
}

bool CLanbridgeCtrl::IsPassChangeEminent(const QString& ServerName, const QString& UserName) {
  net::UserInfo u;
  return readUser(ServerName, UserName, 3, u) && u.passwordExpired != 0;
}

bool CLanbridgeCtrl::SetPasswordChange(const QString& ServerName, const QString& UserName, qint32 ChangeAtNextLogon) {
  net::UserInfo u;
  if (!readUser(ServerName, UserName, 3, u)) return false;
  u.passwordExpired = truth(ChangeAtNextLogon) ? 1 : 0;
  return writeUser(ServerName, UserName, 3, u);
}

bool CLanbridgeCtrl::ChangeUserName(const QString& PDCName, const QString& OldUserName, const QString& NewUserName) {
  net::UserInfo u;
  u.name = ansi(NewUserName);
  return writeUser(PDCName, OldUserName, 0, u);
}

bool CLanbridgeCtrl::GetAccountPolicy1(const QString& PDCName, qint32& MinPassLength, qint32& MaxPassAge,
                                       qint32& MinPassAge, qint32& LogoffGracePeriod, qint32& PassHistory) {
  net::UserModalsInfo0 m;
  if (net::NetUserModalsGet(ansi(PDCName), m) != NERR_Success) return false;
  MinPassLength = qint32(m.minPasswdLen);
  MaxPassAge = qint32(m.maxPasswdAge);
  MinPassAge = qint32(m.minPasswdAge);
  LogoffGracePeriod = qint32(m.forceLogoff);
  PassHistory = qint32(m.passwordHistLen);
  return true;
}

bool CLanbridgeCtrl::GetAccountPolicy2(const QString& PDCName, qint32& LockoutSecs, qint32& ResetLockout,
                                       qint32& NumBadAttempts) {
  net::UserModalsInfo3 m;
  if (net::NetUserModalsGet(ansi(PDCName), m) != NERR_Success) return false;
  LockoutSecs = qint32(m.lockoutDuration);
  ResetLockout = qint32(m.lockoutObservationWindow);
  NumBadAttempts = qint32(m.lockoutThreshold);
  return true;
}

bool CLanbridgeCtrl::SetAccountPolicy1(const QString& PDCName, qint32 MinPassLength, qint32 MaxPassAge,
                                       qint32 MinPassAge, qint32 LogoffGracePeriod, qint32 PassHistory) {
  const net::UserModalsInfo0 m{quint32(MinPassLength), quint32(MaxPassAge), quint32(MinPassAge),
                               quint32(LogoffGracePeriod), quint32(PassHistory)};
  return net::NetUserModalsSet(ansi(PDCName), m) == NERR_Success;
}

bool CLanbridgeCtrl::SetAccountPolicy2(const QString& PDCName, qint32 LockoutSecs, qint32 ResetLockout,
                                       qint32 NumBadAttempts) {
  const net::UserModalsInfo3 m{quint32(LockoutSecs), quint32(ResetLockout), quint32(NumBadAttempts)};
  return net::NetUserModalsSet(ansi(PDCName), m) == NERR_Success;
}

bool CLanbridgeCtrl::IsAdmin(const QString& ServerName, const QString& UserName) {
  net::UserInfo u;
  return readUser(ServerName, UserName, 1, u) && u.priv == net::USER_PRIV_ADMIN;
}

bool CLanbridgeCtrl::GetFullNameDesc(const QString& ServerName, const QString& UserName, QString& FullName,
                                     QString& Description) {
  net::UserInfo u;
  if (!readUser(ServerName, UserName, 3, u)) return false;
  FullName = u.fullName;
  Description = u.comment;
  return true;
}

bool CLanbridgeCtrl::SetNewPassword(const QString& ServerName, const QString& UserName, const QString& NewPassword) {
  net::UserInfo u;
  u.password = ansi(NewPassword);
  if (u.password.isNull()) u.password = QStringLiteral("");
  return writeUser(ServerName, UserName, 1003, u);
}

bool CLanbridgeCtrl::GetDialupInfo(const QString& ServerName, const QString& UserName, qint32& Flags,
                                   QString& PhoneNumber) {
  const auto library = net::RasAdminLibrary::load(kRasLibrary);
  const auto getInfo = library ? library->userGetInfo("RasAdminUserGetInfo") : nullptr;
  if (!getInfo) return false;
  net::RasUser0 r;
  if (getInfo(ansi(ServerName), ansi(UserName), r) != NERR_Success) return false;
  Flags = qint32(r.privilege);
  PhoneNumber = r.phoneNumber;
  return true;
}

bool CLanbridgeCtrl::SetDialupInfo(const QString& ServerName, const QString& UserName, qint32 Flags,
                                   const QString& PhoneNumber, qint32 ValidPhoneNumber) {
  const auto library = net::RasAdminLibrary::load(kRasLibrary);
  const auto setInfo = library ? library->userSetInfo("RasAdminUserSetInfo") : nullptr;
  if (!setInfo) return false;
  net::RasUser0 r;
  r.privilege = quint8(quint32(Flags) & 0xFF);
  r.phoneNumber = ValidPhoneNumber != 0 ? ansi(PhoneNumber) : QString();
  return setInfo(ansi(ServerName), ansi(UserName), r) == NERR_Success;
}

bool CLanbridgeCtrl::IsDC(const QString& ServerName, const QString& ServerUserAccount, qint16& IsDC) {
  net::UserInfo u;
  if (!readUser(ServerName, ServerUserAccount, 1, u)) return false;
  IsDC = lanbridge::boolOut(!(u.flags & net::UF_WORKSTATION_TRUST_ACCOUNT));
  return true;
}
