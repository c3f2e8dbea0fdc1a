// User and computer accounts, their enumerations (normal accounts, trust
// accounts), the account policy and dial-in settings.
#include "netcontrol/lanbridge.h"

#include "netcontrol/conventions.h"
#include "netcontrol/cursor.h"
#include "platform/net/display.h"
#include "platform/net/modals.h"
#include "platform/net/ras.h"
#include "platform/net/users.h"

#include <vector>

using lanbridge::ansi;
using lanbridge::truth;
using namespace platform;

namespace {

// Loaded at run time by the two dial-in methods, so that on a computer without it just those two
// answer false.
const QString kRasLibrary = QStringLiteral("rassapi.dll");

// Reads UserName at level on server; false when the account cannot be read.
bool readUser(const QString& server, const QString& user, quint32 level, net::UserInfo& out) {
  // The level decides which fields come back, so callers choose one that carries what they need: 1
  // for flags and privilege, 2 for the full name, 3 for the primary group and password expiry.
  return net::NetUserGetInfo(ansi(server), ansi(user), level, out) == NERR_Success;
}

// The level decides which fields of the record count. Levels 0, 1003 and 1051 each set one field,
// so the rest may stay at defaults. Level 3 sets many, so its caller must start from a record it
// has read.
bool writeUser(const QString& server, const QString& user, quint32 level, const net::UserInfo& in) {
  return net::NetUserSetInfo(ansi(server), ansi(user), level, in) == NERR_Success;
}

// A level-1 record of a new account: privilege user, no home folder or script path.
bool addAccount(const QString& server, const QString& name, const QString& password, const QString& comment,
                quint32 flags) {
  // Serves both user and computer accounts, which differ in flags and comment. Fields not set here
  // keep the defaults of UserInfo.
  net::UserInfo u;
  u.name = ansi(name);
  u.password = ansi(password);
  u.priv = net::USER_PRIV_USER;
  u.comment = ansi(comment);
  u.flags = flags;
  return net::NetUserAdd(ansi(server), 1, u) == NERR_Success;
}

// ---- EnumUsers: display information in batches, normal accounts only ----

constexpr quint32 kUserBatchEntries = 10000;
// Long comments can make this limit end a batch well before the entry count does: a comment of
// 16000 characters alone takes 32002 bytes.
constexpr quint32 kUserBatchBytes = 32768;

// Progress of the listing between calls. While a batch is held, cursor + left equals its size.
struct UserEnumeration {
  std::vector<net::DisplayUser> batch;
  std::size_t cursor = 0;
  quint32 left = 0;            // entries of the batch not yet visited
  quint32 nextIndex = 0;       // next index of the last entry visited
  // ERROR_MORE_DATA means that further batches follow the held one.
  Status lastStatus = NERR_Success;

  // Leaves nextIndex and lastStatus alone, since the next fetch and the test for the end still
  // need them.
  void releaseBatch() {
    batch = {};
    cursor = 0;
    left = 0;
  }
};

// One state for the whole process: a start by one control abandons the listing of another, and a
// call that continues takes up whichever listing ran last.
UserEnumeration& users() {
  static UserEnumeration state;
  return state;
}

// Fetches the batch after the saved next index; false (with no batch) when
// the platform fails (the enumeration goes idle) or lists nothing.
bool fetchUsers(UserEnumeration& st, const QString& computer) {
  // Done before the query, so that a failed or empty reply cannot leave old entries counted in
  // left.
  st.releaseBatch();
  std::vector<net::DisplayUser> entries;
  const Status status =
      net::NetQueryDisplayInformation(computer, 1, st.nextIndex, kUserBatchEntries, kUserBatchBytes, entries);
  if (status != NERR_Success && status != ERROR_MORE_DATA) {
    // This puts the index back to 0 as well, so the next call begins at the first account even if
    // it asks to continue.
    st = UserEnumeration{};
    return false;
  }
  st.lastStatus = status;
  if (entries.empty()) return false;
  // Counted before the move, after which the contents of entries are unspecified.
  st.left = quint32(entries.size());
  st.batch = std::move(entries);
  return true;
}

// Whether a normal account follows the cursor: in the held batch or, while the
// platform has more, in the batches after it (fetched now). Without looking
// ahead, the last user followed only by computer accounts would be answered
// TRUE and the next call FALSE with no item, and a caller that takes the text
// written with FALSE would list that user twice.
bool normalAccountFollows(UserEnumeration& st, const QString& computer) {
  for (;;) {
    // Looks without moving cursor or left, so EnumUsers later visits these entries itself.
    for (std::size_t i = st.cursor; i < st.batch.size(); ++i)
      if (st.batch[i].flags & net::UF_NORMAL_ACCOUNT) return true;
    if (st.lastStatus != ERROR_MORE_DATA) return false;
    // Moves past the unvisited rest, or the next query would return it again. With a1 handed out
    // and PC$ left over, the index moves behind PC$ and the fetch brings b1.
    if (!st.batch.empty()) st.nextIndex = st.batch.back().nextIndex;   // nothing in the rest to hand out
    if (!fetchUsers(st, computer)) return false;
  }
}

// ---- EnumTrusting: trust accounts, in resume-handle batches ----

constexpr quint32 kTrustBatchBytes = 32768;

// Kept apart from users(), so a listing of users and one of trust accounts can run at the same
// time.
lanbridge::NameCursor& trusts() {
  static lanbridge::NameCursor state;
  return state;
}

}  // namespace

