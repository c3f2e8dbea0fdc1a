/*
 * Builds small worlds of computers with event logs as JSON, sets a console on top of them and
 * drives the log viewer for the tests of this folder. Record makers feed computerWithLog, whose
 * computers go through makeWorld into useWorld, which replaces the world, registers the modules
 * and creates the console context. A viewer is then opened and worked through its actions list.
 * The world has to exist before the context and outlive it, and the reader factory is shared by
 * the process, so the destructor takes it back.
 */
#include "logstest.h"

#include "logreaders/spanlog/elwrapper2.h"
#include "console/logs-reports-ui/frmfilters.h"
#include "console/logs-reports-ui/frmlogview.h"
#include "console/logs-reports-ui/logreader.h"
#include "platform/world/world.h"
#include "netcontrol/dispatchtable.h"

#include <QProcess>

namespace test {

// A type of 0 means that the types cycle by n % 3: record 1 is a warning, 2 an error, 3
// information. Event ids run from 1001 to 1006 and then 1000 at record 7. Odd records come from
// Disk. A count of 0 gives an empty array.
QJsonArray classicRecords(int count, const QString& computer, int type) {
  static const int kTypes[] = {4, 2, 1};   // information, warning, error
  QJsonArray out;
  for (int n = 1; n <= count; ++n)
    out.append(QJsonObject{{"recordNumber", n}, {"timeGenerated", 1200000000 + n}, {"timeWritten", 1200000000 + n},
                           {"eventId", 1000 + n % 7}, {"type", type ? type : kTypes[n % 3]}, {"source", n % 2 ? "Disk" : "Service Control Manager"},
                           {"computer", computer}, {"strings", QJsonArray{QStringLiteral("record %1").arg(n)}}});
  return out;
}

QJsonArray channelRecords(int count, const QString& computer) {
  QJsonArray out;
  // Records 5, 10 and so on get event id 4625 and the others 4624. The keywords have their top bit
  // set and JSON values offer no unsigned 64-bit type, so they are stored as a negative qint64.
  for (int n = 1; n <= count; ++n)
    out.append(QJsonObject{{"recordNumber", n}, {"timeGenerated", 1200000000 + n}, {"eventId", n % 5 ? 4624 : 4625}, {"level", 0},
                           {"task", 12544}, {"keywords", qint64(0x8020000000000000ULL)}, {"source", "Microsoft-Windows-Security-Auditing"},
                           {"computer", computer},
                           {"strings", QJsonArray{QJsonObject{{"name", "TargetUserName"}, {"value", QStringLiteral("user%1").arg(n)}},
                                                  QJsonObject{{"name", "TargetDomainName"}, {"value", "CORP"}}}}});
  return out;
}

QJsonObject computerWithLog(const QString& name, const QString& os, const QString& log, const QJsonArray& records, bool channel) {
  QJsonObject logEntry{{"name", log}, {"records", records}};
  if (channel) logEntry.insert("kind", "channel");
  QJsonObject registry;
  // All three logs get their registry keys, though the computer has records in one log. In the
  // File value arg() replaces %1 alone, because %SystemRoot% has no digit after its percent sign.
  for (const char* l : {"Application", "System", "Security"})
    registry.insert(QStringLiteral("HKLM\\SYSTEM\\CurrentControlSet\\Services\\Eventlog\\") + QLatin1String(l),
                    QJsonObject{{"File", QStringLiteral("%SystemRoot%\\system32\\config\\%1.evt").arg(QLatin1String(l))},
                                {"MaxSize", QJsonObject{{"type", "REG_DWORD"}, {"value", 524288}}},
                                {"Retention", QJsonObject{{"type", "REG_DWORD"}, {"value", 604800}}}});
  registry.insert(QStringLiteral("HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"),
                  QJsonObject{{"SystemRoot", os.startsWith('4') ? "C:\\WINNT" : "C:\\WINDOWS"}});
  const QJsonObject remoteRegistry{{"name", "RemoteRegistry"}, {"display", "Remote Registry"}, {"state", 4}, {"start", 2}};
  // The system directory must agree with the SystemRoot value in the registry above, so both
  // follow the same rule: a version starting with 4 gives C:\WINNT, any other C:\WINDOWS.
  return QJsonObject{{"name", name}, {"os", os}, {"systemRoot", os.startsWith('4') ? "C:\\WINNT" : "C:\\WINDOWS"},
                     {"logs", QJsonArray{logEntry}}, {"registry", registry}, {"services", QJsonArray{remoteRegistry}}};
}

LogsTest::LogsTest() {
  // A fixed locale keeps texts that depend on it the same on every machine.
  platform::runtime::setLocale(QStringLiteral("en-US"));
  LogReader::setFactory([] { return platform::com::Object::wrap(new ELWrapper2, true); });
}

LogsTest::~LogsTest() {
  // The context goes first because it was made on top of the world.
  context_.reset();
  LogReader::setFactory({});
  world_.reset();
}

void LogsTest::makeWorld(const QJsonArray& computers, const QString& localOs, const QJsonObject& extra) {
  QJsonArray all = computers;
  all.prepend(QJsonObject{{"name", "ADMIN01"}, {"os", localOs}});
  QJsonObject fixture{{"local", QJsonObject{{"computer", "ADMIN01"}}}, {"computers", all}};
  // Inserted last, so a key in extra replaces the one set here. An extra "computers" would
  // therefore replace the whole list, ADMIN01 included.
  for (auto it = extra.begin(); it != extra.end(); ++it) fixture.insert(it.key(), it.value());
  useWorld(std::make_unique<World>(fixture));
}

void LogsTest::makeDemoWorld() { useWorld(worldFrom(platform::world::demoFixturePath())); }

void LogsTest::useWorld(std::unique_ptr<World> world) {
  // The old context is dropped before its world. The modules are registered once the new world is
  // in place, and the new context comes last.
  context_.reset();
  world_.reset();
  world_ = std::move(world);
  for (const char* module : {LANBRIDGE_MODULE, LOGSIFT_MODULE, QUILLON_MODULE}) registerModule(QString::fromLatin1(module));
  context_ = std::make_unique<ConsoleContext>();
  context_->host.NetX = lanbridge::newControlObject();
}

void LogsTest::run(frmLogView& v, const QString& action) {
  // If the list is not editable, a text it does not contain leaves the selection unchanged, and
  // cmdGo would then run whatever entry was chosen before.
  v.cmbOtherActions->setCurrentText(action);
  v.cmdGo->click();
}

QByteArray LogsTest::toolOutput(const char* program, const QString& worldPath, const QStringList& args) {
  QProcess p;
  p.start(QString::fromLatin1(program), QStringList{QStringLiteral("--world"), worldPath} + args);
  // A tool that does not start, runs longer than 60 seconds or returns a nonzero code marks the
  // test as failed. The test goes on with an empty result.
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    ADD_FAILURE() << program << " failed: " << p.readAllStandardError().toStdString();
    return {};
  }
  return p.readAllStandardOutput();
}

