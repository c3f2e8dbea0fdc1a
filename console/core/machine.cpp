/*
 * Reads facts about this and other computers from the system, the remote registry and the service
 * manager, and hands failures back as plain results instead of error codes. The remote-registry
 * functions each open the service anew through openRemoteRegistry, with just the access their
 * request needs. ensureRemoteRegistry combines the query and the start request with a wait.
 * OpenAllAdminShares works apart from these, through the console's NetX object and share probes.
 */
#include "console/core/machine.h"

#include "console/core/consolecontext.h"

#include "common/didovov.h"
#include "platform/com/error.h"
#include "platform/outside/shareprobe.h"
#include "platform/runtime/clock.h"
#include "platform/scm/manager.h"
#include "platform/scm/service.h"
#include "platform/security/token.h"
#include "platform/system/system.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace scm = platform::scm;
namespace sys = platform::system;

namespace modMain {

namespace {

// Together 150 pauses of 50 ms: at most 7.5 seconds of sleep, plus the time the queries take.
constexpr int kRegistryPolls = 150;
constexpr int kRegistryPollMs = 50;

QString withBackslashes(const QString& computer) {
  return computer.startsWith(QLatin1String("\\\\")) ? computer : QStringLiteral("\\\\") + computer;
}

// The computer's RemoteRegistry service, opened with access; null when it
// cannot be.
scm::ScService openRemoteRegistry(const QString& computer, quint32 access, scm::ScManager& manager) {
  // The manager belongs to the caller, who declares it before the service. Locals are destroyed in
  // reverse order, so the service handle goes before the manager it was opened from.
  scm::ScService service;
  if (scm::OpenSCManager(computer, QString(), scm::SC_MANAGER_CONNECT, manager) != platform::ERROR_SUCCESS) return service;
  scm::OpenService(manager, QStringLiteral("RemoteRegistry"), access, service);
  return service;
}

}  // namespace

QString GetCurrentUserName() {
  QString name;
  return platform::security::GetUserName(name) == platform::ERROR_SUCCESS ? name : QString();
}

QString GetLocalComputerName() {
  QString name;
  return sys::GetComputerName(name) ? name : QString();
}

QString LocalComputerName() { return GetLocalComputerName(); }

QString GetSystemDir() {
  QString path;
  sys::GetSystemDirectory(path);
  return path;
}

QString GetCurrentDir() { return QDir::currentPath(); }

void ChangeDirToFileFolder(const QString& filePath) {
  // Either kind of slash counts, whichever comes last: "C:\Data\a.txt" changes to "C:\Data". A
  // path without a slash, or with its only one in front, changes nothing.
  const qsizetype slash = qMax(filePath.lastIndexOf(QLatin1Char('/')), filePath.lastIndexOf(QLatin1Char('\\')));
  if (slash > 0) QDir::setCurrent(filePath.left(slash));
}

void GetDiskSpaceMB(const QString& root, qint32& totalMB, qint32& freeMB) {
  quint64 caller = 0, total = 0, free = 0;
  if (!sys::GetDiskFreeSpaceEx(root, caller, total, free)) {
    totalMB = freeMB = 0;
    return;
  }
  constexpr double kMB = 1048576.0;
  // Rounded to the nearest megabyte, so 1572864 bytes (1.5 MB) give 2, and capped at 2147483647 so
  // that the conversion to qint32 cannot overflow.
  totalMB = qint32(qMin<double>(qRound64(double(total) / kMB), std::numeric_limits<qint32>::max()));
  freeMB = qint32(qMin<double>(qRound64(double(free) / kMB), std::numeric_limits<qint32>::max()));
}

void GetVolumeInfo(const QString& root, QString& fileSystem, QString& label) {
  quint32 serial = 0;
  // Both texts are cleared on failure, so no earlier content of the caller's variables remains.
  if (!sys::GetVolumeInformation(root, label, serial, fileSystem)) fileSystem = label = QString();
}

bool EventLogExists(const QString& computer, const QString& logName) {
  QString server = computer;
  const Didovov::Handle hive = Didovov::OpenRemoteReg(server, Didovov::HKEY_LOCAL_MACHINE);
  if (!hive) return false;
  const QString file = Didovov::GetRemoteKeyValue(
      QStringLiteral("System\\CurrentControlSet\\Services\\Eventlog\\") + logName, QStringLiteral("File"), hive);
  // Closed before the result is judged, so the handle is released on both outcomes.
  Didovov::CloseKeyHandle(hive);
  return !file.isEmpty();
}

qint32 GetRemoteServicePack(const QString& computer) {
  QString server = withBackslashes(computer);
  const Didovov::Handle hive = Didovov::OpenRemoteReg(server, Didovov::HKEY_LOCAL_MACHINE);
  if (!hive) return 0;
  QString version = Didovov::DeNullString(Didovov::GetRemoteKeyValue(
      QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion"), QStringLiteral("CSDVersion"), hive));
  Didovov::CloseKeyHandle(hive);
  // "Service Pack 3" leaves "3" and gives 3. With other text left beside the number, or nothing at
  // all, the conversion fails and the result is 0.
  version.remove(QStringLiteral("Service Pack "), Qt::CaseInsensitive);
  bool ok = false;
  const qint32 number = version.trimmed().toInt(&ok);
  return ok ? number : 0;
}

bool StopRemoteRegistry(const QString& computer) {
  scm::ScManager manager;
  const scm::ScService service = openRemoteRegistry(computer, scm::GENERIC_EXECUTE, manager);
  scm::ServiceStatus status;
  // The test of service comes first, so no stop request is sent when opening failed.
  return service && scm::ControlService(service, scm::SERVICE_CONTROL_STOP, status) == platform::ERROR_SUCCESS;
}

bool StartRemoteRegistry(const QString& computer) {
  scm::ScManager manager;
  const scm::ScService service = openRemoteRegistry(computer, scm::GENERIC_EXECUTE, manager);
  return service && scm::StartService(service, {}) == platform::ERROR_SUCCESS;
}

bool IsRemoteRegistryRunning(const QString& computer) {
  scm::ScManager manager;
  const scm::ScService service = openRemoteRegistry(computer, scm::GENERIC_READ, manager);
  if (!service) return false;
  scm::ServiceStatus status;
  if (scm::QueryServiceStatus(service, status) != platform::ERROR_SUCCESS) return false;
  // Pending states count as running too, so a service that is still starting gives true.
  return status.currentState != scm::SERVICE_STOPPED;
}

bool ensureRemoteRegistry(const QString& computer, bool& startedHere) {
  startedHere = false;
  if (IsRemoteRegistryRunning(computer)) return true;
  if (!StartRemoteRegistry(computer)) return false;
  // Set before the wait, so that a caller whose wait runs out still knows the service was started
  // here and has to be stopped again.
  startedHere = true;
  for (int i = 0; i < kRegistryPolls; ++i) {
    if (IsRemoteRegistryRunning(computer)) return true;
    platform::runtime::sleep(kRegistryPollMs);
  }
  return false;
}

void OpenAllAdminShares(const QString& selectedComputer) {
  if (selectedComputer.isEmpty()) return;
  const platform::com::Object& netx = console().host.NetX;
  // Leading backslashes are removed because NetX gets the bare name; "SRV" and "\\SRV" both lead
  // to the base "\\SRV\".
  const QString computer = QString(selectedComputer).remove(QRegularExpression(QStringLiteral("^\\\\+")));
  const QString base = QStringLiteral("\\\\") + computer + QLatin1Char('\\');
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const QString share = QString(QLatin1Char(letter)) + QLatin1Char('$');
    // Without NetX no drive share can be confirmed, so all 26 letters are skipped and only ADMIN$,
    // which is not checked first, is probed.
    if (!netx || !netx.call("CheckForShare", {computer, share}).toBool()) continue;
    platform::outside::CreateShareProbe().call("Probe", {base + share});
    // Lets the windows repaint and react between probes. Events handled here can run other console
    // code before the loop goes on.
    QCoreApplication::processEvents();
  }
  platform::outside::CreateShareProbe().call("Probe", {base + QStringLiteral("ADMIN$")});
  QCoreApplication::processEvents();
}

}  // namespace modMain