QString CLanbridgeCtrl::GetFullUserName(const QString& UserName, const QString& ComputerName) {
  net::UserInfo u;
  // The null string compares equal to an empty one, so a caller cannot tell an unreadable account
  // from one without a full name.
  if (!readUser(ComputerName, UserName, 2, u)) return QString();
  return ansi(u.fullName);
}

bool CLanbridgeCtrl::CreateNewUser(const QString& ComputerName, const QString& AccountName, const QString& Password,
                                   const QString& Comment, qint32 AccountDisabled, qint32 ChangePassword,
                                   qint32 PasswordExpires) {
  quint32 flags = net::UF_SCRIPT | net::UF_NORMAL_ACCOUNT;
  if (truth(AccountDisabled)) flags |= net::UF_ACCOUNTDISABLE;
  // The caller's choice is a permission but the platform's bit is a prohibition, hence the
  // negation here and in the next line. Three zeros give 0x201 | 0x40 | 0x10000 = 0x10241.
  if (!truth(ChangePassword)) flags |= net::UF_PASSWD_CANT_CHANGE;
  if (!truth(PasswordExpires)) flags |= net::UF_DONT_EXPIRE_PASSWD;
  return addAccount(ComputerName, AccountName, Password, Comment, flags);
}

bool CLanbridgeCtrl::CreateMachineAccount(const QString& PDCName, const QString& AccountName, const QString& Password,
                                          qint32 AccountType) {
  // The type supplies the flag bits as given. A type that already includes the script bit is not
  // altered by the or.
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
  // Converted to unsigned so that the top bit can be asked for too, which a caller passes as a
  // negative number.
  const quint32 wanted = quint32(FlagToCheck);
  // The record is looked at only after a successful read. Comparing with wanted, not with zero,
  // demands every requested bit.
  return readUser(ServerName, UserName, 1, u) && (u.flags & wanted) == wanted;
}

bool CLanbridgeCtrl::SetGroupID(const QString& PDCName, const QString& UserName, qint32 GroupID) {
  net::UserInfo u;
  // A negative id turns into a very large one, -5 into 4294967291, and it is left to the platform
  // to refuse it.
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
  // Level 3 writes a whole record, so the current one is read first. Writing an empty record would
  // replace the account's other settings with defaults.
  if (!readUser(ServerName, UserName, 3, u)) return false;
  u.passwordExpired = truth(ChangeAtNextLogon) ? 1 : 0;
  return writeUser(ServerName, UserName, 3, u);
}

bool CLanbridgeCtrl::ChangeUserName(const QString& PDCName, const QString& OldUserName, const QString& NewUserName) {
  net::UserInfo u;
  // The record holds the new name, while the old one says which account to change.
  u.name = ansi(NewUserName);
  return writeUser(PDCName, OldUserName, 0, u);
}

bool CLanbridgeCtrl::GetAccountPolicy1(const QString& PDCName, qint32& MinPassLength, qint32& MaxPassAge,
                                       qint32& MinPassAge, qint32& LogoffGracePeriod, qint32& PassHistory) {
  net::UserModalsInfo0 m;
  if (net::NetUserModalsGet(ansi(PDCName), m) != NERR_Success) return false;
  // Outputs are written after the query has succeeded, so a failure leaves the caller's values as
  // they were.
  MinPassLength = qint32(m.minPasswdLen);
  // The unsigned all-ones value for a password that never expires becomes -1 here.
  MaxPassAge = qint32(m.maxPasswdAge);
  MinPassAge = qint32(m.minPasswdAge);
  LogoffGracePeriod = qint32(m.forceLogoff);
  PassHistory = qint32(m.passwordHistLen);
  return true;
}