void LogsTest::applyFilter(frmLogView& v, platform::ui::Script& script, const std::function<void(frmFilters&)>& set) {
  // Queued before run(), because the filter window opens and closes inside that call. The next
  // dialog to open must be the filter window, since the cast does not check its type.
  script.dialog([set](QDialog& d) {
    auto& f = static_cast<frmFilters&>(d);
    set(f);
    f.cmdOK->click();
  });
  run(v, QStringLiteral("Apply a Filter"));
}

frmLogView* LogsTest::openViewer(const QString& computer, qint32 logType, bool newestFirst, const QString& file) {
  auto* viewer = new frmLogView;
  // Closing the viewer must not delete it, as the test still holds the pointer. The caller owns
  // the viewer.
  viewer->setAttribute(Qt::WA_DeleteOnClose, false);
  viewer->blnSeekMostRecent = newestFirst;
  viewer->ltCurrentLogType = logType;
  viewer->strComputerName = computer;
  viewer->strLogPath = file;
  viewer->strDomainName = QStringLiteral("CORP");
  // The fields are filled in before InitForm. Its first argument is 1 for a live log and 2 for a
  // saved file. The check is an EXPECT because an ASSERT cannot be used in a function that returns
  // a value.
  EXPECT_TRUE(viewer->InitForm(file.isEmpty() ? 1 : 2, QStringLiteral("\\\\CORPDC1"), viewer));
  return viewer;
}

}  // namespace test
