/*
 * Answers questions about the machine and its volumes from rows of the world. Machine calls go
 * through one helper that records the call and loads the local row, while volume calls go through
 * another that separates local roots from share paths. Output arguments are assigned only once a
 * row is found, so a false return leaves the caller's variables as they were.
 */
#include "platform/system/system.h"

#include "platform/files/computerpath_p.h"
#include "platform/system/systemstore_p.h"
#include "platform/world/internal.h"

namespace platform::system {

namespace {

// Records before looking up, so a call that then finds no row has still been recorded.
std::optional<LocalMachineRow> machine(const char* call) {
  world::recordCall(call, QString());
  return localMachine();
}

// "C:\x\" and "C:\x" name the same root; "C:" alone is its drive's root.
QString volumeRoot(const QString& root) {
  QString r = root;
  if (r.size() == 2 && r.at(1) == QLatin1Char(':')) r += QLatin1Char('\\');
  return r;
}

// The volume under a root of this machine ("C:\") or under a share of
// another computer ("\\SRV\D$", "\\SRV\Projects\"): the volume of the
// drive the share's path lies on.
std::optional<VolumeRow> volumeUnder(const QString& root, const char* call) {
  // Two leading backslashes mark a share path; anything else is looked up as a root of this
  // machine.
  if (!root.startsWith(QLatin1String("\\\\"))) {
    world::recordCall(call, QString());
    return localVolume(volumeRoot(root));
  }
  return world::guarded(
      [&]() -> std::optional<VolumeRow> {
        files::ComputerPath place;
        if (files::locate(root, call, place) != ERROR_SUCCESS) return std::nullopt;
        // The first two characters keep just the drive: a share on D:\Projects yields D:\, the
        // form volume roots are stored in.
        return volumeOf(place.computer, place.path.left(2) + QLatin1Char('\\'));
      },
      std::optional<VolumeRow>(), std::optional<VolumeRow>());
}

}  // namespace

bool GetVersionEx(OSVERSIONINFO& info) {
  // Checked ahead of the lookup, so a wrong size is refused without the call being recorded.
  if (info.dwOSVersionInfoSize != kOsVersionInfoSize && info.dwOSVersionInfoSize != kOsVersionInfoExSize) return false;
  const auto row = machine("GetVersionEx");
  if (!row) return false;
  const QStringList parts = row->os.split(QLatin1Char('.'));
  // "6.1" gives 6 and 1; a missing part becomes an empty string and so 0.
  info.dwMajorVersion = parts.value(0).toUInt();
  info.dwMinorVersion = parts.value(1).toUInt();
  info.dwBuildNumber = row->build;
  // Only a stored 400 is reported as 1; other values, including the row's default 500, give 2.
  info.dwPlatformId = row->platformId == 400 ? 1 : 2;
  info.szCSDVersion = row->servicePack;
  return true;
}

bool GetComputerName(QString& name) {
  const auto row = machine("GetComputerName");
  if (!row) return false;
  name = row->name;
  return true;
}

bool GetWindowsDirectory(QString& path) {
  const auto row = machine("GetWindowsDirectory");
  if (!row) return false;
  path = row->systemRoot;
  return true;
}

bool GetSystemDirectory(QString& path) {
  const auto row = machine("GetSystemDirectory");
  if (!row) return false;
  path = row->systemRoot + QStringLiteral("\\system32");
  return true;
}

bool GetDiskFreeSpaceEx(const QString& root, quint64& freeToCaller, quint64& totalBytes, quint64& totalFree) {
  const auto volume = volumeUnder(root, "GetDiskFreeSpaceEx");
  if (!volume) return false;
  freeToCaller = totalFree = volume->freeBytes;
  totalBytes = volume->totalBytes;
  return true;
}

bool GetVolumeInformation(const QString& root, QString& label, quint32& serial, QString& fileSystem) {
  const auto volume = volumeUnder(root, "GetVolumeInformation");
  if (!volume) return false;
  label = volume->label;
  serial = volume->serial;
  fileSystem = volume->fileSystem;
  return true;
}

}  // namespace platform::system
