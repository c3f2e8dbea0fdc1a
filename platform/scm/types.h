// Values and records the service-control calls share: service types, states,
// start types, accepted controls, access rights and the status records.
#pragma once

#include "platform/export.h"

#include <QString>
#include <QStringList>

namespace platform::scm {

// Service types.
inline constexpr quint32 SERVICE_KERNEL_DRIVER = 0x1;
inline constexpr quint32 SERVICE_FILE_SYSTEM_DRIVER = 0x2;
inline constexpr quint32 SERVICE_ADAPTER = 0x4;
inline constexpr quint32 SERVICE_RECOGNIZER_DRIVER = 0x8;
// A mask, 0x1 | 0x2 | 0x8: kernel, file system and recognizer drivers. Adapters (0x4) are not in
// it.
inline constexpr quint32 SERVICE_DRIVER = 0xB;
inline constexpr quint32 SERVICE_WIN32_OWN_PROCESS = 0x10;
inline constexpr quint32 SERVICE_WIN32_SHARE_PROCESS = 0x20;
// Both process types, 0x10 | 0x20, for use as a filter.
inline constexpr quint32 SERVICE_WIN32 = 0x30;
// A flag added to one of the process types, not a type of its own: 0x110 is an interactive service
// in its own process. It lies outside SERVICE_WIN32, so comparing a whole type with that mask's
// parts misses it.
inline constexpr quint32 SERVICE_INTERACTIVE_PROCESS = 0x100;

// States to enumerate.
inline constexpr quint32 SERVICE_ACTIVE = 1;
inline constexpr quint32 SERVICE_INACTIVE = 2;
// Both bits, 1 | 2. These filter values overlap in number with the current states below
// (SERVICE_ACTIVE and SERVICE_STOPPED are both 1), so the compiler will not catch one used for the
// other.
inline constexpr quint32 SERVICE_STATE_ALL = 3;

// Current states.
inline constexpr quint32 SERVICE_STOPPED = 1;
// Current states are plain numbers, not bits: compare them with ==, since SERVICE_STOP_PENDING (3)
// contains the bits of both 1 and 2.
inline constexpr quint32 SERVICE_START_PENDING = 2;
inline constexpr quint32 SERVICE_STOP_PENDING = 3;
inline constexpr quint32 SERVICE_RUNNING = 4;
inline constexpr quint32 SERVICE_CONTINUE_PENDING = 5;
inline constexpr quint32 SERVICE_PAUSE_PENDING = 6;
inline constexpr quint32 SERVICE_PAUSED = 7;

// Start types.
inline constexpr quint32 SERVICE_BOOT_START = 0;
inline constexpr quint32 SERVICE_SYSTEM_START = 1;
inline constexpr quint32 SERVICE_AUTO_START = 2;
inline constexpr quint32 SERVICE_DEMAND_START = 3;
inline constexpr quint32 SERVICE_DISABLED = 4;

// Accepted controls.
inline constexpr quint32 SERVICE_ACCEPT_STOP = 0x1;
// One bit covers two controls, pause and continue.
inline constexpr quint32 SERVICE_ACCEPT_PAUSE_CONTINUE = 0x2;
inline constexpr quint32 SERVICE_ACCEPT_SHUTDOWN = 0x4;
inline constexpr quint32 SERVICE_ACCEPT_PARAMCHANGE = 0x8;
inline constexpr quint32 SERVICE_ACCEPT_NETBINDCHANGE = 0x10;

// Controls.
inline constexpr quint32 SERVICE_CONTROL_STOP = 1;
inline constexpr quint32 SERVICE_CONTROL_PAUSE = 2;
// Control codes are not the accept bits: continue is code 3 but is accepted through bit 0x2, so a
// code has to be translated before it is tested against controlsAccepted.
inline constexpr quint32 SERVICE_CONTROL_CONTINUE = 3;
inline constexpr quint32 SERVICE_CONTROL_INTERROGATE = 4;
inline constexpr quint32 SERVICE_CONTROL_SHUTDOWN = 5;
inline constexpr quint32 SERVICE_CONTROL_PARAMCHANGE = 6;
inline constexpr quint32 SERVICE_CONTROL_NETBINDADD = 7;
inline constexpr quint32 SERVICE_CONTROL_NETBINDDISABLE = 10;

// "Leave as it is" for a number of ChangeServiceConfig.
inline constexpr quint32 SERVICE_NO_CHANGE = 0xFFFFFFFF;

// Access to the manager.
inline constexpr quint32 SC_MANAGER_CONNECT = 0x1;
inline constexpr quint32 SC_MANAGER_CREATE_SERVICE = 0x2;
inline constexpr quint32 SC_MANAGER_ENUMERATE_SERVICE = 0x4;
inline constexpr quint32 SC_MANAGER_LOCK = 0x8;
inline constexpr quint32 SC_MANAGER_QUERY_LOCK_STATUS = 0x10;
inline constexpr quint32 SC_MANAGER_MODIFY_BOOT_CONFIG = 0x20;
// The standard rights 0xF0000 plus the six manager rights above, which add up to 0x3F.
inline constexpr quint32 SC_MANAGER_ALL_ACCESS = 0xF003F;

// Access to a service.
inline constexpr quint32 SERVICE_QUERY_CONFIG = 0x1;
inline constexpr quint32 SERVICE_CHANGE_CONFIG = 0x2;
inline constexpr quint32 SERVICE_QUERY_STATUS = 0x4;
inline constexpr quint32 SERVICE_ENUMERATE_DEPENDENTS = 0x8;
inline constexpr quint32 SERVICE_START = 0x10;
inline constexpr quint32 SERVICE_STOP = 0x20;
inline constexpr quint32 SERVICE_PAUSE_CONTINUE = 0x40;
inline constexpr quint32 SERVICE_INTERROGATE = 0x80;
inline constexpr quint32 SERVICE_USER_DEFINED_CONTROL = 0x100;
// The standard rights 0xF0000 plus the nine service rights above, which add up to 0x1FF.
inline constexpr quint32 SERVICE_ALL_ACCESS = 0xF01FF;

// Generic rights, mapped to the object's own rights when a handle is opened.
inline constexpr quint32 GENERIC_READ = 0x80000000;
// The generic rights use the top four bits, clear of the specific and standard rights, so one
// access mask can carry both kinds.
inline constexpr quint32 GENERIC_WRITE = 0x40000000;
inline constexpr quint32 GENERIC_EXECUTE = 0x20000000;
inline constexpr quint32 GENERIC_ALL = 0x10000000;

struct CORVANA_PLATFORM_EXPORT ServiceStatus {
  quint32 serviceType = 0;
  quint32 currentState = 0;
  quint32 controlsAccepted = 0;   // 0 while the service is stopped
  quint32 win32ExitCode = 0;
  // Has meaning when win32ExitCode says that the service reported an error code of its own.
  quint32 serviceSpecificExitCode = 0;
  // Progress counter of a pending start, stop, pause or continue; waitHint is the expected time to
  // the next step, in milliseconds.
  quint32 checkPoint = 0;
  quint32 waitHint = 0;
};

// Buffer sizes are not taken from sizeof this struct: an entry counts as 36 bytes plus its two
// texts in UTF-16 with terminators.
struct CORVANA_PLATFORM_EXPORT EnumServiceStatus {
  QString serviceName;
  QString displayName;
  ServiceStatus status;
};

struct CORVANA_PLATFORM_EXPORT ServiceConfig {
  quint32 serviceType = 0;
  quint32 startType = 0;
  quint32 errorControl = 0;
  QString binaryPathName;
  QString loadOrderGroup;
  // Orders the service within its load-order group; 0 means no tag.
  quint32 tagId = 0;
  QStringList dependencies;   // service names; "+" before a load-order group
  QString serviceStartName;   // the logon account
  QString displayName;
};

}  // namespace platform::scm
