// The log viewer's actions: the actions list (log settings, audit policy,
// save, clear, filters), the clipboard text of a row and the HTML report of
// the filtered records.
#include "console/logs-reports-ui/frmlogview.h"

#include "common/didovov.h"
#include "console/logs-reports-ui/eventlist.h"
#include "console/logs-reports-ui/eventreport.h"
#include "console/logs-reports-ui/frmauditpolicy.h"
#include "console/logs-reports-ui/frmlogsettings.h"
#include "console/logs-reports-ui/hourglass.h"
#include "console/logs-reports-ui/modeless.h"
#include "console/main-window/netx.h"
#include "platform/com/error.h"
#include "platform/eventlog/computerfiles.h"
#include "platform/eventlog/eventlog.h"
#include "platform/runtime/clock.h"
#include "platform/shell/shell.h"
#include "platform/ui/ui.h"
#include "console/core/consolecontext.h"
#include "console/core/datetime.h"
#include "console/core/machine.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QSaveFile>
#include <QTreeView>

namespace el = platform::eventlog;
namespace ui = platform::ui;

// The selected entry's exact text decides the action, so a wording changed in the combo box must
// change here too; a text that matches none does nothing.
void frmLogView::cmdGo_Click() {
  // FindMatchingEvents lets pending events run while it fills filtered_, so a click can arrive in
  // the middle of a search. It is dropped, or an action could change the filter or the result
  // under the running loop.
  if (searching_) return;
  Working working(*this);
  const QString action = cmbOtherActions->currentText();
  if (action == QLatin1String("Adjust Log Settings")) openLogSettings();
  else if (action == QLatin1String("Adjust Audit Policy")) openAuditPolicy();
  else if (action == QLatin1String("Save This Log")) SaveLog();
  else if (action == QLatin1String("Clear This Log")) ClearLog();
  else if (action == QLatin1String("Apply a Filter")) ApplyFilter();
  else if (action == QLatin1String("Remove a Filter")) RemoveFilter();
}

void frmLogView::openLogSettings() {
  auto* settings = new frmLogSettings;
  showModeless(settings, settings->InitForm(settings, strComputerName, ltCurrentLogType));
}

void frmLogView::openAuditPolicy() {
  // A member workstation or server (its account carries the workstation
  // trust flag) has a policy of its own; anything else follows the domain's.
  bool member = false;
  try {
    // The account name is the computer name in capitals plus a dollar sign: "ws01" is looked up as
    // "WS01$". The value 4096 is Windows' workstation trust account flag.
    QVariantList args{PDCName_, strComputerName.toUpper() + QLatin1Char('$'), qint32(4096)};
    member = netx::invoke(console().host.NetX, 10, args).toBool();
  } catch (const platform::com::Error&) {
    // A lookup that fails counts as no member, so the window then opens on the domain's policy.
    member = false;
  }
  auto* audit = new frmAuditPolicy;
  showModeless(audit, member ? audit->InitForm(strComputerName, strComputerName, false, audit)
                             : audit->InitForm(PDCName_, strDomainName, true, audit));
}

