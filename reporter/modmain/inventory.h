// A computer's services, device drivers, file shares and program names as
// ordered lists for the computer sections, each ordered by its upper-cased
// name (ordering.h; every caller asks for SORT_DIR_ASC).
#pragma once

#include "platform/com/object.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace reporter::modMain {

// One device driver of a computer.
struct ComputerDevice {
  QString ComputerName;   // as the caller named it
  QString DeviceName;     // the driver's service key name
  QString DisplayName;
  QString RegistryName;   // its key under System\CurrentControlSet\Services (DeviceName)
  QString FilePath;       // the driver file, or a braces text of GetDeviceImagePath
  qint32 Startupstate = 0;   // 0 boot to 4 disabled; -1 when it could not be read
  qint32 RunningState = 0;   // 1 stopped to 7 paused
};

// One file share of a computer.
struct FileShare {
  QString ADsPath;        // empty for a share found by probing
  QString Name;
  QString Path;
  QString Description;
  qint16 ShareType = 0;   // 1 an administrative share found by probing, 2 a share of lanmanserver
  qint32 UserLimit = 0;
};

// The services (IADsService objects) of a bound WinNT computer, by display
// name. Errors pass to the caller (the container's filter then stays set to
// services).
std::vector<platform::com::Object> GetComputerServices(const platform::com::Object& computer, qint32 direction);
// A new list of the same texts, ordered.
QStringList SortStringCollection(const QStringList& texts, qint32 direction);
// The computer's device drivers through the Lanbridge control, by display
// name. Errors of the control pass to the caller.
std::vector<ComputerDevice> GetComputerDevices(const QString& computerName, qint32 direction);
// The driver's file from the computer's registry, %SystemRoot% and SystemRoot
// made the computer's Windows folder; "" when the registry cannot be
// reached, "{NO BINARY IMAGE FOUND/REQUIRED FOR THIS DEVICE}" without an
// image path.
QString GetDeviceImagePath(const QString& computerName, const QString& driverKeyName);
// The shares of the computer's lanmanserver container, then "ADMIN$" and the
// drive shares A$ to Z$ found by probing, by name. Every failing step is
// passed over.
std::vector<FileShare> GetComputerShares(const QString& computerName, qint32 direction);

}  // namespace reporter::modMain
