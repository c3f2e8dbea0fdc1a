/*
 * Builds an event log report as one HTML string in three stages that the caller joins in order:
 * header, any number of records, footer. The header finishes its own title table and then opens a
 * second table that it leaves open. Records append rows to that table and the footer closes it, so
 * the pieces do not form a complete page on their own. Nothing is kept between calls, and the text
 * passed in goes through the same escaping step before it reaches the markup. The shared layout is
 * a grid of four columns, which the heading rows and the record rows both follow.
 */
#include "console/logs-reports-ui/eventreport.h"

#include "platform/runtime/locale.h"

namespace eventreport {

namespace {

// Breaks lines in the footer alone; the header and the records run on without line breaks.
const QString kCrLf = QStringLiteral("\r\n");

// Escapes the value itself, so callers pass raw text. Text that was already escaped would show its
// references literally, for example "&amp;lt;" in place of "&lt;".
QString dataCell(const QString& value) {
  return QStringLiteral("<TD ALIGN='Left'><FONT FACE=ARIAL SIZE=2>") + escaped(value) + QStringLiteral("</FONT></TD>");
}

// The label goes in unescaped, which suits the fixed literals used here but not outside text. A
// caller that needs a wider cell replaces the whole opening tag through open, since the column
// span is part of that tag.
QString headingCell(const char* label, const char* open = "<TD ALIGN='Left'>") {
  return QString::fromLatin1(open) + QStringLiteral("<FONT FACE=ARIAL SIZE=2 COLOR=#FFFFFF><STRONG>") + QString::fromLatin1(label) +
         QStringLiteral("</STRONG></FONT></TD>");
}

// Separates records with a white row across all four columns. The non-breaking space gives the
// cell content, because browsers may collapse or skip an empty one.
QString spacerRow() {
  return QStringLiteral("<TR BGCOLOR=#FFFFFF>") +
         QStringLiteral("<TD COLSPAN=4 ALIGN='Left'><FONT FACE=ARIAL SIZE=2 COLOR=#FFFFFF><STRONG>&nbsp;</STRONG></FONT></TD>") +
         QStringLiteral("</TR>");
}

// Compares in upper case, so "Warning" and "WARNING" both give yellow. Failure audits share red
// with errors, and any other text gives an empty string.
QString typeColour(const QString& type) {
  const QString t = type.toUpper();
  if (t == QLatin1String("INFORMATION")) return QStringLiteral("blue");
  if (t == QLatin1String("WARNING")) return QStringLiteral("yellow");
  if (t == QLatin1String("ERROR") || t == QLatin1String("FAILURE AUDIT")) return QStringLiteral("red");
  if (t == QLatin1String("SUCCESS AUDIT")) return QStringLiteral("green");
  return {};
}

}  // namespace

// Works in one pass over the input, so the ampersands it writes are not escaped again: "a<b & c"
// becomes "a&lt;b &amp; c". Chained replacements would need the ampersand handled first. Other
// characters are copied unchanged, and an empty value gives an empty result.
QString escaped(const QString& value) {
  QString out;
  // The input length is a lower bound, since a reference is longer than the character it replaces;
  // the string still grows when needed.
  out.reserve(value.size());
  for (const QChar c : value) {
    switch (c.unicode()) {
      case '&': out += QLatin1String("&amp;"); break;
      case '<': out += QLatin1String("&lt;"); break;
      case '>': out += QLatin1String("&gt;"); break;
      case '"': out += QLatin1String("&quot;"); break;
      case '\'': out += QLatin1String("&#39;"); break;
      default: out += c;
    }
  }
  return out;
}

// Must come before the records and the footer, because the table it opens last is the one they
// write into and close.
QString CreateHTMLHeader(const QDateTime& DateTimeOfCreation, const QString& Source, qint32 ActiveLog, const QString&,
                         const QString& productLink) {
  // Ordered by log code, with code 1 at index 0. Reordering the names would label reports with the
  // wrong log.
  static const char* const kLogs[] = {"Application", "System", "Security", "DNS Server", "Directory Service", "File Replication Service"};
  const QString created = escaped(platform::runtime::generalDate(DateTimeOfCreation));
  // The same escaped text serves as link target and visible text. Inside the quoted HREF the
  // escaping also keeps a double quote in the value from ending the attribute.
  const QString link = escaped(productLink);
  QString h = QStringLiteral("<HTML>") + QStringLiteral("<HEAD>") + QStringLiteral("<TITLE>Corvana - Filtered Event Log Report</TITLE>") +
              QStringLiteral("</HEAD>") + QStringLiteral("<BODY>") + QStringLiteral("<DIV ALIGN=CENTER>");
  h += QStringLiteral("<TABLE ALIGN=CENTER WIDTH=80%>") + QStringLiteral("<TR>") + QStringLiteral("<TD ALIGN=LEFT>") +
       QStringLiteral("<FONT FACE=VERDANA SIZE=1><STRONG>Created on ") + created + QStringLiteral(" by Corvana</STRONG></FONT>") +
       QStringLiteral("</TD>") + QStringLiteral("<TD ALIGN=right>") + QStringLiteral("<FONT FACE=VERDANA SIZE=1><STRONG>") +
       QStringLiteral("<A HREF=\"") + link + QStringLiteral("\">") + link + QStringLiteral("</A>") + QStringLiteral("</STRONG></FONT>") +
       QStringLiteral("</TD>") + QStringLiteral("</TR>") + QStringLiteral("</TABLE>") + QStringLiteral("</DIV>");
  h += QStringLiteral("<TABLE ALIGN=CENTER WIDTH=80% HEIGHT=15>");
  h += QStringLiteral("<TR>") + QStringLiteral("<TH bgcolor=#4E56C2>") +
       QStringLiteral("<FONT FACE=ARIAL SIZE=4 COLOR=#FFFFFF>Corvana - Filtered Event Log Report</FONT>") + QStringLiteral("</TH>") +
       QStringLiteral("</TR>");
  h += QStringLiteral("<TR>") + QStringLiteral("<TH ALIGN=LEFT BGCOLOR=#FFFFFF>") + QStringLiteral("<FONT FACE=ARIAL SIZE=2 COLOR=#000000>Date: ") +
       created + QStringLiteral("</FONT>") + QStringLiteral("</TH>") + QStringLiteral("</TR>");
  h += QStringLiteral("<TR>") + QStringLiteral("<TH ALIGN=LEFT BGCOLOR=#FFFFFF>") +
       QStringLiteral("<FONT FACE=ARIAL SIZE=2 COLOR=#000000>Source: ") + escaped(Source) + QStringLiteral("</FONT>") +
       QStringLiteral("</TH>") + QStringLiteral("</TR>");
  // The check keeps the index inside the six names: code 3 reads index 2, "Security". Codes such
  // as 0 or 7 leave the Log row out and the rest of the header is unchanged.
  if (ActiveLog >= 1 && ActiveLog <= 6)
    h += QStringLiteral("<TR>") + QStringLiteral("<TH ALIGN=LEFT BGCOLOR=#FFFFFF>") + QStringLiteral("<FONT FACE=ARIAL SIZE=2 COLOR=#000000>Log: ") +
         QString::fromLatin1(kLogs[ActiveLog - 1]) + QStringLiteral("</FONT>") + QStringLiteral("</TH>") + QStringLiteral("</TR>");
  h += QStringLiteral("<TR>") + QStringLiteral("<TH ALIGN=LEFT bgcolor=#4E56C2>") +
       QStringLiteral("<FONT FACE=ARIAL SIZE=4 COLOR=#FFFFFF>&nbsp;</FONT>") + QStringLiteral("</TH>") + QStringLiteral("</TR>");
  h += QStringLiteral("</TABLE>");
  // Left open on purpose for the records; CreateHTMLFooter supplies the closing tag.
  h += QStringLiteral("<BR><BR>") + QStringLiteral("<TABLE ALIGN=CENTER WIDTH=80% CELLPADDING=1 CELLSPACING=1 BORDER=0>");
  // Three heading rows mirror the three data rows of a record, cell for cell. A field moved here
  // has to move in CreateNextHTMLRecord too.
  h += QStringLiteral("<TR BGCOLOR=#330099>") + headingCell("#") + headingCell("Type Of Event") + headingCell("Date/Time") +
       headingCell("Source") + QStringLiteral("</TR>");
  // Two single cells plus a span of two make up the four columns; the next row does it with one
  // plus three.
  h += QStringLiteral("<TR BGCOLOR=#330099>") + headingCell("Category") + headingCell("Event ID") +
       headingCell("User", "<TD COLSPAN=2 ALIGN='Left' >") + QStringLiteral("</TR>");
  h += QStringLiteral("<TR BGCOLOR=#330099>") + headingCell("Computer") + headingCell("Description", "<TD COLSPAN=3 ALIGN='Left'>") +
       QStringLiteral("</TR>");
  h += spacerRow();
  return h;
}

// Spreads nine fields over three grey rows and ends with a spacer. The texts arrive already
// formatted, date included, and are only escaped here.
QString CreateNextHTMLRecord(const QString& RecordNum, const QString& DateAndTime, const QString& TypeOfEvent, const QString& Source,
                             const QString& Category, const QString& EventID, const QString& User, const QString& Computer,
                             const QString& Description) {
  QString r = QStringLiteral("<TR BGCOLOR=#C0C0C0>") + QStringLiteral("<TD ALIGN='Left'><FONT FACE=ARIAL SIZE=2><STRONG>") +
              escaped(RecordNum) + QStringLiteral("</STRONG></FONT></TD>");
  const QString colour = typeColour(TypeOfEvent);
  if (!colour.isEmpty())
    r += QStringLiteral("<TD ALIGN='Left'><FONT FACE=ARIAL SIZE=2 COLOR='") + colour + QStringLiteral("'><STRONG>") + escaped(TypeOfEvent) +
         QStringLiteral("</STRONG></FONT></TD>");
  r += dataCell(DateAndTime) + dataCell(Source) + QStringLiteral("</TR>");
  r += QStringLiteral("<TR BGCOLOR=#C0C0C0>") + dataCell(Category) + dataCell(EventID) +
       QStringLiteral("<TD COLSPAN=2 ALIGN='Left'><FONT FACE=ARIAL SIZE=2>") + escaped(User) + QStringLiteral("</FONT></TD>") +
       QStringLiteral("</TR>");
  r += QStringLiteral("<TR BGCOLOR=#C0C0C0>") + dataCell(Computer) + QStringLiteral("<TD COLSPAN=3 ALIGN='Left'><FONT FACE=ARIAL SIZE=2>") +
       escaped(Description) + QStringLiteral("</FONT></TD>") + QStringLiteral("</TR>");
  r += spacerRow();
  return r;
}

QString CreateHTMLFooter() { return QStringLiteral("</TABLE>") + kCrLf + QStringLiteral("</BODY>") + kCrLf + QStringLiteral("</HTML>"); }

}  // namespace eventreport
