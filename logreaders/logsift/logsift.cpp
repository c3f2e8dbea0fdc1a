/*
 * Opens and closes the log behind the control, keeps its position properties and decides whether
 * this computer's message files suit the server. OpenLog() drops what an earlier opening left,
 * opens the live log or the saved file, and reads the base and total that positions are reckoned
 * with; CloseLog() resets the handle, the total and the read state. Accounts, the formatting
 * switch and the system root lie in process(), outside the single control, so a change made here
 * reaches beyond it.
 */
#include "logreaders/logsift/logsift.h"

#include "logreaders/logsift/processstate.h"
#include "platform/com/error.h"
#include "platform/net/servers.h"
#include "platform/registry/regtools.h"
#include "platform/ui/ui.h"

#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtEndian>

namespace {

namespace el = platform::eventlog;
namespace reg = platform::registry;
using logsift::process;

const QString kCurrentVersion = QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");

// Throws before anything is stored, so the property keeps its value and the control is not marked
// modified.
[[noreturn]] void setNotSupported() { throw platform::com::Error::of(platform::CTL_E_SETNOTSUPPORTED, QStringLiteral("Logsift")); }

// The product name of a computer's system (at most 150 bytes), or nothing.
std::optional<QString> productName(reg::HKEY root) {
  QString name;
  if (reg::readString(root, kCurrentVersion, QStringLiteral("ProductName"), name) != platform::ERROR_SUCCESS) return std::nullopt;
  return name.left(150);
}

}  // namespace

CLogsiftCtrl::CLogsiftCtrl(QObject* parent) : QObject(parent) {}

CLogsiftCtrl::~CLogsiftCtrl() {
  // Cleared only when it points to this control, so that it does not dangle and another control's
  // entry stays.
  if (process().current == this) process().current = nullptr;
}

// Writing the name already queries the server and sets the formatting switch; a log that is open
// stays as it is.
void CLogsiftCtrl::setServerName(const QString& v) {
  store(props_.serverName, v);
  localMessageFiles_ = LocalMessageFilesServe(v);
}

qint32 CLogsiftCtrl::CurrentRecordNumber() const {
  return props_.seekMostRecent ? wrapped(qint64(totalLogEntries_) - props_.readPosition) : props_.readPosition;
}

// With seekMostRecent the number is turned round against the total: with 100 entries, 100 is
// stored as position 1 and 1 as position 100. The total is 0 until a log has been opened, so the
// same write before OpenLog() stores another position.
void CLogsiftCtrl::setCurrentRecordNumber(qint32 v) { store(props_.readPosition, props_.seekMostRecent ? wrapped(qint64(totalLogEntries_) - v + 1) : v); }

void CLogsiftCtrl::setTotalLogEntries(qint32) { setNotSupported(); }
void CLogsiftCtrl::setSeekDisabled(qint16) { setNotSupported(); }
void CLogsiftCtrl::setLastError(qint32) { setNotSupported(); }

// Writing true arms the seek again even if the property was true before; writing 0 disarms it.
void CLogsiftCtrl::setEnableOrdinalSeek(qint16 v) {
  store(props_.enableOrdinalSeek, v != 0);
  seekPending_ = props_.enableOrdinalSeek;
}

// Buffer, byte count and offset belong together and are reset as one, or records of the previous
// log could still be handed out.
void CLogsiftCtrl::discardReadState() {
  readBuffer_.clear();
  bytesRead_ = nextRecordOffset_ = 0;
}

bool CLogsiftCtrl::OpenLog() {
  registryRoot_ = reg::HKEY_NULL;
  registryUnreachable_ = false;
  logHandle_.reset();   // a log left open by an earlier OpenLog is closed
  process().accounts.clear();
  logsift::formatter().clear();
  discardReadState();
  const QString log = logsift::logName(props_.logType);
  if (props_.readingBackup) {
    QFile file(props_.evtFileName);
    if (!file.open(QIODevice::ReadOnly)) {
      // Set directly and not through store(), so a failed open does not mark the control modified.
      props_.lastError = -1;
      readBase_ = 0;
    } else {
      char oldest[4];
      // The base is one less than the oldest record number: 501 in the file gives 500. A file too
      // short to hold the number gives 0.
      readBase_ = file.seek(28) && file.read(oldest, 4) == 4 ? qFromLittleEndian<quint32>(oldest) - 1 : 0;
    }
    if (!log.isEmpty() && el::OpenBackupEventLog(QString(), props_.evtFileName, logHandle_) != platform::ERROR_SUCCESS) logHandle_.reset();
  } else if (!log.isEmpty() && el::OpenEventLog(props_.serverName, log, logHandle_) != platform::ERROR_SUCCESS) {
    logHandle_.reset();
  }
  if (logHandle_) {
    quint32 value = 0;
    // For a saved file the base taken from its header above stands; only a live log is asked.
    if (!props_.readingBackup) readBase_ = el::GetOldestEventLogRecord(logHandle_, value) == platform::ERROR_SUCCESS ? value - 1 : 0;
    totalLogEntries_ = el::GetNumberOfEventLogRecords(logHandle_, value) == platform::ERROR_SUCCESS ? qint32(value) : 0;
  }
  // Asked again although setServerName() did so, because the server may have changed since and the
  // formatting switch is shared.
  localMessageFiles_ = LocalMessageFilesServe(props_.serverName);
  QString root;
  process().systemRootPathKnown = reg::readString(reg::HKEY_LOCAL_MACHINE, kCurrentVersion, QStringLiteral("PathName"), root) == platform::ERROR_SUCCESS;
  process().systemRootPath = root.left(49);
  return bool(logHandle_);
}

