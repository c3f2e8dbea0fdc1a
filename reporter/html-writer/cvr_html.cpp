/*
 * Writes the HTML page from top to bottom in one pass through FileNumber, which openReport has to
 * open first. Report sends the document start, the header table and the index, then lets
 * OutputReportBody walk the objects; the overrides for body, type heading and spacer row supply
 * the markup around each block. The index depends on the body: its links only work because the
 * type headings and object rows write anchors of the same names. CellCount carries the position in
 * the index row from one cell to the next.
 */
#include "reporter/html-writer/cvr_html.h"

#include "reporter/engine.h"
#include "reporter/html-writer/htmltext.h"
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

// Serves as the line end of the page and as the break looked for in the user's comments.
const QString kCrLf = QStringLiteral("\r\n");
// The banner colour, 5134018 in upper-case hexadecimal.
const QString kBanner = QString::number(5134018, 16).toUpper();

// The value goes in as markup, because some callers pass "&nbsp;" or "<BR>" with it; text from
// settings or the directory must therefore be escaped before the call.
QString headerRow(const char* label, const QString& value) {
  return QStringLiteral("<TR><TD width=30% align=left><B>") + QLatin1String(label) + QStringLiteral(":</B>&nbsp;&nbsp;</TD><TD align=left>") +
         value + QStringLiteral("</TD></TR>");
}

}  // namespace

CVR_HTML::CVR_HTML(Engine& engine) : WalkingWriter(engine) {}

// Wraps each class rule in a STYLE element of its own and adds the link rules to every one, so the
// sheet is seven elements, each on its own line. The dot that makes the name a class selector
// comes from the loop, not from the table, so a new table entry starts with the bare class name.
QString CVR_HTML::OutputStyleSheet() {
  static const char* const kClassRules[] = {
      "ObjectType {color:black; font-family:Arial; font-weight:bold; font-size:14px;}",
      "PropertyGroup {color:black; font-family:Arial; font-weight:bold; font-size:12px;}",
      "PropertyGroupLabel {color:green; font-family:Arial; font-weight:bold; font-size:12px;}",
      "PropertyValue {color:black; font-family:Arial; font-size:10px;}",
      "ReportHeader {color:black; font-family:Arial; font-size:14px;}",
      "ReportIdxObject {color:black; font-family:Arial; font-size:10px;}",
      "BannerText {color:cornsilk; font-family:Arial; font-size:10px;}",
  };
  static const QString kLinkRules = QStringLiteral(
      "a:link       { color: blue; text-decoration: none }a:active     { color: blue; text-decoration: none }"
      "a:visited    { color: blue; text-decoration: none }a:hover      { color: blue; text-decoration: underline }");
  QString sheet;
  for (const char* rule : kClassRules) sheet += QStringLiteral("<STYLE>.") + QLatin1String(rule) + kLinkRules + QStringLiteral("</STYLE>") + kCrLf;
  return sheet;
}

// Gives true only when the whole page was written and finished. The three sections must run in
// this order, since each continues the markup the one before it left open inside MasterTable.
bool CVR_HTML::Report() {
  startReport();
  // A run that broke off inside the index could leave a part-filled row counted; the next index
  // must start at the first cell.
  CellCount = 0;
  // With no objects the method ends before openReport and writes no line.
  if (ObjectTotal <= 0) return false;
  if (!openReport()) return false;
  FileNumber.WriteLine(QStringLiteral("<HTML>") + OutputStyleSheet() + QStringLiteral("<HEAD><TITLE>") + kReportTitle +
                       QStringLiteral("</TITLE></HEAD>") + kCrLf +
                       QStringLiteral("<BODY bgcolor='#FFFFFF' align=center><TABLE name=MasterTable class=Default align=center width=100%><TR><TD>"));
  // The chain stops at the first section that fails, so the later ones are not tried and the run
  // goes straight to abandonReport.
  if (!OutputReportHeader() || !OutputReportIndex() || !OutputReportBody()) return abandonReport();
  FileNumber.WriteLine(QStringLiteral("</TD></TR></TABLE></BODY></HTML>"));
  if (!finishReport()) return false;
  // The question comes only after finishReport has succeeded, so the browser is never sent to a
  // page still being written. A silent run skips it.
  if (engine_.verbose()) {
    engine_.progressWindow().unsetCursor();
    // Lets waiting window events, such as the cursor change just made, take effect before the
    // message box holds up the run.
    QCoreApplication::processEvents();
    const int answer = engine_.MsgBox(QStringLiteral("Corvana has finished generating the HTML-formatted Network Objects Report.\r\n\r\n"
                                                     "Would you like to view the report now?"),
                                      platform::ui::vbYesNo | platform::ui::vbQuestion);
    // The outcome is not passed on: the report counts as done even when no browser opens.
    if (answer == platform::ui::vbYes) OpenInBrowser();
  }
  return true;
}

