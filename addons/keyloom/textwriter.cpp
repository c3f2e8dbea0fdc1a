/*
 * Exports accounts and SIDs to a text file, reporting progress on the window as it goes.
 * ExportToTextFile gathers the source's children first, then opens the file for appending and
 * hands WriteExportRows a callback that sends each row through writeLine. Every failure is raised
 * as a com::Error and ends in one handler, which ends the export display, closes the file and
 * shows the message.
 */
#include "addons/keyloom/textwriter.h"

#include "addons/keyloom/frmkeyloom.h"
#include "addons/keyloom/keyloom.h"
#include "platform/com/error.h"
#include "platform/runtime/codepage.h"
#include "platform/ui/ui.h"

#include <QFile>

namespace com = platform::com;

namespace keyloom {

namespace {

// QFile buffers, so a write that succeeds here may still fail when the buffer is flushed.
void writeLine(QFile& file, const QString& line) {
  if (file.write(platform::runtime::toAnsi(line + QStringLiteral("\r\n"))) < 0)
    throw com::Error::with(platform::E_FAIL, file.errorString());
}

}  // namespace

bool ExportToTextFile(frmKeyloom& window, const QString& PathFileName, const QString& SourceServer, const SourceAccounts& source) {
  QFile file(PathFileName);
  try {
    window.SetStatus(QStringLiteral("Opening file..."));
    const SourceChildren children = ShowExportProgress(window, source);
    window.SetStatus(QStringLiteral("Writing Entries..."));
    // Opened after the children are gathered, so an error raised there leaves the path untouched.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) throw com::Error::with(platform::E_FAIL, file.errorString());
    writeLine(file, QStringLiteral("AccountName,SID"));
    WriteExportRows(window, SourceServer, children,
                    [&](const QString& accountName, const QString& sid) { writeLine(file, accountName + u',' + sid); });
    EndExportDisplay(window);
    file.close();
    // Closing flushes the buffered lines but returns nothing, so the error state is the way to
    // learn that the last of them did not reach the disk.
    if (file.error() != QFileDevice::NoError) throw com::Error::with(platform::E_FAIL, file.errorString());
    return true;
  } catch (const com::Error&) {
    EndExportDisplay(window);
    file.close();
    platform::ui::MsgBox(QStringLiteral("There was an error writing to ") + PathFileName +
                             QStringLiteral(".  Please try the operation again, perhaps with a new path."),
                         platform::ui::vbExclamation, kTitle);
    return false;
  }
}

}  // namespace keyloom