bool CLanbridgeCtrl::GetAccountPolicy2(const QString& PDCName, qint32& LockoutSecs, qint32& ResetLockout,
                                       qint32& NumBadAttempts) {
  // The type of the record selects the lockout settings, as the call itself looks the same as in
  // GetAccountPolicy1.
  net::UserModalsInfo3 m;
  if (net::NetUserModalsGet(ansi(PDCName), m) != NERR_Success) return false;
  LockoutSecs = qint32(m.lockoutDuration);
  ResetLockout = qint32(m.lockoutObservationWindow);
  NumBadAttempts = qint32(m.lockoutThreshold);
  return true;
}

bool CLanbridgeCtrl::SetAccountPolicy1(const QString& PDCName, qint32 MinPassLength, qint32 MaxPassAge,
                                       qint32 MinPassAge, qint32 LogoffGracePeriod, qint32 PassHistory) {
  // The values are matched to fields by position, so their order must follow the struct. All five
  // are written together, so a caller changing one has to pass the current values of the others.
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
  // False also covers an account that could not be read.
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
  // QString tells null from empty. The record always gets a non-null password, so an empty one is
  // passed on as a real value.
  if (u.password.isNull()) u.password = QStringLiteral("");
  return writeUser(ServerName, UserName, 1003, u);
}

bool CLanbridgeCtrl::GetDialupInfo(const QString& ServerName, const QString& UserName, qint32& Flags,
                                   QString& PhoneNumber) {
  // Held until the method returns, because getInfo comes from this library. A missing library or
  // function ends the call before the outputs are touched.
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
  // The privilege field is one byte wide, so higher bits are cut off: 0x10A becomes 0x0A.
  r.privilege = quint8(quint32(Flags) & 0xFF);
  // Without a valid number an empty one is sent, which clears the stored number instead of keeping
  // it.
  r.phoneNumber = ValidPhoneNumber != 0 ? ansi(PhoneNumber) : QString();
  return setInfo(ansi(ServerName), ansi(UserName), r) == NERR_Success;
}

bool CLanbridgeCtrl::IsDC(const QString& ServerName, const QString& ServerUserAccount, qint16& IsDC) {
  net::UserInfo u;
  if (!readUser(ServerName, ServerUserAccount, 1, u)) return false;
  // The return value says whether the account was read, and the output whether it lacks the
  // workstation bit. An ordinary user therefore also gives 1.
  IsDC = lanbridge::boolOut(!(u.flags & net::UF_WORKSTATION_TRUST_ACCOUNT));
  return true;
}

bool CLanbridgeCtrl::EnumUsers(const QString& ComputerName, QString& CurrentUserName, qint32 StartResume) {
  const QString computer = ansi(ComputerName);
  UserEnumeration& st = users();
  // Only 1 restarts. Any other value continues, and the computer named in that call is used for
  // further batches.
  if (StartResume == 1) st = UserEnumeration{};
  if (st.left == 0 && !fetchUsers(st, computer)) return false;
  for (;;) {
    while (st.left > 0) {
      const net::DisplayUser& e = st.batch[st.cursor++];
      --st.left;
      // Updated for skipped accounts too, so that the next batch starts after them.
      st.nextIndex = e.nextIndex;
      if (e.flags & net::UF_NORMAL_ACCOUNT) {
        // Copied before the look ahead, since that may fetch a new batch and e refers into the old
        // one.
        CurrentUserName = e.name;
        // The last user is thus written with false: Administrator, alice and bob give true, true,
        // false. False without a new name means that nothing was left.
        return normalAccountFollows(st, computer);
      }
    }
    if (st.lastStatus != ERROR_MORE_DATA) {
      // The index is kept, so a further call that continues asks for what follows the last account
      // and gets nothing.
      st.releaseBatch();
      return false;
    }
    if (!fetchUsers(st, computer)) return false;
  }
}

bool CLanbridgeCtrl::EnumTrusting(const QString& ComputerName, QString& CurrentTrustName, qint32 StartResume) {
  // Narrows the platform call to interdomain trust accounts. The total and resume handle are
  // passed by reference, so nextName can carry them from one batch to the next.
  const lanbridge::NameFetch fetch = [](const QString& c, std::vector<QString>& n, quint32& total, quint32& resume) {
    return net::NetUserEnum(c, net::FILTER_INTERDOMAIN_TRUST_ACCOUNT, kTrustBatchBytes, n, total, resume);
  };
  return lanbridge::nextName(trusts(), fetch, ansi(ComputerName), CurrentTrustName, StartResume);
}
