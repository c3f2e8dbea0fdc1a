// Facts about the console's own machine and about other computers, and the
// RemoteRegistry service that some windows start for the time of their work.
// None shows a message.
#pragma once

#include <QString>

namespace modMain {

QString GetCurrentUserName();      // the user the console runs as
QString GetLocalComputerName();    // "" when it cannot be had
QString LocalComputerName();
QString GetSystemDir();
// The console process's current folder, and changing it to the folder of a
// file ("" / nothing when there is none).
QString GetCurrentDir();
void ChangeDirToFileFolder(const QString& filePath);

// Total and free megabytes of a volume of this machine (0 and 0 when it has none).
void GetDiskSpaceMB(const QString& root, qint32& totalMB, qint32& freeMB);
// File-system name and label of a volume ("" and "" when it has none).
void GetVolumeInfo(const QString& root, QString& fileSystem, QString& label);

// True when the computer's registry names a file for the event log.
bool EventLogExists(const QString& computer, const QString& logName);
// The service-pack number of the computer (0 for none or when it cannot be read).
qint32 GetRemoteServicePack(const QString& computer);

// The RemoteRegistry service of the computer: stop and start requests (true
// when the request was accepted), and whether it runs: false only when the
// service cannot be opened or is stopped. A status query that fails does not
// count as running.
bool StopRemoteRegistry(const QString& computer);
bool StartRemoteRegistry(const QString& computer);
bool IsRemoteRegistryRunning(const QString& computer);

// What a window that needs the remote registry does: when the service is
// not running, starts it and waits for it, asking up to 150 times 50 ms
// apart (through the runtime clock). startedHere tells whether this call
// started it, so that the caller stops it again only then. True when it runs.
bool ensureRemoteRegistry(const QString& computer, bool& startedHere);

// Opens every administrative share (A$ to Z$, then ADMIN$) of the main
// window's selected computer in the desktop's file manager.
void OpenAllAdminShares(const QString& selectedComputer);

}  // namespace modMain
