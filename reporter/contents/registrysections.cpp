// The computer sections read from the computer's registry: general
// information, installed software and network cards.
#include "reporter/contents/computersections.h"
#include "reporter/contents/netcalls.h"

#include "reporter/enums.h"
#include "reporter/modmain/inventory.h"
#include "reporter/modmain/remotekey.h"
#include "reporter/modmain/valuetext.h"

#include "platform/com/error.h"
#include "platform/runtime/locale.h"

#include <QDateTime>

namespace reporter::contents {

namespace {

// Completes a heading row: the title cell that sectionHeading opens takes one column, the cell
// here the other two.
const QString kSectionEnd = QStringLiteral("</span><TD colspan=2></TR>");
const QString kFiller = QStringLiteral("<TD>&nbsp;</TD>");

// The HTML label stays bare, while the text label carries its own indent and colon: "OS" becomes "
// OS:  ". The label is read as Latin-1, so it must not hold other characters.
Cell item(const char* label, const QString& value) {
  return {QLatin1String(label), value, QStringLiteral("  ") + QLatin1String(label) + QStringLiteral(":  ")};
}

// A braces text in a row of its own (HTML) or a line (text).
void notice(Block& b, const QString& text, const QString& textIndent = QString()) {
  b.html(QStringLiteral("<TR><TD colspan=3>") + text + QStringLiteral("</TD></TR>"));
  b.plain(textIndent + text + kCrLf);
}

// A whole number of a registry or control text; a text that is none ends
// the section, as the conversion of such a text fails.
qint64 wholeNumber(const QString& text) {
  // Spaces around the number are accepted, so " 300 " gives 300. An empty text is no number and
  // throws; runSection catches the error and keeps what was written before it.
  bool ok = false;
  const qint64 n = text.trimmed().toLongLong(&ok);
  if (!ok) throw platform::com::Error(13, QStringLiteral("CorvanaReporter.Reporter"), QStringLiteral("Type mismatch"));
  return n;
}

}  // namespace

// All values are fetched and converted before the first row is written. A bias or an installation
// date that is no number therefore leaves the heading alone in the section, not a half-filled
// table.
QString OutputComputer_GeneralInfo(const SectionContext& c, QString& computerName) {
  return runSection(c, [&](Block& b) {
    sectionHeading(b, "COMPUTER GENERAL INFORMATION", QStringLiteral("</span></TD><TD colspan=2></TD></TR>"),
                   QStringLiteral("COMPUTER GENERAL INFORMATION:  "));
    QString server = QStringLiteral("\\\\") + computerName;   // the frame's own name stays as it is
    const modMain::RemoteKey hive(server, QString());
    if (!hive.isOpen()) {
      notice(b, QStringLiteral("{Cannot access Registry}"));
      return;
    }
    // The call answers through the list: the date and time are taken from slot 1, the bias from
    // slot 2. If slot 2 is still empty afterwards, wholeNumber ends the section.
    QVariantList args{computerName, QString(), QString()};
    callNetX(c.engine, "GetServerDateTime", args);
    // A line break inside the value would split the text report's line, so it becomes a space.
    const QString dateTime = args.value(1).toString().replace(QLatin1Char('\n'), QLatin1Char(' '));
    const qint64 bias = wholeNumber(args.value(2).toString());
    const QString version = QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion");
    const QString environment = QStringLiteral("System\\CurrentControlSet\\Control\\Session Manager\\Environment");
    const QString halType = hive.value(version, "CurrentType");
    // InstallDate counts seconds from the start of 1970, so 86400 gives 2 January 1970. The value
    // must be there: an empty one throws here, while the other registry values may be empty.
    const QDateTime installed = QDateTime(QDate(1970, 1, 1), QTime(0, 0)).addSecs(wholeNumber(hive.value(version, "InstallDate")));
    const QString product = hive.value(version, "ProductName");
    const QString osVersion = hive.value(version, "CurrentVersion");
    const QString owner = hive.value(version, "RegisteredOwner");
    const QString organization = hive.value(version, "RegisteredOrganization");
    const QString servicePack = hive.value(version, "CSDVersion");
    const QString processors = hive.value(environment, "NUMBER_OF_PROCESSORS");
    const QString processor = hive.value(environment, "PROCESSOR_IDENTIFIER");
    // The bias is the number of minutes to add to local time to get GMT, hence the changed sign:
    // 300 gives -5 hours. Dividing as double keeps half hours, so -330 gives 5.5.
    const QString gmt = platform::runtime::numberText(-double(bias) / 60.0) + QStringLiteral(" hours from GMT");

    // Cells and fillers must add up to the table's three columns: two cells take one filler, three
    // take none, one takes two. The fillers go to HTML alone.
    const auto row = [&](std::initializer_list<Cell> cells, int fillers) {
      b.html(QStringLiteral("<TR>"));
      for (const Cell& cell : cells) b.cell(cell);
      b.html(kFiller.repeated(fillers) + QStringLiteral("</TR>"));
    };
    row({item("Server Date/Time", dateTime), item("GMT Bias", gmt)}, 1);
    row({item("Owner Name", owner), item("Organization", organization)}, 1);
    row({item("OS", product), item("OS Version", osVersion), item("OS Service Pack", servicePack)}, 0);
    row({item("Installation Date", modMain::FormatDateValue(installed, modMain::vbGeneralDate)), item("HAL Type", halType),
         item("Processor Count", processors)},
        0);
    row({item("Processor Desc", processor)}, 2);
  });
}

QString OutputComputer_Software(const SectionContext& c, QString& computerName) {
  return runSection(c, [&](Block& b) {
    sectionHeading(b, "SOFTWARE", kSectionEnd, QStringLiteral("SOFTWARE: "));
    const QString uninstall = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
    const modMain::RemoteKey key(computerName, uninstall);
    if (!key.isOpen()) {
      notice(b, QStringLiteral("{Registry is not accessible}"));
      return;
    }
    QStringList names;
    // The value is addressed by its full path, although the key was opened at the uninstall path
    // already. Entries without a display name are left out.
    for (const QString& k : key.subkeys())
      if (const QString name = key.value(uninstall + QLatin1Char('\\') + k, "DisplayName"); !name.isEmpty()) names << name;
    PackedList list(b);
    // Ascending whatever sort direction the report's settings ask for.
    for (const QString& name : modMain::SortStringCollection(names, SORT_DIR_ASC)) list.add(item("App", name));
    list.pad();
    b.plain(kCrLf);
  });
}

QString OutputComputer_NetDevices(const SectionContext& c, QString& computerName) {
  return runSection(c, [&](Block& b) {
    sectionHeading(b, "NETWORK DEVICES", kSectionEnd, QStringLiteral("NETWORK DEVICES:  "));
    const QString cards = QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards");
    const modMain::RemoteKey key(computerName, cards);
    if (!key.isOpen()) {
      notice(b, QStringLiteral("{Registry is not accessible}"), QStringLiteral("  "));
      return;
    }
    // Keeps three filled cells for each card even when the registry lacks a value, so the columns
    // stay in line.
    const auto orNotFound = [](const QString& v) { return v.isEmpty() ? QStringLiteral("{Not Found}") : v; };
    // Each subkey stands for one card. Without subkeys the section is its heading alone, with no
    // notice.
    for (const QString& k : key.subkeys()) {
      const QString card = cards + QLatin1Char('\\') + k;
      b.row({item("Desc", orNotFound(key.value(card, "Description"))), item("Name", orNotFound(key.value(card, "ProductName"))),
             item("Device (Service) Name", orNotFound(key.value(card, "ServiceName")))});
      b.plain(kCrLf);
    }
  });
}

}  // namespace reporter::contents
