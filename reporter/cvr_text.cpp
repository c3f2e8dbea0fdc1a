/*
 * Writes the report as plain text. Report() sets the order: start, leave if there are no objects,
 * open, write title and header, write the body, finish, then offer to show the result. A failure
 * in header or body goes through abandonReport, not finishReport. The static line builders return
 * text without writing it, so that object procedures can collect a block and write it at once.
 */
#include "reporter/cvr_text.h"

#include "reporter/engine.h"
#include "reporter/modmain/requestnames.h"
#include "reporter/modmain/valuetext.h"
#include "reporter/progress/frmmain.h"
#include "reporter/reportbanner.h"

#include "platform/runtime/clock.h"
#include "platform/shell/shell.h"
#include "platform/ui/ui.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace reporter {

namespace {
const QString kStars = QString(80, QLatin1Char('*'));
const QString kCrLf = QStringLiteral("\r\n");
}  // namespace

CVR_Text::CVR_Text(Engine& engine) : WalkingWriter(engine) {}

QString CVR_Text::PropertyLine(const QString& label, const QString& value) { return label + QStringLiteral(":  ") + value + kCrLf; }

QString CVR_Text::GroupHeadingLine(const QString& heading) { return kCrLf + heading + kCrLf; }

QString CVR_Text::SeparatorLine() { return kStars + kCrLf; }

bool CVR_Text::Report() {
  startReport();
  if (ObjectTotal <= 0) return false;
  if (!openReport()) return false;
  FileNumber.WriteLine(kReportTitle + kCrLf);
  FileNumber.WriteLine(CopyrightNotice());
  // The body is not tried once the header has failed.
  if (!OutputReportHeader() || !OutputReportBody()) return abandonReport();
  if (!finishReport()) return false;
  if (engine_.verbose()) {
    engine_.progressWindow().unsetCursor();
    // Lets the cursor change and pending repaints take effect before the message box blocks.
    QCoreApplication::processEvents();
    const int answer = engine_.MsgBox(QStringLiteral("Corvana has finished generating the Network Objects Report.\r\nWould you like to view the report now?"),
                                      platform::ui::vbYesNo | platform::ui::vbQuestion);
    if (answer == platform::ui::vbYes) OpenInNotepad();
  }
  // The report counts as done whatever the user answers, and even if it could not be opened for
  // viewing.
  return true;
}

bool CVR_Text::OutputReportHeader() {
  const ReportSettings& s = engine_.settings;
  const bool named = !s.DomainName.isEmpty();
  // Without a domain name both the name and the mode read UNKNOWN, and the mode is not asked for.
  // A sort direction other than ascending is shown as DESCENDING.
  const QString lines[] = {
      kStars + kCrLf,
      QStringLiteral("Date:  ") + modMain::FormatDateValue(platform::runtime::now(), modMain::vbGeneralDate),
      QStringLiteral("Domain:  ") + (named ? s.DomainName : QStringLiteral("UNKNOWN")) + QLatin1Char(' ') +
          (named ? QLatin1Char('(') + modMain::GetDomainModeName() + QLatin1Char(')') : QStringLiteral("UNKNOWN")),
      QStringLiteral("Machine:  ") + (s.MachineName.isEmpty() ? QStringLiteral("UNKNOWN") : s.MachineName),
      QStringLiteral("Object Count:  ") + QString::number(ObjectTotal),
      QStringLiteral("Object Type(s):  ") + modMain::GetObjectTypeList(*ReportObjects_),
      QStringLiteral("Overview: This report displays the properties of selected network objects."),
      QStringLiteral("Report Comments:  ") + s.ReportComments,
      QStringLiteral("Sort Direction:  ") + (s.SortDirection == SORT_DIR_ASC ? QStringLiteral("ASCENDING") : QStringLiteral("DESCENDING")),
      kStars,
  };
  bool ok = true;
  // The write stands before "&& ok" on purpose: turned round, the first failure would skip the
  // remaining lines. One failed line makes the result false for good.
  for (const QString& line : lines) ok = FileNumber.WriteLine(line) && ok;
  return ok;
}

bool CVR_Text::writeBodyStart() { return FileNumber.WriteLine(kCrLf); }

bool CVR_Text::writeTypeHeading(qint32 type) {
  // The plural is made by adding "S" to the capitalised name: "User" gives "USERS".
  return FileNumber.WriteLine(QStringLiteral("OBJECT TYPE:  ") + modMain::GetObjectTypeName(type).toUpper() + QStringLiteral("S") + kCrLf);
}

// The second argument, the error's description, is left out of this text.
QString CVR_Text::typeErrorMessage(const QString& typeName, const QString&) const {
  return QStringLiteral("The following error occurred while attempting to output the \r\ncollection of object type ") + typeName;
}

bool CVR_Text::OpenInNotepad() {
  // The path is made absolute, so a relative output path does not depend on where the opening
  // program starts.
  if (platform::shell::ShellExecute(QFileInfo(engine_.settings.ReportOutputPath).absoluteFilePath())) return true;
  if (engine_.verbose())
    engine_.MsgBox(QStringLiteral("Unable to open the file with MS Notepad due to error:\r\n") +
                       QStringLiteral("The desktop has no program that opens the file.") +
                       QStringLiteral("\r\nYou will need to locate and open the file manually."),
                   platform::ui::vbInformation);
  return false;
}

}  // namespace reporter
