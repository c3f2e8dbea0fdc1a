// The computer frame: the computer's header, its directory information (a
// directory computer), and the sections ComputerData selects in their fixed
// order, with the computer's RemoteRegistry service running around them.
#include "reporter/contents/computersections.h"
#include "reporter/contents/contents.h"

#include "reporter/cvr_text.h"
#include "reporter/engine.h"
#include "reporter/html-writer/cvr_html.h"
#include "reporter/enums.h"
#include "reporter/modmain/directorydata.h"
#include "reporter/modmain/remoteregistry.h"
#include "reporter/modmain/valuetext.h"
#include "reporter/objectsteps.h"
#include "reporter/walk.h"
#include "reporter/modmain/propertyread.h"

namespace reporter::contents {

using platform::com::Object;

namespace {

constexpr platform::HRESULT kBadNetPath = platform::HRESULT(0x80070035);

bool hasBit(qint32 data, qint32 bit) { return (data | bit) == data; }

// The directory information group, one step: all six values are read
// before any is written.
void directoryInformation(Block& b, const Object& computer) {
  const QString cn = modMain::VariantText(modMain::getProperty(computer, QStringLiteral("cn")));
  const QString dns = modMain::GetPropertyValue(computer, QStringLiteral("dNSHostName"), 1);
  const QString description = modMain::GetPropertyValue(computer, QStringLiteral("description"), 1);
  const QString location = modMain::GetPropertyValue(computer, QStringLiteral("location"), 1);
  const qint64 control = modMain::getProperty(computer, QStringLiteral("userAccountControl")).toLongLong();
  const QString manager = modMain::GetRDNValue(modMain::GetPropertyValue(computer, QStringLiteral("managedBy"), 1));
  const auto cell = [](const char* label, const QString& value) {
    return Cell{QLatin1String(label), value, QStringLiteral("  ") + QLatin1String(label) + QStringLiteral(":  ")};
  };
  b.sectionLabel(1, QStringLiteral("COMPUTER ACTIVE DIRECTORY PROPERTIES: ") + kCrLf);
  b.row({cell("Active Directory Name", cn), cell("Fully Qualified Domain Name", dns), cell("Description", description)});
  b.row({cell("Location", location), cell("Trusted for Delegation", yesNo(control & 0x80000)), cell("Managed by", manager)});
  b.plain(kCrLf);
}

bool computerFrame(const Writer& w, const Object& computer, bool directory) {
  if (computer.isNull()) return true;
  const char* procedure = directory ? "OutputObject_Computer_ActDir" : "OutputObject_Computer_WinNT";
  Engine& engine = w.walk.engine();
  const SectionContext sections{engine, w.html};
  const qint32 data = engine.settings.ComputerData;
  QString out;
  Block b(out, w.html);
  QString name;
  bool result = false;

  // Each step of the frame: an error first stops the service the frame
  // started; the directory's skipped errors (and a network path not found,
  // but in the HTML page's NT frame) pass to the next step, any other ends
  // the computer after the message.
  const bool netPathSkipped = directory || !w.html;
  bool ended = false;
  const auto frameStep = [&](const std::function<void()>& s) {
    if (ended) return;
    try {
      s();
    } catch (const platform::com::Error& e) {
      modMain::StopRemoteRegistryAfterSections(engine, name);
      if (isSkippedStepError(e.number) || (netPathSkipped && e.number == kBadNetPath)) return;
      showObjectError(w.walk, procedure, e);
      ended = true;
    }
  };
  const auto section = [&](qint32 bit, QString (*run)(const SectionContext&, QString&)) {
    if (hasBit(data, bit)) frameStep([&] { out += run(sections, name); });
  };

  frameStep([&] {
    // A directory computer is read as a directory user; a computer the
    // directory did not know keeps its WinNT binding, which is none.
    const QString path = computer.get(QStringLiteral("ADsPath")).toString();
    const bool ldap = path.contains(QLatin1String("LDAP://"), Qt::CaseInsensitive);
    if (directory && !ldap)
      throw platform::com::Error(platform::HRESULT(0x80004002), QStringLiteral("CorvanaReporter.Reporter"),
                                 QStringLiteral("No such interface supported"));
    const QString objectName = computer.get(QStringLiteral("Name")).toString();
    name = directory && ldap ? modMain::GetRDNValue(objectName) : objectName;
  });
  frameStep([&] {
    b.header(computer);
    b.plain(kCrLf + QStringLiteral("Computer Name:  ") + name + kCrLf);
  });
  frameStep([&] { modMain::StartRemoteRegistryForSections(engine, name); });
  section(COMP_GENERAL_INFO, OutputComputer_GeneralInfo);
  if (hasBit(data, COMP_GENERAL_INFO)) frameStep([&] { b.plain(kCrLf); });
  if (directory) {
    if (hasBit(data, COMP_AD_INFO)) frameStep([&] { directoryInformation(b, computer); });
    frameStep([&] { b.html(CVR_HTML::PropertyGroupLabelRow(2)); });
  }
  section(COMP_SERVICES, OutputComputer_Services);
  section(COMP_DEVICES, OutputComputer_Devices);
  section(COMP_SHARES, OutputComputer_Shares);
  section(COMP_PRINTERS, OutputComputer_Printers);
  section(COMP_TASKS, OutputComputer_Tasks);
  section(COMP_DRIVES, OutputComputer_Drives);
  section(COMP_SOFTWARE, OutputComputer_Software);
  section(COMP_NET_DEVICES, OutputComputer_NetDevices);
  section(COMP_STARTUP_PROGS, OutputComputer_StartupPrograms);
  if (!ended) result = true;

  // Clean-up, once: the service, the separator, the one write.
  try {
    modMain::StopRemoteRegistryAfterSections(engine, name);
    b.separator();
    if (!w.walk.file().WriteLine(out)) return false;
  } catch (const platform::com::Error& e) {
    showObjectError(w.walk, procedure, e);
    return false;
  }
  return result;
}

}  // namespace

bool OutputObject_Computer_WinNT(const Writer& w, const Object& computer) { return computerFrame(w, computer, false); }
bool OutputObject_Computer_ActDir(const Writer& w, const Object& computer) { return computerFrame(w, computer, true); }

}  // namespace reporter::contents