// Builds all rows of the header table first and writes them afterwards, so an error raised while a
// value is being read leaves no half-written header.
bool CVR_HTML::OutputReportHeader() {
  const ReportSettings& s = engine_.settings;
  // Without a domain name the mode is not asked for; the row shows UNKNOWN and a blank instead.
  const bool named = !s.DomainName.isEmpty();
  QString machine = s.MachineName;
  // The literal stands for two backslashes, so "\\SRV1" is shown as "SRV1".
  machine.replace(QStringLiteral("\\\\"), QString());
  // Escaping has to come before the line breaks are put in; the other way round the "<BR>" tags
  // would themselves be escaped and show as text.
  QString comments = html::escape(s.ReportComments);
  comments.replace(kCrLf, QStringLiteral("<BR>"));
  const QString lines[] = {
      QStringLiteral("<TABLE class=ReportHeader name=ReportHeader align=center width=100%><TR bgcolor=#") + kBanner +
          QStringLiteral("><TD width=100% align=center colspan=2><a name=Top><font color=cornsilk><B>") + kReportTitle +
          QStringLiteral("</B></font></a></TD></TR>"),
      QStringLiteral("<TR><TD width=100% colspan=2>&nbsp;</TD></TR>"),
      QStringLiteral("<TR align=left><TD width=30% align=left><B>Created On:</B>&nbsp;&nbsp;</TD><TD align=left>") +
          html::escape(modMain::FormatDateValue(platform::runtime::now(), modMain::vbGeneralDate)) + QStringLiteral("</TD></TR>"),
      headerRow("Domain & Type", (named ? html::escape(s.DomainName) : QStringLiteral("UNKNOWN")) + QStringLiteral("&nbsp;&nbsp;") +
                                     (named ? html::escape(modMain::GetDomainModeName()) : QStringLiteral("&nbsp;"))),
      headerRow("PDC/AD/Member Server", machine.isEmpty() ? QStringLiteral("UNKNOWN") : html::escape(machine)),
      headerRow("Number of Objects", QString::number(ObjectTotal)) + kCrLf +
          QStringLiteral("<TR><TD width=15% align=left><B>Object Type(s):</B>&nbsp;&nbsp;</TD><TD align=left>") +
          modMain::GetObjectTypeList(*ReportObjects_) + QStringLiteral("</TD></TR>"),
      headerRow("Report Overview", QStringLiteral("This report displays the properties of selected network objects.")),
      headerRow("Report Comments", comments),
      headerRow("Sort Direction", s.SortDirection == SORT_DIR_ASC ? QStringLiteral("ASCENDING") : QStringLiteral("DESCENDING")),
      QStringLiteral("<TR><TD width=100% align=right colspan=2>&nbsp;</TD></TR>"),
      QStringLiteral("<TR bgcolor=#") + kBanner + QStringLiteral("><TD width=100% colspan=2 align=center><span class=bannertext>") +
          QStringLiteral("This report was generated by Corvana. ") + html::escape(CopyrightNotice()) +
          QStringLiteral("</span></TD></TR></TABLE>"),
  };
  bool ok = true;
  // WriteLine stands first in the condition so that every line is still attempted after one has
  // failed; a single failure makes the result false.
  for (const QString& line : lines) ok = FileNumber.WriteLine(line) && ok;
  return ok;
}

