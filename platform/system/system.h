// This machine's system information: version, names, folders and volumes,
// as the classic kernel calls give them. Answers come from the local
// computer of the world (volumes also from other computers, through their
// shares); each call is recorded.
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QString>

namespace platform::system {

// OSVERSIONINFO: dwOSVersionInfoSize must be 148 (OSVERSIONINFO) or 156
// (OSVERSIONINFOEX) on entry.
struct CORVANA_PLATFORM_EXPORT OSVERSIONINFO {
  quint32 dwOSVersionInfoSize = 0;
  quint32 dwMajorVersion = 0;
  quint32 dwMinorVersion = 0;
  quint32 dwBuildNumber = 0;
  quint32 dwPlatformId = 0;   // 2 NT family, 1 Windows 95/98/ME
  QString szCSDVersion;       // "Service Pack 2", or ""
};
inline constexpr quint32 kOsVersionInfoSize = 148;
inline constexpr quint32 kOsVersionInfoExSize = 156;

// False (the record untouched) for another size or when no world is open.
CORVANA_PLATFORM_EXPORT bool GetVersionEx(OSVERSIONINFO& info);
// This machine's NetBIOS name. False when no world is open.
CORVANA_PLATFORM_EXPORT bool GetComputerName(QString& name);
// This machine's Windows folder ("C:\WINDOWS") and its system32 folder.
CORVANA_PLATFORM_EXPORT bool GetWindowsDirectory(QString& path);
CORVANA_PLATFORM_EXPORT bool GetSystemDirectory(QString& path);

// Space of the volume whose root is given: a root of this machine ("C:\"),
// or a share of a computer of the network ("\\SRV\C$", "\\SRV\Data\"),
// whose volume is the one the share's path lies on: the bytes free to the
// caller, the total bytes and the total free bytes. False for a root without
// a volume, and for a computer that cannot be reached.
CORVANA_PLATFORM_EXPORT bool GetDiskFreeSpaceEx(const QString& root, quint64& freeToCaller, quint64& totalBytes, quint64& totalFree);
// The volume's label, serial number and file-system name ("NTFS").
CORVANA_PLATFORM_EXPORT bool GetVolumeInformation(const QString& root, QString& label, quint32& serial, QString& fileSystem);

}  // namespace platform::system