// The log is first backed up to a temporary file on the target machine, then copied over that
// machine's ADMIN$ share to the chosen place, and last the temporary file is deleted. A step that
// fails shows its message and ends the save, so each later step can rely on the earlier ones.
void frmLogView::SaveLog() {
  bool channelFormat = false;
  try {
    channelFormat = reader_.RemoteMachineVista() || reader_.IsEVTX();
  } catch (const platform::com::Error&) {
    // Counts as a classic log.
  }
  ui::FileDialog dialog;
  dialog.title = QStringLiteral("Save event log file to...");
  dialog.filter = channelFormat ? QStringLiteral("Event Log Files (*.evtx)|*.evtx") : QStringLiteral("Event Log Files (*.evt)|*.evt");
  dialog.flags = ui::cdlOFNCreatePrompt;
  dialog.initialDir = modMain::GetCurrentDir();
  const QString chosen = ui::GetSaveFileName(dialog);
  // An empty name means that no file was chosen; nothing has been touched up to here.
  if (chosen.isEmpty()) return;
  // Lives until the function returns, so each of the returns below gives the normal pointer back.
  Hourglass pointer;
  platform::runtime::sleep(200);
  modMain::ChangeDirToFileFolder(chosen);

  QString systemRoot = QStringLiteral("C:\\Windows");
  // The backup path must hold on the target machine, not on this one, so a classic log's system
  // root is read from the target's own registry.
  if (!channelFormat) {
    QString server = strComputerName;
    const Didovov::Handle hive = Didovov::OpenRemoteReg(server, Didovov::HKEY_LOCAL_MACHINE);
    // A zero handle means that no key was opened, so this return has nothing to close.
    if (hive == 0) {
      ui::MsgBox(QStringLiteral("The log could not be saved because the computer registry could not be opened."), ui::vbExclamation);
      return;
    }
    systemRoot = Didovov::DeNullString(
        Didovov::GetRemoteKeyValue(QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion"), QStringLiteral("SystemRoot"), hive));
    Didovov::CloseKeyHandle(hive);
  }
  // Catches a registry that could be opened but gave no SystemRoot. Without this check the backup
  // path would start with a bare backslash and name no drive.
  if (systemRoot.isEmpty()) {
    ui::MsgBox(QStringLiteral("The log could not be saved because the computer registry could not be opened."), ui::vbExclamation);
    return;
  }
  const QString name = QStringLiteral("tempevt_") + modMain::DateToStamp(platform::runtime::now()) + QStringLiteral(".evt");
  const QString localPath = systemRoot + QLatin1Char('\\') + name;
  const QString networkPath = QStringLiteral("\\\\") + strComputerName + QStringLiteral("\\ADMIN$\\") + name;

  el::EventLog log;
  if (el::OpenEventLog(strComputerName, logName(ltCurrentLogType), log) != platform::ERROR_SUCCESS) {
    ui::MsgBox(QStringLiteral("The log could not be saved because a log handle could not be opened."), ui::vbExclamation);
    return;
  }
  const platform::Status backedUp = el::BackupEventLog(log, localPath);
  // Closed before the result of the backup is looked at, so the handle is released on the failure
  // path as well.
  el::CloseEventLog(log);
  if (backedUp != platform::ERROR_SUCCESS) {
    ui::MsgBox(QStringLiteral("The log could not be saved to disk - is there enough disk space on the system root folder of the target machine."),
               ui::vbExclamation);
    return;
  }
  if (el::CopyFile(networkPath, chosen, false) != platform::ERROR_SUCCESS) {
    // The backup is of no use on the target: it goes again, and only when
    // that fails too does the user learn where it lies.
    if (el::DeleteFile(networkPath) == platform::ERROR_SUCCESS)
      ui::MsgBox(QStringLiteral("The log could not be copied to your destination."), ui::vbExclamation);
    else
      ui::MsgBox(QStringLiteral("The log could not be copied to your destination.  A copy has been saved to: ") + networkPath,
                 ui::vbExclamation);
    return;
  }
  // The log has already reached its destination here. Only the leftover on the target remains, so
  // the message tells where it lies instead of reporting a plain success.
  if (el::DeleteFile(networkPath) != platform::ERROR_SUCCESS) {
    ui::MsgBox(QStringLiteral("The temporary log file could not be removed, and is located at: ") + networkPath, ui::vbExclamation);
    return;
  }
  ui::MsgBox(QStringLiteral("The event log was saved successfully to ") + chosen, ui::vbInformation);
}

void frmLogView::ClearLog() {
  const QString prompt = logName(ltCurrentLogType) + QStringLiteral(" on ") + strComputerName + QLatin1Char('\n') +
                         QStringLiteral("Are you sure you want to clear this event log?");
  if (ui::MsgBox(prompt, ui::vbYesNo | ui::vbQuestion) != ui::vbYes) return;
  // Stays false both when the log cannot be opened and when clearing it fails, so one message
  // covers both cases.
  bool cleared = false;
  el::EventLog log;
  if (el::OpenEventLog(strComputerName, logName(ltCurrentLogType), log) == platform::ERROR_SUCCESS) {
    cleared = el::ClearEventLog(log, QString()) == platform::ERROR_SUCCESS;
    el::CloseEventLog(log);
  }
  ui::MsgBox(cleared ? QStringLiteral("The event log has been cleared succesfully.") : QStringLiteral("The event log was not cleared successfully."),
             ui::vbInformation);
  // The list is read afresh whatever the outcome. Under a filter it shows copies in filtered_ that
  // may no longer match the log, so the filter goes and RemoveFilter loads the first page itself.
  if (FilterEnabled) RemoveFilter();
  else RefreshLog();
}

void frmLogView::cmdClipboard_Click() {
  const QModelIndex current = lvEvents->currentIndex();
  // Without a current row, or with one beyond the rows now held, the clipboard keeps its content.
  if (!current.isValid() || current.row() >= rows().count()) return;
  const EventRow& row = rows().row(current.row());
  const QString crlf = QStringLiteral("\r\n");
  QString text;
  // The row holds its type only as an icon, so the text is derived back from that; an icon without
  // a text leaves out the whole line.
  if (const QString type = typeTextOfIcon(row.Icon); !type.isEmpty()) text += QStringLiteral("Type Of Event: ") + type + crlf;
  text += QStringLiteral("Date and Time: ") + row.DateAndTime + crlf;
  static const char* const kLabels[] = {"Source: ", "Category: ", "Event ID: ", "User: ", "Computer: ", "Description: "};
  // Label i belongs to column i + 1 of cellText: "Source: " takes column 1 and "Description: "
  // column 6. The labels must therefore keep the order of the columns.
  for (int i = 0; i < 6; ++i) text += QString::fromLatin1(kLabels[i]) + EventListModel::cellText(row, i + 1) + crlf;
  if (QClipboard* clipboard = QApplication::clipboard()) {
    clipboard->clear();
    clipboard->setText(text);
  }
}

void frmLogView::cmdPrint_Click() { CreateFilteredReport(); }

bool frmLogView::writeFilteredReport(const QString& fileName) {
  QString source;
  try {
    // A saved log is named by its file, a live one by its server. An empty server name stands for
    // this computer; the second test keeps an empty file name from being replaced the same way.
    source = reader_.ReadingBackup() ? reader_.EVTFileName() : reader_.ServerName();
    if (source.isEmpty() && !reader_.ReadingBackup()) source = QStringLiteral("\\\\") + modMain::LocalComputerName();
  } catch (const platform::com::Error&) {
    // The records are already in filtered_, so a reader that fails costs only the exact source
    // name, not the report.
    source = strComputerName;
  }
  // QSaveFile writes to a temporary file and replaces the chosen one only in commit(). It also
  // remembers a failed write and makes commit() return false, which is why the single writes are
  // not checked.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray crlf("\r\n");
  file.write("\xEF\xBB\xBF");   // UTF-8, so that every record's text shows as it is
  file.write(eventreport::CreateHTMLHeader(platform::runtime::now(), source, ltCurrentLogType, QString(),
                                           console().settings.ProductHyperlink).toUtf8() + crlf);
  for (size_t i = 0; i < filtered_.size(); ++i) {
    const FilteredEventRecord& f = filtered_[i];
    // Records are numbered from 1 by their place in the filtered result, the same numbers that
    // fetchFilteredPage gives the rows.
    file.write(eventreport::CreateNextHTMLRecord(QString::number(i + 1), f.DateAndTime, f.TypeOfEvent, f.Source, f.Category,
                                                 QString::number(f.EventID), f.User, f.Computer, f.Description)
                   .toUtf8() +
               crlf);
    // Lets the window react after records 500, 1000 and so on (i = 499, 999).
    if (i % 500 == 499) QApplication::processEvents();
  }
  file.write(eventreport::CreateHTMLFooter().toUtf8() + crlf);
  return file.commit();
}

void frmLogView::CreateFilteredReport() {
  Working working(*this);
  ui::FileDialog dialog;
  dialog.title = QStringLiteral("Save filtered event log records to...");
  dialog.filter = QStringLiteral("HTML files (*.htm)|*.htm");
  dialog.flags = ui::cdlOFNCreatePrompt;
  dialog.initialDir = modMain::GetCurrentDir();
  const QString chosen = ui::GetSaveFileName(dialog);
  if (chosen.isEmpty()) return;
  Hourglass pointer;
  // The report is opened only after commit() succeeded, so a partly written file is not shown.
  if (writeFilteredReport(chosen)) platform::shell::ShellExecute(chosen);
}
