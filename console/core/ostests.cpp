/*
 * Compares major and minor version numbers, taken from GetVersionEx for the local machine and from
 * the control's GetOSVersion for a remote one. Each remote test makes a fresh call, nothing is
 * cached, and an absent answer reads as false.
 */
#include "console/core/ostests.h"

#include "console/core/consolecontext.h"

#include "platform/com/error.h"
#include "platform/system/system.h"

namespace modMain {

namespace {

quint32 localMajor() {
  platform::system::OSVERSIONINFO info;
  // GetVersionEx tells from this size which structure it was given, so it must be set before the
  // call.
  info.dwOSVersionInfoSize = platform::system::kOsVersionInfoSize;
  platform::system::GetVersionEx(info);   // a failure leaves the major version 0
  return info.dwMajorVersion;
}

struct Version {
  qint32 major = 0;
  qint32 minor = 0;
};

// The computer's version through the Lanbridge control; nothing when the
// call fails or raises.
std::optional<Version> remoteVersion(const QString& computer) {
  const platform::com::Object& netx = console().host.NetX;
  if (!netx) return std::nullopt;
  try {
    // GetOSVersion returns the major and minor numbers through the second and third arguments; the
    // zeros are places for it to fill, read only after it answers true.
    QVariantList args{computer, qint32(0), qint32(0)};
    if (!netx.call("GetOSVersion", args).toBool()) return std::nullopt;
    return Version{args.at(1).toInt(), args.at(2).toInt()};
  } catch (const platform::com::Error&) {
    return std::nullopt;
  }
}

}  // namespace

bool IsWin2000OrLater() { return localMajor() >= 5; }
bool IsLocalVista() { return localMajor() >= 6; }

bool IsRemoteMachineXP(const QString& computer) {
  const auto v = remoteVersion(computer);
  return v && v->major == 5 && v->minor == 1;
}

bool IsRemoteMachine2003(const QString& computer) {
  const auto v = remoteVersion(computer);
  return v && v->major == 5 && v->minor == 2;
}

bool IsRemoteMachineVista(const QString& computer) {
  const auto v = remoteVersion(computer);
  return v && v->major >= 6;
}

bool IsRemoteMachineWin2000OrLater(const QString& computer) {
  const auto v = remoteVersion(computer);
  return v && v->major != 4;
}

}  // namespace modMain
