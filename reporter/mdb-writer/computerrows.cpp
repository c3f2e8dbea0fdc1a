// The computer frame: the computer's number, its RemoteRegistry service
// around the sections, its general-information and directory rows, and the
// sections chosen by ComputerData.
#include "reporter/engine.h"
#include "reporter/enums.h"
#include "reporter/mdb-writer/accountblocks.h"
#include "reporter/mdb-writer/computersections.h"
#include "reporter/mdb-writer/rowprocedures.h"
#include "reporter/modmain/directorydata.h"
#include "reporter/modmain/remoteregistry.h"
#include "reporter/modmain/valuetext.h"
#include "reporter/modmain/propertyread.h"

#include "common/didovov.h"

#include <QLocale>

namespace reporter::mdb {

using platform::com::Object;

namespace {

// True when each bit of the wanted flag is set in data, since adding a flag already held changes
// nothing: data 5 with bit 4 stays 5 and passes, with bit 2 it becomes 7 and fails.
bool hasBit(qint32 data, qint32 bit) { return (data | bit) == data; }

// The computer's number, taken with its first row; an overflow or a file
// that refuses it ends the computer.
qint16 computerID(RowContext& c, const ComputerIdentity& id) {
  qint16 number = 0;
  // The database reports failure as a returned value; it is rethrown here as a com error, so the
  // catch in computerFrame handles it like a failed property read.
  if (const platform::jet::Error e = c.db.NewComputerID(id.objectNameAD, id.objectNameSAM, id.computerName, number); e)
    throw platform::com::Error(e.number, QStringLiteral("CorvanaReporter.CVR_MDB"), e.description);
  return number;
}

// The directory rows of a directory computer (COMP_AD_INFO).
void directoryRows(ObjectRows& rows, const Object& computer) {
  // All properties are read before setComputer, so a read that throws leaves the block before any
  // ActDir row is written. The computer's number is taken back from rows, so computerFrame must
  // have set it there first.
  step([&] {
    const QString cn = modMain::getProperty(computer, QStringLiteral("cn")).toString();
    const QString dns = modMain::GetPropertyValue(computer, QStringLiteral("dNSHostName"), 1);
    const QString description = modMain::GetPropertyValue(computer, QStringLiteral("description"), 1);
    const QString location = modMain::GetPropertyValue(computer, QStringLiteral("location"), 1);
    // Kept as a number for the bit test below: 532480 is 0x82000, which holds 0x80000, so the
    // delegation row says yes. A value that is no number converts to 0 and says no.
    const qint64 control = modMain::getProperty(computer, QStringLiteral("userAccountControl")).toLongLong();
    const QString manager = modMain::GetPropertyValue(computer, QStringLiteral("managedBy"), 1);
    rows.setComputer(QStringLiteral("ActDir"), rows.computerID());
    rows.row(QStringLiteral("Active Directory Name"), cn);
    rows.row(QStringLiteral("Fully Qualified Domain Name"), dns);
    rows.row(QStringLiteral("Description"), description);
    rows.row(QStringLiteral("Location"), location);
    rows.row(QStringLiteral("Trusted for Delegation"), yesNo(control & 0x80000));
    rows.row(QStringLiteral("Managed by"), modMain::GetRDNValue(manager));
  }, true);
}

// Runs one computer from names to number to sections. The order matters: the number is taken with
// the names, rows need the number, and the remote registry must be started before the sections
// read through it. A null computer gives true and takes no number.
bool computerFrame(RowContext& c, const Object& computer, bool directory) {
  if (computer.isNull()) return true;
  ObjectRows rows(c.db, kComputerType);
  ComputerIdentity id;
  bool result = true;
  const qint32 data = c.engine.settings.ComputerData;
  try {
    if (directory) {
      // The names come first here: the computer's first row carries them.
      step([&] {
        id.objectNameAD = modMain::GetPropertyValue(computer, QStringLiteral("cn"), 1);
        id.objectNameSAM = modMain::GetPropertyValue(computer, QStringLiteral("sAMAccountName"), 1);
        const QString name = computer.get(QStringLiteral("Name")).toString();
        // Under LDAP, Name is a relative name such as CN=PC01, so GetRDNValue takes the value out
        // of it; other providers give the bare name. The result is what the sections use to reach
        // the machine.
        id.computerName = computer.get(QStringLiteral("ADsPath")).toString().contains(QLatin1String("LDAP://"), Qt::CaseInsensitive)
                              ? modMain::GetRDNValue(name)
                              : name;
      }, true);
    } else {
      // Without a directory there is one name, used both as computer name and as SAM name;
      // objectNameAD stays empty.
      step([&] {
        id.computerName = computer.get(QStringLiteral("Name")).toString();
        id.objectNameSAM = id.computerName;
      }, true);
    }
    id.computerID = computerID(c, id);
    rows.setNames(id.objectNameAD, id.objectNameSAM);
    // The number set here is also the one directoryRows reads back, so this line has to stay ahead
    // of the sections.
    rows.setComputer(QStringLiteral("General"), id.computerID);
    step([&] { modMain::StartRemoteRegistryForSections(c.engine, id.computerName); }, true);
    // The call to run stands left of the && so that a section still runs after an earlier one gave
    // false; swapped round, the first false would skip the rest.
    const auto section = [&](qint32 bit, ComputerSection run) {
      if (hasBit(data, bit)) step([&] { result = run(c, rows, id) && result; }, true);
    };
    section(COMP_GENERAL_INFO, OutputComputer_GeneralInfo);
    // Leaves rows set to ActDir. The detail sections after it don't use rows, but a new section
    // that does must call setComputer itself.
    if (directory && hasBit(data, COMP_AD_INFO)) directoryRows(rows, computer);
    section(COMP_SERVICES, OutputComputer_Services);
    section(COMP_DEVICES, OutputComputer_Devices);
    section(COMP_SHARES, OutputComputer_Shares);
    section(COMP_PRINTERS, OutputComputer_Printers);
    section(COMP_TASKS, OutputComputer_Tasks);
    section(COMP_DRIVES, OutputComputer_Drives);
    section(COMP_SOFTWARE, OutputComputer_Software);
    section(COMP_NET_DEVICES, OutputComputer_NetDevices);
    section(COMP_STARTUP_PROGS, OutputComputer_StartupPrograms);
    result = true;
  } catch (const platform::com::Error& e) {
    // Stopped before the message box, so the service isn't kept waiting on the user. Both ways out
    // after the names are read go through this stop, and it needs the same computerName as the
    // start.
    modMain::StopRemoteRegistryAfterSections(c.engine, id.computerName);
    if (c.engine.verbose()) {
      const QString text =
          directory ? QStringLiteral("The following error was encountered in CorvanaReporter.CVR_MDB::OutputObject_Computer_ActDir()Number: %1Desc: %2")
                    : QStringLiteral("The following error was encountered in CorvanaReporter.Reporter::OutputObject_Computer_WinNT()\r\nNumber: %1\r\nDesc: %2");
      // The number is filled in first and the description last, so a percent sign within the
      // description is not taken for a place marker.
      c.engine.MsgBox(text.arg(e.number).arg(e.description), 48);
    }
    return result;
  }
  modMain::StopRemoteRegistryAfterSections(c.engine, id.computerName);
  return result;
}

}  // namespace

// Both forms share computerFrame; the flag decides how the names are read, whether directory rows
// can appear and which error text is shown.
bool OutputObject_Computer_WinNT(RowContext& c, const Object& computer) { return computerFrame(c, computer, false); }
bool OutputObject_Computer_ActDir(RowContext& c, const Object& computer) { return computerFrame(c, computer, true); }

// Collects all values first and writes rows only after every read succeeded, so a failure leaves
// no half-filled block. A hive that doesn't open gives true with no rows; a failed read gives
// false.
bool OutputComputer_GeneralInfo(RowContext& c, ObjectRows& rows, ComputerIdentity& id) {
  QString server = QStringLiteral("\\\\") + id.computerName;
  const Didovov::Handle hive = Didovov::OpenRemoteReg(server, Didovov::HKEY_LOCAL_MACHINE);
  if (hive == 0) return true;
  QStringList values;
  bool read = false;
  try {
    // The call fills slot 1 with the date and slot 2 with the bias in minutes. Without NetX both
    // stay empty, the bias fails the number test, and the section ends with false.
    QVariantList args{id.computerName, QString(), QString()};
    if (!c.engine.NetX.isNull()) c.engine.NetX.call(QStringLiteral("GetServerDateTime"), args);
    const QString dateTime = args.value(1).toString().replace(QLatin1Char('\n'), QLatin1Char(' '));
    bool numeric = false;
    const qint32 bias = args.value(2).toString().toInt(&numeric);
    if (!numeric) throw platform::com::Error(13, QStringLiteral("CorvanaReporter.CVR_MDB"), QStringLiteral("Type mismatch"));
    const auto value = [&](const char* key, const char* name, bool strip = true) {
      const QString v = Didovov::GetRemoteKeyValue(QString::fromLatin1(key), QString::fromLatin1(name), hive);
      return strip ? Didovov::DeNullString(v) : v;
    };
    const char* version = "Software\\Microsoft\\Windows NT\\CurrentVersion";
    const char* environment = "System\\CurrentControlSet\\Control\\Session Manager\\Environment";
    const QString type = value(version, "CurrentType");
    bool installNumeric = false;
    // Read without DeNullString, then freed of null characters here, because toLongLong rejects
    // text that contains them. The value counts seconds from 1970: 86400 gives 2 January 1970.
    const qint64 install = value(version, "InstallDate", false).remove(QChar(0)).toLongLong(&installNumeric);
    if (!installNumeric) throw platform::com::Error(13, QStringLiteral("CorvanaReporter.CVR_MDB"), QStringLiteral("Type mismatch"));
    const QDateTime installed = QDateTime(QDate(1970, 1, 1), QTime(0, 0)).addSecs(install);
    // Windows gives the bias as minutes to add to local time to reach GMT, hence the sign change:
    // 300 becomes -5 hours and -330 becomes 5.5. The order of these eleven values must match
    // kLabels.
    values << dateTime << QLocale().toString(-double(bias) / 60) + QStringLiteral(" hours from GMT") << value(version, "RegisteredOwner")
           << value(version, "RegisteredOrganization") << value(version, "ProductName") << value(version, "CurrentVersion")
           << value(version, "CSDVersion") << modMain::FormatDateValue(installed, modMain::vbGeneralDate) << type
           << value(environment, "NUMBER_OF_PROCESSORS") << value(environment, "PROCESSOR_IDENTIFIER");
    read = true;
  } catch (const platform::com::Error&) {
  }
  // Every path out of the try block arrives here, so the handle is closed once; a return inside
  // the block would leak it.
  Didovov::CloseKeyHandle(hive);
  if (!read) return false;
  static const char* const kLabels[] = {"Server Date/Time", "GMT Bias", "Owner Name", "Organization", "OS", "OS Version",
                                        "OS Service Pack", "Installation Date", "HAL Type", "Processor Count", "Processor Desc"};
  rows.setComputer(QStringLiteral("General"), id.computerID);
  bool added = true;
  // row is called before the && so that the remaining rows are still written after one is refused.
  for (int i = 0; i < values.size(); ++i) added = rows.row(QString::fromLatin1(kLabels[i]), values[i]) && added;
  return added;
}

}  // namespace reporter::mdb