bool CLogsiftCtrl::CloseLog() {
  // Predefined roots are not closed, only a key that was opened. Setting the root to null
  // afterwards keeps a second CloseLog() from closing it twice.
  if (registryRoot_ != reg::HKEY_NULL && !reg::isPredefined(registryRoot_)) reg::RegCloseKey(registryRoot_);
  registryRoot_ = reg::HKEY_NULL;
  registryUnreachable_ = false;
  logsift::formatter().clear();
  logHandle_.reset();
  discardReadState();
  totalLogEntries_ = 0;
  return true;
}

// Asks the open log now, whereas TotalLogEntries gives the count that OpenLog() read. No open log
// and a failed call both give 0.
qint32 CLogsiftCtrl::GetLogEntryTotal() {
  quint32 n = 0;
  return logHandle_ && el::GetNumberOfEventLogRecords(logHandle_, n) == platform::ERROR_SUCCESS ? qint32(n) : 0;
}

qint32 CLogsiftCtrl::GetOldestOrdinal() {
  quint32 n = 0;
  return logHandle_ && el::GetOldestEventLogRecord(logHandle_, n) == platform::ERROR_SUCCESS ? qint32(n) : 0;
}

bool CLogsiftCtrl::LocalMessageFilesServe(const QString& server) {
  if (server.isEmpty()) {
    process().formattingEnabled = true;
    return true;
  }
  namespace net = platform::net;
  net::ServerInfo101 remote, local;
  if (net::NetServerGetInfo(server, remote) != platform::NERR_Success) {
    // A server that does not answer turns formatting off; the other false results below leave it
    // on.
    process().formattingEnabled = false;
    return false;
  }
  process().formattingEnabled = true;
  if (net::NetServerGetInfo(QString(), local) != platform::NERR_Success) return false;
  if (remote.versionMajor != local.versionMajor) return false;
  // Outside major version 5 an equal major version is enough.
  if (remote.versionMajor != 5) return true;
  if (remote.versionMinor == 1 && local.versionMinor == 1) return true;
  // Two 5.1 systems have passed by now, so 5.0 with 5.0 and 5.1 with 5.2 end here. From 5.2 on
  // both sides, the product names must be equal as well.
  if (remote.versionMinor < 2 || local.versionMinor < 2) return false;
  const std::optional<QString> mine = productName(reg::HKEY_LOCAL_MACHINE);
  if (!mine) return false;
  reg::HKEY root = reg::HKEY_NULL;
  if (reg::RegConnectRegistry(server, reg::HKEY_LOCAL_MACHINE, root) != platform::ERROR_SUCCESS) return false;
  const std::optional<QString> theirs = productName(root);
  reg::RegCloseKey(root);
  return theirs && *theirs == *mine;
}

void CLogsiftCtrl::AboutBox() {
  // The box is on the stack and owns the label, button and layout, so they are destroyed with it.
  QDialog box;
  box.setObjectName(QStringLiteral("LogsiftAboutBox"));
  box.setWindowTitle(QStringLiteral("About JQTs Event Log Reader Control"));
  auto* text = new QLabel(QStringLiteral("JQTs Event Log Reader Control, Version 1.2"), &box);
  text->setObjectName(QStringLiteral("lblVersion"));
  auto* ok = new QPushButton(QStringLiteral("OK"), &box);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
  auto* row = new QHBoxLayout(&box);
  row->addWidget(text, 1);
  row->addWidget(ok, 0, Qt::AlignTop);
  platform::ui::exec(box);
}

CLogsiftPropPage::CLogsiftPropPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CLogsiftPropPage"));
  setWindowTitle(QStringLiteral("General"));
  auto* text = new QLabel(QStringLiteral("The control has no properties to set."), this);
  text->setObjectName(QStringLiteral("lblNotice"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addStretch();
}
