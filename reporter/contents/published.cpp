// The blocks of file shares and printers published in the directory.
#include "reporter/contents/contents.h"
#include "reporter/contents/directorydetails.h"

#include "reporter/cvr_text.h"
#include "reporter/modmain/valuetext.h"
#include "reporter/objectsteps.h"
#include "reporter/walk.h"

namespace reporter::contents {

using platform::com::Object;

namespace {

// Ends a row that holds a single cell of three: one column is filled and this cell spans the other
// two, 1 + 2 = 3.
const QString kManagerRowEnd = QStringLiteral("<TD colspan=2 width=100%>&nbsp;</TD></TR>");

}  // namespace

bool OutputObject_FileShare(const Writer& w, const Object& share) {
  return runObjectProcedure(w.walk, "OutputObject_FileShare", share, OnObjectError::WriteBlockSoFar, [&](QString& out) {
    Block b(out, w.html);
    // ADSI's GetInfo loads the property cache from the directory, so the header and the rows below
    // are read from fresh values. A later call would reload the cache halfway through the block.
    step([&] { share.call(QStringLiteral("GetInfo")); });
    b.header(share);
    b.group(QStringLiteral("General"), QStringLiteral("General") + kCrLf);
    b.row({{QStringLiteral("Active Directory Name"), propertyText(share, "cn", 0)},
           {QStringLiteral("Description"), propertyText(share, "Description", 0)},
           {QStringLiteral("UNC Path"), propertyText(share, "uncname", 0)}});
    // Without a value the else branch still shows the label: "Keywords:" across all three columns
    // in HTML, "Keyword:" as a line in text. With values, each keyword becomes one packed cell
    // under the same label.
    if (const std::optional<QStringList> keywords = allValues(share, "keywords")) {
      PackedList list(b);
      for (const QString& k : *keywords) step([&] { list.add({QStringLiteral("Keyword"), k}); });
      // Follows the last add, since what is left of a row is known only then. The tag breaks off
      // at "colspan=", so the span's number has to come right after it.
      list.pad(QStringLiteral("<TD width=100% colspan="));
    } else {
      b.html(kRowOpener + QStringLiteral("<TD width=100% valign=top class=PropertyValue colspan=3>Keywords:</TD></TR>"));
      b.plain(QStringLiteral("Keyword:") + kCrLf);
    }
    // GroupHeadingLine puts an empty line before the heading ("\r\nManager\r\n"). General, the
    // first group, goes without one.
    b.group(QStringLiteral("Manager"), CVR_Text::GroupHeadingLine(QStringLiteral("Manager")));
    b.row({{QStringLiteral("Name"), modMain::GetRDNValue(propertyText(share, "managedBy", 0))}}, kManagerRowEnd);
    b.separator();
  });
}

bool OutputObject_Printer(const Writer& w, const Object& printer) {
  return runObjectProcedure(w.walk, "OutputObject_Printer", printer, OnObjectError::WriteBlockSoFar, [&](QString& out) {
    Block b(out, w.html);
    // Properties read through this pass 4 as the last argument. The printer's cn is read directly
    // because it keeps the 0 that the file share block uses.
    const auto queue = [&](const char* property) { return propertyText(printer, property, 4); };
    const auto yes = [&](const char* property) { return modMain::BooleanToYesNo(queue(property), modMain::tcsUpper); };
    b.header(printer);
    // Comes after the header here, unlike in the file share block: the header gets the printer as
    // it was handed in, the rows get the reloaded values.
    step([&] { printer.call(QStringLiteral("GetInfo")); });
    b.group(QStringLiteral("General"), QStringLiteral("General") + kCrLf);
    // The rows are left open: each is ended by the next one's start.
    b.row({{QStringLiteral("Active Directory Name"), propertyText(printer, "cn", 0)},
           {QStringLiteral("Printer Name"), queue("printerName")},
           {QStringLiteral("Computer Name"), queue("shortServerName")}},
          QString());
    b.row({{QStringLiteral("DNS Computer Name"), queue("ServerName")},
           {QStringLiteral("UNC Path"), queue("uncname")},
           {QStringLiteral("Location"), queue("location")}},
          QString());
    b.row({{QStringLiteral("Model"), queue("model")},
           {QStringLiteral("Description"), queue("description")},
           {QStringLiteral("Color"), yes("printColor")}},
          QString());
    b.row({{QStringLiteral("Staple"), yes("printStaplingSupported")},
           {QStringLiteral("Double-sided"), yes("printDuplexSupported")},
           {QStringLiteral("Printing Speed(ppm)"), queue("printRate")}},
          QString());
    // The last row of the group has no following row to end it, so it brings its own end, with the
    // two columns its single cell leaves free.
    b.row({{QStringLiteral("Maximum Resolution(dpi)"), queue("printMaxResolutionSupported")}}, kManagerRowEnd);
    b.group(QStringLiteral("Manager"), CVR_Text::GroupHeadingLine(QStringLiteral("Manager")));
    b.row({{QStringLiteral("Name"), modMain::GetRDNValue(queue("managedBy"))}}, kManagerRowEnd);
    b.plain(kCrLf);
    b.separator();
  });
}

}  // namespace reporter::contents
