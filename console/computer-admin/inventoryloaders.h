// What the computer properties window reads of a computer: the general
// facts, drives, installed software and network cards, and the four lists of
// what starts with it. Each loader opens its own connection to the
// computer's remote registry (through Didovov) and closes it again; the
// computer is named bare ("WS001").
//
// A start-up loader answers nothing when it cannot connect or open its first
// key, so that the window keeps the rows it shows; otherwise it answers the
// rows in the order they were read, each with the hidden key the details
// window needs.
#pragma once

#include "console/computer-admin/reportlist.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace inventory {

// The main window's small images the lists show.
namespace Icon {
inline constexpr int drive = 17, networkCard = 18, lowSpaceDrive = 28, program = 29, runKey = 30, browserHelper = 31,
                     winlogonPackage = 34;
}

struct GeneralInfo {
  bool read = false;   // the computer's HKEY_LOCAL_MACHINE could be opened
  QString build, halType, productName, currentVersion, owner, organization, servicePack, processorTotal, processorIdentifier;
  qint32 installSeconds = 0;   // since 1970-01-01 00:00:00
};
GeneralInfo LoadGeneralInfo(const QString& computer);

// Rows of lvwInstalledSoftware ("Software"), lvwNetDevices ("Description:",
// "Name:", "Device (Service) Name:") and lvwDriveSpace ("Drive:", "Total
// Space:", "Free Space:", "% Free Space:", "Volume Name:", "File System:").
std::vector<ReportRow> LoadInstalledSoftware(const QString& computer);
std::vector<ReportRow> LoadNetworkDevices(const QString& computer);
std::vector<ReportRow> loadDrives(const QString& computer);

// Rows of lvwRunKeys ("Key", "Value", "Data"), lvwBHOs ("Browser Helper
// Object", "File Path"), lvwNotify ("Winlogon Package", "DLL Name") and
// lvwStartupFolder ("Startup Link", "Profile", "Path").
std::optional<std::vector<ReportRow>> LoadRunKeyPrograms(const QString& computer);
std::optional<std::vector<ReportRow>> LoadBrowserHelperObjects(const QString& computer);
std::optional<std::vector<ReportRow>> LoadWinlogonPackages(const QString& computer);
std::optional<std::vector<ReportRow>> LoadStartupFolderLinks(const QString& computer);

// The start-up keys the details window deletes from.
inline const QString kRunKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
inline const QString kBhoKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects");
inline const QString kClsidKey = QStringLiteral("Software\\Classes\\CLSID\\");
inline const QString kNotifyKey = QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\Notify");

}  // namespace inventory
