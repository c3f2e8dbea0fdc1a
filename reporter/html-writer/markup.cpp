// The row and cell builders of the HTML report's object blocks.
#include "reporter/html-writer/cvr_html.h"

#include "reporter/html-writer/htmltext.h"
#include "reporter/modmain/valuetext.h"

#include "platform/com/variant.h"
#include "platform/runtime/locale.h"

namespace reporter {

namespace {

// An object's name as the page shows it: IADs Name without any "cn=".
QString shownName(const platform::com::Object& object) {
  // Removes every "cn=" in any case, so "CN=Anna" shows as "Anna".
  return object.get(QStringLiteral("Name")).toString().remove(QStringLiteral("cn="), Qt::CaseInsensitive);
}

}  // namespace

// Reads ItemNumber and ObjectTotal as they stand, so the item must be counted before this is
// called. The anchor takes the escaped path without percent-encoding; the browser decodes the
// index link before it looks for the name.
QString CVR_HTML::ObjectHeaderRow(const platform::com::Object& object) const {
  const QString path = object.get(QStringLiteral("ADsPath")).toString();
  return QStringLiteral("<TR><TD class=PropertyGroup colspan=3 width=100% align=left>Object Name:&nbsp;&nbsp;&nbsp;&nbsp;<a name=\"") +
         html::escape(path) + QStringLiteral("\">") + html::escape(shownName(object)) + QStringLiteral("</a>") + NbspRun(4) +
         QStringLiteral("(REPORT ITEM ") + QString::number(ItemNumber) + QStringLiteral(" OF ") + QString::number(ObjectTotal) +
         QStringLiteral(")&nbsp;&nbsp;(<a href=#top>top</a>)&nbsp;&nbsp;(<a href=#index>index</a>)</TD></TR>");
}

QString CVR_HTML::ObjectSeparatorRow() {
  return QStringLiteral("<TR colspan=3><TD height=2 width=100% colspan=3><BR><hr color=gray height=2></TD></TR>");
}

QString CVR_HTML::NbspRun(qint16 count) { return count < 1 ? QString() : QStringLiteral("&nbsp;").repeated(count); }

// The order of the tests matters: a Boolean becomes YES or NO even under the label "Name". The
// label goes into the cell unescaped, so it must be fixed report text.
QString CVR_HTML::PropertyRow(const QString& label, const QVariant& value) {
  QString text;
  if (platform::com::kindOf(value) == platform::com::Kind::Boolean) {
    text = modMain::BooleanToYesNo(value, modMain::tcsUpper);
  } else if (label.compare(QLatin1String("NAME"), Qt::CaseInsensitive) == 0) {
    // The removals are done on the raw text, before escaping: "CN=PC01$" becomes "PC01".
    text = html::escape(modMain::VariantText(value).remove(QStringLiteral("cn="), Qt::CaseInsensitive).remove(QLatin1Char('$')));
  } else {
    text = html::escape(modMain::VariantText(value));
    // Only a value that is itself a text gets the filler; other kinds keep whatever VariantText
    // gave.
    if (text.isEmpty() && platform::com::kindOf(value) == platform::com::Kind::Text) text = QStringLiteral("&nbsp;");
  }
  return QStringLiteral("<TD valign=top class=PropertyValue width=") + thirdOfWidth() +
         QStringLiteral("% align=left>") + label + QStringLiteral(":&nbsp;&nbsp;") + text + QStringLiteral("</TD>");
}

// Every cell of a report carries it: it is worked out again only when the
// locale's decimal separator changes.
const QString& CVR_HTML::thirdOfWidth() {
  // Each thread keeps its own copy, so no lock is needed. The reference returned belongs to the
  // calling thread, and its text can change at a later call after the separator has changed.
  thread_local QChar separator;
  thread_local QString text;
  // The test for an empty text covers a thread's first call, when nothing has been worked out yet.
  if (text.isEmpty() || separator != platform::runtime::decimalSeparator()) {
    separator = platform::runtime::decimalSeparator();
    text = platform::runtime::numberText(100.0 / 3.0);
  }
  return text;
}

// The text is placed as markup, so a caller with text from outside escapes it first.
QString CVR_HTML::PropertyGroupRow(const QString& text) {
  return QStringLiteral("<TR colspan=3><TD class=PropertyGroup colspan=3 width=100% align=left>") + text + QStringLiteral("</TD></TR>");
}

QString CVR_HTML::PropertyGroupLabelRow(qint32 index) {
  static const char* const kHeadings[] = {"SECURITY PROPERTIES", "ACTIVE DIRECTORY PROPERTIES", "GENERAL", "TERMINAL SERVER"};
  // Must come before the table is read: the headings have the indexes 0 to 3 only.
  if (index < 0 || index > 3) return QString();
  return QStringLiteral("<TR colspan=3") + (index == 1 ? QString() : QStringLiteral(" ")) +
         QStringLiteral("><TD class=PropertyGroupLabel width=100% colspan=3 align=left>") + QLatin1String(kHeadings[index]) +
         QStringLiteral("</TD></TR>");
}

// Gives the whole attribute with its name and quotes, to be put inside an opening tag. The indent
// is in inches and the font size in pixels.
QString CVR_HTML::StyleAttribute(const QString& colour, const QString& fontFamily, qint16 fontSize, const QString& fontWeight, float textIndent) {
  return QStringLiteral("style=\"text-indent: ") + platform::runtime::numberText(double(textIndent)) + QStringLiteral("in; color:") + colour +
         QStringLiteral("; font-family:") + fontFamily + QStringLiteral("; font-size:") + QString::number(fontSize) +
         QStringLiteral("px; font-weight:") + fontWeight + QStringLiteral(";\"\r\n");
}

// Opens a row at its first cell and closes it at the fourth or at the type's last object. Calls
// must follow the order of the page, and each type must end with lastOfType, or its row stays open
// and the next type's cells join it.
QString CVR_HTML::IndexEntryCell(const platform::com::Object& object, bool lastOfType) {
  ++CellCount;
  QString cell = CellCount == 1 ? QStringLiteral("<TR>") : QString();
  cell += QStringLiteral("<TD class=ReportIdxObject colspan=1 width=25%><a href=\"") +
          html::fragmentLink(object.get(QStringLiteral("ADsPath")).toString()) + QStringLiteral("\">") + html::escape(shownName(object)) +
          QStringLiteral("</a></TD>");
  // CellCount is between 1 and 4 here, so this means the fourth cell. It is tested before
  // lastOfType so that a type with exactly four objects gets no blank cells.
  if (CellCount % 4 == 0) {
    cell += QStringLiteral("</TR>");
    CellCount = 0;
  } else if (lastOfType) {
    // Fills up to four cells: a last object in the second cell is followed by two blank ones.
    for (; CellCount < 4; ++CellCount) cell += QStringLiteral("<TD class=ReportIdxObject width=25%>&nbsp;</TD>");
    cell += QStringLiteral("</TR>");
    CellCount = 0;
  }
  return cell;
}

}  // namespace reporter