// Collects the whole index in one text and writes it with one call. For each type that has objects
// there is a full-width link row, followed by the cells of its objects.
bool CVR_HTML::OutputReportIndex() {
  QString index = QStringLiteral(
      "<BR><TABLE class=ReportHeader name=ReportHeader align=center width=100% ><TR><TD width=100% align=center colspan=4>"
      "<a name=index ><B>Report Index</B> (click on an object type or object to jump to that section of the report)</a></TD></TR>");
  for (qint32 type = 1; type <= TypeCollections::Count(); ++type) {
    const ObjectTypeCollection& collection = ReportObjects_->item(type);
    if (collection.empty()) continue;
    const QString name = modMain::GetObjectTypeName(type);
    // The link target is the plain type name, and writeTypeHeading uses the same GetObjectTypeName
    // text as its anchor; changing one side alone breaks the jump.
    index += QStringLiteral("<TR align=left><TD class=PropertyGroup colspan=4><a href=\"#") + name + QStringLiteral("\">") + name +
             QStringLiteral("s</a></TD></TR>");
    // The flag for the last object makes IndexEntryCell close the row, so the next type's heading
    // starts outside it. With five objects, four fill one row and the fifth gets a row of its own
    // with three blank cells.
    for (size_t i = 0; i < collection.size(); ++i) index += IndexEntryCell(collection[i], i + 1 == collection.size());
  }
  index += QStringLiteral("</TABLE>");
  return FileNumber.WriteLine(index);
}

bool CVR_HTML::writeBodyStart() { return FileNumber.WriteLine(QStringLiteral("<TABLE name=ReportBody align=left width=100%>")); }

bool CVR_HTML::writeBodyEnd() { return FileNumber.WriteLine(QStringLiteral("</TABLE>")); }

// The anchor keeps the name's own case, to match the index link; only the visible heading is put
// in upper case.
bool CVR_HTML::writeTypeHeading(qint32 type) {
  const QString name = modMain::GetObjectTypeName(type);
  return FileNumber.WriteLine(
      QStringLiteral("<TR><TD width=100% align=center colspan=3>&nbsp;</TD></TR><TR><TD class=ObjectType width=100% align=center colspan=3>"
                     "<a name=\"") +
      name + QStringLiteral("\">&nbsp;OBJECT TYPE:") + NbspRun(2) + name.toUpper() +
      QStringLiteral("S</a>:&nbsp;&nbsp;(<a href=#top>top</a>)&nbsp;&nbsp;(<a href=#index>index</a>)&nbsp;</TD></TR>"
                     "<TR><TD class=ObjectType width=100% align=center colspan=3>&nbsp;</TD></TR>"));
}

void CVR_HTML::afterObject() { FileNumber.WriteLine(QStringLiteral("<TR><TD colspan=3 width=100% align=center>&nbsp;</TD></TR>")); }

QString CVR_HTML::typeErrorMessage(const QString& typeName, const QString& description) const {
  return QStringLiteral("The following error occurred while attempting to output the \r\ncollection of object type ") + typeName +
         QStringLiteral(":\r\n") + description;
}

// The path is made absolute, so a relative output path is resolved against the process's current
// folder before the desktop gets it. On failure a silent run gets only the false result, a verbose
// one a message as well.
bool CVR_HTML::OpenInBrowser() {
  if (platform::shell::ShellExecute(QFileInfo(engine_.settings.ReportOutputPath).absoluteFilePath())) return true;
  if (engine_.verbose())
    engine_.MsgBox(QStringLiteral("Unable to open the default browser due to error:\r\n\r\n") +
                       QStringLiteral("The desktop has no program that opens the page.") +
                       QStringLiteral("\r\n\r\nYou will need to locate and open the file manually."),
                   platform::ui::vbInformation);
  return false;
}

}  // namespace reporter
