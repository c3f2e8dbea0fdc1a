// The remote-access administration library ("rassapi.dll"), which programs
// load at run time: RasAdminUserGetInfo and RasAdminUserSetInfo read and write
// the dial-in settings of an account. Whether this machine has the library is
// part of the world (the local computer's hasRas).
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QString>

#include <memory>

namespace platform::net {

// Dial-in privilege bits.
inline constexpr quint8 RASPRIV_NoCallback = 0x1;
inline constexpr quint8 RASPRIV_AdminSetCallback = 0x2;
inline constexpr quint8 RASPRIV_CallerSetCallback = 0x4;
inline constexpr quint8 RASPRIV_DialinPrivilege = 0x8;
// The call-back number holds at most this many characters.
inline constexpr int kMaxPhoneNumber = 128;

struct CORVANA_PLATFORM_EXPORT RasUser0 {
  quint8 privilege = RASPRIV_NoCallback;
  QString phoneNumber;
};

// Functions of the library. Common failures as in users.h (NERR_UserNotFound,
// ERROR_BAD_NETPATH ...); the setter answers ERROR_INVALID_PARAMETER for a
// call-back number longer than kMaxPhoneNumber.
using RasAdminUserGetInfoFn = Status (*)(const QString& server, const QString& user, RasUser0& out);
using RasAdminUserSetInfoFn = Status (*)(const QString& server, const QString& user, const RasUser0& in);

// A loaded library; unloaded when destroyed.
class CORVANA_PLATFORM_EXPORT RasAdminLibrary {
public:
  // Loads the library by its file name; null when this machine has no such library.
  static std::unique_ptr<RasAdminLibrary> load(const QString& fileName);
  // The function of that name, or null when the library has none.
  RasAdminUserGetInfoFn userGetInfo(const char* name) const;
  RasAdminUserSetInfoFn userSetInfo(const char* name) const;

private:
  RasAdminLibrary() = default;
};

}  // namespace platform::net
