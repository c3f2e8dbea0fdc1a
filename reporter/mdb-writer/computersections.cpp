/*
 * Gathers a computer's detail rows, section by section, from the WinNT provider, the NetX object,
 * remote registry keys and the drives' administrative shares. Each section fills a DetailBatch
 * with item, label and value, and hands it to the database under id.computerID, so the caller must
 * have set that number and the computer name beforehand. Sections share no rows and can run in any
 * order. A registry key that doesn't open counts as nothing to report and gives true, while
 * several sections turn a com error into false. Software and NetDevices catch nothing themselves,
 * so an error there reaches the caller.
 */
#include "reporter/mdb-writer/computersections.h"

#include "reporter/engine.h"
#include "reporter/mdb-writer/rowprocedures.h"
#include "reporter/modmain/directorydata.h"
#include "reporter/modmain/inventory.h"
#include "reporter/modmain/remotekey.h"
#include "reporter/modmain/valuetext.h"

#include "common/didovov.h"

#include "platform/com/automation.h"
#include "platform/system/system.h"

#include <QLocale>

namespace reporter::mdb {

using platform::com::Object;

namespace {

// A section's rows, sent as one batch at its end.
struct DetailBatch {
  std::vector<DetailRow> rows;
  void add(const QString& item, const char* label, const QString& value) { rows.push_back({item, QString::fromLatin1(label), value}); }
  // WriteDetailRows yields something that tests true on failure; the negation makes true mean
  // success. An empty batch is sent as well.
  bool send(RowContext& c, DetailTable table, qint16 id) { return !c.db.WriteDetailRows(table, id, rows); }
};

// A property of a directory object as text; the empty text when it cannot be read.
QString readOrEmpty(const std::function<QVariant()>& read) {
  // The read comes in as a function so that it runs inside this try. Passed as a finished value,
  // it would throw in the caller before this helper was entered, and one missing property would
  // cost the whole section.
  try {
    return modMain::VariantText(read());
  } catch (const platform::com::Error&) {
    return {};
  }
}

}  // namespace

// Gives true on every return, also when the computer can't be bound or its services can't be
// listed: such a computer just has no service rows.
bool OutputComputer_Services(RowContext& c, ObjectRows&, ComputerIdentity& id) {
  const QString domain = c.engine.settings.DomainName;
  Object container;
  try {
    container = platform::com::GetObject(QStringLiteral("WinNT://") + (domain.isEmpty() ? QString() : domain + QLatin1Char('/')) +
                                         id.computerName + QStringLiteral(",computer"));
  } catch (const platform::com::Error&) {
  }
  if (container.isNull()) return true;
  std::vector<Object> services;
  try {
    services = modMain::GetComputerServices(container, SORT_DIR_ASC);
  } catch (const platform::com::Error&) {
    return true;
  }
  DetailBatch batch;
  for (const Object& service : services) {
    const QString display = readOrEmpty([&] { return service.get(QStringLiteral("DisplayName")); });
    const QString name = readOrEmpty([&] { return service.get(QStringLiteral("Name")); });
    QString account = readOrEmpty([&] { return service.get(QStringLiteral("ServiceAccountName")); });
    // LocalSystem is shown as SYSTEM. A leading dot stands for the machine itself, so .\backup on
    // PC01 becomes PC01\backup; mid(2) drops the dot and the backslash. Other accounts pass
    // unchanged.
    if (account == QLatin1String("LocalSystem")) account = QStringLiteral("SYSTEM");
    else if (account.startsWith(QLatin1String(".\\"))) account = id.computerName + QLatin1Char('\\') + account.mid(2);
    batch.add(display, "Start-up",
              readOrEmpty([&] { return modMain::ServiceStartTypeText(service.get(QStringLiteral("StartType")).toInt(), modMain::tcsUpper); }));
    batch.add(display, "Run-as Account", account);
    batch.add(display, "Status",
              readOrEmpty([&] { return modMain::ServiceStateText(service.get(QStringLiteral("Status")).toInt(), modMain::tcsUpper); }));
    batch.add(display, "Path", readOrEmpty([&] { return service.get(QStringLiteral("Path")); }));
    batch.add(display, "Registry Name", name);
    // Needs the registry name, not the display name that groups the rows.
    batch.add(display, "Control Codes", readOrEmpty([&] { return modMain::GetServiceControlsText(id.computerName, name); }));
  }
  batch.send(c, ComputerServices, id.computerID);
  return true;
}

bool OutputComputer_Devices(RowContext& c, ObjectRows&, ComputerIdentity& id) {
  try {
    if (c.engine.NetX.isNull()) return true;
    // A single EnumDevices call serves as a probe: if it gives false there is nothing to list and
    // GetComputerDevices is not called. The values it brings back are not used.
    QVariantList probe{id.computerName, QString(), QString(), 0, 1};
    if (!c.engine.NetX.call(QStringLiteral("EnumDevices"), probe).toBool()) return true;
    DetailBatch batch;
    for (const modMain::ComputerDevice& d : modMain::GetComputerDevices(id.computerName, SORT_DIR_ASC)) {
      batch.add(d.DisplayName, "Start-up", modMain::DeviceStartTypeText(d.Startupstate, modMain::tcsUpper));
      batch.add(d.DisplayName, "Status", modMain::ServiceStateText(d.RunningState, modMain::tcsUpper));
      batch.add(d.DisplayName, "File Path", d.FilePath);
      batch.add(d.DisplayName, "Registry Name", d.RegistryName);
    }
    batch.send(c, ComputerDevices, id.computerID);
  } catch (const platform::com::Error&) {
  }
  return true;
}

bool OutputComputer_Shares(RowContext& c, ObjectRows&, ComputerIdentity& id) {
  try {
    DetailBatch batch;
    const QString server = QStringLiteral("\\\\") + id.computerName;
    for (const modMain::FileShare& s : modMain::GetComputerShares(id.computerName, SORT_DIR_ASC)) {
      batch.add(s.Name, "Administrative", s.ShareType == 1 ? QStringLiteral("YES") : QStringLiteral("NO"));
      batch.add(s.Name, "Path", s.Path);
      batch.add(s.Name, "Comment", s.Description);
      batch.add(s.Name, "User Limit", s.UserLimit == -1 ? QStringLiteral("Unlimited") : QString::number(s.UserLimit));
      // Without NetX the share keeps its four plain rows and only the access entries are left out.
      if (c.engine.NetX.isNull()) continue;
      // Slot 4 is 1 for the first call and 0 afterwards, which makes the enumeration go on instead
      // of starting again. The same list must be passed each time; slots 2 and 3 bring back the
      // account and its access.
      QVariantList args{server, server + QLatin1Char('\\') + s.Name, QString(), QString(), 1};
      while (c.engine.NetX.call(QStringLiteral("GetAccessControlEntries"), args).toBool()) {
        QString account = args.value(2).toString();
        // BUILTIN\Administrators becomes ACE/Administrators. The first pattern has no backslash,
        // so NT AUTHORITY\SYSTEM keeps its own and becomes ACE/\SYSTEM. The label is built at run
        // time, so the row is pushed directly and not through add.
        account.remove(QStringLiteral("NT AUTHORITY"), Qt::CaseInsensitive);
        account.remove(QStringLiteral("BUILTIN\\"), Qt::CaseInsensitive);
        batch.rows.push_back({s.Name, QStringLiteral("ACE/") + account, args.value(3).toString()});
        args[4] = 0;
      }
    }
    return batch.send(c, ComputerShares, id.computerID);
  } catch (const platform::com::Error&) {
    return false;
  }
}

// Walks the scheduled AT jobs. A call can return false and still deliver a job, so the result only
// says whether more follow, and the command in slot 7 says whether this call brought one.
bool OutputComputer_Tasks(RowContext& c, ObjectRows&, ComputerIdentity& id) {
  if (c.engine.NetX.isNull()) return true;
  try {
    DetailBatch batch;
    QVariantList args{id.computerName, 1, 0, 0, 0, 0, 0, QString()};
    bool more = c.engine.NetX.call(QStringLiteral("EnumATJobs"), args).toBool();
    // No command and nothing to follow means there are no jobs. A single job comes with false but
    // a filled command, so it passes this test.
    if (args.value(7).toString().isEmpty() && !more) return true;
    for (;;) {
      const QString command = args.value(7).toString();
      const qint32 dom = args.value(4).toInt();
      const qint32 dow = args.value(5).toInt();
      const qint32 flags = args.value(6).toInt();
      QString time;
      // Also fills time, which the Time row below uses, so this call has to come before it.
      const QString when = modMain::FormatATJobSchedule(flags, args.value(3).toInt(), dow, dom, time);
      batch.add(command, "Command", command);
      // Zero means no days chosen of that kind. Day-of-month alone gives MONTHLY and day-of-week
      // alone WEEKLY; the third test is reached only when both or neither are set, so dom alone
      // settles it.
      batch.add(command, "Frequency",
                dom != 0 && dow == 0   ? QStringLiteral("MONTHLY")
                : dom == 0 && dow != 0 ? QStringLiteral("WEEKLY")
                : dom != 0             ? QStringLiteral("MONTHLY AND WEEKLY")
                                       : QStringLiteral("NEXT OCCURRENCE"));
      batch.add(command, "Status", (flags & 2) ? QStringLiteral("ERROR") : QStringLiteral("OK"));
      batch.add(command, "Time", time);
      batch.add(command, "When", when);
      // Checked after the rows are added, so the last job, which comes with false, is still
      // reported. With two jobs, the first call gives true, the second false, and both are
      // written.
      if (!more) break;
      args[1] = 0;
      more = c.engine.NetX.call(QStringLiteral("EnumATJobs"), args).toBool();
      if (args.value(7).toString().isEmpty()) break;
    }
    return batch.send(c, ComputerTasks, id.computerID);
  } catch (const platform::com::Error&) {
    return false;
  }
}

bool OutputComputer_Software(RowContext& c, ObjectRows&, ComputerIdentity& id) {
  const QString uninstall = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
  const modMain::RemoteKey key(id.computerName, uninstall);
  if (!key.isOpen()) return true;
  QStringList names;
  // value takes the path from the hive's root, so the uninstall path is repeated before the
  // subkey. Entries without a DisplayName are left out.
  for (const QString& k : key.subkeys())
    if (const QString name = key.value(uninstall + QLatin1Char('\\') + k, "DisplayName"); !name.isEmpty()) names << name;
  DetailBatch batch;
  // The item stays empty because the program's name is the value itself.
  for (const QString& name : modMain::SortStringCollection(names, SORT_DIR_ASC)) batch.add(QString(), "App Name", name);
  return batch.send(c, ComputerSoftware, id.computerID);
}

bool OutputComputer_NetDevices(RowContext& c, ObjectRows&, ComputerIdentity& id) {
  const QString cards = QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards");
  const modMain::RemoteKey key(id.computerName, cards);
  if (!key.isOpen()) return true;
  // Stands in for an empty value, so a card is still reported when a value is absent. Cards
  // without a description all share the item {Not Found}.
  const auto orNotFound = [](const QString& v) { return v.isEmpty() ? QStringLiteral("{Not Found}") : v; };
  DetailBatch batch;
  for (const QString& k : key.subkeys()) {
    const QString card = cards + QLatin1Char('\\') + k;
    const QString description = orNotFound(key.value(card, "Description"));
    batch.add(description, "Service Name", orNotFound(key.value(card, "ServiceName")));
    batch.add(description, "Device Name", orNotFound(key.value(card, "ProductName")));
  }
  return batch.send(c, ComputerNetDevices, id.computerID);
}

// A size in megabytes as the drive rows give it: "76,316MB".
QString megabytes(quint64 bytes) {
  // Rounds to the nearest megabyte: 1,572,864 bytes are 1.5 and give 2MB. Anything below 524,288
  // bytes rounds to 0 and gives MB with no digits.
  const qint64 mb = qRound64(double(bytes) / 1048576.0);
  return (mb == 0 ? QString() : QLocale().toString(mb)) + QStringLiteral("MB");
}

// Finds drives by asking for the administrative share of each letter, C$ for C. Without NetX the
// loop doesn't start and an empty batch is sent.
bool OutputComputer_Drives(RowContext& c, ObjectRows&, ComputerIdentity& id) {
  try {
    DetailBatch batch;
    const QString server = QStringLiteral("\\\\") + id.computerName;
    for (char16_t code = 65; code <= 122 && !c.engine.NetX.isNull(); ++code) {
      const QString letter(QChar{code});
      QVariantList args{server, letter + QLatin1Char('$'), QString()};
      const bool shared = c.engine.NetX.call(QStringLiteral("GetSharePath"), args).toBool();
      const QString path = args.value(2).toString();
      if (!shared || path != letter + QStringLiteral(":\\")) continue;
      const QString root = server + QLatin1Char('\\') + letter + QLatin1Char('$');
      quint64 caller = 0, total = 0, free = 0;
      // A failed query sets both sizes to 0, which the next line skips, so a drive that can't be
      // read gives no rows. A full drive has 0 free but a total above 0 and stays in.
      if (!platform::system::GetDiskFreeSpaceEx(root, caller, total, free)) total = free = 0;
      if (qRound64(double(total) / 1048576.0) == 0 && qRound64(double(free) / 1048576.0) == 0) continue;
      QString label, fileSystem;
      quint32 serial = 0;
      // Windows wants the root path with a closing backslash here, unlike the share path used
      // above. On failure the label and file system are emptied, but the sizes are still reported.
      if (!platform::system::GetVolumeInformation(root + QLatin1Char('\\'), label, serial, fileSystem)) label = fileSystem = QString();
      // The volume label is the item, so drives with equal or empty labels share it; this row
      // tells them apart.
      batch.add(label, "Share Path", path);
      batch.add(label, "Total Space", megabytes(total));
      batch.add(label, "Free Space", megabytes(free));
      batch.add(label, "File System", fileSystem);
    }
    return batch.send(c, ComputerDrives, id.computerID);
  } catch (const platform::com::Error&) {
    return false;
  }
}

bool OutputComputer_Printers(RowContext& c, ObjectRows&, ComputerIdentity& id) {
  try {
    const Object computer =
        platform::com::GetObject(QStringLiteral("WinNT://") + c.engine.settings.DomainName + QLatin1Char('/') + id.computerName);
    // Narrows the enumeration below to print queues; otherwise the computer's users, groups and
    // services would come along as well.
    computer.put(QStringLiteral("Filter"), QVariantList{QStringLiteral("PrintQueue")});
    DetailBatch batch;
    for (const QVariant& v : computer.call(QStringLiteral("NewEnum")).toList()) {
      const Object queue = v.value<Object>();
      // The jobs are counted by listing them, not read from a property.
      const qint16 jobs = qint16(queue.call(QStringLiteral("PrintJobs")).value<Object>().call(QStringLiteral("NewEnum")).toList().size());
      // Description and location may be missing and then stay empty. The reads below that don't go
      // through readOrEmpty throw instead, which ends the section with false before any printer is
      // sent.
      const QString description = readOrEmpty([&] { return queue.get(QStringLiteral("Description")); });
      const QString location = readOrEmpty([&] { return queue.get(QStringLiteral("Location")); });
      QString name = queue.get(QStringLiteral("Name")).toString();
      if (name.contains(QLatin1String("cn="), Qt::CaseInsensitive)) name = modMain::GetRDNValue(name);
      const QVariant devices = queue.get(QStringLiteral("PrintDevices"));
      batch.add(name, "Model Name", modMain::VariantText(queue.get(QStringLiteral("Model"))));
      batch.add(name, "Status", modMain::PrinterStatusText(queue.get(QStringLiteral("Status")).toInt(), modMain::tcsUpper));
      batch.add(name, "Jobs In Queue", QString::number(jobs));
      batch.add(name, "Comment", description);
      // A queue can have several ports, which come as a list: LPT1: and LPT2: give "LPT1:, LPT2:".
      batch.add(name, "Port", devices.canConvert<QStringList>() ? devices.toStringList().join(QStringLiteral(", ")) : modMain::VariantText(devices));
      batch.add(name, "Location", location);
      batch.add(name, "Print Processor", modMain::VariantText(queue.get(QStringLiteral("PrintProcessor"))));
      batch.add(name, "Data Type", modMain::VariantText(queue.get(QStringLiteral("Datatype"))));
      batch.add(name, "Times", modMain::FormatDateValue(queue.get(QStringLiteral("StartTime")), modMain::vbGeneralDate) + QStringLiteral(" - ") +
                                   modMain::FormatDateValue(queue.get(QStringLiteral("UntilTime")), modMain::vbGeneralDate));
    }
    return batch.send(c, ComputerPrinters, id.computerID);
  } catch (const platform::com::Error&) {
    return false;
  }
}

// The start-up programs: the machine's and each loaded user hive's Run
// values, the browser helper objects and the Winlogon notification packages,
// each source sent as its batch. The start-up folders of the profiles are
// read through the computer's administrative shares, whose folders the
// platform does not list yet: they give no rows.
bool OutputComputer_StartupPrograms(RowContext& c, ObjectRows&, ComputerIdentity& id) {
  try {
    // Writes one entry as several rows under the same item name.
    const auto object = [](DetailBatch& b, const QString& name, std::initializer_list<std::pair<const char*, QString>> rows) {
      for (const auto& [label, value] : rows) b.rows.push_back({name, QString::fromLatin1(label), value});
    };
    const QString run = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    DetailBatch runs;
    {
      // The braces limit each key object to its own source, so it is gone before the next one is
      // opened.
      const modMain::RemoteKey machine(id.computerName, run);
      if (!machine.isOpen()) return true;
      for (const auto& [name, data] : machine.values())
        object(runs, name, {{"Name", name}, {"Type", QStringLiteral("Run Key Startup Program")}, {"ExecutionPath", data},
                            {"Associated User SID", QStringLiteral("None")},
                            {"Associated User", QStringLiteral("All Users (HKEY_LOCAL_MACHINE Run Key)")}});
    }
    {
      // The machine's rows wait in runs until the user hives are read, so both keys must open
      // before either set is sent. Subkeys of HKEY_USERS are named by SID; those without a Run key
      // are passed over.
      const modMain::RemoteKey users(id.computerName, QString(), Didovov::HKEY_USERS);
      if (!users.isOpen()) return true;
      for (const QString& sid : users.subkeys()) {
        const QString key = sid + QLatin1Char('\\') + run;
        if (!users.has(key)) continue;
        for (const auto& [name, data] : users.values(key)) {
          QString owner;
          // An SID that can't be turned into an account name is shown as it is, so the row still
          // says whose hive it came from.
          if (!modMain::SidStringToAccountName(id.computerName, owner, sid)) owner = sid;
          object(runs, name, {{"Name", name}, {"Type", QStringLiteral("Run Key Startup Program")}, {"ExecutionPath", data},
                              {"Associated User SID", sid}, {"Associated User", owner}});
        }
      }
    }
    // A refused batch ends the section here with false, and the sources below are not read.
    if (!runs.send(c, ComputerStartupPrograms, id.computerID)) return false;
    {
      const QString helpers = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects");
      const modMain::RemoteKey key(id.computerName, helpers);
      if (!key.isOpen()) return true;
      DetailBatch batch;
      // The subkeys are only class identifiers; the name and the library's path come from the
      // class's own registration under Software\Classes\CLSID.
      for (const QString& clsid : key.subkeys()) {
        const QString cls = QStringLiteral("Software\\Classes\\CLSID\\") + clsid;
        const QString name = key.value(cls, "");
        object(batch, name, {{"Name", name}, {"Type", QStringLiteral("Browser Helper Object")},
                             {"Execution Path", key.value(cls + QStringLiteral("\\InprocServer32"), "")}});
      }
      if (!batch.send(c, ComputerStartupPrograms, id.computerID)) return false;
    }
    {
      const QString notify = QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\Notify");
      const modMain::RemoteKey key(id.computerName, notify);
      if (!key.isOpen()) return true;
      // Names must be in lower case here, because the file name is lowered before it is looked up.
      static const QStringList kSystemPackages{"wzcdlg.dll", "wlnotify.dll", "sclgntfy.dll", "cscdll.dll",
                                               "cryptnet.dll", "crypt32.dll", "igfxsrvc.dll", "dimsntfy.dll"};
      DetailBatch batch;
      for (const QString& package : key.subkeys()) {
        QString file = key.value(notify + QLatin1Char('\\') + package, "DllName");
        // Keeps what follows the last backslash: C:\Windows\system32\WlNotify.dll becomes
        // WlNotify.dll, which is then skipped as a system package. Without a backslash lastIndexOf
        // gives -1, so mid(0) keeps the whole text.
        file = file.mid(file.lastIndexOf(QLatin1Char('\\')) + 1);
        if (kSystemPackages.contains(file.toLower())) continue;
        // The folder in DllName was cut off above; the shown path is a fixed prefix before the
        // file name, not the place where the file was found.
        object(batch, package, {{"Name", package}, {"Type", QStringLiteral("Winlogon Notification Package")},
                                {"Execution Path", QStringLiteral("<%systemroot%>\\") + file}});
      }
      return batch.send(c, ComputerStartupPrograms, id.computerID);
    }
  } catch (const platform::com::Error&) {
    return false;
  }
}

}  // namespace reporter::mdb
