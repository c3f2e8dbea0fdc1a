// Begin Export: the export tab's checks, the source computer's accounts, the
// writer the file-format option chooses, and the outcome.
#include "addons/keyloom/exportrun.h"

#include "addons/keyloom/dbfilewriter.h"
#include "addons/keyloom/frmkeyloom.h"
#include "addons/keyloom/keyloom.h"
#include "addons/keyloom/odbcwriter.h"
#include "addons/keyloom/textwriter.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "platform/ui/ui.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace com = platform::com;
namespace ui = platform::ui;

namespace keyloom {

namespace {

// Binds the path anew on each call, because the filter is set on the container object: with one
// shared object the second class would replace the first.
com::Object filteredContainer(const QString& path, const QString& cls) {
  com::Object container = com::GetObject(path);
  container.put("Filter", QVariantList{cls});
  return container;
}

}  // namespace

bool RetrieveUsersAndGroups(frmKeyloom& window, QString SourceServer, SourceAccounts& source) {
  window.SetStatus(QStringLiteral("Retrieving Users and Groups..."));
  const QString path = QStringLiteral("WinNT://") + SourceServer;
  try {
    source.Users = filteredContainer(path, QStringLiteral("user"));
    source.Groups = filteredContainer(path, QStringLiteral("group"));
    return true;
  } catch (const com::Error&) {
    return false;
  }
}

}  // namespace keyloom

// Runs one export from the click to the outcome message. The fields are checked first, then the
// accounts are bound, and only then is a writer started, so an empty field or an unreachable
// server touches no file or table. Each return after the guard follows a call of end, directly or
// through fail, which restores the cursor and lets the next run start.
void frmKeyloom::cmdBeginExport_Click() {
  using namespace keyloom;
  if (exporting_) return;   // the run lets the window handle clicks meanwhile: one run at a time
  exporting_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto end = [this] {
    QApplication::restoreOverrideCursor();
    exporting_ = false;
  };
  // Ends the run before the message appears, so the box shows under the normal cursor.
  const auto fail = [&](const QString& text) {
    end();
    lblStatus->clear();
    ui::MsgBox(text, ui::vbExclamation, kTitle);
  };
  // Read once, so that the checks and the choice of writer agree even if another option is clicked
  // while SetStatus handles events.
  const int format = fileFormat();
  if (txtPathFileName->text().isEmpty())
    return fail(QStringLiteral("You must complete the 'Path and Filename' or 'Data Source Information' field before exporting the SID information."));
  // A text file has no table, so an empty name passes for that format.
  if (txtTableName->text().isEmpty() && format != ffText)
    return fail(QStringLiteral("You must complete the 'Table Name' field before exporting the SID information."));
  if (txtSourceServer->currentText().isEmpty())
    return fail(QStringLiteral("You must complete the 'Source Server' field before exporting the SID information."));
  SourceAccounts source;
  if (!RetrieveUsersAndGroups(*this, txtSourceServer->currentText(), source))
    return fail(QStringLiteral("Could not retrieve users and groups from server ") + txtSourceServer->currentText() +
                QStringLiteral(".\r\nThe operation has been aborted."));

  bool written = false;
  const QString server = txtSourceServer->currentText();
  if (format == ffDatabase) {
    written = ExportToAccessTable(*this, txtPathFileName->text(), txtTableName->text(), server, source);
  } else if (format == ffText) {
    written = ExportToTextFile(*this, txtPathFileName->text(), server, source);
  } else {
    OdbcSession* session = OdbcConnection();
    // Without a session there is nothing to write to, and the run ends with no message from here.
    if (!session) return end();
    written = ExportToOdbcTable(*this, *session, txtTableName->text(), server, source);
  }
  // Both containers are let go before the run counts as over.
  source = {};
  end();
  // A false result adds no message here; ExportToAccessTable, for one, has shown its own by then.
  if (written)
    ui::MsgBox(QStringLiteral("SID Export is complete!  Please check your data file or database table to view the results."),
               ui::vbInformation, kTitle);
}
