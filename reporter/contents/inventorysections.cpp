// The computer sections read through the directory provider and the
// Lanbridge control: services, devices, shares, printers, scheduled tasks and
// drives.
#include "reporter/contents/computersections.h"
#include "reporter/contents/netcalls.h"

#include "reporter/enums.h"
#include "reporter/html-writer/cvr_html.h"
#include "reporter/html-writer/htmltext.h"
#include "reporter/modmain/inventory.h"
#include "reporter/modmain/valuetext.h"

#include "platform/com/automation.h"
#include "platform/system/system.h"

#include <QLocale>

namespace reporter::contents {

using platform::com::Object;

namespace {

// Begins with the closing tag of a span, so it has to follow a heading that has one open; the
// empty cell after it covers two columns.
const QString kSectionEnd = QStringLiteral("</span><TD colspan=2></TR>");

// A value line of a section: two blanks, the label, ":  " and the value.
Cell item(const char* label, const QString& value) {
  // The third member is the label for the text report. item("Path", "C:\Data") gives the line "
  // Path:  C:\Data" there, while the first member stays the bare "Path".
  return {QLatin1String(label), value, QStringLiteral("  ") + QLatin1String(label) + QStringLiteral(":  ")};
}

// A value read from a directory object as text; "" when it cannot be read.
QString readOrEmpty(const std::function<QVariant()>& read) {
  // The conversion to text is inside the try as well. Only automation errors become an empty text;
  // other exceptions go on to the caller.
  try {
    return modMain::VariantText(read());
  } catch (const platform::com::Error&) {
    return {};
  }
}

// A step of the services section: a failure passes over just this step.
void passOver(const std::function<void()>& s) {
  // Variables the step was to assign keep their earlier values after a failure, so callers give
  // them a usable value first.
  try {
    s();
  } catch (const platform::com::Error&) {
  }
}

}  // namespace

// Binds the computer, fetches its services in ascending order and writes one group for each.
// Properties are read one by one, so one that cannot be read leaves a blank cell and not a missing
// service.
QString OutputComputer_Services(const SectionContext& c, QString& computerName) {
  return runSection(c, [&](Block& b) {
    sectionHeading(b, "SERVICES", kSectionEnd, QStringLiteral("COMPUTER SERVICES:  "));
    const QString domain = c.engine.settings.DomainName;
    Object container;
    passOver([&] {
      container = platform::com::GetObject(QStringLiteral("WinNT://") + (domain.isEmpty() ? QString() : domain + QLatin1Char('/')) +
                                           computerName + QStringLiteral(",computer"));
    });
    // A bind that failed was passed over above and left the container null, which is how an
    // inaccessible computer is told here. The message goes to the page and to the text separately,
    // and the section ends.
    if (container.isNull()) {
      b.html(QStringLiteral("<TR><TD colspan=4><span ") +
             CVR_HTML::StyleAttribute(QStringLiteral("red"), QStringLiteral("Arial"), 10, QStringLiteral("bold"), 0.75f) +
             QStringLiteral(">{Computer is inaccessible}</span></TD></TR>"));
      b.plain(QStringLiteral("  {Computer is inaccessible}") + kCrLf);
      return;
    }
    std::vector<Object> services;
    // After a failure there are no services, and the section is only its heading.
    passOver([&] { services = modMain::GetComputerServices(container, SORT_DIR_ASC); });
    for (const Object& service : services) {
      const QString display = readOrEmpty([&] { return service.get(QStringLiteral("DisplayName")); });
      const QString name = readOrEmpty([&] { return service.get(QStringLiteral("Name")); });
      // This value stays when the account cannot be read and when it is LocalSystem.
      QString account = QStringLiteral("SYSTEM");
      passOver([&] {
        const QString read = modMain::VariantText(service.get(QStringLiteral("ServiceAccountName")));
        // A leading ".\" stands for the computer itself, so on PC1 the account ".\backup" is shown
        // as "PC1\backup". Other names are taken as they are, except LocalSystem, which is
        // compared with case.
        if (read.startsWith(QLatin1String(".\\"))) account = computerName + QLatin1Char('\\') + read.mid(2);
        else if (read != QLatin1String("LocalSystem")) account = read;
      });
      // The title is the display name. The name the system knows the service by follows below as
      // Registry Name.
      b.valueGroup(display, QStringLiteral("  Service Name:  ") + display + kCrLf);
      // The two forms of the account cell differ only in the text report: SYSTEM has one blank
      // after the colon, other accounts have the two that item gives.
      b.row({item("Start-up", readOrEmpty([&] {
                     return modMain::ServiceStartTypeText(service.get(QStringLiteral("StartType")).toInt(), modMain::tcsUpper);
                   })),
             account == QLatin1String("SYSTEM") ? Cell{QStringLiteral("Run-as Account"), account, QStringLiteral("  Run-as Account: ")}
                                                : item("Run-as Account", account),
             item("Status", readOrEmpty([&] {
                    return modMain::ServiceStateText(service.get(QStringLiteral("Status")).toInt(), modMain::tcsUpper);
                  }))});
      // The control codes are looked up by the registry name, not by the display name.
      b.row({item("Path", readOrEmpty([&] { return service.get(QStringLiteral("Path")); })), item("Registry Name", name),
             Cell{QStringLiteral("Control Codes"), readOrEmpty([&] { return modMain::GetServiceControlsText(computerName, name); }),
                  QStringLiteral("  Control Codes: ")}});
      b.plain(kCrLf);
    }
  });
}

QString OutputComputer_Devices(const SectionContext& c, QString& computerName) {
  return runSection(c, [&](Block& b) {
    sectionHeading(b, "DEVICES", kSectionEnd, QStringLiteral("COMPUTER DEVICES:"));
    // This call only finds out whether the devices can be listed; what it writes back into the
    // list is not used. On False, which is also the answer without a control, the section ends
    // after its heading.
    QVariantList probe{computerName, QString(), QString(), 0, 1};
    if (!callNetX(c.engine, "EnumDevices", probe)) return;
    for (const modMain::ComputerDevice& d : modMain::GetComputerDevices(computerName, SORT_DIR_ASC)) {
      b.valueGroup(d.DisplayName, QStringLiteral("  ") + d.DisplayName + kCrLf);
      b.row({item("Start-up", modMain::DeviceStartTypeText(d.Startupstate, modMain::tcsUpper)),
             item("Status", modMain::ServiceStateText(d.RunningState, modMain::tcsUpper)), item("Registry Name", d.RegistryName)});
      // The path gets a row over all three columns. It is put straight into markup and so is
      // escaped here; the text report below takes it unescaped.
      b.html(kRowOpener + QStringLiteral("<TD colspan=3 valign=top class=PropertyValue width=100% align=left>File Path:&nbsp;") +
             html::escape(d.FilePath) + QStringLiteral("</TD></TR>"));
      b.plain(kCrLf + QStringLiteral("  File Path:  ") + d.FilePath + kCrLf);
    }
  });
}

QString OutputComputer_Shares(const SectionContext& c, QString& computerName) {
  return runSection(c, [&](Block& b) {
    sectionHeading(b, "SHARES", kSectionEnd, QStringLiteral("COMPUTER SHARES:"));
    const QString server = QStringLiteral("\\\\") + computerName;
    // One group for each share, with its path, comment and limit first and its access entries
    // after them.
    for (const modMain::FileShare& s : modMain::GetComputerShares(computerName, SORT_DIR_ASC)) {
      // Type 1 adds a mark to the title, so such a share C$ is headed "C$ {Administrative}".
      const QString title = s.Name + (s.ShareType == 1 ? QStringLiteral(" {Administrative}") : QString());
      b.valueGroup(title, QStringLiteral("  ") + title + kCrLf);
      // A limit of -1 means no limit and is shown as a word; other values, such as 10, are shown
      // as digits.
      b.row({item("Path", s.Path), item("Comment", s.Description),
             item("User Limit", s.UserLimit == -1 ? QStringLiteral("Unlimited") : QString::number(s.UserLimit))});
      PackedList aces(b, 0, QStringLiteral("<TR>"));
      // Places 2 and 3 receive the account and its access from each call. The 1 in the last place
      // marks the first call for this share.
      QVariantList args{server, server + QLatin1Char('\\') + s.Name, QString(), QString(), 1};
      while (callNetX(c.engine, "GetAccessControlEntries", args)) {
        QString account = args.value(2).toString();
        account.remove(QStringLiteral("NT AUTHORITY"), Qt::CaseInsensitive);
        // "BUILTIN\Users" is shown as "Users"; the letter case of the prefix does not matter.
        account.remove(QStringLiteral("BUILTIN\\"), Qt::CaseInsensitive);
        // The account is the label: the page shows it as text.
        aces.add({QStringLiteral("ACE/") + html::escape(account), args.value(3).toString(),
                  QStringLiteral("  ACE/") + account + QStringLiteral(":  ")});
        // Later calls carry 0, so they go on from the entry before. The same list is passed again,
        // and the loop ends at the first False.
        args[4] = 0;
      }
      aces.pad();
      b.plain(kCrLf);
    }
  });
}

QString OutputComputer_Printers(const SectionContext& c, QString& computerName) {
  return runSection(c, [&](Block& b) {
    // Bound before the heading and outside any guard, so a computer that cannot be reached fails
    // before this section has written anything.
    const Object computer = platform::com::GetObject(QStringLiteral("WinNT://") + c.engine.settings.DomainName + QLatin1Char('/') + computerName);
    sectionHeading(b, "PRINTERS", kSectionEnd, QStringLiteral("PRINTERS:"));
    // Must be set before the enumeration: it limits the children to print queues, where a WinNT
    // computer would otherwise also hand out its users, groups and services.
    computer.put(QStringLiteral("Filter"), QVariantList{QStringLiteral("PrintQueue")});
    for (const QVariant& v : computer.call(QStringLiteral("NewEnum")).toList()) {
      const Object queue = v.value<Object>();
      // The jobs are counted by listing them. Like the other unguarded reads in this loop, a
      // failure here leaves the loop, so the queues after this one are not written either; only
      // description and location may be unreadable.
      const qint32 jobs = qint32(queue.call(QStringLiteral("PrintJobs")).value<Object>().call(QStringLiteral("NewEnum")).toList().size());
      const QString description = readOrEmpty([&] { return queue.get(QStringLiteral("Description")); });
      const QString location = readOrEmpty([&] { return queue.get(QStringLiteral("Location")); });
      QString title = queue.get(QStringLiteral("Name")).toString();
      // A name that holds "cn=" in any letter case is a directory name, and only its value part is
      // wanted as the title.
      if (title.contains(QLatin1String("cn="), Qt::CaseInsensitive)) title = modMain::GetRDNValue(title);
      const QVariant devices = queue.get(QStringLiteral("PrintDevices"));
      // The provider may give one device or an array of them. Two ports LPT1: and LPT2: become
      // "LPT1:, LPT2:"; a single value is simply turned into text.
      const QString port = devices.typeId() == QMetaType::QVariantList || devices.typeId() == QMetaType::QStringList
                               ? devices.toStringList().join(QStringLiteral(", "))
                               : modMain::VariantText(devices);
      b.valueGroup(title, QStringLiteral("  ") + title + QStringLiteral(":  ") + kCrLf);
      b.row(QStringLiteral("<TR>"),
            {item("Model Name", modMain::VariantText(queue.get(QStringLiteral("Model")))),
             item("Status", modMain::PrinterStatusText(queue.get(QStringLiteral("Status")).toInt(), modMain::tcsUpper)),
             item("Jobs in Queue", QString::number(jobs))},
            QStringLiteral("</TR>"));
      b.row(QStringLiteral("<TR>"), {item("Comment", description), item("Port", port), item("Location", location)}, QStringLiteral("</TR>"));
      b.row(QStringLiteral("<TR>"),
            {item("Print Processor", modMain::VariantText(queue.get(QStringLiteral("PrintProcessor")))),
             item("Data Type", modMain::VariantText(queue.get(QStringLiteral("Datatype")))),
             item("Times", modMain::VariantText(queue.get(QStringLiteral("StartTime"))) + QStringLiteral(" - ") +
                               modMain::VariantText(queue.get(QStringLiteral("UntilTime"))))},
            QStringLiteral("</TR>"));
      b.plain(kCrLf);
    }
  });
}

QString OutputComputer_Tasks(const SectionContext& c, QString& computerName) {
  return runSection(c, [&](Block& b) {
    sectionHeading(b, "SCHEDULED TASKS", kSectionEnd, QStringLiteral("SCHEDULED TASKS:  "));
    // The 1 in place 1 marks the first call, and later calls have 0 there. Places 3 to 7 are read
    // back as time, day of month, days of week, flags and command.
    QVariantList args{computerName, 1, 0, 0, 0, 0, 0, QString()};
    bool more = callNetX(c.engine, "EnumATJobs", args);
    // Both signs are needed for "no tasks": a command that comes with False is still a job, the
    // last one, and is written below.
    if (args.value(7).toString().isEmpty() && !more) {
      b.html(QStringLiteral("<TR><TD colspan=3>{No Scheduled Tasks}</TD></TR>"));
      b.plain(QStringLiteral("  {No Scheduled Tasks}") + kCrLf);
      return;
    }
    // Each pass writes the job already in args and then fetches the next, so the value of more
    // belongs to the call that brought the current job.
    for (int job = 0;; ++job) {
      const QString command = args.value(7).toString();
      const qint32 dom = args.value(4).toInt();
      const qint32 dow = args.value(5).toInt();
      const qint32 flags = args.value(6).toInt();
      QString time;
      // The call returns the text for When and fills time through its last argument.
      const QString when = modMain::FormatATJobSchedule(flags, args.value(3).toInt(), dow, dom, time);
      // The frequency follows from which day fields are set: dom 1 and dow 0 is MONTHLY, dom 0 and
      // dow 4 is WEEKLY, both set is MONTHLY AND WEEKLY, and neither is NEXT OCCURRENCE. Bit 0x2
      // of the flags alone decides the status, so flags 3 gives ERROR and flags 1 gives OK.
      b.row(QStringLiteral("<TR>"),
            {item("Command", command),
             item("Frequency", dom != 0 && dow == 0   ? QStringLiteral("MONTHLY")
                               : dom == 0 && dow != 0 ? QStringLiteral("WEEKLY")
                               : dom != 0             ? QStringLiteral("MONTHLY AND WEEKLY")
                                                      : QStringLiteral("NEXT OCCURRENCE")),
             item("Status", (flags & 0x2) ? QStringLiteral("ERROR") : QStringLiteral("OK"))},
            QStringLiteral("</TR>"));
      b.row(QStringLiteral("<TR>"), {item("Time", time), item("When", when)}, QStringLiteral("</TR>"));
      if (job > 0) b.plain(kCrLf);
      if (!more) return;
      // A new list, not the old one with one place changed: a command left over from the last job
      // would hide an empty answer from the test below.
      args = QVariantList{computerName, 0, 0, 0, 0, 0, 0, QString()};
      more = callNetX(c.engine, "EnumATJobs", args);
      // An empty command ends the section whatever the call returned.
      if (args.value(7).toString().isEmpty()) {
        b.html(QStringLiteral("<TR><TD colspan=3>{None Scheduled}</TD></TR>"));
        b.plain(QStringLiteral("{None Scheduled}") + kCrLf);
        return;
      }
    }
  });
}

namespace {

// Whole megabytes of a byte count, to the nearest.
qint64 megabytes(quint64 bytes) { return qRound64(double(bytes) / 1048576.0); }

// "###,###,###" and "MB": no digits for 0.
QString megabyteText(qint64 mb) { return (mb == 0 ? QString() : QLocale().toString(mb)) + QStringLiteral("MB"); }

}  // namespace

// Finds drives through their administrative shares, so a drive without one does not appear.
QString OutputComputer_Drives(const SectionContext& c, QString& computerName) {
  return runSection(c, [&](Block& b) {
    sectionHeading(b, "DRIVES", kSectionEnd, QStringLiteral("DRIVES: "));
    const QString server = QStringLiteral("\\\\") + computerName;
    // The range runs from A to z and takes in the few signs between Z and a; the path test below
    // sorts out what is not a drive.
    for (char16_t code = 65; code <= 122; ++code) {
      const QString letter(QChar{code});
      QVariantList args{server, letter + QLatin1Char('$'), QString()};
      // The share must lead to the root of its own drive: C$ has to give "C:\". The comparison
      // minds case, so a path "C:\" found for c$ does not match "c:\" and the drive is not listed
      // again.
      if (!callNetX(c.engine, "GetSharePath", args) || args.value(2).toString() != letter + QStringLiteral(":\\")) continue;
      const QString root = server + QLatin1Char('\\') + letter + QLatin1Char('$');
      quint64 caller = 0, total = 0, free = 0;
      // On failure both sizes are set to 0, which keeps the drive out of the test below.
      if (!platform::system::GetDiskFreeSpaceEx(root, caller, total, free)) total = free = 0;
      // Sizes are compared after rounding to megabytes: 500000 bytes are 0.48 MB and count as 0. A
      // drive with 0 for both gets no group.
      if (megabytes(total) != 0 || megabytes(free) != 0) {
        QString label, fileSystem;
        quint32 serial = 0;
        // The volume call needs the root with a closing backslash, unlike the free space call
        // above. When it fails the group is still written, with no label and an empty file system.
        if (!platform::system::GetVolumeInformation(root + QLatin1Char('\\'), label, serial, fileSystem)) label = fileSystem = QString();
        const QString title = QStringLiteral("Volume (Drive)  ") + label + QLatin1Char('(') + root + QLatin1Char(')');
        b.valueGroup(title, QStringLiteral("  ") + title + kCrLf);
        b.row(QStringLiteral("<TR>"),
              {item("Total Space", megabyteText(megabytes(total))), item("Free Space", megabyteText(megabytes(free))),
               item("File System", fileSystem)},
              QStringLiteral("</TR>"));
      }
      // Written for each share that passed the path test, even when its group was left out.
      b.plain(kCrLf);
    }
  });
}

}  // namespace reporter::contents
